// A budget's page on the 100k-transaction account, on a new snapshot each round (as a save leaves it):
// its figures, the counted selection and count, the 60 listed rows and the chart's geometry at 360 x 180
// (points, curve, area, pace and limit lines, labels), for a monthly (the last whole month) and a yearly budget over the busiest
// top category with its children; beside a floor: one bare pass over the snapshot's transaction facts.

#include "bench_support.h"
#include "generator/account_generator.h"

#include "core/utils/fmt.h"
#include "data/finance/finance_index.h"
#include "data/finance/finance_math.h"
#include "data/models/kind.h"
#include "features/budgets/budget_detail.h"
#include "features/charts/chart_geometry.h"

#include <benchmark/benchmark.h>
#include <map>

using namespace elmaro;

namespace {

const QDate today(2026, 12, 20);

const DataSet& account() {
    static const DataSet::Ptr set = [] {
        bench::AccountShape shape;
        shape.transactions = 100000;
        auto out = bench::generatedSet(shape, today);
        (void)out->transactions();
        (void)out->categories();
        return out;
    }();
    return *set;
}

// The top category whose subtree holds the most expenses this year.
QString busiestTopCategory(const DataSet& set) {
    std::map<QString, QString> parent;
    for (const Category& c : set.categories()) parent[c.syncId()] = c.parentSyncId().value_or(QString());
    auto topOf = [&](QString id) {
        for (int depth = 0; depth < 16 && !parent[id].isEmpty(); ++depth) id = parent[id];
        return id;
    };
    std::map<QString, int> counts;
    finance::forEachIn(set, Range::year(today), [&](const finance::TxnItem& t) {
        if (t.facts.amount < 0 && !t.facts.categoryId().empty()) ++counts[topOf(QString::fromUtf8(t.facts.categoryId().view()))];
    });
    QString best;
    int most = -1;
    for (const auto& [id, n] : counts)
        if (n > most) {
            best = id;
            most = n;
        }
    return best;
}

// A new snapshot with the budget saved into it.
DataSet::Ptr withBudget(const DataSet& set, const QString& period) {
    OrderedJson map = OrderedJson::object();
    map["syncId"] = ("bench-" + period).toStdString();
    map["categorySyncId"] = busiestTopCategory(set).toStdString();
    map["amount"] = period == QLatin1String("Yearly") ? 400000 : 40000;
    map["period"] = period.toStdString();
    map["year"] = 2026;
    map["month"] = period == QLatin1String("Yearly") ? 0 : 11; // the last whole month of the account
    return set.withRecords({{Kind::budgets, Record::fromJson(map), QStringLiteral("2026-12-20T12:00:00"), false, true}});
}

// The chart's pixels as the page's chart draws them.
size_t chartGeometry(const BudgetChartData& c) {
    using namespace chart;
    const Scale scale{c.minX, c.maxX, c.minY, c.maxY, Box::inside(360, 180, 44, 22, 8)};
    const QList<QPointF> spending = mapPoints(scale, c.spending);
    size_t n = curvePath(spending).size() + areaPath(spending, scale.y(0), true).size();
    n += polylinePath(mapPoints(scale, {c.paceFrom, c.paceTo})).size();
    n += polylinePath(mapPoints(scale, {QPointF(c.minX, c.limit), QPointF(c.maxX, c.limit)})).size();
    n += valueLabels(scale, gridValues(c.minY, c.maxY, c.gridStep), [](double v) { return Fmt::compact(v); }, false).size();
    return n;
}

void BM_FloorPassOverTransactions(benchmark::State& state) {
    const DataSet& set = account();
    for (auto _ : state) benchmark::DoNotOptimize(bench::sumOfAmounts(set));
}
BENCHMARK(BM_FloorPassOverTransactions)->Unit(benchmark::kMillisecond);

void runPage(benchmark::State& state, const QString& period) {
    const DataSet& base = account();
    const QString id = QStringLiteral("bench-") + period;
    int counted = 0, days = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = withBudget(base, period);
        state.ResumeTiming();
        const Conversion conversion(*set, Lookups());
        const BudgetDetail d = BudgetDetail::of(*set, id, &conversion);
        std::vector<BudgetTxnRow> rows;
        const size_t listed = std::min(d.selection.positions.size(), size_t(budgetListedRows));
        for (size_t i = 0; i < listed; ++i) rows.push_back(BudgetTxnRow::of(*set, set->transactions().item(d.selection.positions[i])));
        benchmark::DoNotOptimize(chartGeometry(d.chart));
        benchmark::DoNotOptimize(rows.data());
        counted = d.count();
        days = d.chart.days;
    }
    state.counters["counted"] = counted;
    state.counters["days"] = days;
}

void BM_MonthlyBusiestCategory(benchmark::State& state) { runPage(state, QStringLiteral("Monthly")); }
BENCHMARK(BM_MonthlyBusiestCategory)->Unit(benchmark::kMillisecond);

void BM_YearlyBusiestCategory(benchmark::State& state) { runPage(state, QStringLiteral("Yearly")); }
BENCHMARK(BM_YearlyBusiestCategory)->Unit(benchmark::kMillisecond);

} // namespace

