#include "data/local/local_db.h"

#include "data/local/db_worker.h"
#include "data/local/leaf_cells.h"
#include "data/local/row_reading.h"
#include "data/local/sqlite_connection.h"
#include "data/local/sqlite_statement.h"
#include "data/local/store_error.h"
#include "data/models/kind.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace elmaro {

namespace {

constexpr const char* kCreateSchema =
    "CREATE TABLE records (kind TEXT NOT NULL, sync_id TEXT NOT NULL, data TEXT NOT NULL, "
    "updated_at TEXT NOT NULL, deleted INTEGER NOT NULL DEFAULT 0, dirty INTEGER NOT NULL DEFAULT 0, "
    "PRIMARY KEY (kind, sync_id));"
    "CREATE INDEX records_dirty ON records (dirty);"
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT);"
    "PRAGMA user_version = 1;";
constexpr std::string_view kSelectRecords = "SELECT * FROM records";
constexpr std::string_view kCountRecords = "SELECT count(*) FROM records";
constexpr std::string_view kPutRecord = "INSERT OR REPLACE INTO records (kind, sync_id, data, updated_at, "
                                        "deleted, dirty) VALUES (?, ?, ?, ?, ?, ?)";
constexpr std::string_view kPurgeRecord = "DELETE FROM records WHERE kind = ? AND sync_id = ?";
constexpr std::string_view kSelectMeta = "SELECT * FROM meta WHERE key = ? LIMIT 1";
constexpr std::string_view kPutMeta = "INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)";
constexpr std::string_view kDeleteMeta = "DELETE FROM meta WHERE key = ?";
const QString kOwnerKey = QStringLiteral("owner");
const QString kSeededKey = QStringLiteral("seeded");

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

QString textOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Creates the file empty and readable by its owner only, before the engine writes a byte (the engine gives
// its journal files the same permissions).
void createPrivateFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
#ifdef Q_OS_UNIX
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return;
        throw StoreError(std::string("Could not create the local database file: ") + std::strerror(errno));
    }
    ::close(fd);
#else
    QFile file(path);
    if (file.exists()) return;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw StoreError("Could not create the local database file");
#endif
}

// A "syncId" that is text or null (or absent). Any other value would read back as another text, so an
// edit would store the record under a new key. A plain string lies inside the record's own text; only an
// id held apart is looked at closer.
bool readableId(const Record& data) {
    return data.syncIdInText() || data.field("syncId").type == JsonField::Type::String;
}

} // namespace

// A missing documents folder is made for the user alone, as the files in it are; an existing one is the
// user's own and stays as it is.
void LocalDb::createPrivateFolder(const QString& path) {
    if (QFileInfo(path).isDir()) return;
    if (QFileInfo::exists(path))
        throw StoreError("Could not create the documents folder: a file has its name");
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw StoreError("Could not create the documents folder");
#ifdef Q_OS_UNIX
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        throw StoreError(std::string("Could not create the documents folder: ") + std::strerror(errno));
#else
    if (!QDir().mkdir(path)) throw StoreError("Could not create the documents folder");
#endif
    if (!QFileInfo(path).isDir()) throw StoreError("Could not create the documents folder");
}

namespace {

// A transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(SqliteConnection& c) : c_(c) {
        c_.exec("BEGIN IMMEDIATE", "Could not start a write");
    }
    ~Transaction() {
        if (!done_ && !sqlite3_get_autocommit(c_.handle()))
            sqlite3_exec(c_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        c_.exec("COMMIT", "Could not commit a write");
        done_ = true;
    }

private:
    SqliteConnection& c_;
    bool done_ = false;
};

// Kinds repeat across rows: the last text's kind is remembered, so most rows take theirs without reading
// the text against the known kinds.
class KindPool {
public:
    const RecordKind& get(std::string_view text) {
        if (!hasLast_ || last_ != text) {
            lastKind_ = RecordKind::fromUtf8(text);
            last_.assign(text);
            hasLast_ = true;
        }
        return lastKind_;
    }

private:
    bool hasLast_ = false;
    std::string last_;
    RecordKind lastKind_;
};

} // namespace

LocalDb::LocalDb(QString path, QString claimant, std::function<void()> closed)
    : path_(std::move(path)), closed_(std::move(closed)), worker_(std::make_unique<DbWorker>()) {
    opened_ = worker_->run([this, claimant = std::move(claimant)] { return openFile(claimant); });
}

