/*
 * Opens a database file for writing or only for reading, and turns failures to open it or run a
 * statement into a StoreError. The flag damaged_ ties the parts together: fail() raises it once
 * the engine reports damage, and checkpoint() then does nothing, also when the destructor calls
 * it. Statements prepared on this connection report their failures through fail() too.
 */
#include "data/local/sqlite_connection.h"

#include "data/local/store_error.h"

#include <sqlite3.h>

namespace elmaro {

void SqliteConnection::open(const std::string& path, int flags) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and the reason lives in it,
        // so message and code are read before the close.
        const std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw StoreError("Could not open the local database: " + reason, code);
    }
    sqlite3_extended_result_codes(db_, 1);
}

SqliteConnection::SqliteConnection(const std::string& path) {
    open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_busy_timeout(db_, busyWaitMs);
}

SqliteConnection::SqliteConnection(const std::string& path, AsFound) {
    open(path, SQLITE_OPEN_READONLY);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // No damage was found here; the flag is raised so that checkpoint() leaves the journal alone.
    damaged_ = true;
}

SqliteConnection::~SqliteConnection() {
    if (!db_) return;
    // So the file alone holds every change even when another connection keeps the journal from being
    // removed.
    checkpoint();
    sqlite3_close_v2(db_);
}

void SqliteConnection::checkpoint() {
    if (damaged_) return;
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void SqliteConnection::exec(const char* sql, std::string_view step) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(step);
}

void SqliteConnection::fail(std::string_view step) const {
    // Built before the configuration call below, which could replace the engine's last error.
    StoreError error(std::string(step) + ": " + sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
    if (error.damaged() && !damaged_) {
        // Closing would copy the journal into the damaged file; it goes aside as it is.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        damaged_ = true;
    }
    throw error;
}

} // namespace elmaro
