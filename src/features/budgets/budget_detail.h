#pragma once
// What a budget's page shows, from one snapshot: the budget found by its syncId, its figures, the
// transactions its period counts (the same selection that sums the spent amount) and the chart of
// cumulative spending against the even pace and the limit. Pure functions of the snapshot, so the page
// rebuilds them on every change and the benchmarks time them.

#include "data/finance/budget_figures.h"
#include "data/finance/budget_selection.h"
#include "data/finance/conversion.h"
#include "data/models/budget.h"
#include "data/store/data_set.h"

#include <QColor>
#include <QDate>
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

namespace elmaro {

// The spending chart in values: one cumulative point per day drawn, the pace line's ends, the limit, the
// fixed ranges and the bottom labels. Day indexes are calendar days from the range's first day.
struct BudgetChartData {
    int days = 0;
    std::vector<double> dayTotals;  // index 0 for the range's first day
    std::vector<QPointF> spending;  // (day number from 1, running sum)
    QPointF paceFrom, paceTo;       // (1, 0) to (days, limit); empty when the range has no day
    bool paceShown = false;
    double limit = 0;
    double minX = 1, maxX = 1, minY = 0, maxY = 1;
    double gridStep = 0.25;
    int labelEvery = 1;
    std::vector<std::pair<double, QString>> bottomLabels; // (x, "d MMM")

    // A range of one day is drawn over the whole day, from 0 at its start to its total at its end, so its
    // lines have a width; a range without a day draws the limit alone.
    static BudgetChartData of(const DataSet& set, const BudgetFigures& figures,
                              const BudgetSelection& counted);
};

struct BudgetDetail {
    std::optional<Budget> budget; // none once it is deleted
    QString title, periodText, emoji, colorHex;
    BudgetFigures figures{Range(QDateTime(), QDateTime())};
    double percent = 0;
    QColor color;
    bool overspent = false;
    double left = 0; // |limit - spent|, in the figures' currency
    bool current = false;
    bool warning = false; // current, projected above the limit and a limit above 0
    BudgetSelection selection;
    BudgetChartData chart;

    static BudgetDetail of(const DataSet& set, const QString& budgetId, const Conversion* conversion = nullptr);
    bool found() const { return budget.has_value(); }
    int count() const { return int(selection.positions.size()); }
};

// One listed transaction of the page, in its wallet's currency.
struct BudgetTxnRow {
    QString syncId, emoji, colorHex, avatarLabel, title, subtitle;
    Money amount;
    static BudgetTxnRow of(const DataSet& set, const DataSet::TxnList::Item& item);
};

// At most this many of the counted transactions are listed; the section's title counts them all.
inline constexpr int budgetListedRows = 60;

} // namespace elmaro
