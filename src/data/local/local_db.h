#pragma once
// One account's SQLite file: the records table (kind, sync_id, data, updated_at, deleted, dirty) and the
// meta table of small named values. One connection, owned by one worker thread that runs the jobs in the
// order they were asked for; every write is one transaction. Instances come from LocalDbFactory, which
// keeps one per file. A lock the engine finds held (another program reading the file) is waited on for a
// few seconds before a statement gives up.
//
// A row that cannot be read (its data is not a JSON object, or its "syncId" is neither text nor null) is
// left in the file and out of the rows read, and counted. A file the engine reports damaged, while it is
// opened or before its rows were first read, is moved aside whole beside itself (with its journal, never
// deleted) and a fresh file takes its place under the same handle, holding every row of the old one that
// can still be read from its pages, also when it was cut short or its first page is gone (an account's,
// not the demo's, which is set up again); the next read of the rows says so, with how many rows could not
// be read and how many of those were not yet synced, where the old file still lists its rows.

#include "data/local/loaded_rows.h"
#include "data/local/local_db_batch.h"
#include "data/local/stored_record.h"

#include <QCoroTask>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace elmaro {

class DbWorker;
class RowReading;
class SqliteConnection;

class LocalDb : public std::enable_shared_from_this<LocalDb> {
public:
    // The owner text of the demo's file; an account's is "account:" and its key.
    static inline const QString demoOwner = QStringLiteral("demo");

    // Starts opening (or creating) the file at `path` on the worker. A new file, or an older one that names
    // no owner, is claimed for `claimant`. `closed`, when given, runs once the file has closed.
    LocalDb(QString path, QString claimant, std::function<void()> closed = {});
    ~LocalDb();
    LocalDb(const LocalDb&) = delete;
    LocalDb& operator=(const LocalDb&) = delete;

    const QString& path() const { return path_; }
    // Makes a missing documents folder, for its owner only; raises StoreError.
    static void createPrivateFolder(const QString& path);

    // The owner recorded in the file once it is open; raises StoreError when it could not be opened.
    [[nodiscard]] QCoro::Task<QString> ready();

    // Every readable row of records, in the engine's order.
    [[nodiscard]] QCoro::Task<std::vector<StoredRecord>> loadAll();
    // The same, with the rows left out and a damaged file set aside (told once, by the first read after).
    // `reading`, when given, sees the records of the rows it wants while they are read.
    [[nodiscard]] QCoro::Task<LoadedRows> load(std::shared_ptr<RowReading> reading = {});
    // Insert-or-replace of every row, in list order, in one transaction.
    [[nodiscard]] QCoro::Task<> putAll(std::vector<StoredRecord> records);
    // Deletes the rows of one kind with these ids, in one transaction.
    [[nodiscard]] QCoro::Task<> purge(QString kind, QStringList syncIds);
    [[nodiscard]] QCoro::Task<std::optional<QString>> meta(QString key);
    // With none, removes the key.
    [[nodiscard]] QCoro::Task<> setMeta(QString key, std::optional<QString> value);
    // Rows, deletions and named values together, in one transaction.
    [[nodiscard]] QCoro::Task<> write(LocalDbBatch batch);
    // Writes the journal back into the file once the jobs asked for are done, and waits for it (closing
    // does the same).
    void checkpoint();

private:
    QString openFile(const QString& claimant);
    QString openConnection(const QString& claimant);
    // Runs a job of the worker; when the file proves damaged before its rows were read, sets it aside and
    // runs the job again on a fresh file.
    template <class F> auto recovering(F& job) -> decltype(job());
    void setAside();
    // Copies what can still be read of the file set aside into the fresh one.
    void salvage(const QString& damaged);
    SqliteConnection& connection();
    std::shared_ptr<LoadedRows> readRows(RowReading* reading);
    void writeBatch(const LocalDbBatch& batch);
    std::optional<QString> readMeta(const QString& key);

    const QString path_;
    std::function<void()> closed_;
    std::unique_ptr<SqliteConnection> connection_; // touched only on the worker thread
    std::exception_ptr openError_;                 // likewise
    QString claimant_;                             // likewise: whom a fresh file is made for
    bool rowsRead_ = false;                        // likewise: damage from now on is only raised
    bool replaced_ = false;                        // likewise: a damaged file was set aside once
    std::optional<QString> keptAt_;                // likewise: where, until the next read of the rows says so
    int recovered_ = 0;                            // likewise: what salvage copied of it
    std::optional<int> lost_;                      // likewise: what it could not
    std::optional<int> lostUnsynced_;              // likewise: of that, what was not yet synced
    std::unique_ptr<DbWorker> worker_;             // declared last: stopped before the connection closes
    QFuture<QString> opened_;
};

} // namespace elmaro
