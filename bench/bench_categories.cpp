// The category pages on a 100k-transaction account:
// - the picker's rows and the categories screen's rows on a new snapshot (the usage counts included),
//   each beside a floor: one bare pass over the snapshot's transaction facts;
// - deleting a category used by 10,000 transactions: the plan, the awaited batch of moves and the
//   deletion up to its installed snapshot, through the data controller on a real account file.

#include "bench_support.h"
#include "generator/account_generator.h"

#include "core/utils/clock.h"
#include "data/finance/finance_math.h"
#include "data/local/local_db_factory.h"
#include "data/models/kind.h"
#include "data/store/account_database.h"
#include "data/store/data_controller.h"
#include "features/categories/category_deletion.h"
#include "features/categories/category_tree.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace elmaro;

namespace {

std::vector<StoredRecord> accountRows() {
    bench::AccountShape shape;
    shape.transactions = 100000;
    return bench::storedRows(bench::generateAccount(shape));
}

const DataSet& account() {
    static const DataSet::Ptr set = DataSet::fromRecords(accountRows(), std::make_shared<bench::StoppedClock>(QDate(2026, 11, 20)));
    return *set;
}

// A new snapshot as a save makes it: one category changed, so the pages' lists rebuild.
DataSet::Ptr freshSnapshot(const DataSet& set) {
    const Category& first = set.categories().first();
    OrderedJson map = first.data().toJson();
    map["name"] = first.name().toStdString() + " ";
    auto next = set.withRecords({{Kind::categories, Record::fromJson(map), QStringLiteral("2026-11-20T12:00:00"), false, false}});
    (void)next->transactions();
    return next;
}

void BM_FloorPassOverTransactionFacts(benchmark::State& state) {
    const DataSet& set = account();
    for (auto _ : state) {
        std::int64_t keys = 0;
        for (auto it = set.transactions().begin(); it != set.transactions().end(); ++it)
            keys += it.item().facts.dateKey + static_cast<std::int64_t>(it.item().facts.categoryId().hash());
        benchmark::DoNotOptimize(keys);
    }
}
BENCHMARK(BM_FloorPassOverTransactionFacts)->Unit(benchmark::kMillisecond);

void BM_PickerRowsOnANewSnapshot(benchmark::State& state) {
    const DataSet& base = account();
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base);
        state.ResumeTiming();
        const auto usage = FinanceMath::categoryUsage(*set);
        benchmark::DoNotOptimize(CategoryTree::pickerRows(*set, usage, false, QString(), true));
    }
}
BENCHMARK(BM_PickerRowsOnANewSnapshot)->Unit(benchmark::kMillisecond);

void BM_ScreenRowsOnANewSnapshot(benchmark::State& state) {
    const DataSet& base = account();
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base);
        state.ResumeTiming();
        const auto usage = FinanceMath::categoryUsage(*set);
        benchmark::DoNotOptimize(CategoryTree::screenRows(*set, usage, false, true));
    }
}
BENCHMARK(BM_ScreenRowsOnANewSnapshot)->Unit(benchmark::kMillisecond);

// Each round writes a category "Doomed" and points 10,000 transactions at it (untimed), then deletes it
// with its transactions moved to the first other expense category, timed up to the deletion's snapshot.
void BM_DeleteCategoryUsedBy10kTransactions(benchmark::State& state) {
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    auto db = QCoro::waitFor(factory.open(QStringLiteral("bench")));
    QCoro::waitFor(db->putAll(accountRows()));
    bench::OpenAccount accountDb(db);
    DataController controller(accountDb, std::make_shared<bench::StoppedClock>(QDate(2026, 11, 20)));
    while (!controller.state()->loaded()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    double best = 1e300;
    for (auto _ : state) {
        OrderedJson doomed;
        doomed["syncId"] = "doomed";
        doomed["name"] = "Doomed";
        doomed["type"] = "Expense";
        std::vector<RecordChange> seed{{Kind::categories, Record::fromJson(doomed)}};
        int n = 0;
        for (const Txn& t : controller.state()->transactions()) {
            if (n == 10000) break;
            OrderedJson m = t.data().toJson();
            m["categorySyncId"] = "doomed";
            seed.push_back({Kind::transactions, Record::fromJson(m)});
            ++n;
        }
        QCoro::waitFor(controller.saveAll(std::move(seed)));

        const auto start = bench::Steady::now();
        const DataSet::Ptr set = controller.state();
        const CategoryDeletion plan(*set, set->categoryById().constFind(QStringLiteral("doomed")).value());
        QCoro::waitFor(controller.saveAll(plan.moves(plan.targets().first().syncId())));
        auto deleting = controller.deleteAll(plan.removals()); // installs its snapshot before it writes
        const double ms = bench::msSince(start);
        QCoro::waitFor(std::move(deleting));
        state.SetIterationTime(ms / 1000);
        best = std::min(best, ms);
        state.counters["moved"] = static_cast<double>(plan.transactions().size());
    }
    state.counters["best_ms"] = best;
}
BENCHMARK(BM_DeleteCategoryUsedBy10kTransactions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
