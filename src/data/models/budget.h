#pragma once
// A spending limit over a period, for one category (and its children) or all expenses.

#include "data/models/entity.h"

#include <climits>

namespace elmaro {

class Budget : public Entity {
public:
    using Entity::Entity;
    std::optional<QString> name() const { return s("name"); }
    std::optional<QString> categorySyncId() const { return s("categorySyncId"); }
    std::optional<QString> walletSyncId() const { return s("walletSyncId"); }
    double amount() const { return d("amount"); }
    QString period() const { return textOr("period", QStringLiteral("Monthly")); }
    // Fallback the current year and month of the local clock; a month of 0 or less means the whole year.
    int year(const Clock& clock) const { return intIn("year", clock.today().year(), INT_MIN, INT_MAX); }
    int month(const Clock& clock) const { return intIn("month", clock.today().month(), INT_MIN, INT_MAX); }
    std::optional<QDateTime> startDate() const { return dateOf("startDate"); }
    std::optional<QDateTime> endDate() const { return dateOf("endDate"); }
    bool isRepeating() const { return b("isRepeating", true); }
    bool rollover() const { return b("rollover"); }
    // The currency the amount was entered in; none on a record written before amounts kept one.
    std::optional<QString> currency() const { return s("currency"); }
};

} // namespace elmaro
