#pragma once
// A bill or other recurring item; posting it makes a transaction and moves "nextDueDate" on.

#include "data/models/entity.h"

#include <climits>

namespace elmaro {

class Recurring : public Entity {
public:
    using Entity::Entity;
    QString name() const { return textOr("name", QStringLiteral("Recurring")); }
    double amount() const { return d("amount"); }
    std::optional<QString> categorySyncId() const { return s("categorySyncId"); }
    std::optional<QString> walletSyncId() const { return s("walletSyncId"); }
    std::optional<QString> eventSyncId() const { return s("eventSyncId"); }
    QString frequency() const { return textOr("frequency", QStringLiteral("Monthly")); }
    // Every how many frequency units: fallback 1, clamped to 1..365.
    int interval() const { return intIn("interval", 1, 1, 365); }
    std::optional<QDateTime> nextDueDate() const { return dateOf("nextDueDate"); }
    // The stored start day; editors write it back unchanged.
    std::optional<QString> startDateText() const { return s("startDate"); }
    std::optional<QDateTime> startDate() const { return dateOf("startDate"); }
    std::optional<QDateTime> endDate() const { return dateOf("endDate"); }
    bool isBill() const { return b("isBill"); }
    bool autoCreate() const { return b("autoCreate"); }
    int remindDaysBefore() const { return intIn("remindDaysBefore", 1, INT_MIN, INT_MAX); }
    bool isActive() const { return b("isActive", true); }
    std::optional<QString> note() const { return s("note"); }
    std::optional<QDateTime> lastPostedOn() const { return dateOf("lastPostedOn"); }
};

} // namespace elmaro
