#pragma once
// A transaction: a negative amount is an expense, a positive one income.

#include "data/models/entity.h"

namespace elmaro {

class Txn : public Entity {
public:
    using Entity::Entity;
    double amount() const { return d("amount"); }
    // Now when absent or unreadable.
    QDateTime date(const Clock& clock) const { return dateOr("date", clock); }
    std::optional<QString> categorySyncId() const { return s("categorySyncId"); }
    std::optional<QString> walletSyncId() const { return s("walletSyncId"); }
    std::optional<QString> eventSyncId() const { return s("eventSyncId"); }
    std::optional<QString> personSyncId() const { return s("personSyncId"); }
    std::optional<QString> recurringSyncId() const { return s("recurringSyncId"); }
    std::optional<QString> note() const { return s("note"); }
    std::optional<QString> location() const { return s("location"); }
    bool excludeFromReport() const { return b("excludeFromReport"); }
    std::optional<QString> code() const { return s("code"); }
};

} // namespace elmaro
