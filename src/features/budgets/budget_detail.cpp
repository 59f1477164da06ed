/*
 * Builds the values of one budget's page from a snapshot. BudgetDetail::of finds the budget,
 * computes its figures, and passes the figures' range to the selection and then both to the chart,
 * so the three cover the same days. BudgetTxnRow::of separately turns one transaction into a list
 * row.
 */
#include "features/budgets/budget_detail.h"

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "data/finance/finance_math.h"
#include "features/budgets/budget_display.h"

#include <algorithm>
#include <cmath>

namespace elmaro {

namespace {
// Floors to whole days also before 1970: key -1 gives (-1 - 86399) / 86400 = -1, so 31 December
// 1969, where plain integer division would give day 0.
QDate dayOfKey(std::int64_t key) {
    const std::int64_t days = key >= 0 ? key / 86400 : (key - 86399) / 86400;
    return QDate(1970, 1, 1).addDays(days);
}
} // namespace

BudgetChartData BudgetChartData::of(const DataSet& set, const BudgetFigures& figures,
                                    const BudgetSelection& counted) {
    BudgetChartData c;
    const QDate first = figures.range.start().date();
    c.days = std::max(0, figures.range.days());
    c.limit = figures.limit;
    c.dayTotals.assign(size_t(c.days), 0.0);
    const auto& list = set.transactions();
    // positions and spending run in parallel: entry i of both belongs to the same transaction.
    for (size_t i = 0; i < counted.positions.size(); ++i) {
        const auto& item = list.item(counted.positions[i]);
        // The facts keep "now" for a date that is missing or unreadable.
        const int index = daysBetween(first, dayOfKey(item.facts.dateKey));
        // The check keeps a day outside the range from indexing past dayTotals.
        if (index >= 0 && index < c.days) c.dayTotals[size_t(index)] += counted.spending[i];
    }
    // A current period is drawn only up to today, so the line stops there instead of running flat
    // to the end.
    const int last = figures.isCurrent() ? daysBetween(first, set.clock().today()) : c.days - 1;
    double sum = 0;
    if (c.days == 1) c.spending.emplace_back(0, 0);
    for (int i = 0; i <= last && i < c.days; ++i) {
        sum += c.dayTotals[size_t(i)];
        c.spending.emplace_back(i + 1, sum);
    }
    // Leaves a tenth of headroom above the highest of the three: limit 200, spent 150 and
    // projected 300 give 330. With nothing above 0 the axis falls back to 1, so it keeps a height.
    const double top = std::max({figures.limit, c.spending.empty() ? 0.0 : c.spending.back().y(), figures.projected}) * 1.1;
    c.maxY = top > 0 ? top : 1;
    c.gridStep = c.maxY / 4;
    c.minX = c.days == 1 ? 0 : 1;
    c.maxX = std::max(1, c.days);
    if (c.days < 1) c.minX = 0;
    c.paceShown = c.days >= 1;
    c.paceFrom = QPointF(c.minX, 0);
    c.paceTo = QPointF(c.maxX, figures.limit);
    // Gives at most four labels: 31 days make a step of 8 and labels at days 1, 9, 17 and 25.
    c.labelEvery = std::clamp(int(std::ceil(c.days / 4.0)), 1, 365);
    for (int x = 1; x <= c.days; x += c.labelEvery)
        c.bottomLabels.emplace_back(x, Fmt::shortDate(QDateTime(first.addDays(x - 1), QTime(0, 0), Qt::LocalTime)));
    return c;
}

BudgetDetail BudgetDetail::of(const DataSet& set, const QString& budgetId, const Conversion* conversion) {
    BudgetDetail d;
    if (budgetId.isEmpty()) return d;
    for (const Budget& b : set.budgets())
        if (b.syncId() == budgetId) {
            d.budget = b;
            break;
        }
    // An unknown syncId leaves the defaults in place, and found() is then false.
    if (!d.budget) return d;
    const Budget& b = *d.budget;
    d.title = budgetTitle(set, b);
    d.emoji = QStringLiteral("\U0001F9EE");
    if (const auto categoryId = b.categorySyncId()) {
        const auto it = set.categoryById().constFind(*categoryId);
        if (it != set.categoryById().constEnd()) {
            // The default emoji stays when the category has no icon or an empty one.
            if (const auto icon = it->icon(); icon && !icon->isEmpty()) d.emoji = *icon;
            d.colorHex = it->color().value_or(QString());
        }
    }
    d.figures = FinanceMath::budgetFigures(set, b, conversion);
    d.periodText = rangeLabel(d.figures.range);
    d.percent = budgetPercent(d.figures);
    d.color = budgetColor(d.percent);
    // Spending exactly the limit is not overspent, although its percent is already 100.
    d.overspent = d.figures.limit - d.figures.spent < 0;
    d.left = std::abs(d.figures.limit - d.figures.spent);
    d.current = d.figures.isCurrent();
    d.warning = d.current && d.figures.projected > d.figures.limit && d.figures.limit > 0;
    d.selection = budgetSelection(set, b, d.figures.range, conversion);
    d.chart = BudgetChartData::of(set, d.figures, d.selection);
    return d;
}

BudgetTxnRow BudgetTxnRow::of(const DataSet& set, const DataSet::TxnList::Item& item) {
    BudgetTxnRow r;
    const Txn& txn = item.view;
    r.syncId = txn.syncId();
    // The display currency is only the fallback; a wallet found below replaces it with its own.
    r.amount = {item.facts.amount, displayCurrencyOf(set)};
    const Category* category = nullptr;
    if (!item.facts.categoryId().empty()) {
        const auto it = set.categoryById().constFind(QString::fromUtf8(item.facts.categoryId().view()));
        if (it != set.categoryById().constEnd()) category = &*it;
    }
    if (category) {
        r.emoji = category->icon().value_or(QString());
        r.colorHex = category->color().value_or(QString());
        r.avatarLabel = category->name();
    }
    const auto note = txn.note();
    // An empty note counts as none, and so does an empty category name.
    if (note && !note->isEmpty()) r.title = *note;
    else if (category && !category->name().isEmpty()) r.title = category->name();
    else r.title = QStringLiteral("Expense");
    r.subtitle = Fmt::date(fromDateSortKey(item.facts.dateKey));
    // A wallet that is not found adds nothing, not an empty part after the separator.
    if (!item.facts.walletId().empty()) {
        const auto it = set.walletById().constFind(QString::fromUtf8(item.facts.walletId().view()));
        if (it != set.walletById().constEnd()) {
            r.subtitle += QStringLiteral(" \u00B7 ") + it->name();
            r.amount.currency = it->currency();
        }
    }
    return r;
}

} // namespace elmaro
