// The local store and the data set on accounts of 1k, 10k, 100k and 1M transactions, each figure beside a
// floor measured in the same run:
// - open to a usable list: LocalDb::load + DataSet::fromLoaded + the first DataSet::transactions, as the
//   application opens an account (the transactions' facts read beside the rows; a large account's snapshot
//   comes with its list, so "snapshot" holds it), with the file in the page cache and read from the disk,
//   against the bare SELECT of the same rows plus the bare simdjson decode of their data column (on one
//   thread, and spread over four as the open is); and the
//   heap bytes the loaded snapshot holds with and without its list, against the bytes of the rows as stored;
// - save: one DataController::save until its snapshot is installed and DataSet::transactions is read
//   again (the write to disk that follows is not counted);
// - putAll of 10,000 rows in one batch, against the bare INSERT of the same rows in one transaction.
// The account files are generated once into the fixture folder (fixtureFolder) and copied for each run.

#include "bench_support.h"
#include "core/utils/dates.h"
#include "data/local/local_db_factory.h"
#include "data/models/kind.h"
#include "data/store/account_database.h"
#include "data/store/data_controller.h"
#include "data/store/data_set.h"
#include "generator/account_generator.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <simdjson.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

using namespace elmaro;

namespace {

// One account file per size, copied from the fixture folder once for the whole run.
struct Accounts {
    QTemporaryDir dir;
    LocalDbFactory factory{dir.path()};
    std::map<int, std::shared_ptr<LocalDb>> byTransactions;

    std::shared_ptr<LocalDb> get(int transactions) {
        auto& db = byTransactions[transactions];
        if (!db) {
            bench::AccountShape shape;
            shape.transactions = transactions;
            db = bench::openCachedAccount(factory, dir.path(), QStringLiteral("bench%1").arg(transactions), shape);
        }
        return db;
    }
};

// The system's load while a benchmark runs, since other builds may share the machine.
double loadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

Accounts* accounts = nullptr;

// The floor of an open: every row read with the bare C API and its data column decoded by simdjson. On one
// thread; or, with `decoders`, as the open spreads its work: the SELECT steps on this thread, copying the
// texts in parts of 2,048 rows, and that many other threads decode the parts as they come.
double openFloorMs(const QString& path, int decoders = 0) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* stmt = nullptr;
    simdjson::dom::parser parser;
    constexpr size_t kPart = 2048;
    struct Part {
        std::string texts;
        std::vector<size_t> ends;
    };
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Part> queue;
    bool done = false;
    std::atomic<size_t> decoded{0};
    std::vector<std::thread> threads;
    const auto start = bench::Steady::now();
    for (int d = 0; d < decoders; ++d)
        threads.emplace_back([&] {
            simdjson::dom::parser own;
            for (;;) {
                Part part;
                {
                    std::unique_lock lock(mutex);
                    ready.wait(lock, [&] { return done || !queue.empty(); });
                    if (queue.empty()) return;
                    part = std::move(queue.front());
                    queue.pop_front();
                }
                size_t from = 0, objects = 0;
                for (const size_t end : part.ends) {
                    simdjson::dom::element e;
                    if (!own.parse(part.texts.data() + from, end - from).get(e) && e.is_object()) ++objects;
                    from = end;
                }
                decoded += objects;
            }
        });
    sqlite3_prepare_v2(db, "SELECT * FROM records", -1, &stmt, nullptr);
    size_t objects = 0, bytes = 0;
    Part part;
    const auto handOver = [&] {
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(part));
        }
        ready.notify_one();
        part = {};
    };
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        bytes += static_cast<size_t>(sqlite3_column_bytes(stmt, 0) + sqlite3_column_bytes(stmt, 1) +
                                     sqlite3_column_bytes(stmt, 3));
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, 2));
        if (decoders > 0) {
            part.texts.append(data, size);
            part.ends.push_back(part.texts.size());
            if (part.ends.size() == kPart) handOver();
        } else {
            simdjson::dom::element e;
            if (!parser.parse(data, size).get(e) && e.is_object()) ++objects;
        }
        bytes += static_cast<size_t>(sqlite3_column_int64(stmt, 4) + sqlite3_column_int64(stmt, 5));
    }
    sqlite3_finalize(stmt);
    if (decoders > 0) {
        if (!part.ends.empty()) handOver();
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        ready.notify_all();
        for (auto& t : threads)
            t.join();
        objects = decoded;
    }
    const double ms = bench::msSince(start);
    sqlite3_close_v2(db);
    benchmark::DoNotOptimize(objects);
    benchmark::DoNotOptimize(bytes);
    return ms;
}

