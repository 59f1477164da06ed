// The reports page on accounts of 100k and 1M transactions, on a new snapshot each round (as a save leaves
// it): the whole report of the account's last month and of its year (both balances, the figures, the months
// of the bars, the donut's slices and their rows), for all wallets and for the busiest wallet; beside a
// floor: one bare pass over the snapshot's transaction facts. The year over all wallets also on an account
// just opened.

#include "bench_support.h"
#include "generator/account_generator.h"

#include "data/finance/finance_index.h"
#include "data/models/kind.h"
#include "features/reports/report_figures.h"

#include <benchmark/benchmark.h>
#include <map>

using namespace elmaro;

namespace {

const QDate today(2026, 12, 20);

const DataSet& account(int transactions) {
    static std::map<int, DataSet::Ptr> built;
    DataSet::Ptr& set = built[transactions];
    if (!set) {
        bench::AccountShape shape;
        shape.transactions = transactions;
        set = bench::generatedSet(shape, today);
        (void)set->transactions();
        (void)set->categories();
    }
    return *set;
}
const DataSet& account(const benchmark::State& state) { return account(int(state.range(0))); }

void sizes(benchmark::internal::Benchmark* b) { b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond); }

// The wallet with the most transactions this year.
QString busiestWallet(const DataSet& set) {
    std::map<QString, int> counts;
    finance::forEachIn(set, Range::year(today), [&](const finance::TxnItem& t) {
        if (!t.facts.walletId().empty()) ++counts[QString::fromUtf8(t.facts.walletId().view())];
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

// A new snapshot sharing the account's tables, with one record saved into it.
DataSet::Ptr freshSnapshot(const DataSet& set) {
    OrderedJson map = OrderedJson::object();
    map["syncId"] = "bench-note";
    map["name"] = "Bench";
    return set.withRecords({{Kind::categories, Record::fromJson(map), QStringLiteral("2026-12-20T12:00:00"), false, true}});
}

void BM_FloorPassOverTransactions(benchmark::State& state) {
    const DataSet& set = account(state);
    for (auto _ : state) benchmark::DoNotOptimize(bench::sumOfAmounts(set));
}
BENCHMARK(BM_FloorPassOverTransactions)->Apply(sizes);

void runReport(benchmark::State& state, ReportSpan span, bool oneWallet) {
    const DataSet& base = account(state);
    ReportsScreenState s = ReportsScreenState::start(today);
    s.chooseSpan(span, today);
    if (oneWallet) s.walletId = busiestWallet(base);
    const Lookups lookups;
    size_t slices = 0, rows = 0;
    double expense = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base);
        state.ResumeTiming();
        const ReportFigures f = ReportFigures::of(*set, lookups, s);
        benchmark::DoNotOptimize(f.ending);
        slices = f.slices.size();
        rows = 0;
        for (const ReportSliceRow& r : f.slices) rows += r.children.size();
        expense = f.expense;
    }
    state.counters["slices"] = double(slices);
    state.counters["childRows"] = double(rows);
    state.counters["expense"] = expense;
}

void BM_MonthAllWallets(benchmark::State& state) { runReport(state, ReportSpan::month, false); }
BENCHMARK(BM_MonthAllWallets)->Apply(sizes);
void BM_MonthOneWallet(benchmark::State& state) { runReport(state, ReportSpan::month, true); }
BENCHMARK(BM_MonthOneWallet)->Apply(sizes);
void BM_YearAllWallets(benchmark::State& state) { runReport(state, ReportSpan::year, false); }
BENCHMARK(BM_YearAllWallets)->Apply(sizes);
void BM_YearOneWallet(benchmark::State& state) { runReport(state, ReportSpan::year, true); }
BENCHMARK(BM_YearOneWallet)->Apply(sizes);

void BM_YearAllWalletsJustOpened(benchmark::State& state) {
    ReportsScreenState s = ReportsScreenState::start(today);
    s.chooseSpan(ReportSpan::year, today);
    const Lookups lookups;
    bench::onJustOpened(state, today, [&](const DataSet::Ptr& set) {
        benchmark::DoNotOptimize(ReportFigures::of(*set, lookups, s).ending);
    });
}
BENCHMARK(BM_YearAllWalletsJustOpened)->Apply(bench::justOpened);

} // namespace
