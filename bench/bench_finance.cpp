// The shared figures on accounts of 10k, 100k and 1M transactions, each beside a floor: one bare pass over
// the snapshot's transactions. Pages recompute these on every new snapshot, so each is timed on a snapshot
// made by one save (an edited transaction) from one the pages had already read, as after every save; the
// wallet balances also on an account just opened, where nothing was read before them.

#include "bench_support.h"
#include "generator/account_generator.h"

#include "core/utils/clock.h"
#include "core/utils/dates.h"
#include "data/finance/finance_math.h"
#include "data/local/local_db_factory.h"
#include "data/models/kind.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <random>

using namespace elmaro;

namespace {

const Range& month() {
    static const Range r = Range::month(QDate(2026, 11, 1));
    return r;
}

// The account of each size as the application holds it after an open, read once by every figure below.
DataSet::Ptr account(int transactions) {
    static std::map<int, DataSet::Ptr> opened;
    DataSet::Ptr& set = opened[transactions];
    if (set) return set;
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    bench::AccountShape shape;
    shape.transactions = transactions;
    auto db = bench::openCachedAccount(factory, dir.path(), QStringLiteral("bench%1").arg(transactions), shape);
    auto loading = db->loadAll();
    set = DataSet::fromRecords(QCoro::waitFor(loading), std::make_shared<bench::StoppedClock>(QDate(2026, 11, 20)));
    // The lists are built once per snapshot, when a page first reads them, and every figure has been read.
    (void)set->transactions();
    (void)set->transfers();
    (void)set->categories();
    (void)set->wallets();
    (void)set->debtPayments();
    (void)set->budgets();
    (void)FinanceMath::walletBalances(*set);
    return set;
}

// The next snapshot after one transaction was saved with a new amount, its list read as the pages read it.
DataSet::Ptr afterOneSave(const DataSet::Ptr& set, std::mt19937& rng) {
    const auto& list = set->transactions();
    const StoredRecord* row =
        set->recordsOf(Kind::transactions).find(list[rng() % list.size()].data().syncId());
    OrderedJson edited = row->data.toJson();
    edited["amount"] = -1.0 * static_cast<double>(rng() % 10000);
    StoredRecord saved = *row;
    saved.data = Record::fromJson(edited);
    saved.dirty = true;
    auto next = set->withRecords({saved});
    (void)next->transactions();
    return next;
}

// Times `figure` on a new snapshot per iteration; the snapshot is made outside the timing.
template <class Figure> void onNewSnapshots(benchmark::State& state, Figure figure) {
    DataSet::Ptr set = account(static_cast<int>(state.range(0)));
    std::mt19937 rng(7);
    double worst = 0;
    for (auto _ : state) {
        set = afterOneSave(set, rng);
        const auto start = bench::Steady::now();
        figure(*set);
        const double ms = bench::msSince(start);
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["worst_ms"] = worst;
}

void BM_FloorPassOverTransactions(benchmark::State& state) {
    const DataSet::Ptr set = account(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(bench::sumOfAmounts(*set));
}

// After a save the balances are those of the previous snapshot brought up to date by the saved row.
void BM_WalletBalancesAfterOneSave(benchmark::State& state) {
    onNewSnapshots(state,
                   [](const DataSet& set) { benchmark::DoNotOptimize(FinanceMath::walletBalances(set)); });
}

// The first figure a page reads after an open.
void BM_WalletBalancesJustOpened(benchmark::State& state) {
    bench::onJustOpened(state, QDate(2026, 11, 20), [](const DataSet::Ptr& set) {
        benchmark::DoNotOptimize(FinanceMath::walletBalances(*set));
    });
}

void BM_TotalBalance(benchmark::State& state) {
    const Lookups lookups;
    onNewSnapshots(state, [&](const DataSet& set) { benchmark::DoNotOptimize(FinanceMath::totalBalance(set, lookups)); });
}

void BM_IncomeAndExpenseOfAMonth(benchmark::State& state) {
    onNewSnapshots(state, [](const DataSet& set) {
        benchmark::DoNotOptimize(FinanceMath::income(set, month()));
        benchmark::DoNotOptimize(FinanceMath::expense(set, month()));
    });
}

void BM_ByCategoryOfAMonth(benchmark::State& state) {
    onNewSnapshots(state, [](const DataSet& set) { benchmark::DoNotOptimize(FinanceMath::byCategory(set, month())); });
}

void BM_SpendingTrendOfAMonth(benchmark::State& state) {
    onNewSnapshots(state, [](const DataSet& set) {
        benchmark::DoNotOptimize(FinanceMath::spendingTrend(set, QDate(2026, 11, 20)));
    });
}

void BM_BudgetFiguresOf50(benchmark::State& state) {
    onNewSnapshots(state, [](const DataSet& set) {
        const auto& budgets = set.budgets();
        for (qsizetype i = 0; i < std::min<qsizetype>(50, budgets.size()); ++i)
            benchmark::DoNotOptimize(FinanceMath::budgetFigures(set, budgets[i]));
    });
    state.counters["budgets"] = static_cast<double>(std::min<qsizetype>(50, account(static_cast<int>(state.range(0)))->budgets().size()));
}

void BM_CategoryUsage90Days(benchmark::State& state) {
    onNewSnapshots(state, [](const DataSet& set) { benchmark::DoNotOptimize(FinanceMath::categoryUsage(set)); });
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}
// Each iteration makes its snapshot first, so the count is fixed rather than run to a time.
void sizesOnNewSnapshots(benchmark::internal::Benchmark* b) {
    sizes(b);
    b->UseManualTime()->Iterations(40);
}

BENCHMARK(BM_FloorPassOverTransactions)->Apply(sizes);
BENCHMARK(BM_WalletBalancesAfterOneSave)->Apply(sizesOnNewSnapshots);
BENCHMARK(BM_WalletBalancesJustOpened)->Apply(bench::justOpened);
BENCHMARK(BM_TotalBalance)->Apply(sizesOnNewSnapshots);
BENCHMARK(BM_IncomeAndExpenseOfAMonth)->Apply(sizesOnNewSnapshots);
BENCHMARK(BM_ByCategoryOfAMonth)->Apply(sizesOnNewSnapshots);
BENCHMARK(BM_SpendingTrendOfAMonth)->Apply(sizesOnNewSnapshots);
BENCHMARK(BM_BudgetFiguresOf50)->Apply(sizesOnNewSnapshots);
BENCHMARK(BM_CategoryUsage90Days)->Apply(sizesOnNewSnapshots);

} // namespace
