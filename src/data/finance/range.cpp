/*
 * Builds day, month, year and week ranges, all of them through ofDays.
 */
#include "data/finance/range.h"

#include "core/utils/dates.h"

namespace elmaro {

Range Range::ofDays(const QDate& first, const QDate& last) {
    return Range(QDateTime(first, QTime(0, 0), Qt::LocalTime), QDateTime(last, QTime(23, 59, 59), Qt::LocalTime));
}

Range Range::month(const QDate& date) {
    const QDate first(date.year(), date.month(), 1);
    return ofDays(first, first.addMonths(1).addDays(-1));
}

Range Range::year(const QDate& date) { return ofDays(QDate(date.year(), 1, 1), QDate(date.year(), 12, 31)); }

Range Range::week(const QDate& date, int firstWeekday) {
    // Days since the week began: Wednesday (3) with a Sunday start (7) gives (3 + 7 - 7) % 7 = 3,
    // so the week begins three days earlier.
    const int offset = ((date.dayOfWeek() + 7 - firstWeekday) % 7 + 7) % 7;
    const QDate first = date.addDays(-offset);
    return ofDays(first, first.addDays(6));
}

int Range::days() const { return daysBetween(start_, end_) + 1; }

} // namespace elmaro
