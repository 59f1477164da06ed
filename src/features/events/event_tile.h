#pragma once
// What the events page shows of the snapshot: the open events newest first, then the finished ones in
// the snapshot's order, and each card's lines, spending and budget bar. The counts and sums come from the
// snapshot's one grouped pass over its transactions. Pure functions; they write nothing.

#include "data/finance/conversion.h"
#include "data/models/money_event.h"
#include "data/store/data_set.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

namespace elmaro {

// How an event's budget is shown (Conversion::viewOf): the currency it was entered in, converted into the
// display currency where a rate does.
AmountView eventView(const MoneyEvent& event, const Conversion& conversion);

// The negated amounts below zero of the live transactions tagged with the event, in the currency of its
// budget's view: each wallet's converted into the display currency, or, when the budget's currency has no
// rate, only that currency's wallets; excluded ones and transfer categories count, income does not; not
// rounded.
ConvertedSum eventSpent(const DataSet& set, const MoneyEvent& event, const Conversion& conversion);

struct EventLists {
    QList<MoneyEvent> open;     // by "startDate" newest first; none counts as 1 January 2000
    QList<MoneyEvent> finished; // in DataSet::events order
    static EventLists of(const DataSet& set);
};

struct EventCardText {
    QString syncId;
    QString emoji;
    QString name;
    bool finished = false;
    QString line; // "<dates> · <n> transactions"
    QString spentText;
    bool budgetShown = false;
    double percent = 0; // spent / budget x 100, not clamped
    QColor barColor;
    QString budgetText;         // "Budget <money>"
    QString noRate;             // what the spending left out for want of a rate
    bool headingBefore = false; // the first finished card carries the "Finished" heading
};

// Spending and budget in the currency of the event's view.
EventCardText eventCard(const DataSet& set, const MoneyEvent& event, const Conversion& conversion,
                        const std::function<QString(const Money&)>& money);

} // namespace elmaro
