#pragma once
// A SQLite connection that closes itself, checkpointing its journal first, unless the engine found the file
// damaged: then the file and its journal are left exactly as they were. Used only by the worker thread
// that owns the file.

#include <string>
#include <string_view>

struct sqlite3;

namespace elmaro {

class SqliteConnection {
public:
    // How long a statement waits on a lock another connection holds before it fails as busy.
    static constexpr int busyWaitMs = 3000;

    // Opens an existing or new file read-write; throws StoreError.
    explicit SqliteConnection(const std::string& path);
    struct AsFound {};
    // Opens an existing file only to read it, and leaves it and its journal as they were on closing.
    SqliteConnection(const std::string& path, AsFound);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return db_; }
    // Writes the journal back into the file and empties it; a no-op outside WAL mode or while another
    // connection reads.
    void checkpoint();
    // Runs statements without results; throws StoreError naming `step`.
    void exec(const char* sql, std::string_view step);
    // Throws StoreError with the step, the engine's last message and its result code.
    [[noreturn]] void fail(std::string_view step) const;

private:
    // Opens `path` with `flags` into db_, raising the engine's reason when it cannot.
    void open(const std::string& path, int flags);

    sqlite3* db_ = nullptr;
    mutable bool damaged_ = false;
};

} // namespace elmaro
