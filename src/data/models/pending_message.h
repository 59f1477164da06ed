/*
 * Gives typed, read-only access to the record of one SMS text: what was read out of it, the
 * wallets, category and person it is linked to, and its status. Each getter reads the record when
 * called, and the two tests at the end are derived from other getters, so they follow the record
 * without a flag of their own.
 */
#pragma once
// One SMS text read in, waiting to be posted or ignored.

#include "data/models/entity.h"

namespace elmaro {

class PendingMessage : public Entity {
public:
    using Entity::Entity;
    std::optional<QString> sender() const { return s("sender"); }
    // Now when absent or unreadable.
    QDateTime receivedAt(const Clock& clock) const { return dateOr("receivedAt", clock); }
    std::optional<QString> body() const { return s("body"); }
    std::optional<QString> reference() const { return s("reference"); }
    std::optional<QString> kind() const { return s("kind"); }
    double amount() const { return d("amount"); }
    double fee() const { return d("fee"); }
    std::optional<QString> counterparty() const { return s("counterparty"); }
    std::optional<QString> phone() const { return s("phone"); }
    std::optional<QString> walletSyncId() const { return s("walletSyncId"); }
    std::optional<QString> toWalletSyncId() const { return s("toWalletSyncId"); }
    std::optional<QString> categorySyncId() const { return s("categorySyncId"); }
    std::optional<QString> personSyncId() const { return s("personSyncId"); }
    std::optional<QString> note() const { return s("note"); }
    // A record without a status counts as pending, which isPending relies on.
    QString status() const { return textOr("status", QStringLiteral("Pending")); }

    // Exact and case-sensitive: "pending" would not count.
    bool isPending() const { return status() == QLatin1String("Pending"); }
    // The destination wallet alone decides this; neither "kind" nor the source wallet is looked
    // at.
    bool isTransfer() const { return toWalletSyncId().has_value(); }
};

} // namespace elmaro
