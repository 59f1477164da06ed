// The account file: names, schema and permissions, batches that apply whole or not at all, named values,
// one handle per file, owners that never share a file, a writer killed in the middle of a batch, and a
// closed file whose journal holds nothing.

#include "data/local/local_db_factory.h"
#include "data/local/row_reading.h"
#include "data/local/store_error.h"
#include "damaged_pages.h"
#include "failing_vfs.h"
#include "data/models/kind.h"
#include "json_text.h"
#include "raw_sqlite.h"
#include "store_rows.h"
#include "wait.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <map>
#include <sqlite3.h>

using namespace elmaro;
using elmaro::test::FailingVfs;
using elmaro::test::RawSqlite;
using elmaro::test::row;
using elmaro::test::wait;

namespace {

constexpr int kCrashBatch = 20000;

std::shared_ptr<LocalDb> openAccount(LocalDbFactory& factory, const QString& key) {
    return wait(factory.open(key));
}

// The child of the crash test: writes batches of kCrashBatch rows one after another until it is killed.
int writeForever(const QString& folder) {
    LocalDbFactory factory(folder);
    auto db = openAccount(factory, QStringLiteral("crash"));
    for (int batch = 0;; ++batch) {
        std::vector<StoredRecord> rows;
        rows.reserve(kCrashBatch);
        for (int i = 0; i < kCrashBatch; ++i) {
            const std::string json = "{\"syncId\":\"b" + std::to_string(batch) + "-" + std::to_string(i) +
                                     "\",\"note\":\"" + std::string(200, 'x') + "\"}";
            rows.push_back({Kind::transactions, *Record::parse(json), QStringLiteral("2026-03-01T10:00:00"),
                            false, true});
        }
        std::printf("writing %d\n", batch);
        std::fflush(stdout);
        wait(db->putAll(std::move(rows)));
        std::printf("committed %d\n", batch);
        std::fflush(stdout);
    }
}

// The child of the second-process test: tries the account once and says how it went in its exit code.
int openOnce(const QString& folder) {
    LocalDbFactory factory(folder);
    try {
        auto db = openAccount(factory, QStringLiteral("jane"));
        wait(db->putAll({row(Kind::wallets, "{\"syncId\":\"from-child\"}", false, true)}));
        return 0;
    } catch (const StoreError& e) {
        return e.inUse() ? 3 : 4;
    }
}

int openInChild(const QString& folder) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open-once"), folder});
    if (!child.waitForFinished(120000)) return -1;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

} // namespace

class TestLocalDb : public QObject {
    Q_OBJECT
private slots:
    void fileNames_data();
    void fileNames();
    void newFileHasSchemaAndOwnerOnlyPermissions();
    void createsMissingFolder();
    void openingAgainGivesTheSameHandle();
    void newFileLoadsEmpty();
    void rowsRoundTrip();
    void stampsKeepTheirExactText();
    void lastWriteInBatchWins();
    void failingBatchAppliesNothing();
    void purgeRemovesOnlyNamedRows();
    void metaSetGetRemove();
    void ownersNeverShareAFile_data();
    void ownersNeverShareAFile();
    void olderFileWithoutOwner();
    void openFailureRaises();
    void unreadableRowsAreSetAside_data();
    void unreadableRowsAreSetAside();
    void readingSeesTheRowsItWants();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void damagedFileKeepsWhatCanBeRead_data();
    void damagedFileKeepsWhatCanBeRead();
    void secondProcessOpensNothing();
    void shortHeldLockIsWaitedFor();
    void fullDiskRaises();
    void killedWriterLeavesWholeBatches();
    void closingLeavesEveryChangeInTheFile_data();
    void closingLeavesEveryChangeInTheFile();

private:
    QTemporaryDir dir_;
};

void TestLocalDb::fileNames_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("file");
    QTest::newRow("sign-in name") << "sun.rise+2"
                                  << "kivora_sun_rise_2.db";
    QTest::newRow("demo") << "demo"
                          << "kivora_demo.db";
    QTest::newRow("plain") << "Ab_9-z"
                           << "kivora_Ab_9-z.db";
    QTest::newRow("path characters") << "../x/y"
                                     << "kivora____x_y.db";
    QTest::newRow("one character outside the plane") << "a\U0001F600b"
                                                     << "kivora_a_b.db";
    QTest::newRow("accented") << "jos\u00E9"
                              << "kivora_jos_.db";
}

void TestLocalDb::fileNames() {
    QFETCH(QString, key);
    QFETCH(QString, file);
    QCOMPARE(LocalDbFactory::fileName(key), file);
}

