#pragma once
// Pages hand a goal to the editor carried in a QVariant; the editor reads it back here.

#include "data/models/goal.h"

#include <QMetaType>
#include <QVariant>
#include <optional>

Q_DECLARE_METATYPE(elmaro::Goal)

namespace elmaro {

inline QVariant goalValue(const Goal& goal) { return QVariant::fromValue(goal); }
inline std::optional<Goal> pickedGoal(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<Goal>()) return std::nullopt;
    return *static_cast<const Goal*>(value.constData());
}

} // namespace elmaro
