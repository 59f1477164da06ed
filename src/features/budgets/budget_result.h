#pragma once
// Pages hand a budget to the editor carried in a QVariant; the editor reads it back here.

#include "data/models/budget.h"

#include <QMetaType>
#include <QVariant>
#include <optional>

Q_DECLARE_METATYPE(elmaro::Budget)

namespace elmaro {

inline QVariant budgetValue(const Budget& budget) { return QVariant::fromValue(budget); }
inline std::optional<Budget> pickedBudget(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<Budget>()) return std::nullopt;
    return *static_cast<const Budget*>(value.constData());
}

} // namespace elmaro