void TestLocalDb::newFileHasSchemaAndOwnerOnlyPermissions() {
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    auto db = openAccount(factory, QStringLiteral("sun.rise+2"));
    const QString path = dir.filePath(QStringLiteral("kivora_sun_rise_2.db"));
    QCOMPARE(db->path(), path);
    wait(db->putAll({row(Kind::wallets, R"({"syncId":"w1"})")}));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
    QCOMPARE(QFile::permissions(path + QStringLiteral("-wal")) &
                 ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             ownerOnly);

    RawSqlite raw(path);
    QCOMPARE(raw.integer(QStringLiteral("PRAGMA user_version")), 1);
    QCOMPARE(raw.text(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    QCOMPARE(raw.text(QStringLiteral("SELECT group_concat(name, ',') FROM pragma_table_info('records')")),
             QStringLiteral("kind,sync_id,data,updated_at,deleted,dirty"));
    QCOMPARE(
        raw.text(QStringLiteral("SELECT group_concat(name, ',') FROM pragma_index_info('records_dirty')")),
        QStringLiteral("dirty"));
    QCOMPARE(raw.integer(QStringLiteral("SELECT count(*) FROM pragma_table_info('meta')")), 2);
    QCOMPARE(raw.text(QStringLiteral("SELECT value FROM meta WHERE key = 'owner'")),
             QStringLiteral("account:sun.rise+2"));
}

void TestLocalDb::createsMissingFolder() {
    QTemporaryDir dir;
    LocalDbFactory factory(dir.filePath(QStringLiteral("a/b/Documents")));
    auto db = openAccount(factory, QStringLiteral("k"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("a/b/Documents/kivora_k.db"))));
    // A folder made for the account files is the user's alone, like the files.
    QCOMPARE(QFile::permissions(dir.filePath(QStringLiteral("a/b/Documents"))) &
                 ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestLocalDb::openingAgainGivesTheSameHandle() {
    LocalDbFactory factory(dir_.path());
    auto first = openAccount(factory, QStringLiteral("same"));
    auto second = openAccount(factory, QStringLiteral("same"));
    QCOMPARE(first.get(), second.get());
    QVERIFY(openAccount(factory, QStringLiteral("other")).get() != first.get());
}

void TestLocalDb::newFileLoadsEmpty() {
    LocalDbFactory factory(dir_.path());
    auto db = openAccount(factory, QStringLiteral("empty"));
    QVERIFY(wait(db->loadAll()).empty());
}

void TestLocalDb::rowsRoundTrip() {
    LocalDbFactory factory(dir_.path());
    auto db = openAccount(factory, QStringLiteral("roundtrip"));
    const char* text =
        R"({"syncId":"t1","amount":129.0,"n":5,"note":"Caf\u00e9 \ud83c\udf7d","x":{"deep":[1,2.5]}})";
    wait(db->putAll({row(Kind::transactions, text, false, true, QStringLiteral("2026-03-02T08:09:10")),
                     row(Kind::wallets, R"({"name":"no id"})", true, false)}));
    const auto rows = wait(db->loadAll());
    QCOMPARE(rows.size(), size_t(2));
    const StoredRecord& t = rows[0].kind == Kind::transactions ? rows[0] : rows[1];
    const StoredRecord& w = rows[0].kind == Kind::wallets ? rows[0] : rows[1];
    QCOMPARE(t.data.jsonText(), std::string_view(text));
    QCOMPARE(t.updatedAt.toString(), QStringLiteral("2026-03-02T08:09:10"));
    QVERIFY(!t.deleted && t.dirty);
    QVERIFY(w.deleted && !w.dirty);
    QCOMPARE(w.data.syncId(), std::string_view());
    RawSqlite raw(db->path());
    QCOMPARE(
        raw.integer(QStringLiteral("SELECT count(*) FROM records WHERE kind = 'wallets' AND sync_id = ''")),
        1);
}

// One batch of stamps in and just outside the app's own form, and of kinds known and not: each loads as
// written, and the file holds its UTF-8 bytes.
void TestLocalDb::stampsKeepTheirExactText() {
    const QStringList stamps{
        QStringLiteral("2026-03-02T08:09:10"),
        QStringLiteral("2026-03-02T08:09:10.123456789+03:00 (a long stamp)"),
        QStringLiteral("2026-03-02T08:09:10.123Z"),
        QStringLiteral("2026-03-02T08:09:10 caf\u00e9 \U0001F600"),
        QStringLiteral("2026-03-02T08:09:1"),
        QStringLiteral("2026-03-02T08:09:100"),
        QStringLiteral("2026-02-30T08:09:10"),
        QStringLiteral("0000-01-01T00:00:00"),
        QString(),
    };
    const QStringList kinds{Kind::transactions, QStringLiteral("attachments"), QStringLiteral("caf\u00e9s"),
                            Kind::settings};
    LocalDbFactory factory(dir_.path());
    auto db = openAccount(factory, QStringLiteral("stamps"));
    std::vector<StoredRecord> rows;
    for (qsizetype i = 0; i < stamps.size(); ++i) {
        const std::string json = "{\"syncId\":\"s" + std::to_string(i) + "\"}";
        rows.push_back({kinds[i % kinds.size()], *Record::parse(json), stamps[i], false, true});
    }
    wait(db->putAll(std::move(rows)));
    const auto loaded = wait(db->loadAll());
    QCOMPARE(loaded.size(), size_t(stamps.size()));
    RawSqlite raw(db->path());
    for (const StoredRecord& r : loaded) {
        const QString id = r.data.syncIdString();
        const int i = id.mid(1).toInt();
        const QString& written = stamps[i];
        QCOMPARE(r.updatedAt.toString(), written);
        QVERIFY(r.updatedAt == written);
        QCOMPARE(r.kind.text(), kinds[i % kinds.size()]);
        const QString hex =
            raw.text(QStringLiteral("SELECT hex(updated_at) FROM records WHERE sync_id = '%1'").arg(id));
        QCOMPARE(hex, QString::fromLatin1(written.toUtf8().toHex().toUpper()));
        const QString kindHex =
            raw.text(QStringLiteral("SELECT hex(kind) FROM records WHERE sync_id = '%1'").arg(id));
        QCOMPARE(kindHex, QString::fromLatin1(kinds[i % kinds.size()].toUtf8().toHex().toUpper()));
    }
}

void TestLocalDb::lastWriteInBatchWins() {
    LocalDbFactory factory(dir_.path());
    auto db = openAccount(factory, QStringLiteral("lastwins"));
    wait(db->putAll({row(Kind::transactions, R"({"syncId":"a","v":1})"),
                     row(Kind::transactions, R"({"syncId":"a","v":2})")}));
    wait(db->putAll({row(Kind::transactions, R"({"syncId":"a","v":2})", true, true)}));
    const auto rows = wait(db->loadAll());
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].data.jsonText(), std::string_view(R"({"syncId":"a","v":2})"));
    QVERIFY(rows[0].deleted); // a tombstone over a live row replaces it
}

void TestLocalDb::failingBatchAppliesNothing() {
    LocalDbFactory factory(dir_.path());
    auto db = openAccount(factory, QStringLiteral("failing"));
    wait(db->putAll({row(Kind::wallets, R"({"syncId":"keep","v":1})")}));
    {
        RawSqlite raw(db->path());
        raw.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.sync_id = 'boom' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    bool raised = false;
    try {
        wait(db->putAll(
            {row(Kind::wallets, R"({"syncId":"keep","v":2})"), row(Kind::wallets, R"({"syncId":"new"})"),
             row(Kind::wallets, R"({"syncId":"boom"})"), row(Kind::wallets, R"({"syncId":"after"})")}));
    } catch (const StoreError&) {
        raised = true;
    }
    QVERIFY(raised);
    const auto rows = wait(db->loadAll());
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].data.jsonText(), std::string_view(R"({"syncId":"keep","v":1})"));
    // The connection is usable again after the failure.
    wait(db->putAll({row(Kind::wallets, R"({"syncId":"later"})")}));
    QCOMPARE(wait(db->loadAll()).size(), size_t(2));
}

