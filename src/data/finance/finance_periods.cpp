// Calendar arithmetic of recurring items and budget periods.

#include "data/finance/finance_math.h"

#include <algorithm>

namespace elmaro {

QDate FinanceMath::addMonths(const QDate& date, int months) {
    // Steps from the first of the month, then restores the day, cut to the target month's length:
    // 31 January plus one month is 28 February, or 29 in a leap year. Stepping on from there gives
    // that same day in March, not the 31st.
    const QDate target = QDate(date.year(), date.month(), 1).addMonths(months);
    return QDate(target.year(), target.month(), std::min(date.day(), target.daysInMonth()));
}

QDate FinanceMath::nextDate(const QDate& date, const QString& frequency, int interval) {
    // An interval below 1 counts as 1, so the date moves forward. A frequency other than the three
    // named is taken as monthly.
    const int k = std::max(interval, 1);
    if (frequency == QLatin1String("Daily")) return date.addDays(k);
    if (frequency == QLatin1String("Weekly")) return date.addDays(7LL * k);
    if (frequency == QLatin1String("Yearly")) return addMonths(date, 12 * k);
    return addMonths(date, k);
}

namespace {
QDate startDay(const Budget& b, const Clock& clock) {
    if (auto s = b.startDate()) return s->date();
    return clock.today();
}
} // namespace

Range FinanceMath::budgetRange(const Budget& b, const Clock& clock) {
    const QString period = b.period();
    if (period == QLatin1String("Yearly")) return Range::year(QDate(b.year(clock), 1, 1));
    if (period == QLatin1String("Weekly")) {
        const QDate start = startDay(b, clock);
        return Range::ofDays(start, start.addDays(6));
    }
    if (period == QLatin1String("Custom")) {
        const QDate start = startDay(b, clock);
        // Without an end date, the period runs to the last day of the start's month.
        QDate end = b.endDate() ? b.endDate()->date() : QDate(start.year(), start.month(), start.daysInMonth());
        if (end < start) end = start;
        return Range::ofDays(start, end);
    }
    const int month = b.month(clock);
    // A month of 0 or less falls through to the whole year, the form rollBudgets writes; above 12
    // it is held at December.
    if (month > 0) return Range::month(QDate(b.year(clock), std::clamp(month, 1, 12), 1));
    return Range::year(QDate(b.year(clock), 1, 1));
}

Range FinanceMath::previousRange(const Budget& b, const Clock& clock) {
    const Range r = budgetRange(b, clock);
    const QDate start = r.start().date();
    const QString period = b.period();
    if (period == QLatin1String("Yearly")) return Range::year(QDate(start.year() - 1, 1, 1));
    // Same length, ending the day before: ten days from 11 June are compared with 1 to 10 June.
    if (period == QLatin1String("Weekly") || period == QLatin1String("Custom"))
        return Range::ofDays(start.addDays(-r.days()), start.addDays(-1));
    if (b.month(clock) > 0) return Range::month(start.addMonths(-1));
    return Range::year(QDate(start.year() - 1, 1, 1));
}

} // namespace elmaro
