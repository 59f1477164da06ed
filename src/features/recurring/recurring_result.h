#pragma once
// Pages hand a recurring item to the editor carried in a QVariant; the editor reads it back here.

#include "data/models/recurring.h"

#include <QMetaType>
#include <QVariant>
#include <optional>

Q_DECLARE_METATYPE(elmaro::Recurring)

namespace elmaro {

inline QVariant recurringValue(const Recurring& item) { return QVariant::fromValue(item); }
inline std::optional<Recurring> pickedRecurring(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<Recurring>()) return std::nullopt;
    return *static_cast<const Recurring*>(value.constData());
}

} // namespace elmaro