void TestLocalDb::purgeRemovesOnlyNamedRows() {
    LocalDbFactory factory(dir_.path());
    auto db = openAccount(factory, QStringLiteral("purge"));
    wait(db->putAll({row(Kind::transactions, R"({"syncId":"a"})"),
                     row(Kind::transactions, R"({"syncId":"b"})"), row(Kind::wallets, R"({"syncId":"a"})")}));
    wait(db->purge(Kind::transactions, {QStringLiteral("a"), QStringLiteral("missing")}));
    const auto rows = wait(db->loadAll());
    QCOMPARE(rows.size(), size_t(2));
    for (const auto& r : rows)
        QVERIFY(!(r.kind == Kind::transactions && r.data.syncId() == "a"));
}

void TestLocalDb::metaSetGetRemove() {
    LocalDbFactory factory(dir_.path());
    auto db = openAccount(factory, QStringLiteral("meta"));
    QCOMPARE(wait(db->meta(QStringLiteral("sync_cursor"))), std::nullopt);
    wait(db->setMeta(QStringLiteral("sync_cursor"), QStringLiteral("2026-03-01T00:00:00.000Z")));
    wait(db->setMeta(QStringLiteral("sync_cursor"), QStringLiteral("2026-03-02T00:00:00.000Z")));
    QCOMPARE(wait(db->meta(QStringLiteral("sync_cursor"))),
             std::optional<QString>(QStringLiteral("2026-03-02T00:00:00.000Z")));
    wait(db->setMeta(QStringLiteral("sync_cursor"), std::nullopt));
    QCOMPARE(wait(db->meta(QStringLiteral("sync_cursor"))), std::nullopt);
    RawSqlite raw(db->path());
    QCOMPARE(raw.integer(QStringLiteral("SELECT count(*) FROM meta WHERE key = 'sync_cursor'")), 0);
    raw.exec(QStringLiteral("INSERT INTO meta (key, value) VALUES ('me', NULL)"));
    QCOMPARE(wait(db->meta(QStringLiteral("me"))), std::nullopt);
}

