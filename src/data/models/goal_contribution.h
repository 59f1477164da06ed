#pragma once
// Money put towards a goal; a negative amount is a withdrawal.

#include "data/models/entity.h"

namespace elmaro {

class GoalContribution : public Entity {
public:
    using Entity::Entity;
    std::optional<QString> goalSyncId() const { return s("goalSyncId"); }
    double amount() const { return d("amount"); }
    // Now when absent or unreadable.
    QDateTime date(const Clock& clock) const { return dateOr("date", clock); }
    std::optional<QString> note() const { return s("note"); }
};

} // namespace elmaro
