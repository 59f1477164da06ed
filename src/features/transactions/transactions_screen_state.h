#pragma once
// What the transactions list shows at a moment: the month tabs and the chosen one, the wallet, the view
// by category, the search and the all-time switch; with the texts and the range that follow from them and
// from today's date.

#include "data/finance/range.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace elmaro {

struct TransactionsScreenState {
    static constexpr int monthCount = 19;

    QList<QDate> months; // the first day of each month, oldest first, the current month last
    int index = monthCount - 1;
    std::optional<QString> walletId;
    bool byCategory = false;
    bool searching = false;
    bool future = false;
    bool allTime = false;
    QString query; // as typed

    static TransactionsScreenState start(const QDate& today, std::optional<QString> walletId, bool filtered);
    static QList<QDate> monthsUpTo(const QDate& today);

    // All time while a query is typed (blanks too) or the all-time switch is on.
    bool listsAllTime() const { return allTime || !query.isEmpty(); }
    Range range(const QDate& today) const;
    // Moves the tabs on when today lies in a later month than the last tab: "THIS MONTH" stays selected,
    // an earlier month stays selected while it is among the tabs, else "THIS MONTH" is. True when moved.
    bool followDate(const QDate& today);
};

// The label of a month tab: "THIS MONTH", "LAST MONTH", the month's name within today's year, else MM/yyyy.
QString tabLabel(const QList<QDate>& months, int index, const QDate& today);
// "Today", "Yesterday" (the calendar day before today) or the weekday's name.
QString dayName(const QDate& day, const QDate& today);

} // namespace elmaro