LocalDb::~LocalDb() {
    // The connection closes on the worker, after the jobs already asked for.
    const auto closing = worker_->run([this] { connection_.reset(); });
    Q_UNUSED(closing);
    worker_.reset();
    if (closed_) closed_();
}

QString LocalDb::openFile(const QString& claimant) {
    claimant_ = claimant;
    try {
        try {
            return openConnection(claimant);
        } catch (const StoreError& e) {
            if (!e.damaged()) throw;
        }
        setAside();
        const QString owner = openConnection(claimant);
        salvage(*keptAt_);
        return owner;
    } catch (...) {
        connection_.reset();
        openError_ = std::current_exception();
        throw;
    }
}

QString LocalDb::openConnection(const QString& claimant) {
    createPrivateFolder(QFileInfo(path_).absolutePath());
    createPrivateFile(path_);
    connection_ = std::make_unique<SqliteConnection>(QFile::encodeName(path_).toStdString());
    connection_->exec("PRAGMA journal_mode = WAL", "Could not set up the local database");
    std::int64_t version = 0;
    {
        SqliteStatement pragma(*connection_, "PRAGMA user_version");
        if (pragma.step()) version = pragma.integer(0);
    }
    if (version == 0) {
        Transaction tx(*connection_);
        connection_->exec(kCreateSchema, "Could not create the local database");
        writeBatch({{}, {}, {{kOwnerKey, claimant}}});
        tx.commit();
        return claimant;
    }
    if (auto owner = readMeta(kOwnerKey)) return *owner;
    // A file from before owners were recorded: a seeded one is the demo's, any other the first opener's.
    const QString owner = readMeta(kSeededKey) ? demoOwner : claimant;
    Transaction tx(*connection_);
    writeBatch({{}, {}, {{kOwnerKey, owner}}});
    tx.commit();
    return owner;
}

template <class F> auto LocalDb::recovering(F& job) -> decltype(job()) {
    try {
        return job();
    } catch (const StoreError& e) {
        // Once the rows are in memory a fresh file would no longer match them: later damage is raised.
        if (!e.damaged() || rowsRead_ || replaced_) throw;
    }
    setAside();
    openConnection(claimant_);
    salvage(*keptAt_);
    return job();
}

void LocalDb::setAside() {
    connection_.reset();
    QString target;
    for (int n = 1;; ++n) {
        target = path_ + QStringLiteral(".damaged-") + QString::number(n);
        if (!QFileInfo::exists(target)) break;
    }
    // A rename keeps the file's owner-only mode; the journal goes with it, so the copy is as it was found.
    if (!QFile::rename(path_, target)) throw StoreError("Could not move the damaged local database aside");
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(path_ + suffix)) QFile::rename(path_ + suffix, target + suffix);
    replaced_ = true;
    keptAt_ = target;
}

namespace {

// The rows of a damaged file that can still be read, from its bytes: every cell of a leaf page that holds a
// row of the records table as this store writes it (a known kind, the row's id in its text, a record). The
// engine, where it still can, lists the rows the file held from the small index on the unsynced mark, so
// what could not be read is counted, and how much of it was not yet synced.
class Salvage {
public:
    std::optional<std::int64_t> lost; // rows the file held that were not read back, when that is known
    std::optional<std::int64_t> lostUnsynced; // of them, those not yet synced
    std::vector<StoredRecord> rows;
    std::vector<std::pair<QString, std::optional<QString>>> meta;
    std::optional<QString> owner;

