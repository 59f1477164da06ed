#pragma once
// The account's synchronised preferences: one "settings" record per account.

#include "data/models/entity.h"

#include <climits>

namespace elmaro {

class Prefs : public Entity {
public:
    using Entity::Entity;
    QString baseCurrency() const { return textOr("baseCurrency", QStringLiteral("KES")); }
    // ISO weekday, 1 is Monday: fallback 1, clamped to 1..7.
    int firstDayOfWeek() const { return intIn("firstDayOfWeek", 1, 1, 7); }
    QString reminderTime() const { return textOr("reminderTime", QStringLiteral("20:00")); }
    bool syncSmsMessages() const { return b("syncSmsMessages"); }
    std::optional<QString> defaultWalletSyncId() const { return s("defaultWalletSyncId"); }
};

} // namespace elmaro
