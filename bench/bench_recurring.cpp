// The bills and events pages on the 100k-transaction account with 100 events tagged on a fifth of its
// transactions (and one in fifty recorded by a recurring item):
// - on a new snapshot (one transaction saved, so the list and the grouped pass by event and recurring id
//   are derived again): the bills page's tabs, banner and every card; the events page's order and every
//   card's count and eventSpent; the recurring editor's recorded row; beside a floor: one bare pass over
//   the snapshot's transaction facts;
// - the automatic posting on opening with every item automatic and three months behind
//   (FinanceMath::dueRecurring and its DataController::saveAll up to the installed snapshot) on a real
//   account file, a fresh one for each round.

#include "bench_save.h"
#include "bench_support.h"
#include "core/utils/fmt.h"
#include "data/finance/finance_math.h"
#include "data/models/kind.h"
#include "features/events/event_tile.h"
#include "features/recurring/recurring_editor_state.h"
#include "features/recurring/recurring_lists.h"
#include "generator/account_generator.h"

#include <benchmark/benchmark.h>

using namespace elmaro;

namespace {

const QDate today(2026, 12, 1);

std::vector<StoredRecord> accountRows(bool autoBehind) {
    bench::AccountShape shape;
    shape.transactions = 100000;
    shape.events = 100;
    shape.recurringAutoBehind = autoBehind;
    return bench::storedRows(bench::generateAccount(shape));
}

const DataSet& account() {
    static const DataSet::Ptr set = [] {
        auto out = DataSet::fromRecords(accountRows(false), std::make_shared<bench::StoppedClock>(today));
        (void)out->transactions();
        (void)out->categories();
        (void)out->wallets();
        (void)out->recurring();
        (void)out->events();
        return out;
    }();
    return *set;
}

// A new snapshot as a posting makes it: one transaction saved again.
DataSet::Ptr freshSnapshot(const DataSet& set, int round) {
    return set.withRecords({bench::editedRow(Kind::transactions, set.transactions(), round)});
}

void BM_FloorPassOverTransactions(benchmark::State& state) {
    const DataSet& set = account();
    for (auto _ : state) benchmark::DoNotOptimize(bench::sumOfAmounts(set));
}
BENCHMARK(BM_FloorPassOverTransactions)->Unit(benchmark::kMillisecond);

void BM_BillsPage(benchmark::State& state) {
    const DataSet& base = account();
    int round = 0;
    size_t cards = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base, round++);
        state.ResumeTiming();
        const Clock& clock = set->clock();
        const RecurringLists lists = RecurringLists::of(*set, clock.today(), Conversion(*set, Lookups()));
        std::vector<RecurringCardText> shown;
        for (const auto& tab : lists.tabs)
            for (const Recurring& item : tab) shown.push_back(recurringCard(*set, item, clock));
        benchmark::DoNotOptimize(shown.data());
        benchmark::DoNotOptimize(lists.dueThisWeekTotal);
        cards = shown.size();
    }
    state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_BillsPage)->Unit(benchmark::kMillisecond);

void BM_EventsPage(benchmark::State& state) {
    const DataSet& base = account();
    int round = 0;
    size_t cards = 0;
    double tagged = 0;
    const auto money = [](const Money& v) { return Fmt::money(v); };
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base, round++);
        state.ResumeTiming();
        const EventLists lists = EventLists::of(*set);
        const Conversion conversion(*set, Lookups());
        std::vector<EventCardText> shown;
        double spent = 0;
        for (const auto* part : {&lists.open, &lists.finished})
            for (const MoneyEvent& e : *part) {
                shown.push_back(eventCard(*set, e, conversion, money));
                spent += eventSpent(*set, e, conversion).value;
            }
        benchmark::DoNotOptimize(shown.data());
        benchmark::DoNotOptimize(spent);
        cards = shown.size();
        tagged = spent;
    }
    state.counters["cards"] = static_cast<double>(cards);
    state.counters["spent"] = tagged;
}
BENCHMARK(BM_EventsPage)->Unit(benchmark::kMillisecond);

void BM_EditorRecordedRow(benchmark::State& state) {
    const DataSet& base = account();
    const QString id = base.recurring().first().syncId();
    int round = 0;
    QString line;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base, round++);
        state.ResumeTiming();
        line = recordedLine(*set, id);
        benchmark::DoNotOptimize(line.data());
    }
    state.SetLabel(line.toStdString());
}
BENCHMARK(BM_EditorRecordedRow)->Unit(benchmark::kMillisecond);

void BM_AutoPostingThreeMonthsBehind(benchmark::State& state) {
    const std::vector<StoredRecord> rows = accountRows(true);
    double best = 1e300;
    for (auto _ : state) {
        const bench::TimedSave run =
            bench::timedPlanAndSave(rows, today, [](const DataSet& set) { return FinanceMath::dueRecurring(set); });
        state.SetIterationTime(run.ms / 1000);
        best = std::min(best, run.ms);
        state.counters["changes"] = static_cast<double>(run.written);
    }
    state.counters["best_ms"] = best;
}
BENCHMARK(BM_AutoPostingThreeMonthsBehind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
