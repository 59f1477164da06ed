#pragma once
// Publishes the engine's app lock to QML as the singleton "AppLock".

#include "features/security/app_lock.h"

#include <QQmlEngine>

namespace elmaro {

struct AppLockQml {
    Q_GADGET
    QML_FOREIGN(elmaro::AppLock)
    QML_NAMED_ELEMENT(AppLock)
    QML_SINGLETON

public:
    static AppLock* create(QQmlEngine* engine, QJSEngine*) {
        AppLock* lock = AppLock::of(*engine);
        if (!lock) qFatal("The application's pages were loaded into an engine without the app lock attached");
        return lock;
    }
};

} // namespace elmaro
