#pragma once
// Pages hand an event to the editor carried in a QVariant; the editor reads it back here.

#include "data/models/money_event.h"

#include <QMetaType>
#include <QVariant>
#include <optional>

Q_DECLARE_METATYPE(elmaro::MoneyEvent)

namespace elmaro {

inline QVariant eventValue(const MoneyEvent& event) { return QVariant::fromValue(event); }
inline std::optional<MoneyEvent> pickedEvent(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<MoneyEvent>()) return std::nullopt;
    return *static_cast<const MoneyEvent*>(value.constData());
}

} // namespace elmaro
