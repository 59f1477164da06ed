// The home dashboard on accounts of 100k and 1M transactions, on a new snapshot each round (as a save leaves
// it): the page's figures (balances once, the total from them, this month's income and expense, the bills
// due) and those of all ten cards (featured wallet and strip, trend and last month, recent, upcoming, top
// spending, running budgets, insight) with their texts; then the week/month choice alone; beside a floor:
// one bare pass over the snapshot's transaction facts. The page and its cards also on an account just opened,
// the first thing the window shows.

#include "bench_support.h"
#include "generator/account_generator.h"

#include "core/utils/fmt.h"
#include "data/models/kind.h"
#include "features/home/home_figures.h"

#include <benchmark/benchmark.h>
#include <map>

using namespace elmaro;

namespace {

const QDate today(2026, 12, 20);

size_t wholePage(const DataSet& set);

// The account of each size as the page has shown it once, so a new snapshot derives what it can from it
// as after a save.
const DataSet& account(int transactions) {
    static std::map<int, DataSet::Ptr> built;
    DataSet::Ptr& set = built[transactions];
    if (!set) {
        bench::AccountShape shape;
        shape.transactions = transactions;
        set = bench::generatedSet(shape, today);
        (void)set->transactions();
        (void)set->categories();
        (void)set->wallets();
        (void)set->recurring();
        (void)set->budgets();
        (void)wholePage(*set);
    }
    return *set;
}
const DataSet& account(const benchmark::State& state) { return account(int(state.range(0))); }

void sizes(benchmark::internal::Benchmark* b) { b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond); }

// A new snapshot as a save makes it: one transaction saved again.
DataSet::Ptr freshSnapshot(const DataSet& set, int round) {
    return set.withRecords(
        {bench::editedRow(Kind::transactions, set.transactions(), round, QStringLiteral("2026-12-20T12:00:00"))});
}

QString money(double v) { return Fmt::money(v); }

// Everything the page and its cards compute on a rebuild, with the money texts they show.
size_t wholePage(const DataSet& set) {
    using namespace home;
    const Lookups lookups;
    const PageFigures page = PageFigures::of(set, lookups, std::nullopt);
    const Conversion conversion(set, lookups);
    size_t n = size_t(page.billsDue) + size_t(page.pending);
    n += greetingLine(Fmt::greeting(set.clock()), page.name).size() + billsLine(page.billsDue).size();
    n += money(page.total).size() + Fmt::moneyCompact(QStringLiteral("KES"), page.income).size();
    if (const auto featured = featuredWallet(set, page.balances)) n += accountLine(featured->accountNumber()).size();
    for (const Wallet& w : set.wallets())
        if (!w.isArchived()) n += Fmt::moneyCompact(QStringLiteral("KES"), page.balances.value(w.syncId(), 0.0)).size();
    const ReportFigures report = reportFigures(set, page.now, &conversion);
    n += size_t(report.points.size()) + (report.difference ? comparisonText(*report.difference).size() : 0);
    n += recentRows(set).size() + upcomingRows(set, page.now).size();
    for (const TopRow& row : topRows(set, page.now, true, &conversion)) n += money(row.amount).size() + percentText(row.percent).size();
    for (const BudgetRow& row : budgetRows(set, &conversion))
        n += budgetLeftText(row, [](const Money& m) { return Fmt::money(m); }).size();
    const Insight insight = home::insight(page.now.date(), page.expense, report.expenseLast);
    n += insight.compareText(money).size() + insight.ringText().size();
    return n;
}

void BM_FloorPassOverTransactions(benchmark::State& state) {
    const DataSet& set = account(state);
    for (auto _ : state) benchmark::DoNotOptimize(bench::sumOfAmounts(set));
}
BENCHMARK(BM_FloorPassOverTransactions)->Apply(sizes);

void BM_HomePageAndTenCards(benchmark::State& state) {
    const DataSet& base = account(state);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base, round++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(wholePage(*set));
    }
}
BENCHMARK(BM_HomePageAndTenCards)->Apply(sizes);

void BM_HomePageAndTenCardsJustOpened(benchmark::State& state) {
    bench::onJustOpened(state, today,
                        [](const DataSet::Ptr& set) { benchmark::DoNotOptimize(wholePage(*set)); });
}
BENCHMARK(BM_HomePageAndTenCardsJustOpened)->Apply(bench::justOpened);

// The week/month choice recomputes its own card only.
void BM_TopSpendingWeek(benchmark::State& state) {
    const DataSet& base = account(state);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base, round++);
        state.ResumeTiming();
        const Conversion conversion(*set, Lookups());
        benchmark::DoNotOptimize(home::topRows(*set, set->clock().now(), false, &conversion).size());
    }
}
BENCHMARK(BM_TopSpendingWeek)->Apply(sizes);

} // namespace
