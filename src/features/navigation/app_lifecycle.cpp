/*
 * Turns Qt's application state into paired paused and resumed signals; the flag drops repeats,
 * such as Inactive followed by Suspended.
 */
#include "features/navigation/app_lifecycle.h"

#include <QGuiApplication>

namespace elmaro {

AppLifecycle::AppLifecycle(QObject* parent) : QObject(parent) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::follow);
}

void AppLifecycle::follow(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) resume();
    else if (state == Qt::ApplicationInactive || state == Qt::ApplicationSuspended) pause();
}

void AppLifecycle::pause() {
    if (paused_) return;
    // Set before the signal, so a listener that asks isPaused() already gets the new state.
    paused_ = true;
    emit paused();
}

void AppLifecycle::resume() {
    if (!paused_) return;
    paused_ = false;
    emit resumed();
}

} // namespace elmaro
