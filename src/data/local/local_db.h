#pragma once
// One account's SQLite file: the records table (kind, sync_id, data, updated_at, deleted, dirty) and the
// meta table of small named values. One connection, owned by one worker thread that runs the jobs in the
// order they were asked for; every write is one transaction. Instances come from LocalDbFactory, which
// keeps one per file.

#include "data/local/local_db_batch.h"
#include "data/local/stored_record.h"

#include <QCoroTask>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace elmaro {

class DbWorker;
class SqliteConnection;

class LocalDb : public std::enable_shared_from_this<LocalDb> {
public:
    // The owner text of the demo's file; an account's is "account:" and its key.
    static inline const QString demoOwner = QStringLiteral("demo");

    // Starts opening (or creating) the file at `path` on the worker. A new file, or an older one that names
    // no owner, is claimed for `claimant`.
    LocalDb(QString path, QString claimant);
    ~LocalDb();
    LocalDb(const LocalDb&) = delete;
    LocalDb& operator=(const LocalDb&) = delete;

    const QString& path() const { return path_; }

    // The owner recorded in the file once it is open; raises StoreError when it could not be opened.
    [[nodiscard]] QCoro::Task<QString> ready();

    // Every row of records, in the engine's order.
    [[nodiscard]] QCoro::Task<std::vector<StoredRecord>> loadAll();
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
    SqliteConnection& connection();
    std::shared_ptr<std::vector<StoredRecord>> readRows();
    void writeBatch(const LocalDbBatch& batch);
    std::optional<QString> readMeta(const QString& key);

    const QString path_;
    std::unique_ptr<SqliteConnection> connection_; // touched only on the worker thread
    std::exception_ptr openError_;                 // likewise
    std::unique_ptr<DbWorker> worker_;             // declared last: stopped before the connection closes
    QFuture<QString> opened_;
};

} // namespace elmaro
