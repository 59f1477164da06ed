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

// The negated amounts below zero of the live transactions tagged with the event, each wallet's converted
// into the display currency; excluded ones and transfer categories count, income does not; not rounded.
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

// Spending and budget in the display currency of `conversion`.
EventCardText eventCard(const DataSet& set, const MoneyEvent& event, const Conversion& conversion,
                        const std::function<QString(const Money&)>& money);

} // namespace elmaro
