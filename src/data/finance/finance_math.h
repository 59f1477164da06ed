#pragma once
// The shared figures of the pages, computed from a data set: periods, due dates, budgets, balances,
// breakdowns, trends, the category suggestion, goal and debt totals. Pure functions of their arguments and
// the clock; producers return the records to write and never write themselves.

#include "core/utils/clock.h"
#include "data/finance/budget_figures.h"
#include "data/finance/category_slice.h"
#include "data/finance/conversion.h"
#include "data/finance/range.h"
#include "data/finance/trend_point.h"
#include "data/models/lookups.h"
#include "data/models/views.h"
#include "data/store/data_set.h"
#include "data/store/record_change.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace elmaro {

class FinanceMath {
public:
    FinanceMath() = delete;

    // Periods and due dates
    static QDate addMonths(const QDate& date, int months);
    static QDate nextDate(const QDate& date, const QString& frequency, int interval);
    // The budget's current period; a custom period whose end lies before its start is one day long.
    static Range budgetRange(const Budget& budget, const Clock& clock);
    // The period just before it, measured the same way.
    static Range previousRange(const Budget& budget, const Clock& clock);

    // Which transactions count
    static bool reportable(const DataSet& set, const Txn& txn);
    static QList<Txn> inRange(const DataSet& set, const Range& range,
                              const std::optional<QString>& walletSyncId = std::nullopt);
    // The id and the ids of every category below it, the id first; a cycle ends the walk.
    static QStringList withChildren(const DataSet& set, const QString& categorySyncId);
    static double categorySpent(const DataSet& set, const std::optional<QString>& categorySyncId, const Range& range,
                                const std::optional<QString>& walletSyncId, const Conversion* conversion = nullptr);

    // Budgets. A budget of one wallet counts in that wallet's currency; one over every wallet adds each
    // wallet's spending converted by `conversion` when one is given.
    static BudgetFigures budgetFigures(const DataSet& set, const Budget& budget, const Conversion* conversion = nullptr);
    // The same figures for many budgets at once, in their order: the transactions of each distinct period
    // are read once and summed by category and wallet, so budgets that share a period share the pass.
    static std::vector<BudgetFigures> budgetFigures(const DataSet& set, const QList<Budget>& budgets,
                                                    const Conversion* conversion = nullptr);
    static std::vector<RecordChange> rollBudgets(const DataSet& set);

    // Recurring items
    static std::vector<RecordChange> postOccurrence(const Recurring& item, const Clock& clock,
                                                    const std::optional<QDateTime>& postedOn = std::nullopt);
    static std::vector<RecordChange> dueRecurring(const DataSet& set);
    static Record skipOccurrence(const Recurring& item, const Clock& clock);

    // Balances and breakdowns. A wallet's figures are in its own currency; figures over every wallet add
    // each wallet's part converted into the display currency (with `conversion`, where one is asked for),
    // leaving out the wallets whose currency has no rate.
    static QHash<QString, double> walletBalances(const DataSet& set, const std::optional<QDate>& asOf = std::nullopt);
    static double totalBalance(const DataSet& set, const Lookups& lookups, const std::optional<QDate>& asOf = std::nullopt,
                               const std::optional<QString>& walletSyncId = std::nullopt);
    static double income(const DataSet& set, const Range& range, const std::optional<QString>& walletSyncId = std::nullopt,
                         const Conversion* conversion = nullptr);
    static double expense(const DataSet& set, const Range& range, const std::optional<QString>& walletSyncId = std::nullopt,
                          const Conversion* conversion = nullptr);
    static QList<CategorySlice> byCategory(const DataSet& set, const Range& range, bool income = false,
                                           const std::optional<QString>& walletSyncId = std::nullopt,
                                           const Conversion* conversion = nullptr);
    // Transactions per category over the last 90 days.
    static QHash<QString, int> categoryUsage(const DataSet& set);
    static QList<TrendPoint> spendingTrend(const DataSet& set, const QDate& month, const Conversion* conversion = nullptr);
    static std::optional<Category> suggestCategory(const DataSet& set, const QString& note, bool income);

    // Goals and debts
    static double goalSaved(const DataSet& set, const Goal& goal);
    static double goalProgress(const DataSet& set, const Goal& goal);
    static double debtPaid(const DataSet& set, const Debt& debt);
    static double debtRemaining(const DataSet& set, const Debt& debt);
};

} // namespace elmaro
