// The reports page on the 100k-transaction account, on a new snapshot each round (as a save leaves it): the
// whole report of the account's last month and of its year (both balances, the figures, the months of the
// bars, the donut's slices and their rows), for all wallets and for the busiest wallet; beside a floor: one
// bare pass over the snapshot's transaction facts.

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

// The wallet with the most transactions this year.
QString busiestWallet(const DataSet& set) {
    std::map<QString, int> counts;
    finance::forEachIn(set, Range::year(today), [&](const finance::TxnItem& t) {
        if (!t.facts.walletId.empty()) ++counts[QString::fromUtf8(t.facts.walletId.view())];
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
    const DataSet& set = account();
    for (auto _ : state) benchmark::DoNotOptimize(bench::sumOfAmounts(set));
}
BENCHMARK(BM_FloorPassOverTransactions)->Unit(benchmark::kMillisecond);

void runReport(benchmark::State& state, ReportSpan span, bool oneWallet) {
    const DataSet& base = account();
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
BENCHMARK(BM_MonthAllWallets)->Unit(benchmark::kMillisecond);
void BM_MonthOneWallet(benchmark::State& state) { runReport(state, ReportSpan::month, true); }
BENCHMARK(BM_MonthOneWallet)->Unit(benchmark::kMillisecond);
void BM_YearAllWallets(benchmark::State& state) { runReport(state, ReportSpan::year, false); }
BENCHMARK(BM_YearAllWallets)->Unit(benchmark::kMillisecond);
void BM_YearOneWallet(benchmark::State& state) { runReport(state, ReportSpan::year, true); }
BENCHMARK(BM_YearOneWallet)->Unit(benchmark::kMillisecond);

} // namespace
