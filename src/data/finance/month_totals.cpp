/*
 * Sums income and expense per calendar month, and over a run of those months, in a single walk.
 * The month boundaries are laid out as sort keys first; each transaction that passes the wallet,
 * zero, reportable and conversion tests then finds its month by its key. Sums stay unrounded until
 * the end, so the range totals can differ from a sum of the rounded months.
 */
#include "data/finance/month_totals.h"

#include "core/utils/number_text.h"
#include "data/finance/finance_index.h"

namespace elmaro {

using namespace finance;

MonthTotals MonthTotals::of(const DataSet& set, const QDate& firstMonth, int count, int from, int to,
                            const std::optional<QString>& walletSyncId, const Conversion* conversion) {
    MonthTotals out;
    if (count <= 0 || !firstMonth.isValid()) return out;
    const QDate first(firstMonth.year(), firstMonth.month(), 1);
    // starts[i] is the key of month i's first moment; starts[count] that of the month after the last.
    std::vector<std::int64_t> starts;
    starts.reserve(size_t(count) + 1);
    for (int i = 0; i <= count; ++i) {
        const QDate day = first.addMonths(i);
        if (i < count) out.months.push_back({day});
        starts.push_back(dateSortKey(QDateTime(day, QTime(0, 0), Qt::LocalTime)));
    }
    const Range span(QDateTime(first, QTime(0, 0), Qt::LocalTime),
                     QDateTime(first.addMonths(count).addDays(-1), QTime(23, 59, 59), Qt::LocalTime));

    const CategoryIndex categories(set);
    QByteArray bytes;
    // The view may point into bytes, which therefore has to outlive the walk.
    const std::string_view wallet = walletSyncId ? viewOf(*walletSyncId, bytes) : std::string_view();
    std::vector<double> income(size_t(count), 0.0), expense(size_t(count), 0.0);
    double rangeIncome = 0, rangeExpense = 0;
    // The list runs newest first, so the month index only falls during the walk.
    int at = count - 1;
    // Amounts stay as they are for a single wallet, without a conversion, or with a uniform one.
    const Conversion* converting = walletSyncId || !conversion || conversion->uniform() ? nullptr : conversion;
    forEachIn(set, span, [&](const TxnItem& t) {
        if (walletSyncId && t.facts.walletId() != wallet) return;
        double amount = t.facts.amount;
        if (amount == 0 || !categories.reportable(t)) return;
        if (converting) {
            const std::optional<double> factor = converting->ofWallet(t.facts.walletId());
            // A wallet without a factor leaves its transaction out of both the month and the range
            // totals.
            if (!factor) return;
            amount *= *factor;
        }
        while (at > 0 && t.facts.dateKey < starts[size_t(at)]) --at;
        // Of three months, at begins at 2 and drops to 1 at the first transaction dated in the
        // second month.
        const bool inRange = at >= from && at <= to;
        if (amount > 0) {
            income[size_t(at)] += amount;
            if (inRange) rangeIncome += amount;
        } else {
            expense[size_t(at)] -= amount;
            if (inRange) rangeExpense -= amount;
        }
    });
    for (size_t i = 0; i < out.months.size(); ++i) {
        out.months[i].income = roundCents(income[i]);
        out.months[i].expense = roundCents(expense[i]);
    }
    out.income = roundCents(rangeIncome);
    out.expense = roundCents(rangeExpense);
    return out;
}

} // namespace elmaro