void TestLocalDb::ownersNeverShareAFile_data() {
    QTest::addColumn<QString>("first"); // "demo" alone means the demo
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("firstFile");
    QTest::addColumn<QString>("secondFile");
    QTest::newRow("names alike on disk") << "a.b@x"
                                         << "a_b@x"
                                         << "kivora_a_b_x.db"
                                         << "kivora_a_b_x.2.db";
    QTest::newRow("demo, then an account named demo") << "demo"
                                                      << "account demo"
                                                      << "kivora_demo.db"
                                                      << "kivora_demo.2.db";
    QTest::newRow("an account named demo, then the demo") << "account demo"
                                                          << "demo"
                                                          << "kivora_demo.db"
                                                          << "kivora_demo.2.db";
}

void TestLocalDb::ownersNeverShareAFile() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, firstFile);
    QFETCH(QString, secondFile);
    QTemporaryDir dir;
    auto openAs = [](LocalDbFactory& f, const QString& who) {
        if (who == QLatin1String("demo")) return wait(f.openDemo());
        return wait(f.open(who == QLatin1String("account demo") ? QStringLiteral("demo") : who));
    };
    {
        LocalDbFactory factory(dir.path());
        auto a = openAs(factory, first);
        auto b = openAs(factory, second);
        QCOMPARE(QFileInfo(a->path()).fileName(), firstFile);
        QCOMPARE(QFileInfo(b->path()).fileName(), secondFile);
        wait(a->putAll({row(Kind::wallets, R"({"syncId":"mine"})")}));
        QVERIFY(wait(b->loadAll()).empty());
    }
    // After a restart, in the other order, each owner finds its own file again.
    LocalDbFactory factory(dir.path());
    auto b = openAs(factory, second);
    auto a = openAs(factory, first);
    QCOMPARE(QFileInfo(a->path()).fileName(), firstFile);
    QCOMPARE(QFileInfo(b->path()).fileName(), secondFile);
    QCOMPARE(wait(a->loadAll()).size(), size_t(1));
}

void TestLocalDb::olderFileWithoutOwner() {
    QTemporaryDir dir;
    {
        LocalDbFactory factory(dir.path());
        auto demo = wait(factory.openDemo());
        auto user = openAccount(factory, QStringLiteral("jane"));
        wait(demo->setMeta(QStringLiteral("seeded"), QStringLiteral("1")));
        wait(demo->setMeta(QStringLiteral("owner"), std::nullopt));
        wait(user->setMeta(QStringLiteral("owner"), std::nullopt));
    }
    LocalDbFactory factory(dir.path());
    // A seeded file is the demo's even when an account named demo asks first; any other goes to its opener.
    QCOMPARE(QFileInfo(openAccount(factory, QStringLiteral("demo"))->path()).fileName(),
             QStringLiteral("kivora_demo.2.db"));
    QCOMPARE(QFileInfo(wait(factory.openDemo())->path()).fileName(), QStringLiteral("kivora_demo.db"));
    QCOMPARE(QFileInfo(openAccount(factory, QStringLiteral("jane"))->path()).fileName(),
             QStringLiteral("kivora_jane.db"));
}

void TestLocalDb::openFailureRaises() {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const QString& folder : {dir.filePath(QStringLiteral("file/sub")), QString()}) {
        LocalDbFactory factory(folder);
        QVERIFY_THROWS_EXCEPTION(StoreError, openAccount(factory, QStringLiteral("k")));
    }
}

void TestLocalDb::unreadableRowsAreSetAside_data() {
    QTest::addColumn<QString>("data"); // the data column of a row written by hand
    QTest::addColumn<bool>("readable");
    QTest::newRow("not JSON") << "not json" << false;
    QTest::newRow("a list") << "[1,2]" << false;
    QTest::newRow("syncId an object") << "{'syncId':{}}" << false;
    QTest::newRow("syncId a number") << "{'syncId':5}" << false;
    QTest::newRow("syncId a list") << "{'syncId':['x']}" << false;
    QTest::newRow("syncId a flag") << "{'syncId':true}" << false;
    QTest::newRow("syncId with an escape") << "{'syncId':'a\\u0041'}" << true;
    QTest::newRow("syncId null") << "{'syncId':null,'n':1}" << true;
    QTest::newRow("no syncId") << "{'n':1}" << true;
}

