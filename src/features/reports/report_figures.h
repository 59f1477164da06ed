#pragma once
// What the reports page shows of one snapshot for one state: the balances at the period's edges, income,
// expense, net, the days counted and the daily average, the savings rate, the months of the bar chart and
// the category slices with the texts of their rows. A pure function of the snapshot, the lookups and the
// state, so the page rebuilds it on every change and the benchmark times it whole.

#include "data/finance/category_slice.h"
#include "data/models/lookups.h"
#include "data/store/data_set.h"
#include "features/reports/reports_screen_state.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace elmaro {

struct ReportGroup {
    QString label; // "MMM" in a month's report, the month's first letter in a year's
    double income = 0;
    double expense = 0;
};

// One child row under a slice.
struct ReportChildRow {
    QString name;       // "Category" when nameless, "Uncategorised" without a category
    QString categoryId; // empty without a category: the row opens nothing
    double amount = 0;
};

// One slice of the donut with its row's texts.
struct ReportSliceRow {
    QString name;       // the row's: "Category" when nameless, "Uncategorised" without a category
    QString centreName; // the donut centre's: "Other" without a category
    QString categoryId; // empty without a category: no "See transactions"
    QString icon, colorHex;
    QColor color;
    double amount = 0;
    double percent = 0;
    int count = 0;
    QString title;       // inside the donut: "23%" from 7 % up, else empty
    QString shareText;   // "23.4% · 7"
    std::vector<ReportChildRow> children;
};

struct ReportFigures {
    double opening = 0, ending = 0;
    double income = 0, expense = 0, net = 0;
    int days = 0;
    double averageDaily = 0;            // not rounded
    std::optional<double> savingsRate;  // only with income above 0
    std::vector<ReportGroup> groups;    // oldest first
    int highlight = -1;                 // the bold group, -1 for none
    double axisMax = 1;
    std::vector<ReportSliceRow> slices; // largest first
    QString currency; // of every figure: the chosen wallet's, else the display currency
    QString noRate;   // over every wallet: the currencies left out for want of a rate

    static ReportFigures of(const DataSet& set, const Lookups& lookups, const ReportsScreenState& state);
};

// The rate with no decimals and "%" (37%, -12%).
QString rateText(double rate);
// The slice's colour: its category's "color" when it has one, else the palette by position.
QColor sliceColor(const CategorySlice& slice, int index);

} // namespace elmaro
