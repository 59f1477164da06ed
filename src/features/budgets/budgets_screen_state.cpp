/*
 * Works out the budgets page from a snapshot without keeping anything between calls.
 * BudgetLists::of pairs each budget with its figures, splits and sorts the pairs, then sums up the
 * current ones. budgetCardText turns one such pair into a card's texts, with amounts written by
 * the functions the caller passes in.
 */
#include "features/budgets/budgets_screen_state.h"

#include "core/utils/number_text.h"
#include "data/finance/finance_math.h"
#include "features/budgets/budget_display.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace elmaro {

BudgetLists BudgetLists::of(const DataSet& set, const Conversion* conversion) {
    const QDateTime now = set.clock().now();
    const QDate today = now.date();
    BudgetLists out;
    const QList<Budget>& budgets = set.budgets();
    // The loop below relies on figures[i] belonging to budgets[i]; each entry is moved out once.
    std::vector<BudgetFigures> figures = FinanceMath::budgetFigures(set, budgets, conversion);
    for (qsizetype i = 0; i < budgets.size(); ++i) {
        BudgetPair pair{budgets[i], std::move(figures[size_t(i)])};
        // Only the dates are compared, so a period whose end falls on 31 May is still running on
        // that day and finished on 1 June.
        if (pair.figures.range.end().date() < today) out.finished.push_back(std::move(pair));
        else out.running.push_back(std::move(pair));
    }
    std::stable_sort(out.running.begin(), out.running.end(), [](const BudgetPair& a, const BudgetPair& b) {
        return budgetPercent(a.figures) > budgetPercent(b.figures);
    });
    // Every range starts at midnight, so its first day orders the starts (without a time-zone lookup per
    // comparison).
    std::vector<std::pair<qint64, size_t>> starts;
    // Light pairs of day and index are sorted instead of the budgets themselves. Starts of 1
    // March, 1 May and 1 March give the index order 1, 0, 2: latest first, equal days in their
    // earlier order.
    starts.reserve(out.finished.size());
    for (size_t i = 0; i < out.finished.size(); ++i)
        starts.emplace_back(out.finished[i].figures.range.start().date().toJulianDay(), i);
    std::stable_sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
    std::vector<BudgetPair> finished;
    finished.reserve(starts.size());
    for (const auto& s : starts) finished.push_back(std::move(out.finished[s.second]));
    out.finished = std::move(finished);
    BudgetSummary& s = out.summary;
    s.currency = conversion ? conversion->display() : displayCurrencyOf(set);
    ConvertedSum limits, spent;
    MoneySum plainLimits(s.currency), plainSpent(s.currency);
    QStringList notes;
    for (const BudgetPair& p : out.running) {
        // The running list also holds periods that have not begun yet, which must not count in the
        // totals.
        if (!p.figures.isCurrent()) continue;
        if (conversion) {
            // Converted amounts are summed unrounded, and only the total is rounded to cents
            // below, so rounding errors do not pile up per budget.
            conversion->add(limits, p.figures.inCurrency(p.figures.limit));
            conversion->add(spent, p.figures.inCurrency(p.figures.spent));
        } else {
            plainLimits += p.figures.inCurrency(p.figures.limit);
            plainSpent += p.figures.inCurrency(p.figures.spent);
        }
        if (!p.figures.noRate.isEmpty() && !notes.contains(p.figures.noRate)) notes << p.figures.noRate;
        ++s.current;
    }
    s.totalLimit = conversion ? roundCents(limits.value) : plainLimits.amount();
    s.totalSpent = conversion ? roundCents(spent.value) : plainSpent.amount();
    if (conversion) {
        // What either sum lacked a rate for goes into one note. It is put before the notes of the
        // single budgets, and a text already listed is not added twice.
        const QString own = conversion->noRateNote(limits.unrated | spent.unrated);
        if (!own.isEmpty() && !notes.contains(own)) notes.prepend(own);
    }
    s.noRate = notes.join(QLatin1Char('\n'));
    // A limit of 200 with 150 spent gives 75; without a limit above 0 the division is skipped.
    s.percent = s.totalLimit > 0 ? s.totalSpent / s.totalLimit * 100 : 0.0;
    s.canSpend = s.totalLimit - s.totalSpent;
    return out;
}

QString percentText(double percent) {
    // llround rounds halves away from zero, so 84.5 gives 85%.
    return QString::number(std::llround(percent)) + QLatin1Char('%');
}

BudgetCardText budgetCardText(const DataSet& set, const BudgetPair& pair, const QDateTime& now,
                              const CardMoney& money) {
    const Budget& b = pair.budget;
    const BudgetFigures& f = pair.figures;
    BudgetCardText c;
    c.syncId = b.syncId();
    c.title = budgetTitle(set, b);
    c.emoji = QStringLiteral("\U0001F9EE");
    if (const auto id = b.categorySyncId()) {
        const auto it = set.categoryById().constFind(*id);
        // An id that the snapshot no longer has keeps the default emoji and an empty colour.
        if (it != set.categoryById().constEnd()) {
            if (const auto icon = it->icon()) c.emoji = *icon;
            c.colorHex = it->color().value_or(QString());
        }
    }
    QStringList parts{rangeLabel(f.range)};
    if (const auto walletId = b.walletSyncId()) {
        const auto it = set.walletById().constFind(*walletId);
        if (it != set.walletById().constEnd()) parts << it->name();
    }
    if (b.rollover()) parts << QStringLiteral("rollover");
    if (b.isRepeating()) parts << QStringLiteral("\u21BB");
    c.subtitle = parts.join(QStringLiteral(" \u00B7 "));
    c.amount = money.plain(f.inCurrency(f.amount));
    // What is left is measured against f.limit, while the card's amount shows f.amount; the two
    // can differ.
    const double left = f.limit - f.spent;
    c.overspent = left < 0;
    // The overspent case swaps the operands so that the figure is positive: a limit of 100 with
    // 130 spent reads as overspent by 30.
    c.leftText = c.overspent ? QStringLiteral("Overspent ") + money.plain(f.inCurrency(f.spent - f.limit))
                             : QStringLiteral("Left ") + money.plain(f.inCurrency(left));
    c.percent = budgetPercent(f);
    c.barColor = budgetColor(c.percent);
    c.spentText = QStringLiteral("Spent ") + money.plain(f.inCurrency(f.spent));
    c.noRate = f.noRate;
    if (f.isCurrent()) {
        const QString days = QString::number(f.daysLeft) + QStringLiteral("d left");
        c.paceText = f.perDayLeft() > 0
                         ? money.compact(f.inCurrency(f.perDayLeft())) + QStringLiteral("/day \u00B7 ") + days
                         : days;
        const qint64 whole = f.range.start().secsTo(f.range.end());
        const qint64 passed = f.range.start().secsTo(now);
        // Ten days into a thirty-day period puts the marker at about 0.33. The clamp keeps it on
        // the bar, and a period without length gives 0. A budget that is not current keeps the
        // default of -1.
        c.marker = whole > 0 ? std::clamp(double(passed) / double(whole), 0.0, 1.0) : 0.0;
    }
    return c;
}

} // namespace elmaro
