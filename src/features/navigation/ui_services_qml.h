#pragma once
// Publishes the engine's UiServices to QML as the singleton "Ui" (Ui.pages, Ui.privacy, Ui.currency).

#include "features/navigation/ui_services.h"

#include <QQmlEngine>

namespace elmaro {

struct UiServicesQml {
    Q_GADGET
    QML_FOREIGN(elmaro::UiServices)
    QML_NAMED_ELEMENT(Ui)
    QML_SINGLETON

public:
    static UiServices* create(QQmlEngine* engine, QJSEngine*) {
        UiServices* services = UiServices::of(*engine);
        if (!services) qFatal("The Elmaro QML module was loaded into an engine without UiServices attached");
        return services;
    }
};

} // namespace elmaro
