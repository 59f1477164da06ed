/*
 * Works out the wording and colour that describe a budget. budgetPercent feeds budgetColor, while
 * budgetTitle and rangeLabel each stand alone.
 */
#include "features/budgets/budget_display.h"

#include "core/utils/fmt.h"
#include "features/theme/app_colors.h"

#include <cmath>

namespace elmaro {

double budgetPercent(const BudgetFigures& figures) {
    return figures.limit > 0 ? figures.spent / figures.limit * 100 : 0.0;
}

QColor budgetColor(double percent) {
    // Not-a-number fails both comparisons below and would reach the brand colour anyway; the test
    // makes that case explicit.
    if (std::isnan(percent)) return QColor::fromRgba(AppColors::brand);
    if (percent >= 100) return QColor::fromRgba(AppColors::red);
    if (percent >= 85) return QColor::fromRgba(AppColors::orange);
    return QColor::fromRgba(AppColors::brand);
}

QString budgetTitle(const DataSet& set, const Budget& budget) {
    if (const auto name = budget.name()) return *name;
    if (const auto id = budget.categorySyncId()) {
        // A category id that the snapshot does not hold falls through to the general title.
        const auto it = set.categoryById().constFind(*id);
        if (it != set.categoryById().constEnd()) return it->name();
    }
    return QStringLiteral("All expenses");
}

QString rangeLabel(const Range& range) {
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const QDate first = range.start().date(), last = range.end().date();
    // daysInMonth knows leap years: 1 to 28 February is a whole month in 2023 but a plain range in
    // 2024.
    if (first.day() == 1 && last.year() == first.year() && last.month() == first.month() &&
        last.day() == last.daysInMonth())
        return QString::fromLatin1(months[first.month() - 1]) + QLatin1Char(' ') + QString::number(first.year());
    if (first.day() == 1 && first.month() == 1 && last.year() == first.year() && last.month() == 12 &&
        last.day() == 31)
        return QString::number(first.year());
    // Only the dates are printed; noon keeps them clear of clock changes around midnight. A range
    // from 29 December 2024 to 4 January 2025 shows the year on its end only.
    const QDateTime end(last, QTime(12, 0));
    return Fmt::shortDate(QDateTime(first, QTime(12, 0))) + QStringLiteral(" \u2013 ") +
           (first.year() == last.year() ? Fmt::shortDate(end) : Fmt::date(end));
}

} // namespace elmaro
