#include "features/reports/report_figures.h"

#include "core/utils/dates.h"
#include "core/utils/in_parts.h"
#include "data/finance/finance_index.h"
#include "data/finance/finance_math.h"
#include "data/finance/month_totals.h"
#include "features/theme/app_colors.h"
#include "features/theme/color_from_hex.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace elmaro {

namespace {

const QLocale& english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString nameOf(const std::optional<Category>& category, const QString& without) {
    return category ? category->name() : without;
}

ReportSliceRow rowOf(const CategorySlice& slice, int index) {
    ReportSliceRow row;
    row.name = nameOf(slice.category, QStringLiteral("Uncategorised"));
    row.centreName = nameOf(slice.category, QStringLiteral("Other"));
    if (slice.category) {
        row.categoryId = slice.category->syncId();
        row.icon = slice.category->icon().value_or(QString());
        row.colorHex = slice.category->color().value_or(QString());
    }
    row.color = sliceColor(slice, index);
    row.amount = slice.amount;
    row.percent = slice.percent;
    row.count = slice.count;
    if (slice.percent >= 7) row.title = english().toString(slice.percent, 'f', 0) + QLatin1Char('%');
    row.shareText = english().toString(slice.percent, 'f', 1) + QStringLiteral("% \u00B7 ") + QString::number(slice.count);
    row.children.reserve(size_t(slice.children.size()));
    for (const auto& [category, amount] : slice.children)
        row.children.push_back({nameOf(category, QStringLiteral("Uncategorised")),
                                category ? category->syncId() : QString(), amount});
    return row;
}

} // namespace

QString rateText(double rate) { return QString::number(std::lround(rate)) + QLatin1Char('%'); }

QColor sliceColor(const CategorySlice& slice, int index) {
    const auto& palette = AppColors::palette();
    const QColor fallback = palette[((index % 9) + 9) % 9];
    if (!slice.category) return fallback;
    const auto hex = slice.category->color();
    return hex ? colorFromHex(*hex, fallback) : fallback;
}

ReportFigures ReportFigures::of(const DataSet& set, const Lookups& lookups, const ReportsScreenState& state) {
    ReportFigures f;
    const Range r = state.range();
    const QDate today = set.clock().now().date();
    const auto& w = state.walletId;

    // The bars' months and the period's income and expense come from one walk: six months ending with the
    // anchor's, or the twelve of its year.
    const bool month = state.span == ReportSpan::month;
    const int count = month ? 6 : 12;
    const QDate first = month ? state.anchor.addMonths(-5) : QDate(state.anchor.year(), 1, 1);
    const Conversion conversion(set, lookups);
    MonthTotals totals;
    QList<CategorySlice> slices;
    // The balances at both edges, the months and the slices are four walks over one snapshot that read
    // only it; when the longest (the opening balance's, from the newest row back to the period's start)
    // is long, each has a thread of its own. Short walks cost less than starting a thread.
    auto walk = [&](std::size_t from, std::size_t to) {
        for (std::size_t part = from; part < to; ++part)
            switch (part) {
            case 0:
                totals = MonthTotals::of(set, first, count, month ? 5 : 0, count - 1, w, &conversion);
                break;
            case 1:
                slices = FinanceMath::byCategory(set, r, state.showIncome, w, &conversion);
                break;
            case 2:
                f.opening = FinanceMath::totalBalance(set, lookups, r.start().addSecs(-1).date(), w);
                break;
            default:
                f.ending = FinanceMath::totalBalance(set, lookups, r.end().date(), w);
                break;
            }
    };
    if (finance::spanOf(set.transactions(), r).end < 4 * kRowsPerPart)
        walk(0, 4);
    else
        inParts(4, walk, 1);
    f.income = totals.income;
    f.expense = totals.expense;
    f.net = f.income - f.expense;

    // Calendar days so far when the period is the current one, else all of its days.
    f.days = state.atPresent(today) ? daysBetween(r.start().date(), today) + 1 : r.days();
    f.averageDaily = f.days < 1 ? 0.0 : f.expense / f.days;
    if (f.income > 0) f.savingsRate = f.net / f.income * 100.0;

    double largest = 0;
    f.groups.reserve(totals.months.size());
    for (const MonthTotals::Month& m : totals.months) {
        QString label = english().toString(m.first, QStringLiteral("MMM"));
        if (!month) label = label.left(1);
        f.groups.push_back({label, m.income, m.expense});
        largest = std::max({largest, m.income, m.expense});
    }
    f.highlight = month ? 5 : -1;
    f.axisMax = largest > 0 ? largest * 1.15 : 1.0;

    if (!w) f.noRate = conversion.noRateNote(~std::uint32_t(0));
    f.currency = conversion.display();
    if (w) {
        const auto wallet = set.walletById().constFind(*w);
        if (wallet != set.walletById().constEnd()) f.currency = wallet->currency();
    }
    f.slices.reserve(size_t(slices.size()));
    for (qsizetype i = 0; i < slices.size(); ++i)
        f.slices.push_back(rowOf(slices[i], int(i)));
    return f;
}

} // namespace elmaro
