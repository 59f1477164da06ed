#pragma once
// Small helpers shared by the benchmark programs.

#include "core/memory/large_blocks.h"
#include "core/utils/clock.h"
#include "data/local/local_db.h"
#include "data/local/local_db_factory.h"
#include "data/store/account_database.h"
#include "data/store/data_set.h"
#include "generator/account_generator.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>
#include <chrono>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <vector>
#include <cstddef>
#include <malloc.h>

namespace elmaro::bench {

// As the application does at start: with TZ unset the C library re-reads /etc/localtime's status on every
// local-time conversion, which would be measured as ours.
inline const bool kZoneNamed = [] {
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
    return true;
}();

// Bytes the heap has handed out and not had back, over every thread's arena and the blocks mapped on
// their own, with the large blocks mapped outside the heap. Unlike the resident size it does not depend on what earlier runs left cached, so the
// difference around an allocation is what that allocation holds.
inline std::size_t heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + elmaro::largemem::mappedBytes();
}

// The difference of two heapBytes readings in MiB (negative when more was given back than taken).
inline double mibBetween(std::size_t before, std::size_t after) {
    return (static_cast<double>(after) - static_cast<double>(before)) / (1024.0 * 1024.0);
}

// One of a list's first thousand rows saved again with its note changed, as the application's save
// writes it: each round's new snapshot (`withRecords`) then differs from the last by a real edit.
template <class List>
elmaro::StoredRecord editedRow(const QString& kind, const List& list, int round,
                               const QString& stamp = QStringLiteral("2026-12-01T12:00:00")) {
    elmaro::OrderedJson map = list[static_cast<std::size_t>(round % 1000)].data().toJson();
    map["note"] = "edited " + std::to_string(round);
    return {kind, elmaro::Record::fromJson(map), stamp, false, true};
}

// The floor of the figures over a snapshot: one bare pass over its transaction facts.
inline double sumOfAmounts(const elmaro::DataSet& set) {
    double sum = 0;
    for (auto it = set.transactions().begin(); it != set.transactions().end(); ++it) sum += it.item().facts.amount;
    return sum;
}

using Steady = std::chrono::steady_clock;

// Milliseconds of wall time since `start`.
inline double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// An account of a store file opened by the benchmark, never the demo.
class OpenAccount final : public elmaro::AccountDatabase {
public:
    explicit OpenAccount(std::shared_ptr<elmaro::LocalDb> db) : db_(std::move(db)) {}
    std::shared_ptr<elmaro::LocalDb> database() const override { return db_; }
    bool isDemo() const override { return false; }

private:
    std::shared_ptr<elmaro::LocalDb> db_;
};

// A clock stopped at noon of one day, so the figures of a run never depend on its date.
class StoppedClock final : public elmaro::Clock {
public:
    explicit StoppedClock(QDate day) : now_(day, QTime(12, 0), Qt::LocalTime) {}
    QDateTime now() const override { return now_; }

private:
    QDateTime now_;
};

// The snapshot of a generated account, read on a clock stopped at noon on `today`.
inline elmaro::DataSet::Ptr generatedSet(const AccountShape& shape, QDate today) {
    return elmaro::DataSet::fromRecords(storedRows(generateAccount(shape)), std::make_shared<StoppedClock>(today));
}

// The generated accounts of each size as files (bench%1 in the fixture folder, shared with bench_store),
// each read as the application reads an account it opens: LocalDb::load with the transactions' facts read
// beside the rows, then DataSet::fromLoaded. A snapshot made so has derived nothing a page reads first.
class AccountFiles {
public:
    DataSet::Ptr open(int transactions, QDate today) {
        auto& db = byTransactions_[transactions];
        if (!db) {
            AccountShape shape;
            shape.transactions = transactions;
            db = openCachedAccount(factory_, dir_.path(), QStringLiteral("bench%1").arg(transactions), shape);
        }
        auto clock = std::make_shared<StoppedClock>(today);
        auto facts = std::make_shared<elmaro::TxnFactsReading>(*clock);
        auto loading = db->load(facts);
        return elmaro::DataSet::fromLoaded(QCoro::waitFor(loading).rows, clock, std::move(facts));
    }

private:
    QTemporaryDir dir_;
    elmaro::LocalDbFactory factory_{dir_.path()};
    std::map<int, std::shared_ptr<elmaro::LocalDb>> byTransactions_;
};

// Times `figure` on an account just opened, once per iteration (the open itself untimed): what a page
// computes first after an open. The benchmark runs on manual time; the worst of the runs goes beside.
inline void onJustOpened(benchmark::State& state, QDate today,
                         const std::function<void(const elmaro::DataSet::Ptr&)>& figure) {
    // Closed with the application object, while the event loop its store runs on still exists.
    static AccountFiles* files = [] {
        static AccountFiles* made = new AccountFiles;
        qAddPostRoutine([] { delete made; });
        return made;
    }();
    double worst = 0, best = 1e300;
    for (auto _ : state) {
        elmaro::DataSet::Ptr set = files->open(static_cast<int>(state.range(0)), today);
        const auto start = Steady::now();
        figure(set);
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1000);
        worst = std::max(worst, ms);
        best = std::min(best, ms);
        set.reset(); // gone before the next open reads its rows
    }
    state.counters["best_ms"] = best;
    state.counters["worst_ms"] = worst;
}

// Runs a benchmark on accounts just opened: a few iterations, as each begins with a whole open.
inline void justOpened(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
}

// The floor of a store write: the rows put into the records table of the file at `path` by bare SQLite
// calls, in one transaction, each under its own kind and `updatedAt`.
inline double bareInsertMs(const QString& path, const std::vector<elmaro::StoredRecord>& rows, const char* updatedAt) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto start = Steady::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT OR REPLACE INTO records (kind, sync_id, data, updated_at, deleted, dirty) "
                       "VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &stmt, nullptr);
    for (const auto& r : rows) {
        const QByteArray kind = r.kind.toUtf8();
        const auto id = r.data.syncId();
        const std::string text = r.data.jsonText();
        sqlite3_bind_text(stmt, 1, kind.constData(), static_cast<int>(kind.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 4, updatedAt, -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 5, 0);
        sqlite3_bind_int64(stmt, 6, 1);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = msSince(start);
    sqlite3_close_v2(db);
    return ms;
}

} // namespace elmaro::bench
