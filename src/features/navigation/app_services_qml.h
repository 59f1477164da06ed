#pragma once
// Publishes the engine's AppServices to QML as the singleton "App" (App.router, App.restoring).

#include "features/navigation/app_services.h"

#include <QQmlEngine>

namespace elmaro {

struct AppServicesQml {
    Q_GADGET
    QML_FOREIGN(elmaro::AppServices)
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON

public:
    static AppServices* create(QQmlEngine* engine, QJSEngine*) {
        AppServices* services = AppServices::of(*engine);
        if (!services) qFatal("The application's pages were loaded into an engine without AppServices attached");
        return services;
    }
};

} // namespace elmaro