    void read(const QString& path, SqliteConnection* engine) {
        const std::vector<LeafCell> cells = LeafCells::read(
            view(mapped(path, file_)), view(mapped(path + QStringLiteral("-wal"), wal_)), {2, 6});
        std::map<std::pair<std::string, std::string>, const LeafCell*> byKey; // the latest of each row
        std::map<std::string, const LeafCell*> metaByKey;
        for (const LeafCell& cell : cells) {
            if (cell.values.size() == 6) {
                if (!recordRow(cell)) continue;
                const LeafCell*& slot = byKey[{cell.values[0].bytes, cell.values[1].bytes}];
                if (!slot || slot->rowid < cell.rowid) slot = &cell;
            } else if (cell.values[0].type == CellValue::Type::Text &&
                       (cell.values[1].type == CellValue::Type::Text ||
                        cell.values[1].type == CellValue::Type::Null)) {
                const LeafCell*& slot = metaByKey[cell.values[0].bytes];
                if (!slot || slot->rowid < cell.rowid) slot = &cell;
            }
        }
        std::set<std::int64_t> readBack;
        rows.reserve(byKey.size());
        for (const auto& [key, cell] : byKey) {
            std::optional<Record> data = Record::parse(cell->values[2].bytes);
            rows.push_back({kinds_.get(cell->values[0].bytes), std::move(*data),
                            RecordStamp::fromUtf8(cell->values[3].bytes), cell->values[4].integer == 1,
                            cell->values[5].integer == 1});
            readBack.insert(cell->rowid);
        }
        for (const auto& [key, cell] : metaByKey) {
            const QString name = textOf(key);
            std::optional<QString> value;
            if (cell->values[1].type == CellValue::Type::Text) value = textOf(cell->values[1].bytes);
            if (name == kOwnerKey)
                owner = value;
            else
                meta.emplace_back(name, value);
        }
        if (engine) count(*engine, readBack);
    }

private:
    static std::string_view view(const QByteArray& bytes) {
        return {bytes.constData(), size_t(bytes.size())};
    }

    // The whole file (empty when it cannot be read), mapped rather than copied where the system can.
    static QByteArray mapped(const QString& path, std::unique_ptr<QFile>& holder) {
        holder = std::make_unique<QFile>(path);
        if (!holder->open(QIODevice::ReadOnly) || holder->size() <= 0) return {};
        if (uchar* at = holder->map(0, holder->size()))
            return QByteArray::fromRawData(reinterpret_cast<const char*>(at),
                                           static_cast<qsizetype>(holder->size()));
        return holder->readAll();
    }

    // A row as this store writes it: a known kind, its id, a record whose id is that one, its stamp and
    // marks.
    bool recordRow(const LeafCell& cell) const {
        const auto& v = cell.values;
        using T = CellValue::Type;
        if (v[0].type != T::Text || v[1].type != T::Text || v[2].type != T::Text || v[3].type != T::Text ||
            v[4].type != T::Integer || v[5].type != T::Integer)
            return false;
        if (Kind::indexOf(textOf(v[0].bytes)) < 0) return false;
        const std::optional<Record> data = Record::parse(v[2].bytes);
        return data && readableId(*data) && data->syncId() == v[1].bytes;
    }

    // The rows the engine still lists that were not read back. Whatever it refuses leaves that unknown.
    void count(SqliteConnection& engine, const std::set<std::int64_t>& readBack) {
        try {
            std::int64_t missing = 0, unsynced = 0;
            SqliteStatement index(engine, "SELECT dirty, rowid FROM records INDEXED BY records_dirty");
            while (index.step()) {
                if (readBack.count(index.integer(1))) continue;
                ++missing;
                if (index.integer(0) == 1) ++unsynced;
            }
            lost = missing;
            lostUnsynced = unsynced;
        } catch (const StoreError&) {
        }
    }

    std::unique_ptr<QFile> file_, wal_;
    KindPool kinds_;
};

} // namespace

// Every mark is kept (an unsynced row goes out with the next sync); so are the named values but the sync
// cursor, so the next sync brings everything the server has again. Another owner's rows stay where they
// are, in the file set aside.
void LocalDb::salvage(const QString& damaged) {
    recovered_ = 0;
    lost_.reset();
    lostUnsynced_.reset();
    if (claimant_ == demoOwner) return;
    std::unique_ptr<SqliteConnection> old;
    std::optional<QString> owner;
    try {
        old = std::make_unique<SqliteConnection>(QFile::encodeName(damaged).toStdString(),
                                                 SqliteConnection::AsFound{});
        SqliteStatement select(*old, kSelectMeta);
        const QByteArray key = kOwnerKey.toUtf8();
        select.bind(1, view(key));
        if (select.step() && !select.isNull(1)) owner = textOf(select.text(1));
    } catch (const StoreError&) {
    }
    Salvage salvage;
    salvage.read(damaged, old.get());
    if (!owner) owner = salvage.owner;
    if (owner && *owner != claimant_) return;
    LocalDbBatch batch;
    batch.put = std::move(salvage.rows);
    // The named values as the engine reads them, else as read from the pages.
    std::optional<std::vector<std::pair<QString, std::optional<QString>>>> meta;
    if (old) {
        try {
            SqliteStatement select(*old, "SELECT key, value FROM meta");
            meta.emplace();
            while (select.step())
                meta->emplace_back(textOf(select.text(0)),
                                   select.isNull(1) ? std::nullopt
                                                    : std::optional<QString>(textOf(select.text(1))));
        } catch (const StoreError&) {
            meta.reset();
        }
    }
    for (auto& [key, value] : meta ? *meta : salvage.meta) {
        if (key == kOwnerKey || key == QLatin1String("sync_cursor") || !value) continue;
        batch.meta.emplace_back(key, value);
    }
    old.reset();
    Transaction tx(connection());
    writeBatch(batch);
    tx.commit();
    recovered_ = static_cast<int>(batch.put.size());
    if (salvage.lost) lost_ = static_cast<int>(*salvage.lost);
    if (salvage.lostUnsynced) lostUnsynced_ = static_cast<int>(*salvage.lostUnsynced);
}

