// The wallet pages on a 100k-transaction account: the list's and a wallet page's figures, which the
// pages rebuild on every new snapshot, each timed on a new snapshot that one save made from one the pages
// had read, beside a floor of one bare pass over the snapshot's transaction facts; and deleting the wallet with the most transactions, from the gathering of its
// records until the new snapshot is installed.

#include "bench_support.h"
#include "generator/account_generator.h"

#include "core/utils/clock.h"
#include "data/local/local_db_factory.h"
#include "data/models/kind.h"
#include "data/store/account_database.h"
#include "data/store/data_controller.h"
#include "features/wallets/wallet_figures.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace elmaro;

namespace {

constexpr int kTransactions = 100000;

const DataSet& account() {
    static const DataSet::Ptr set = [] {
        bench::AccountShape shape;
        shape.transactions = kTransactions;
        auto built = bench::generatedSet(shape, QDate(2026, 11, 20));
        (void)built->transactions();
        (void)built->transfers();
        (void)built->wallets();
        (void)built->categories();
        (void)built->debtPayments();
        (void)WalletListFigures::of(*built, Lookups(), QStringLiteral("KES"), false);
        return built;
    }();
    return *set;
}

// A new snapshot as a save makes it: one transaction saved again.
DataSet::Ptr freshSnapshot(const DataSet& set, int round) {
    return set.withRecords({bench::editedRow(Kind::transactions, set.transactions(), round, QStringLiteral("2026-11-20T12:00:00"))});
}

QString busiestWallet(const DataSet& set) {
    QString best;
    size_t most = 0;
    for (const Wallet& w : set.wallets()) {
        const auto n = WalletDeletion::of(set, w.syncId()).keys.size();
        if (n > most) {
            most = n;
            best = w.syncId();
        }
    }
    return best;
}

double floorMs() {
    const DataSet& set = account();
    double best = 1e300;
    for (int i = 0; i < 20; ++i) {
        const auto start = bench::Steady::now();
        double sum = 0;
        for (auto it = set.transactions().begin(); it != set.transactions().end(); ++it) sum += it.item().facts.amount;
        benchmark::DoNotOptimize(sum);
        best = std::min(best, bench::msSince(start));
    }
    return best;
}

void report(benchmark::State& state, double best) {
    const double floor = floorMs();
    state.counters["best_ms"] = best;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = best / floor;
}

void BM_FloorPassOverTransactions(benchmark::State& state) {
    const DataSet& set = account();
    for (auto _ : state) benchmark::DoNotOptimize(bench::sumOfAmounts(set));
}
BENCHMARK(BM_FloorPassOverTransactions)->Unit(benchmark::kMillisecond);

void BM_WalletsListFigures(benchmark::State& state) {
    const DataSet& base = account();
    const Lookups lookups;
    double best = 1e300;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base, round++);
        state.ResumeTiming();
        const auto start = bench::Steady::now();
        benchmark::DoNotOptimize(WalletListFigures::of(*set, lookups, QStringLiteral("KES"), false));
        best = std::min(best, bench::msSince(start));
    }
    report(state, best);
}
BENCHMARK(BM_WalletsListFigures)->Unit(benchmark::kMillisecond);

void BM_WalletDetailFigures(benchmark::State& state) {
    const DataSet& base = account();
    const QString id = busiestWallet(base);
    double best = 1e300;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base, round++);
        state.ResumeTiming();
        const auto start = bench::Steady::now();
        benchmark::DoNotOptimize(WalletDetailFigures::of(*set, id, false));
        best = std::min(best, bench::msSince(start));
    }
    report(state, best);
}
BENCHMARK(BM_WalletDetailFigures)->Unit(benchmark::kMillisecond);

// Each round deletes from a freshly written account file; only the delete is timed.
void BM_DeleteBusiestWallet(benchmark::State& state) {
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    int round = 0;
    double worst = 0;
    size_t removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = QCoro::waitFor(factory.open(QStringLiteral("delete%1").arg(round++)));
        bench::AccountShape shape;
        shape.transactions = kTransactions;
        bench::writeAccount(*db, shape);
        bench::OpenAccount open(db);
        DataController controller(open, std::make_shared<bench::StoppedClock>(QDate(2026, 11, 20)));
        while (!controller.state()->loaded()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        (void)controller.state()->transactions().size();
        (void)controller.state()->transfers().size();
        const QString id = busiestWallet(*controller.state());
        const DataSet* before = controller.state().get();
        state.ResumeTiming();

        const auto start = bench::Steady::now();
        WalletDeletion deletion = WalletDeletion::of(*controller.state(), id);
        removed = deletion.keys.size();
        auto deleting = controller.deleteAll(std::move(deletion.keys));
        // Installed before the write is awaited: the pages see the new snapshot here.
        benchmark::DoNotOptimize(controller.state()->transactions().size());
        const double ms = bench::msSince(start);
        state.SetIterationTime(ms / 1000);
        worst = std::max(worst, ms);
        if (controller.state().get() == before) state.SkipWithError("the snapshot was not replaced");

        state.PauseTiming();
        QCoro::waitFor(deleting);
        state.ResumeTiming();
    }
    state.counters["records_removed"] = double(removed);
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_DeleteBusiestWallet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
