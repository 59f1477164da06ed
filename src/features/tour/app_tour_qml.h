#pragma once
// Publishes the engine's app tour to QML as the singleton "AppTour".

#include "features/tour/app_tour.h"

#include <QQmlEngine>

namespace elmaro {

struct AppTourQml {
    Q_GADGET
    QML_FOREIGN(elmaro::AppTour)
    QML_NAMED_ELEMENT(AppTour)
    QML_SINGLETON

public:
    static AppTour* create(QQmlEngine* engine, QJSEngine*) {
        AppTour* tour = AppTour::of(*engine);
        if (!tour) qFatal("The application's pages were loaded into an engine without the app tour attached");
        return tour;
    }
};

} // namespace elmaro
