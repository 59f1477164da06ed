/*
 * Bundles the application's services and hands them to QML engines through a dynamic property,
 * from which both forms of of() read them back. A settings change and a palette event both lead to
 * followTheme(), which compares with the cached dark_ and signals only a real flip. attachTo() has
 * to run before a page on that engine looks the services up.
 */
#include "features/navigation/app_services.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>

namespace elmaro {

namespace {
const char* const engineProperty = "_elmaro_app_services";
}

AppServices::AppServices(AppServiceParts parts, QObject* parent) : QObject(parent), parts_(parts) {
    connect(&parts_.auth, &AuthController::changed, this, &AppServices::authChanged);
    connect(&parts_.settings, &AppSettingsController::changed, this, &AppServices::followTheme);
    // Qt 6.4 tells of a new desktop palette only by an event to the application object.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    dark_ = darkTheme();
}

void AppServices::followTheme() {
    if (darkTheme() == dark_) return;
    dark_ = darkTheme();
    emit themeChanged();
}

bool AppServices::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object also sees events bound for other objects, hence the check
    // of the receiver.
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance()) followTheme();
    return QObject::eventFilter(watched, event);
}

bool AppServices::darkTheme() const {
    switch (parts_.settings.state().themeMode) {
    case ThemeMode::light: return false;
    case ThemeMode::dark: return true;
    case ThemeMode::system: break;
    }
    // Without a QGuiApplication there is no palette to read, so "system" counts as light;
    // otherwise a window lightness of 127 is dark and 128 is light.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

bool AppServices::restoring() const { return std::holds_alternative<AuthRestoring>(parts_.auth.state()); }

void AppServices::attachTo(QQmlEngine& engine) {
    engine.setProperty(engineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    // Keeps the QML engine from deleting objects that the application owns.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&parts_.router, QQmlEngine::CppOwnership);
}

AppServices* AppServices::of(const QQmlEngine& engine) {
    return qobject_cast<AppServices*>(engine.property(engineProperty).value<QObject*>());
}

AppServices* AppServices::of(const QObject* object) {
    const QQmlEngine* engine = qmlEngine(object);
    AppServices* services = engine ? of(*engine) : nullptr;
    if (!services) qWarning("%s: no App services on this engine", object->metaObject()->className());
    return services;
}

} // namespace elmaro
