#pragma once
// Small helpers shared by the benchmark programs.

#include "core/memory/large_blocks.h"
#include "core/utils/clock.h"
#include "data/local/local_db.h"
#include "data/store/account_database.h"
#include "data/store/data_set.h"
#include "generator/account_generator.h"

#include <QDateTime>
#include <QString>
#include <string>
#include <chrono>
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
