#pragma once
// One payment against a debt.

#include "data/models/entity.h"

namespace elmaro {

class DebtPayment : public Entity {
public:
    using Entity::Entity;
    std::optional<QString> debtSyncId() const { return s("debtSyncId"); }
    double amount() const { return d("amount"); }
    // Now when absent or unreadable.
    QDateTime date(const Clock& clock) const { return dateOr("date", clock); }
    std::optional<QString> walletSyncId() const { return s("walletSyncId"); }
    std::optional<QString> note() const { return s("note"); }
};

} // namespace elmaro
