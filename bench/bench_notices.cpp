// The notices on a new snapshot of the 100k-transaction account (60 budgets, 15 recurring items, 10,000
// messages), beside their floor: the budget figures of the same budgets on the same kind of snapshot. The
// notices must fit in a frame (16 ms); a change of the hide switch only rewrites the bodies.

#include "bench_support.h"
#include "generator/account_generator.h"

#include "data/finance/finance_math.h"
#include "data/models/kind.h"
#include "features/notices/notices_builder.h"

#include <benchmark/benchmark.h>

using namespace elmaro;

namespace {

const DataSet::Ptr& account() {
    static const DataSet::Ptr set = [] {
        bench::AccountShape shape;
        shape.transactions = 100000;
        auto built = bench::generatedSet(shape, QDate(2026, 11, 20));
        (void)built->transactions();
        (void)built->categories();
        (void)built->budgets();
        (void)built->recurring();
        (void)built->messages();
        return built;
    }();
    return set;
}

// The snapshot after one saved transaction, as the data controller installs it: the other kinds are shared.
DataSet::Ptr newSnapshot(int n) {
    const std::string json = "{\"syncId\":\"bench-" + std::to_string(n) +
                             "\",\"amount\":-12.5,\"date\":\"2026-11-20T09:00:00\",\"walletSyncId\":\"w0\"}";
    return account()->withRecords({{Kind::transactions, *Record::parse(json), QStringLiteral("2026-11-20T09:00:00"), false, true}});
}

void BM_FloorBudgetFigures(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = newSnapshot(++n);
        state.ResumeTiming();
        for (const Budget& b : set->budgets()) benchmark::DoNotOptimize(FinanceMath::budgetFigures(*set, b));
    }
}
BENCHMARK(BM_FloorBudgetFigures)->Unit(benchmark::kMillisecond);

void BM_NoticesOnNewSnapshot(benchmark::State& state) {
    int n = 0;
    std::size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = newSnapshot(++n);
        state.ResumeTiming();
        const Conversion conversion(*set, Lookups());
        const NoticeList notices = writeNotices(draftNotices(*set, &conversion), QStringLiteral("KES"), false);
        count = std::size_t(notices.size());
        benchmark::DoNotOptimize(notices);
    }
    state.counters["notices"] = double(count);
}
BENCHMARK(BM_NoticesOnNewSnapshot)->Unit(benchmark::kMillisecond);

void BM_HideSwitchRewritesBodies(benchmark::State& state) {
    const NoticeDrafts drafts = draftNotices(*newSnapshot(0));
    bool hidden = false;
    for (auto _ : state) benchmark::DoNotOptimize(writeNotices(drafts, QStringLiteral("KES"), hidden = !hidden));
}
BENCHMARK(BM_HideSwitchRewritesBodies)->Unit(benchmark::kMicrosecond);

} // namespace