// Drops the file's pages from the page cache (they are clean: the account was written and checkpointed
// before), so the next read of it comes from the disk as on the first open after a start of the machine.
void dropFromPageCache(const QString& path) {
    for (const QString& file : {path, path + QStringLiteral("-wal")}) {
        const int fd = ::open(file.toLocal8Bit().constData(), O_RDONLY);
        if (fd < 0) continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

double bestOf(int n, const std::function<double()>& run) {
    double best = 1e300;
    for (int i = 0; i < n; ++i)
        best = std::min(best, run());
    return best;
}

// The open from the page cache (range 1 = 0: the file was read moments before, as by the floor), or from
// the disk (1: the file's pages dropped before the floor and again before the open). The floors beside it:
// on one thread, and on four as the open reads (floor4).
void BM_Open(benchmark::State& state) {
    auto db = accounts->get(static_cast<int>(state.range(0)));
    const bool cold = state.range(1) != 0;
    auto clock = std::make_shared<bench::StoppedClock>(QDate(2026, 12, 1));
    // The floors run before each iteration rather than all before the first, so a stretch in which the
    // machine runs slower (its floor swings by half between runs) weighs on both figures alike.
    double floor = 1e300, floor4 = 1e300, best = 1e300, bestLoad = 0, bestSnapshot = 0, bestList = 0;
    size_t rows = 0;
    for (auto _ : state) {
        if (cold) dropFromPageCache(db->path());
        floor = std::min(floor, openFloorMs(db->path()));
        if (cold) dropFromPageCache(db->path());
        floor4 = std::min(floor4, openFloorMs(db->path(), 3));
        if (cold) dropFromPageCache(db->path());
        const auto start = bench::Steady::now();
        auto facts = std::make_shared<TxnFactsReading>(*clock);
        auto loading = db->load(facts);
        auto loaded = QCoro::waitFor(loading);
        const double load = bench::msSince(start);
        auto set = DataSet::fromLoaded(std::move(loaded.rows), clock, std::move(facts));
        const double snapshot = bench::msSince(start) - load;
        benchmark::DoNotOptimize(set->transactions().size());
        const double ms = bench::msSince(start);
        state.SetIterationTime(ms / 1000);
        if (ms < best) {
            best = ms;
            bestLoad = load;
            bestSnapshot = snapshot;
            bestList = ms - load - snapshot;
        }
        rows = set->recordsOf(Kind::transactions).size();
    }
    state.counters["txns"] = static_cast<double>(rows);
    state.counters["floor_ms"] = floor;
    state.counters["floor4_ms"] = floor4;
    state.counters["best_ms"] = best;
    state.counters["load_ms"] = bestLoad;
    state.counters["snapshot_ms"] = bestSnapshot;
    state.counters["list_ms"] = bestList;
    state.counters["x_floor"] = best / floor;
    state.counters["x_floor4"] = best / floor4;
    state.counters["us_per_txn"] = best * 1000 / static_cast<double>(std::max<size_t>(rows, 1));
    state.counters["load_avg"] = loadAverage();
}
BENCHMARK(BM_Open)
    ->ArgNames({"txns", "cold"})
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The floor of the memory an open holds: the bytes of every column of every row as stored.
double storedTextMiB(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM records", -1, &stmt, nullptr);
    double bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int column = 0; column < sqlite3_column_count(stmt); ++column)
            bytes += sqlite3_column_bytes(stmt, column);
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return bytes / (1024.0 * 1024.0);
}

// What the loaded snapshot holds while the account is open, as heap bytes in use after minus before. From
// 4,096 transactions the snapshot of an open is made with its transactions' list, so both figures hold it.
void BM_OpenMemory(benchmark::State& state) {
    auto db = accounts->get(static_cast<int>(state.range(0)));
    auto clock = std::make_shared<bench::StoppedClock>(QDate(2026, 12, 1));
    const double text = storedTextMiB(db->path());
    for (auto _ : state) {
        const size_t before = bench::heapBytes();
        auto facts = std::make_shared<TxnFactsReading>(*clock);
        auto loading = db->load(facts);
        auto set = DataSet::fromLoaded(QCoro::waitFor(loading).rows, clock, std::move(facts));
        const size_t loaded = bench::heapBytes();
        (void)set->transactions().size();
        const size_t listed = bench::heapBytes();
        state.counters["held_MiB"] = bench::mibBetween(before, loaded);
        state.counters["with_txn_list_MiB"] = bench::mibBetween(before, listed);
        state.counters["text_MiB"] = text;
        state.counters["x_text"] = bench::mibBetween(before, listed) / text;
        benchmark::DoNotOptimize(set.get());
    }
}
BENCHMARK(BM_OpenMemory)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Edits of existing transactions (a new date and amount each time), as the transaction editor saves them.
void BM_Save(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto db = accounts->get(n);
    bench::OpenAccount account(db);
    DataController controller(account, std::make_shared<bench::StoppedClock>(QDate(2026, 12, 1)));
    while (!controller.state()->loaded())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    (void)controller.state()->transactions().size();
    std::mt19937 rng(1);
    double first = 0, worst = 0, total = 0;
    int saves = 0;
    for (auto _ : state) {
        const int pick = static_cast<int>(rng() % static_cast<unsigned>(n));
        const auto& list = controller.state()->transactions();
        OrderedJson edited = list[static_cast<size_t>(pick)].data().toJson();
        edited["date"] = isoString(QDateTime(QDate(2026, 1, 1).addDays(static_cast<int>(rng() % 700)),
                                             QTime(10, 0), Qt::LocalTime))
                             .toStdString();
        edited["amount"] = -1.0 * static_cast<double>(rng() % 10000);
        const Record map = Record::fromJson(edited);
        const auto start = bench::Steady::now();
        auto saving = controller.save(Kind::transactions, map);
        const auto& after = controller.state()->transactions();
        benchmark::DoNotOptimize(after.size());
        benchmark::DoNotOptimize(&after.first());
        const double ms = bench::msSince(start);
        state.SetIterationTime(ms / 1000);
        if (saves == 0)
            first = ms;
        else
            worst = std::max(worst, ms);
        total += ms;
        ++saves;
        QCoro::waitFor(saving);
    }
    state.counters["mean_ms"] = total / saves;
    state.counters["first_ms"] = first;
    state.counters["worst_rest_ms"] = worst;
    state.counters["pending"] = controller.state()->pendingChanges();
    state.counters["load_avg"] = loadAverage();
}
BENCHMARK(BM_Save)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

std::vector<StoredRecord> batchOf(int rows, int round) {
    std::vector<StoredRecord> out;
    out.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const std::string json = "{\"syncId\":\"batch-" + std::to_string(round) + "-" + std::to_string(i) +
                                 "\",\"amount\":-125.5,\"date\":\"2026-11-30T10:00:00\",\"categorySyncId\":"
                                 "\"0f8fad5b-d9cb-469f-a165-70867728950e\",\"walletSyncId\":\"7c9e6679-7425-"
                                 "40de-944b-e07fc1f90ae7\","
                                 "\"note\":\"Groceries at Naivas\",\"updatedAt\":\"2026-11-30T10:00:00\"}";
        out.push_back(
            {Kind::transactions, *Record::parse(json), QStringLiteral("2026-11-30T10:00:00"), false, true});
    }
    return out;
}

void BM_PutAll10k(benchmark::State& state) {
    auto db = accounts->get(static_cast<int>(state.range(0)));
    int round = 0;
    const double floor = bestOf(
        3, [&] { return bench::bareInsertMs(db->path(), batchOf(10000, 1000 + round++), "2026-11-30T10:00:00"); });
    double best = 1e300;
    for (auto _ : state) {
        auto rows = batchOf(10000, round++);
        const auto start = bench::Steady::now();
        auto written = db->putAll(std::move(rows));
        QCoro::waitFor(written);
        const double ms = bench::msSince(start);
        state.SetIterationTime(ms / 1000);
        best = std::min(best, ms);
    }
    state.counters["floor_ms"] = floor;
    state.counters["best_ms"] = best;
    state.counters["x_floor"] = best / floor;
}
BENCHMARK(BM_PutAll10k)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Accounts store;
    accounts = &store;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    accounts = nullptr;
    return 0;
}