void TestLocalDb::unreadableRowsAreSetAside() {
    // One row that cannot be read is left out and counted; the others load, and the row stays as it is.
    QFETCH(QString, data);
    QFETCH(bool, readable);
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    auto db = openAccount(factory, QStringLiteral("unreadable"));
    wait(db->putAll({row(Kind::wallets, R"({"syncId":"w1"})"), row(Kind::wallets, R"({"syncId":"w2"})")}));
    const QString text = QString::fromStdString(elmaro::test::quoted(data.toStdString()));
    {
        RawSqlite raw(db->path());
        raw.exec(QStringLiteral("INSERT INTO records (kind, sync_id, data, updated_at) VALUES "
                                "('transactions', 'odd', '%1', '')")
                     .arg(QString(text).replace(QLatin1Char('\''), QStringLiteral("''"))));
    }
    const LoadedRows loaded = wait(db->load());
    QCOMPARE(loaded.rows.size(), size_t(readable ? 3 : 2));
    QCOMPARE(loaded.unreadable, readable ? 0 : 1);
    QCOMPARE(loaded.damagedKeptAt, std::nullopt);
    std::vector<StoredRecord> wallets;
    for (const StoredRecord& r : loaded.rows)
        if (r.kind == Kind::wallets) wallets.push_back(r);
    QCOMPARE(wallets.size(), size_t(2));
    // The other rows written again leave the one by hand as it was.
    wait(db->putAll(wallets));
    RawSqlite raw(db->path());
    QCOMPARE(raw.text(QStringLiteral("SELECT data FROM records WHERE sync_id = 'odd'")), text);
    QCOMPARE(raw.integer(QStringLiteral("SELECT count(*) FROM records")), 3);
}

// What a load's reading is shown: the live transactions, each once and under its place among the rows
// loaded (a row left out before them moves them all up); every other row passes it by. Enough rows that the
// records are read on several threads while the rows are stepped through.
void TestLocalDb::readingSeesTheRowsItWants() {
    class Seen final : public RowReading {
    public:
        std::vector<std::string> ids;
        std::vector<int> times;
        void expect(std::size_t rows) override {
            ids.assign(rows, {});
            times.assign(rows, 0);
        }
        bool wants(const QString& kind, bool deleted) const override {
            return kind == Kind::transactions && !deleted;
        }
        void read(std::size_t row, const Record& record) override {
            ids[row] = std::string(record.syncId());
            ++times[row];
        }
        void moved(std::size_t from, std::size_t to) override {
            ids[to] = std::exchange(ids[from], {});
            times[to] = std::exchange(times[from], 0);
        }
    };
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    auto db = openAccount(factory, QStringLiteral("reading"));
    std::vector<StoredRecord> rows;
    for (int i = 0; i < 5000; ++i) {
        const std::string json = elmaro::test::quoted("{'syncId':'t" + std::to_string(i) + "','amount':" +
                                                      std::to_string(i) + "}");
        rows.push_back({Kind::transactions, *Record::parse(json), QStringLiteral("2026-03-01T10:00:00"),
                        i % 9 == 0, false});
    }
    rows.push_back(row(Kind::wallets, R"({"syncId":"w1"})"));
    wait(db->putAll(std::move(rows)));
    {
        RawSqlite raw(db->path());
        raw.exec(QStringLiteral("INSERT INTO records (kind, sync_id, data, updated_at) VALUES "
                                "('transactions', '!a', '[1]', '')"));
        raw.exec(QStringLiteral("UPDATE records SET rowid = -1 WHERE sync_id = '!a'"));
        raw.exec(QStringLiteral("INSERT INTO records (kind, sync_id, data, updated_at) VALUES "
                                "('transactions', '!b', '{\"syncId\":[2]}', '')"));
    }
    auto seen = std::make_shared<Seen>();
    const LoadedRows loaded = wait(db->load(seen));
    QCOMPARE(loaded.unreadable, 2);
    QCOMPARE(loaded.rows.size(), size_t(5001));
    int live = 0;
    for (size_t i = 0; i < loaded.rows.size(); ++i) {
        const StoredRecord& r = loaded.rows[i];
        const bool wanted = r.kind == Kind::transactions && !r.deleted;
        live += wanted;
        QCOMPARE(seen->times[i], wanted ? 1 : 0);
        QCOMPARE(seen->ids[i], wanted ? std::string(r.data.syncId()) : std::string());
    }
    QCOMPARE(live, 5000 - 556);
}

void TestLocalDb::damagedFileIsSetAside_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("not a database at all") << "junk";
    QTest::newRow("garbage over the records' first page") << "page";
    QTest::newRow("garbage over the first page") << "header";
}

