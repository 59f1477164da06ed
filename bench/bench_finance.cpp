// The shared figures on a 100k-transaction account, each beside a floor: one bare pass over the
// snapshot's transactions. Pages recompute these on every new snapshot, so each must fit in a frame.

#include "bench_support.h"
#include "generator/account_generator.h"

#include "core/utils/clock.h"
#include "data/finance/finance_math.h"
#include "data/models/kind.h"

#include <benchmark/benchmark.h>

using namespace elmaro;

namespace {

const DataSet& account() {
    static const DataSet::Ptr set = [] {
        bench::AccountShape shape;
        shape.transactions = 100000;
        auto built = DataSet::fromRecords(bench::storedRows(bench::generateAccount(shape)),
                                          std::make_shared<bench::StoppedClock>(QDate(2026, 11, 20)));
        // The lists are built once per snapshot, when a page first reads them.
        (void)built->transactions();
        (void)built->transfers();
        (void)built->categories();
        (void)built->wallets();
        (void)built->debtPayments();
        (void)built->budgets();
        return built;
    }();
    return *set;
}

const Range& month() {
    static const Range r = Range::month(QDate(2026, 11, 1));
    return r;
}

void BM_FloorPassOverTransactions(benchmark::State& state) {
    const DataSet& set = account();
    for (auto _ : state) benchmark::DoNotOptimize(bench::sumOfAmounts(set));
}
BENCHMARK(BM_FloorPassOverTransactions)->Unit(benchmark::kMillisecond);

void BM_WalletBalances(benchmark::State& state) {
    const DataSet& set = account();
    for (auto _ : state) benchmark::DoNotOptimize(FinanceMath::walletBalances(set));
}
BENCHMARK(BM_WalletBalances)->Unit(benchmark::kMillisecond);

void BM_TotalBalance(benchmark::State& state) {
    const DataSet& set = account();
    const Lookups lookups;
    for (auto _ : state) benchmark::DoNotOptimize(FinanceMath::totalBalance(set, lookups));
}
BENCHMARK(BM_TotalBalance)->Unit(benchmark::kMillisecond);

void BM_IncomeAndExpenseOfAMonth(benchmark::State& state) {
    const DataSet& set = account();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FinanceMath::income(set, month()));
        benchmark::DoNotOptimize(FinanceMath::expense(set, month()));
    }
}
BENCHMARK(BM_IncomeAndExpenseOfAMonth)->Unit(benchmark::kMillisecond);

void BM_ByCategoryOfAMonth(benchmark::State& state) {
    const DataSet& set = account();
    for (auto _ : state) benchmark::DoNotOptimize(FinanceMath::byCategory(set, month()));
}
BENCHMARK(BM_ByCategoryOfAMonth)->Unit(benchmark::kMillisecond);

void BM_SpendingTrendOfAMonth(benchmark::State& state) {
    const DataSet& set = account();
    for (auto _ : state) benchmark::DoNotOptimize(FinanceMath::spendingTrend(set, QDate(2026, 11, 20)));
}
BENCHMARK(BM_SpendingTrendOfAMonth)->Unit(benchmark::kMillisecond);

void BM_BudgetFiguresOf50(benchmark::State& state) {
    const DataSet& set = account();
    const auto& budgets = set.budgets();
    for (auto _ : state)
        for (qsizetype i = 0; i < std::min<qsizetype>(50, budgets.size()); ++i)
            benchmark::DoNotOptimize(FinanceMath::budgetFigures(set, budgets[i]));
    state.counters["budgets"] = static_cast<double>(std::min<qsizetype>(50, budgets.size()));
}
BENCHMARK(BM_BudgetFiguresOf50)->Unit(benchmark::kMillisecond);

void BM_CategoryUsage90Days(benchmark::State& state) {
    const DataSet& set = account();
    for (auto _ : state) benchmark::DoNotOptimize(FinanceMath::categoryUsage(set));
}
BENCHMARK(BM_CategoryUsage90Days)->Unit(benchmark::kMillisecond);

} // namespace
