#pragma once
// The shared figures of the pages, computed from records: periods, due dates, budgets, balances.
// Pure functions; producers return the records to write and never write themselves.

#include "core/utils/clock.h"
#include "data/finance/range.h"
#include "data/models/budget.h"

#include <QDate>
#include <QString>

namespace elmaro {

class FinanceMath {
public:
    FinanceMath() = delete;

    // The same day `months` months later, held to the target month's last day.
    static QDate addMonths(const QDate& date, int months);
    // The next due date after `date` for a frequency ("Daily", "Weekly", "Monthly", "Yearly"; anything
    // else is monthly) and an interval (below 1 counts as 1).
    static QDate nextDate(const QDate& date, const QString& frequency, int interval);

    // The budget's current period. A custom period whose end lies before its start is one day long.
    static Range budgetRange(const Budget& budget, const Clock& clock);
    // The period just before it, measured the same way.
    static Range previousRange(const Budget& budget, const Clock& clock);
};

} // namespace elmaro
