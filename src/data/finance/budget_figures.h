#pragma once
// The figures of one budget's current period, computed on demand and never stored.

#include "core/utils/money.h"
#include "data/finance/range.h"

#include <QString>
#include <cstdint>

namespace elmaro {

struct BudgetFigures {
    Range range;
    double spent = 0;
    double limit = 0;
    double amount = 0; // the record's amount, in the figures' currency (the limit before any roll-over)
    int daysLeft = 0;
    double projected = 0;
    bool current = false; // the range held "now" when the figures were made
    // What spent, limit and projected are in: the wallet's currency for a budget of one wallet; over every
    // wallet the display currency, or the limit's own currency when no rate converts it.
    QString currency{};
    QString noRate{}; // the conversion's note on what it left out; empty when nothing was

    Money inCurrency(double amount) const { return {amount, currency}; }

    bool isCurrent() const { return current; }
    double perDayLeft() const {
        const double left = limit - spent;
        return left > 0 && daysLeft > 0 ? left / daysLeft : 0.0;
    }
};

} // namespace elmaro
