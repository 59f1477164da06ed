#pragma once
// One device for the synchronisation suites: an account file in its own folder, the signed-in state, the
// data, lookups and sync controllers over it, all against one fake server. Its timers move only when a
// test advances them.

#include "core/config/preferences.h"
#include "core/errors/error_reporter.h"
#include "data/local/local_db_factory.h"
#include "data/store/data_controller.h"
#include "data/sync/lookups_controller.h"
#include "data/sync/sync_controller.h"
#include "fake_server.h"
#include "fake_sync_account.h"
#include "fixed_clock.h"
#include "manual_timers.h"

#include <QTemporaryDir>
#include <memory>

namespace elmaro::test {

class SyncClient {
public:
    // folder: the device's documents folder (a fresh temporary one when empty).
    SyncClient(QString serverUrl, std::shared_ptr<FixedClock> clock, QString folder = QString());
    ~SyncClient();

    // The suites' clock: 5 March 2026, 09:30, standing still.
    static std::shared_ptr<FixedClock> startClock() {
        return std::make_shared<FixedClock>(2026, 3, 5, 9, 30);
    }

    // Signs in again over the same file (a new session).
    void signIn(bool demo = false);
    void waitLoaded();

    QString save(const QString& kind, const char* json);
    void remove(const QString& kind, const QString& syncId);
    std::optional<QString> sync(bool quiet = false, bool force = false);
    // A run whose answer does not come in time: the time-out passes once the request has reached the server.
    std::optional<QString> syncPastTimeout(const FakeServer& server, bool quiet = false, bool force = false);

    const DataSet& state() const { return *data->state(); }
    // The stored row, or none.
    std::optional<StoredRecord> row(const QString& kind, const QString& syncId) const;
    // The rows as the file holds them, read back.
    std::vector<StoredRecord> onDisk() const;
    std::optional<QString> meta(const QString& key) const;

    std::unique_ptr<QTemporaryDir> dir;
    QString folder;
    std::shared_ptr<FixedClock> clock;
    MemoryPreferences prefs;
    LocalDbFactory factory;
    std::shared_ptr<LocalDb> db;
    FakeSyncAccount account;
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    ErrorReporter reporter;
    std::unique_ptr<DataController> data;
    std::unique_ptr<LookupsController> lookups;
    std::unique_ptr<SyncController> controller;
};

} // namespace elmaro::test