SqliteConnection& LocalDb::connection() {
    if (!connection_) {
        if (openError_) std::rethrow_exception(openError_);
        throw StoreError("The local database is not open");
    }
    return *connection_;
}

QCoro::Task<QString> LocalDb::ready() {
    auto self = shared_from_this();
    co_return co_await opened_;
}

QCoro::Task<std::vector<StoredRecord>> LocalDb::loadAll() {
    auto loading = load();
    LoadedRows loaded = co_await loading;
    co_return std::vector<StoredRecord>(std::make_move_iterator(loaded.rows.begin()),
                                        std::make_move_iterator(loaded.rows.end()));
}

QCoro::Task<LoadedRows> LocalDb::load(std::shared_ptr<RowReading> reading) {
    auto self = shared_from_this();
    const auto done = worker_->run([this, reading = std::move(reading)] {
        auto read = [this, &reading] { return readRows(reading.get()); };
        auto loaded = recovering(read);
        rowsRead_ = true;
        loaded->damagedKeptAt = std::exchange(keptAt_, std::nullopt);
        if (loaded->damagedKeptAt) {
            loaded->recovered = std::exchange(recovered_, 0);
            loaded->lost = std::exchange(lost_, std::nullopt);
            loaded->lostUnsynced = std::exchange(lostUnsynced_, std::nullopt);
        }
        return loaded;
    });
    auto loaded = co_await done;
    co_return std::move(*loaded);
}

QCoro::Task<> LocalDb::putAll(std::vector<StoredRecord> records) {
    LocalDbBatch batch;
    batch.put = std::move(records);
    return write(std::move(batch));
}

QCoro::Task<> LocalDb::purge(QString kind, QStringList syncIds) {
    LocalDbBatch batch;
    batch.purge.emplace_back(std::move(kind), std::move(syncIds));
    return write(std::move(batch));
}

QCoro::Task<std::optional<QString>> LocalDb::meta(QString key) {
    auto self = shared_from_this();
    const auto done = worker_->run([this, key = std::move(key)] {
        auto read = [&] { return readMeta(key); };
        return recovering(read);
    });
    co_return co_await done;
}

QCoro::Task<> LocalDb::setMeta(QString key, std::optional<QString> value) {
    LocalDbBatch batch;
    batch.meta.emplace_back(std::move(key), std::move(value));
    return write(std::move(batch));
}

QCoro::Task<> LocalDb::write(LocalDbBatch batch) {
    auto self = shared_from_this();
    const QFuture<void> done = worker_->run([this, batch = std::move(batch)] {
        auto apply = [&] {
            Transaction tx(connection());
            writeBatch(batch);
            tx.commit();
        };
        recovering(apply);
    });
    co_await done;
}

void LocalDb::checkpoint() {
    worker_
        ->run([this] {
            if (connection_) connection_->checkpoint();
        })
        .waitForFinished();
}

