#pragma once
// What the budgets page shows of one snapshot at one moment: every live budget with the figures of its
// period, split into running (by share used, highest first) and finished (by start, latest first) with a
// stable sort, the current ones summed up, and each card's texts. Built anew for every redraw.

#include "data/finance/budget_figures.h"
#include "data/finance/conversion.h"
#include "data/models/budget.h"
#include "data/store/data_set.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace elmaro {

struct BudgetPair {
    Budget budget;
    BudgetFigures figures;
};

// Over budgets of several currencies: each converted into the display currency.
struct BudgetSummary {
    QString currency; // the display currency
    double totalLimit = 0;
    double totalSpent = 0;
    QString noRate;
    double percent = 0; // of the total limit, 0 when it is not above 0
    double canSpend = 0;
    int current = 0;
};

struct BudgetLists {
    std::vector<BudgetPair> running;  // the period ends today or later
    std::vector<BudgetPair> finished; // the period ended before today
    BudgetSummary summary;            // over the running pairs whose period holds now

    // Spending over every wallet is converted into the display currency by `conversion` when one is given.
    static BudgetLists of(const DataSet& set, const Conversion* conversion = nullptr);
};

// The summary ring's centre: the percentage rounded to a whole number, then "%" (84.6 gives 85%).
QString percentText(double percent);

// One card's texts and figures; amounts come written by the caller's money rule.
struct BudgetCardText {
    QString syncId;
    QString emoji;
    QString colorHex;
    QString title;
    QString subtitle;
    QString amount;   // the record's "amount", in the figures' currency
    QString leftText; // "Left …" or "Overspent …"
    bool overspent = false;
    double percent = 0;
    QColor barColor;
    QString spentText;
    QString noRate;     // what the card's spending left out for want of a rate
    QString paceText;   // empty unless the period is current
    double marker = -1; // the now-marker's place along the bar (0..1), -1 when not current
};

struct CardMoney {
    std::function<QString(const Money&)> plain;
    std::function<QString(const Money&)> compact;
};

BudgetCardText budgetCardText(const DataSet& set, const BudgetPair& pair, const QDateTime& now,
                              const CardMoney& money);

} // namespace elmaro
