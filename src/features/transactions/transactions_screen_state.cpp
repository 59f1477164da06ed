/*
 * Turns the chosen tab and today's date into the period to list and the labels to show. The tabs
 * are built by start, read by range, and rebuilt by followDate once a later month has begun. Today
 * always comes from the caller, and the newest two tabs are labelled by position, so followDate
 * has to run before the labels are read when the month changes.
 */
#include "features/transactions/transactions_screen_state.h"

#include <QLocale>

namespace elmaro {

namespace {
const QDate& firstDay() {
    static const QDate day(2000, 1, 1);
    return day;
}
const QDate& lastDay() {
    static const QDate day(2100, 1, 1);
    return day;
}
QDate monthStart(const QDate& d) { return QDate(d.year(), d.month(), 1); }
const QLocale& locale() {
    static const QLocale l(QLocale::English, QLocale::UnitedStates);
    return l;
}
} // namespace

QList<QDate> TransactionsScreenState::monthsUpTo(const QDate& today) {
    QList<QDate> out;
    const QDate current = monthStart(today);
    // Counts back from 18 to 0, so with today in May 2024 the list runs from 2022-11-01 to
    // 2024-05-01.
    for (int back = monthCount - 1; back >= 0; --back)
        out.append(current.addMonths(-back));
    return out;
}

TransactionsScreenState TransactionsScreenState::start(const QDate& today, std::optional<QString> walletId,
                                                       bool filtered) {
    TransactionsScreenState s;
    s.months = monthsUpTo(today);
    s.walletId = std::move(walletId);
    s.allTime = filtered;
    return s;
}

Range TransactionsScreenState::range(const QDate& today) const {
    // Both ends are included, so the all-time and future ranges end at 2100-01-01 00:00 itself.
    const QDateTime end(lastDay(), QTime(0, 0), Qt::LocalTime);
    // All time wins over future, and future wins over the selected tab.
    if (listsAllTime()) return Range(QDateTime(firstDay(), QTime(0, 0), Qt::LocalTime), end);
    if (future) return Range(QDateTime(monthStart(today).addMonths(1), QTime(0, 0), Qt::LocalTime), end);
    return Range::month(months.value(index, monthStart(today)));
}

bool TransactionsScreenState::followDate(const QDate& today) {
    if (!months.isEmpty() && !(months.last() < monthStart(today))) return false;
    const bool wasThisMonth = index == months.size() - 1;
    const QDate selected = months.value(index);
    months = monthsUpTo(today);
    // The positions have shifted: one month on, a selection at index 10 is found at 9, while one
    // at index 0 has dropped out and falls to the last tab.
    const qsizetype at = wasThisMonth ? -1 : months.indexOf(selected);
    index = at >= 0 ? int(at) : monthCount - 1;
    return true;
}

QString tabLabel(const QList<QDate>& months, int index, const QDate& today) {
    if (index == months.size() - 1) return QStringLiteral("THIS MONTH");
    if (index == months.size() - 2) return QStringLiteral("LAST MONTH");
    const QDate month = months.value(index);
    // With today in February 2025, November 2024 reads "11/2024".
    const QString text = month.year() == today.year() ? locale().toString(month, QStringLiteral("MMMM"))
                                                      : locale().toString(month, QStringLiteral("MM/yyyy"));
    return text.toUpper();
}

QString dayName(const QDate& day, const QDate& today) {
    if (day == today) return QStringLiteral("Today");
    if (day == today.addDays(-1)) return QStringLiteral("Yesterday");
    return locale().toString(day, QStringLiteral("dddd"));
}

} // namespace elmaro
