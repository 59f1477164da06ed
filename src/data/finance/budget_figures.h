#pragma once
// The figures of one budget's current period, computed on demand and never stored.

#include "data/finance/range.h"

namespace elmaro {

struct BudgetFigures {
    Range range;
    double spent = 0;
    double limit = 0;
    int daysLeft = 0;
    double projected = 0;
    bool current = false; // the range held "now" when the figures were made

    bool isCurrent() const { return current; }
    double perDayLeft() const {
        const double left = limit - spent;
        return left > 0 && daysLeft > 0 ? left / daysLeft : 0.0;
    }
};

} // namespace elmaro