void TestLocalDb::damagedFileIsSetAside() {
    // The damaged file is renamed beside itself (never deleted, still the owner's only) and a fresh one
    // opens under the same name; the first read of the rows says where the old one went, once.
    QFETCH(QString, damage);
    QTemporaryDir dir;
    const QString path = dir.filePath(LocalDbFactory::fileName(QStringLiteral("hurt")));
    if (damage == "junk") {
        QFile junk(path);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'j'));
        junk.close();
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    } else {
        LocalDbFactory factory(dir.path());
        auto db = openAccount(factory, QStringLiteral("hurt"));
        std::vector<StoredRecord> rows;
        for (int i = 0; i < 300; ++i) {
            const std::string json = elmaro::test::quoted("{'syncId':'t" + std::to_string(i) + "','note':'" +
                                                          std::string(100, 'n') + "'}");
            rows.push_back({Kind::transactions, *Record::parse(json), QStringLiteral("2026-03-01T10:00:00"),
                            false, true});
        }
        wait(db->putAll(std::move(rows)));
    }
    const QByteArray before = [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite)) qFatal("cannot open the account file");
        if (damage != "junk") {
            // The first page holds the header and the schema; the second is the records table's first.
            file.seek(damage == "header" ? 0 : 4096);
            file.write(QByteArray(4096, '\xA5'));
        }
        file.close();
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    LocalDbFactory factory(dir.path());
    auto db = openAccount(factory, QStringLiteral("hurt"));
    const LoadedRows loaded = wait(db->load());
    // Garbage over a page of the tree or the header leaves every row on the pages of rows readable.
    QCOMPARE(loaded.rows.size(), size_t(damage == "junk" ? 0 : 300));
    QCOMPARE(loaded.recovered, damage == "junk" ? 0 : 300);
    const QString aside = path + QStringLiteral(".damaged-1");
    QCOMPARE(loaded.damagedKeptAt, std::optional<QString>(aside));
    QFile kept(aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);
    QCOMPARE(QFile::permissions(aside) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The fresh file works and is told of no damage.
    wait(db->putAll({row(Kind::wallets, R"({"syncId":"w1"})")}));
    const LoadedRows again = wait(db->load());
    QCOMPARE(again.rows.size(), size_t(damage == "junk" ? 1 : 301));
    QCOMPARE(again.damagedKeptAt, std::nullopt);
    RawSqlite raw(path);
    QCOMPARE(raw.text(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QCOMPARE(raw.text(QStringLiteral("SELECT value FROM meta WHERE key = 'owner'")),
             QStringLiteral("account:hurt"));
}

// Pages of the records overwritten in a file of a few thousand rows, most of them unsynced, or the file cut
// short, or its first page (the header and the table of tables) overwritten: the fresh file holds every row
// of the intact pages as it was (its unsynced mark, deletion and stamp), and the named values but the sync
// cursor; the load says how many rows were kept and, when the file still lists its rows, how many could not
// be read and how many of those were not yet synced; the damaged copy stays as it was found. Also when the
// last page of rows (whose largest rowid bounds the search) or the index of unsynced marks (which lists
// every row) is among the damaged.
void TestLocalDb::damagedFileKeepsWhatCanBeRead_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QList<int>>("leaves");
    QTest::addColumn<bool>("index");
    QTest::newRow("two pages of rows") << "pages" << QList<int>{20, 61} << false;
    QTest::newRow("the last page of rows") << "pages" << QList<int>{-1} << false;
    QTest::newRow("the first page of rows and the index") << "pages" << QList<int>{0, 40} << true;
    QTest::newRow("cut short at 500,000 bytes") << "cut" << QList<int>{} << false;
    QTest::newRow("cut short at a third") << "third" << QList<int>{} << false;
    QTest::newRow("the first page overwritten") << "first" << QList<int>{} << false;
}

void TestLocalDb::damagedFileKeepsWhatCanBeRead() {
    QFETCH(QString, damage);
    QFETCH(QList<int>, leaves);
    QFETCH(bool, index);
    constexpr int count = 3000;
    QTemporaryDir dir;
    const QString path = dir.filePath(LocalDbFactory::fileName(QStringLiteral("hurt")));
    std::map<std::string, StoredRecord> written;
    {
        LocalDbFactory factory(dir.path());
        auto db = openAccount(factory, QStringLiteral("hurt"));
        std::vector<StoredRecord> rows;
        for (int i = 0; i < count; ++i) {
            const std::string id = "t" + std::to_string(i);
            const std::string json = elmaro::test::quoted("{'syncId':'" + id + "','note':'" +
                                                          std::string(size_t(60 + i % 140), 'n') + "'}");
            const QString stamp = QStringLiteral("2026-03-01T10:%1:%2")
                                      .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                                      .arg(i % 60, 2, 10, QLatin1Char('0'));
            rows.push_back({i % 3 ? Kind::transactions : Kind::wallets, *Record::parse(json), stamp,
                            i % 89 == 0, i % 5 != 0});
            written.emplace(id, rows.back());
        }
        wait(db->putAll(std::move(rows)));
        wait(db->setMeta(QStringLiteral("sync_cursor"), QStringLiteral("c-9")));
        wait(db->setMeta(QStringLiteral("lookups"), QStringLiteral("{}")));
    }
    int lost = 0;
    if (damage == "pages") {
        lost =
            elmaro::test::overwriteRecordPages(path, std::vector<int>(leaves.begin(), leaves.end()), index);
        QVERIFY(lost > 0);
    } else if (damage == "first") {
        elmaro::test::overwriteFirstPage(path);
    } else {
        const qint64 size = QFileInfo(path).size();
        QVERIFY(size > 600000);
        lost = elmaro::test::cutShort(path, damage == "cut" ? 500000 : size / 3);
        QVERIFY(lost > 0);
    }
    // Whether the file still lists its rows: not without its index or its header.
    const bool listed = damage == "pages" && !index;
    const QByteArray before = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    LocalDbFactory factory(dir.path());
    auto db = openAccount(factory, QStringLiteral("hurt"));
    const LoadedRows loaded = wait(db->load());
    const QString aside = path + QStringLiteral(".damaged-1");
    QCOMPARE(loaded.damagedKeptAt, std::optional<QString>(aside));
    // A cut through a page of rows leaves the rows of that page that lie before it.
    const bool cut = damage == "cut" || damage == "third";
    if (cut)
        QVERIFY(int(loaded.rows.size()) >= count - lost);
    else
        QCOMPARE(int(loaded.rows.size()), count - lost);
    QCOMPARE(loaded.recovered, int(loaded.rows.size()));
    qInfo("%s: %d of %d rows kept", damage.toUtf8().constData(), loaded.recovered, count);
    // A file cut short may still list its rows, when the pages of its index lie before the cut.
    if (!listed && !(cut && loaded.lost)) QCOMPARE(loaded.lost, std::nullopt);
    QCOMPARE(loaded.lostUnsynced.has_value(), loaded.lost.has_value());
    for (const StoredRecord& r : loaded.rows) {
        const auto it = written.find(std::string(r.data.syncId()));
        QVERIFY(it != written.end());
        const StoredRecord& w = it->second;
        QCOMPARE(r.kind, w.kind);
        QCOMPARE(r.data.jsonText(), w.data.jsonText());
        QCOMPARE(r.updatedAt, w.updatedAt);
        QCOMPARE(r.dirty, w.dirty);
        QCOMPARE(r.deleted, w.deleted);
        written.erase(it);
    }
    QCOMPARE(int(written.size()), count - loaded.recovered);
    if (loaded.lost) QCOMPARE(*loaded.lost, int(written.size()));
    if (loaded.lostUnsynced) {
        int unsynced = 0;
        for (const auto& [id, w] : written)
            unsynced += w.dirty;
        QVERIFY(unsynced > 0);
        QCOMPARE(*loaded.lostUnsynced, unsynced);
    }
    QCOMPARE(wait(db->meta(QStringLiteral("sync_cursor"))), std::nullopt);
    QCOMPARE(wait(db->meta(QStringLiteral("lookups"))), std::optional<QString>(QStringLiteral("{}")));
    QFile kept(aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);
    QCOMPARE(RawSqlite(path).text(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QCOMPARE(wait(db->load()).damagedKeptAt, std::nullopt);
}

// While one process has an account open, another opens nothing of it (no file, no write, no lock taken
// from the first), which goes on with its rows as before; once the first lets go, the other opens it.
void TestLocalDb::secondProcessOpensNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath(LocalDbFactory::fileName(QStringLiteral("jane")));
    {
        LocalDbFactory factory(dir.path());
        auto db = openAccount(factory, QStringLiteral("jane"));
        wait(db->putAll({row(Kind::wallets, R"({"syncId":"w1","name":"Cash"})", false, true)}));
        QCOMPARE(openInChild(dir.path()), 3);
        wait(db->putAll({row(Kind::wallets, R"({"syncId":"w2"})", false, true)}));
        const LoadedRows loaded = wait(db->load());
        QCOMPARE(loaded.rows.size(), size_t(2));
        QCOMPARE(loaded.damagedKeptAt, std::nullopt);
        QCOMPARE(RawSqlite(path).integer(QStringLiteral("SELECT count(*) FROM records")), 2);
    }
    QCOMPARE(openInChild(dir.path()), 0);
    QCOMPARE(RawSqlite(path).integer(QStringLiteral("SELECT count(*) FROM records")), 3);
}

// Another program holding the engine's lock for a moment (a backup reading the file) is waited for: the
// write goes through once the lock is let go, instead of failing as "database is locked".
void TestLocalDb::shortHeldLockIsWaitedFor() {
    FailingVfs::install();
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    auto db = openAccount(factory, QStringLiteral("busy"));
    RawSqlite other(db->path());
    other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    // Let go of as soon as the write waits on it, whatever the machine's speed.
    std::atomic<bool> waited{false};
    FailingVfs::onNextSleep([&] {
        other.exec(QStringLiteral("COMMIT"));
        waited = true;
    });
    try {
        wait(db->putAll({row(Kind::wallets, R"({"syncId":"w1"})", false, true)}));
    } catch (const StoreError& e) {
        FailingVfs::onNextSleep({});
        QFAIL(e.what());
    }
    QVERIFY(waited);
    QCOMPARE(RawSqlite(db->path()).integer(QStringLiteral("SELECT count(*) FROM records")), 1);
}

void TestLocalDb::fullDiskRaises() {
    // A full disk fails the batch whole; what was there stays, and the file is not taken for damaged.
    FailingVfs::install();
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    auto db = openAccount(factory, QStringLiteral("full"));
    wait(db->putAll({row(Kind::wallets, R"({"syncId":"keep"})")}));
    FailingVfs::failWrites(SQLITE_FULL);
    try {
        wait(db->setMeta(QStringLiteral("me"), QStringLiteral("{}")));
        FailingVfs::failWrites(0);
        QFAIL("a write went through a full disk");
    } catch (const StoreError& e) {
        FailingVfs::failWrites(0);
        QCOMPARE(e.code() & 0xff, SQLITE_FULL);
        QVERIFY(!e.damaged());
    }
    QCOMPARE(wait(db->meta(QStringLiteral("me"))), std::nullopt);
    QCOMPARE(wait(db->loadAll()).size(), size_t(1));
    QVERIFY(!QFile::exists(db->path() + QStringLiteral(".damaged-1")));
}

void TestLocalDb::killedWriterLeavesWholeBatches() {
    QTemporaryDir dir;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write-forever"), dir.path()});
    QVERIFY(child.waitForStarted());
    // Kill it once it is inside its third batch.
    QByteArray out;
    while (!out.contains("writing 2\n")) {
        QVERIFY2(child.waitForReadyRead(60000), "the writer stopped talking");
        out += child.readAllStandardOutput();
    }
    child.kill();
    QVERIFY(child.waitForFinished());

    RawSqlite raw(dir.filePath(QStringLiteral("kivora_crash.db")));
    QCOMPARE(raw.text(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    const QString perBatch = QStringLiteral("SELECT %1 FROM (SELECT substr(sync_id, 1, instr(sync_id, '-') - "
                                            "1) AS batch, count(*) AS n FROM records GROUP BY batch)");
    QVERIFY(raw.integer(perBatch.arg(QStringLiteral("count(*)"))) >= 2);
    QCOMPARE(raw.integer(perBatch.arg(QStringLiteral("min(n)"))), kCrashBatch);
    QCOMPARE(raw.integer(perBatch.arg(QStringLiteral("max(n)"))), kCrashBatch);
}

void TestLocalDb::closingLeavesEveryChangeInTheFile_data() {
    QTest::addColumn<QString>("ending");
    QTest::newRow("last connection closes") << "closed";
    // The engine removes the journal only when its last connection closes.
    QTest::newRow("another connection stays open") << "other connection";
    // As a task still waiting when the application ends would hold it.
    QTest::newRow("still held when its factory goes") << "held";
}

void TestLocalDb::closingLeavesEveryChangeInTheFile() {
    QFETCH(QString, ending);
    QTemporaryDir dir;
    const QString path = dir.filePath(LocalDbFactory::fileName(QStringLiteral("closing")));
    const QString journal = path + QStringLiteral("-wal");
    std::unique_ptr<RawSqlite> other;
    std::shared_ptr<LocalDb> held;
    {
        LocalDbFactory factory(dir.path());
        auto db = openAccount(factory, QStringLiteral("closing"));
        if (ending == "other connection") {
            other = std::make_unique<RawSqlite>(path);
            QCOMPARE(other->integer(QStringLiteral("SELECT count(*) FROM records")), 0); // joins the journal
        }
        std::vector<StoredRecord> rows;
        for (int i = 0; i < 200; ++i) {
            const std::string json =
                elmaro::test::quoted("{'syncId':'t" + std::to_string(i) + "','amount':-5}");
            rows.push_back({Kind::transactions, *Record::parse(json), QStringLiteral("2026-03-01T10:00:00"),
                            false, true});
        }
        wait(db->putAll(std::move(rows)));
        wait(db->setMeta(QStringLiteral("sync_cursor"), QStringLiteral("c-1")));
        QVERIFY(QFileInfo(journal).size() > 0); // while open, the changes sit in the journal
        if (ending == "held") held = db;
    }
    const QFileInfo left(journal);
    QVERIFY(!left.exists() || left.size() == 0);
    // A copy of the file alone is opened without any journal to replay.
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    QVERIFY(QFile::copy(path, copy));
    RawSqlite raw(copy);
    QCOMPARE(raw.integer(QStringLiteral("SELECT count(*) FROM records")), 200);
    QCOMPARE(raw.text(QStringLiteral("SELECT value FROM meta WHERE key = 'sync_cursor'")),
             QStringLiteral("c-1"));
}

int main(int argc, char** argv) {
    if (argc >= 3 && qstrcmp(argv[1], "--open-once") == 0) {
        QCoreApplication app(argc, argv);
        return openOnce(QString::fromLocal8Bit(argv[2]));
    }
    if (argc >= 3 && qstrcmp(argv[1], "--write-forever") == 0) {
        QCoreApplication app(argc, argv);
        return writeForever(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestLocalDb test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_local_db.moc"
