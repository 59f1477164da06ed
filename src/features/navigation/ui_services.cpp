/*
 * Ties the interface services to a QML engine through a dynamic property: attachTo() stores the
 * object there and of() reads it back, giving null for an engine that was never attached.
 */
#include "features/navigation/ui_services.h"

#include <QCoro/QCoroQml>
#include <QQmlEngine>
#include <algorithm>

namespace elmaro {

namespace {
const char* const engineProperty = "_elmaro_ui_services";
}

UiServices::UiServices(PageHost& pages, PrivacyController& privacy, CurrencyProvider& currency, QObject* parent)
    : QObject(parent), pages_(pages), privacy_(privacy), currency_(currency) {}

void UiServices::attachTo(QQmlEngine& engine) {
    QCoro::Qml::registerTypes();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Stored as a plain QObject pointer, the same type of() asks the variant for.
    engine.setProperty(engineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    // C++ ownership keeps the QML engine's garbage collector from deleting these objects.
    for (QObject* service : {static_cast<QObject*>(this), static_cast<QObject*>(&pages_),
                             static_cast<QObject*>(&privacy_), static_cast<QObject*>(&currency_)})
        QQmlEngine::setObjectOwnership(service, QQmlEngine::CppOwnership);
}

void UiServices::setFirstDayOfWeek(int day) {
    // Clamped before the comparison, so 0 counts as 1 and emits nothing when the day is already 1.
    day = std::clamp(day, 1, 7);
    if (day == firstDayOfWeek_) return;
    firstDayOfWeek_ = day;
    emit firstDayOfWeekChanged();
}

UiServices* UiServices::of(const QQmlEngine& engine) {
    return qobject_cast<UiServices*>(engine.property(engineProperty).value<QObject*>());
}

} // namespace elmaro
