/*
 * Gives typed, read-only access to a wallet's record, with fallbacks for fields that may be
 * absent. The getters hold no state of their own; the display icon is worked out from the icon and
 * type getters together.
 */
#pragma once
// A wallet: cash, bank account, mobile money, card...

#include "data/models/entity.h"

#include <climits>

namespace elmaro {

class Wallet : public Entity {
public:
    using Entity::Entity;
    QString name() const { return textOr("name", QStringLiteral("Wallet")); }
    QString type() const { return textOr("type", QStringLiteral("Other")); }
    QString currency() const { return textOr("currency", QStringLiteral("KES")); }
    double initialBalance() const { return d("initialBalance"); }
    std::optional<QString> icon() const { return s("icon"); }
    std::optional<QString> color() const { return s("color"); }
    // Counts towards the total unless the record says otherwise.
    bool includeInTotal() const { return b("includeInTotal", true); }
    bool isArchived() const { return b("isArchived"); }
    // The full int range is allowed, so negative positions are kept.
    int sortOrder() const { return intIn("sortOrder", 0, INT_MIN, INT_MAX); }
    double creditLimit() const { return d("creditLimit"); }
    std::optional<QString> accountNumber() const { return s("accountNumber"); }

    // The wallet's own icon, else its type's, else a card.
    QString displayIcon() const;
    // Static, so a type's icon can be had without a wallet.
    static QString typeIcon(const QString& type);
};

} // namespace elmaro
