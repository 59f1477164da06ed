#pragma once
// Money moved between two of the user's wallets; the fee is paid from the source wallet.

#include "data/models/entity.h"

namespace elmaro {

class Transfer : public Entity {
public:
    using Entity::Entity;
    std::optional<QString> fromWalletSyncId() const { return s("fromWalletSyncId"); }
    std::optional<QString> toWalletSyncId() const { return s("toWalletSyncId"); }
    double amount() const { return d("amount"); }
    double fee() const { return d("fee"); }
    // Now when absent or unreadable.
    QDateTime date(const Clock& clock) const { return dateOr("date", clock); }
    std::optional<QString> note() const { return s("note"); }
};

} // namespace elmaro
