#pragma once
// How every page shows a budget: the share of the limit used, its traffic-light colour, the budget's title
// and the label of its period. Pure functions of their arguments and the snapshot; they write nothing.

#include "data/finance/budget_figures.h"
#include "data/finance/range.h"
#include "data/models/budget.h"
#include "data/store/data_set.h"

#include <QColor>
#include <QString>

namespace elmaro {

// spent / limit x 100 when the limit is above 0, else 0; not clamped (overspent is above 100).
double budgetPercent(const BudgetFigures& figures);
// Red from 100, orange from 85, else (and for not-a-number) brand green.
QColor budgetColor(double percent);
// The budget's name, else its category's name ("Category" when it has none), else "All expenses".
QString budgetTitle(const DataSet& set, const Budget& budget);
// "March 2025" for a whole month, "2025" for a whole year, else "3 Mar – 9 Mar" (the end with its year
// when the two days lie in different years); only the calendar days count.
QString rangeLabel(const Range& range);

} // namespace elmaro
