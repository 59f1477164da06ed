#pragma once
// One goal card as the goals page shows it, and how it is written from the snapshot.

#include "data/finance/conversion.h"
#include "data/models/goal.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <functional>

namespace elmaro {

class GoalSavings;

struct GoalCardText {
    QString syncId;
    QString name;
    QString cover;
    QString colorHex;
    QString icon;
    QColor color;
    bool highPriority = false;
    double progress = 0;
    QString percentText;
    QString savedText;
    QString targetText; // "  of " + the compact target
    QString line;       // "By …" · "… /month", or empty
    QString heading;    // the group's name on its first card when the page shows several groups
    int groupIndex = 0; // position in its group
};

struct GoalMoney {
    std::function<QString(const Money&)> full;
    std::function<QString(const Money&)> compact;
};

// The amounts as `view` shows the goal's.
GoalCardText goalCardText(const Goal& goal, const GoalSavings& savings, const QDate& today,
                          const AmountView& view, const GoalMoney& money);
// The whole number of a percent as the pill shows it: 99.5 rounds to "100%".
QString goalPercentText(double progress);

} // namespace elmaro
