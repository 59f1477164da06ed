#pragma once
// What the bills and recurring page shows of the snapshot: the three tabs in their orders, the
// due-this-week banner and each card's due chip, labels and actions. Pure functions of the snapshot and
// the day they are given; they write nothing.

#include "core/utils/clock.h"
#include "data/finance/conversion.h"
#include "data/models/recurring.h"
#include "data/store/data_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

namespace elmaro {

// "Every month", "Every 2 weeks": the unit by frequency ("month" for any frequency it does not know).
QString frequencyLabel(const Recurring& item);
// Ascending by "nextDueDate" as parsed (date and time); an item without one counts as 1 January 2100.
bool byDue(const Recurring& a, const Recurring& b);

enum RecurringTab { BillsTab = 0, RecurringTabIndex = 1, PausedTab = 2 };

struct RecurringLists {
    // Active bills and other active items by due date, then the paused items by name (character codes).
    std::array<QList<Recurring>, 3> tabs;
    // The bills due within seven days of today, overdue ones included, and the sum of their magnitudes,
    // each converted from its wallet's currency into the display currency.
    int dueThisWeek = 0;
    Money dueThisWeekTotal;
    QString dueThisWeekNoRate; // the bills the sum left out for want of a rate

    static RecurringLists of(const DataSet& set, const QDate& today, const Conversion& conversion);
};

// "1 bill due this week", "3 bills due this week".
QString dueThisWeekLine(int count);

enum class DueTone { Muted, Soon, Overdue };

struct DueChip {
    QString text;
    DueTone tone = DueTone::Muted;
};

// "Paused", "No date", "Overdue · 3 Dec 2026", else Fmt::untilDay of the due date.
DueChip dueChip(const Recurring& item, const Clock& clock);

// One card of the page.
struct RecurringCardText {
    QString syncId;
    QString emoji;    // the category's, empty when none or the category is not found
    QString colorHex; // likewise
    QString name;
    QString subtitle; // frequency · wallet · auto
    Money amount;     // in the item's wallet's currency
    DueChip chip;
    bool active = true;
    QString postLabel; // "Mark paid" below zero, "Received" otherwise
    QString postIcon;
};

RecurringCardText recurringCard(const DataSet& set, const Recurring& item, const Clock& clock);

} // namespace elmaro
