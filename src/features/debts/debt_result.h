#pragma once
// Pages hand a debt to the editor carried in a QVariant; the editor reads it back here.

#include "data/models/debt.h"

#include <QMetaType>
#include <QVariant>
#include <optional>

Q_DECLARE_METATYPE(elmaro::Debt)

namespace elmaro {

inline QVariant debtValue(const Debt& debt) { return QVariant::fromValue(debt); }
inline std::optional<Debt> pickedDebt(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<Debt>()) return std::nullopt;
    return *static_cast<const Debt*>(value.constData());
}

} // namespace elmaro