std::shared_ptr<LoadedRows> LocalDb::readRows(RowReading* reading) {
    auto loaded = std::make_shared<LoadedRows>();
    {
        // Counted first (a walk of the small dirty index), so the rows are placed once and not moved as
        // their vector grows.
        SqliteStatement count(connection(), kCountRecords);
        if (count.step()) loaded->rows.reserve(static_cast<size_t>(std::max<std::int64_t>(0, count.integer(0))));
        if (reading) reading->expect(loaded->rows.capacity());
    }
    // The step through the rows only copies each text into the arena; a few threads read the texts in parts
    // while the step goes on (and do `reading`'s work on the records it wants), where the one worker thread
    // would otherwise read them all itself after it.
    // Reading a text costs about a microsecond: a few thousand are worth a thread.
    constexpr std::size_t textsPerPart = 2048;
    RecordArena arena;
    RecordArena::AlsoRead also;
    if (reading) also = [reading](std::size_t row, const Record& record) { reading->read(row, record); };
    arena.readAhead(textsPerPart, std::move(also), loaded->rows.capacity());
    {
        SqliteStatement select(connection(), kSelectRecords);
        KindPool kinds;
        while (select.step()) {
            const RecordKind& kind = kinds.get(select.text(0));
            const bool deleted = select.integer(4) == 1;
            arena.place(select.text(2), reading && reading->wants(kind, deleted));
            const bool dirty = select.integer(5) == 1;
            loaded->rows.push_back({kind, Record(), RecordStamp::fromUtf8(select.text(3)), deleted, dirty});
        }
    }
    StoredRows& rows = loaded->rows;
    std::vector<std::uint8_t> readable(rows.size(), 0);
    arena.readPlaced(
        [&](std::size_t i, std::optional<Record> data) {
            if (!data || !readableId(*data)) return;
            rows[i].data = std::move(*data);
            readable[i] = 1;
        });
    // A row whose text is no record, or whose id cannot be read, is left out (it stays in the file).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!readable[i]) continue;
        if (kept != i) {
            rows[kept] = std::move(rows[i]);
            if (reading) reading->moved(i, kept);
        }
        ++kept;
    }
    loaded->unreadable += static_cast<int>(rows.size() - kept);
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end());
    // The pages cached by a pass over every row would only serve another such pass; the writes that follow
    // touch a few pages each. Handed back, they are not held for as long as the account is open.
    sqlite3_db_release_memory(connection().handle());
    return loaded;
}

void LocalDb::writeBatch(const LocalDbBatch& batch) {
    SqliteConnection& c = connection();
    if (!batch.put.empty()) {
        SqliteStatement put(c, kPutRecord);
        QByteArray kind;
        const RecordKind* lastKind = nullptr;
        QByteArray stamp; // each row's stamp is written out here, into one buffer for the batch
        std::string text; // and its text, which the statement reads until its step
        for (const StoredRecord& r : batch.put) {
            if (!lastKind || *lastKind != r.kind) {
                kind = r.kind.toUtf8();
                lastKind = &r.kind;
            }
            put.bind(1, view(kind));
            put.bind(2, r.data.syncId());
            text = r.data.jsonText();
            put.bind(3, text);
            put.bind(4, r.updatedAt.utf8(stamp));
            put.bind(5, std::int64_t{r.deleted ? 1 : 0});
            put.bind(6, std::int64_t{r.dirty ? 1 : 0});
            put.step();
            put.reset();
        }
    }
    if (!batch.purge.empty()) {
        SqliteStatement purge(c, kPurgeRecord);
        for (const auto& [kind, ids] : batch.purge) {
            const QByteArray kindBytes = kind.toUtf8();
            for (const QString& id : ids) {
                const QByteArray idBytes = id.toUtf8();
                purge.bind(1, view(kindBytes));
                purge.bind(2, view(idBytes));
                purge.step();
                purge.reset();
            }
        }
    }
    for (const auto& [key, value] : batch.meta) {
        const QByteArray keyBytes = key.toUtf8();
        if (value) {
            SqliteStatement put(c, kPutMeta);
            const QByteArray valueBytes = value->toUtf8();
            put.bind(1, view(keyBytes));
            put.bind(2, view(valueBytes));
            put.step();
        } else {
            SqliteStatement remove(c, kDeleteMeta);
            remove.bind(1, view(keyBytes));
            remove.step();
        }
    }
}

std::optional<QString> LocalDb::readMeta(const QString& key) {
    SqliteStatement select(connection(), kSelectMeta);
    const QByteArray keyBytes = key.toUtf8();
    select.bind(1, view(keyBytes));
    if (!select.step() || select.isNull(1)) return std::nullopt;
    return textOf(select.text(1));
}

} // namespace elmaro
