// The budgets page on the 100k-transaction account whose 60 monthly budgets are a year behind the clock:
// - the page's lists, summary and cards on a new snapshot once their roll-forward is saved (780 budgets),
//   beside a floor: one bare pass over the snapshot's transaction facts;
// - the roll-forward itself (FinanceMath::rollBudgets and its DataController::saveAll up to the installed
//   snapshot) on a real account file, a fresh one for each round.

#include "bench_save.h"
#include "bench_support.h"
#include "generator/account_generator.h"

#include "core/utils/fmt.h"
#include "data/finance/finance_math.h"
#include "data/models/kind.h"
#include "features/budgets/budgets_screen_state.h"

#include <benchmark/benchmark.h>

using namespace elmaro;

namespace {

const QDate today(2026, 12, 1);

std::vector<StoredRecord> accountRows() {
    bench::AccountShape shape;
    shape.transactions = 100000;
    shape.budgetsYearBehind = true;
    return bench::storedRows(bench::generateAccount(shape));
}

// The account with its roll-forward applied, as the page's first save leaves it.
const DataSet& rolled() {
    static const DataSet::Ptr set = [] {
        auto unrolled = DataSet::fromRecords(accountRows(), std::make_shared<bench::StoppedClock>(today));
        std::vector<StoredRecord> rows;
        for (const RecordChange& c : FinanceMath::rollBudgets(*unrolled))
            rows.push_back({c.kind, c.data, QStringLiteral("2026-12-01T12:00:00"), false, true});
        auto out = unrolled->withRecords(std::move(rows));
        (void)out->transactions();
        (void)out->categories();
        (void)out->wallets();
        return out;
    }();
    return *set;
}

// A new snapshot as a save of one budget makes it: the budgets' list and lookups are rebuilt.
DataSet::Ptr freshSnapshot(const DataSet& set) {
    const Budget& first = set.budgets().first();
    OrderedJson map = first.data().toJson();
    map["name"] = first.name().value_or(QString()).toStdString() + " ";
    return set.withRecords({{Kind::budgets, Record::fromJson(map), QStringLiteral("2026-12-01T12:00:00"), false, true}});
}

void BM_FloorPassOverTransactions(benchmark::State& state) {
    const DataSet& set = rolled();
    for (auto _ : state) benchmark::DoNotOptimize(bench::sumOfAmounts(set));
}
BENCHMARK(BM_FloorPassOverTransactions)->Unit(benchmark::kMillisecond);

void BM_PageListsSummaryAndCards(benchmark::State& state) {
    const DataSet& base = rolled();
    const CardMoney money{[](const Money& v) { return Fmt::money(v); },
                          [](const Money& v) { return Fmt::moneyCompact(v); }};
    size_t finished = 0, running = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base);
        state.ResumeTiming();
        const Conversion conversion(*set, Lookups());
        const BudgetLists lists = BudgetLists::of(*set, &conversion);
        const QDateTime now = set->clock().now();
        std::vector<BudgetCardText> cards;
        for (const BudgetPair& p : lists.running) cards.push_back(budgetCardText(*set, p, now, money));
        benchmark::DoNotOptimize(cards.data());
        benchmark::DoNotOptimize(lists.summary.totalSpent);
        finished = lists.finished.size();
        running = lists.running.size();
    }
    state.counters["running"] = static_cast<double>(running);
    state.counters["finished"] = static_cast<double>(finished);
}
BENCHMARK(BM_PageListsSummaryAndCards)->Unit(benchmark::kMillisecond);

// The Finished tab's cards, the longer list.
void BM_FinishedCards(benchmark::State& state) {
    const DataSet& set = rolled();
    const Conversion conversion(set, Lookups());
    const BudgetLists lists = BudgetLists::of(set, &conversion);
    const CardMoney money{[](const Money& v) { return Fmt::money(v); },
                          [](const Money& v) { return Fmt::moneyCompact(v); }};
    const QDateTime now = set.clock().now();
    for (auto _ : state) {
        std::vector<BudgetCardText> cards;
        for (const BudgetPair& p : lists.finished) cards.push_back(budgetCardText(set, p, now, money));
        benchmark::DoNotOptimize(cards.data());
    }
}
BENCHMARK(BM_FinishedCards)->Unit(benchmark::kMillisecond);

void BM_RollForwardAYearBehind(benchmark::State& state) {
    const std::vector<StoredRecord> rows = accountRows();
    double best = 1e300;
    for (auto _ : state) {
        const bench::TimedSave run =
            bench::timedPlanAndSave(rows, today, [](const DataSet& set) { return FinanceMath::rollBudgets(set); });
        state.SetIterationTime(run.ms / 1000);
        best = std::min(best, run.ms);
        state.counters["changes"] = static_cast<double>(run.written);
        state.counters["budgets_after"] = static_cast<double>(run.after->budgets().size());
    }
    state.counters["best_ms"] = best;
}
BENCHMARK(BM_RollForwardAYearBehind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
