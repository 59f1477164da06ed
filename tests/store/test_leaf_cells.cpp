// Rows read from the bytes of a file the engine wrote: at each page size, with rows that run over into
// chains of pages, with its first page gone (the size then found from the pages), and with a write-ahead
// log whose committed pages stand in for the file's own and whose unfinished commit does not.

#include "data/local/leaf_cells.h"
#include "raw_sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <sqlite3.h>

using namespace elmaro;
using elmaro::test::RawSqlite;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), size_t(bytes.size())};
}

// The text of the third value (the data) of every six-value cell, by the second (the id).
std::map<std::string, std::string> dataById(const std::vector<LeafCell>& cells) {
    std::map<std::string, std::string> out;
    for (const LeafCell& cell : cells) {
        if (cell.values.size() != 6) continue;
        out[cell.values[1].bytes] = cell.values[2].bytes;
        if (cell.values[4].type != CellValue::Type::Integer) qFatal("the deleted mark is no integer");
    }
    return out;
}

const char* const kSchema = "CREATE TABLE records (kind TEXT NOT NULL, sync_id TEXT NOT NULL, data TEXT NOT "
                            "NULL, updated_at TEXT NOT "
                            "NULL, deleted INTEGER NOT NULL DEFAULT 0, dirty INTEGER NOT NULL DEFAULT 0, "
                            "PRIMARY KEY (kind, sync_id))";

std::string dataOf(int i, int length) {
    return "{\"syncId\":\"r" + std::to_string(i) + "\",\"note\":\"" +
           std::string(size_t(length), char('a' + i % 26)) + "\"}";
}

} // namespace

class TestLeafCells : public QObject {
    Q_OBJECT
private slots:
    void readsEveryRow_data() {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("longest"); // the longest data text; past a page it runs over
        QTest::addColumn<bool>("headerGone");
        QTest::newRow("512, short rows") << 512 << 100 << false;
        QTest::newRow("1024, rows over several pages") << 1024 << 5000 << false;
        QTest::newRow("4096, first page gone") << 4096 << 300 << true;
        QTest::newRow("4096, chains, first page gone") << 4096 << 20000 << true;
        QTest::newRow("65536, first page gone") << 65536 << 200000 << true;
    }
    void readsEveryRow() {
        QFETCH(int, pageSize);
        QFETCH(int, longest);
        QFETCH(bool, headerGone);
        QTemporaryDir dir;
        const QString path = dir.filePath("f.db");
        constexpr int rows = 400;
        std::map<std::string, std::string> written;
        QVERIFY(QFile(path).open(QIODevice::WriteOnly)); // an empty file, which the engine makes a database
        {
            RawSqlite raw(path);
            raw.exec(QStringLiteral("PRAGMA page_size = %1").arg(pageSize));
            raw.exec(QString::fromLatin1(kSchema));
            raw.exec(QStringLiteral("BEGIN"));
            for (int i = 0; i < rows; ++i) {
                const std::string data = dataOf(i, i % 7 == 0 ? longest : 20 + i % 50);
                written["r" + std::to_string(i)] = data;
                raw.exec(QStringLiteral("INSERT INTO records VALUES ('wallets', 'r%1', '%2', 's', %3, 1)")
                             .arg(i)
                             .arg(QString::fromStdString(data))
                             .arg(i % 2));
            }
            raw.exec(QStringLiteral("COMMIT"));
        }
        QByteArray file = readAll(path);
        if (headerGone) file.replace(0, 100 + 8, QByteArray(108, '\xA5'));
        QCOMPARE(LeafCells::pageSize(view(file), {}), std::uint32_t(pageSize));
        const auto read = dataById(LeafCells::read(view(file), {}, {6}));
        QCOMPARE(read.size(), written.size());
        QVERIFY(read == written);
    }

    // The log's committed frames replace the file's pages; frames of a commit that never finished, or
    // that follow a frame whose checksum fails, count for nothing.
    void logStandsInForTheFile_data() {
        QTest::addColumn<QString>("log");
        QTest::newRow("whole") << "whole";
        QTest::newRow("last commit cut short") << "cut";
        QTest::newRow("a frame changed") << "changed";
    }
    void logStandsInForTheFile() {
        QFETCH(QString, log);
        QTemporaryDir dir;
        const QString path = dir.filePath("f.db");
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        const auto exec = [&](const std::string& sql) {
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                qFatal("%s", sqlite3_errmsg(db));
        };
        exec("PRAGMA page_size = 1024");
        exec(kSchema);
        for (int i = 0; i < 50; ++i)
            exec("INSERT INTO records VALUES ('wallets','r" + std::to_string(i) + "','" + dataOf(i, 30) +
                 "','s',0,1)");
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA wal_autocheckpoint = 0");
        const QByteArray fileBefore = readAll(path);
        exec("UPDATE records SET data = '" + dataOf(7, 200) + "' WHERE sync_id = 'r7'");
        const qint64 firstCommitEnds = QFileInfo(path + "-wal").size();
        exec("BEGIN");
        for (int i = 50; i < 80; ++i)
            exec("INSERT INTO records VALUES ('wallets','r" + std::to_string(i) + "','" + dataOf(i, 30) +
                 "','s',0,1)");
        exec("COMMIT");
        const QByteArray file = readAll(path);
        QByteArray wal = readAll(path + "-wal");
        sqlite3_close(db); // the copies above are what a process that died left
        QCOMPARE(file, fileBefore);
        if (log == "cut") wal.chop(10);
        if (log == "changed")
            wal[qsizetype(firstCommitEnds) + 24 + 500] = char(wal[qsizetype(firstCommitEnds) + 24 + 500] ^ 1);
        const auto read = dataById(LeafCells::read(view(file), view(wal), {6}));
        const size_t expected = log == "whole" ? 80 : 50;
        QCOMPARE(read.size(), expected);
        QCOMPARE(read.at("r7"), dataOf(7, 200));
        QCOMPARE(read.at("r8"), dataOf(8, 30));
    }

    // Garbage that only looks like pages: nothing is read from it, and nothing runs past it.
    void garbageGivesNothing() {
        QByteArray junk(64 * 1024, '\0');
        for (qsizetype i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 7919 + (i >> 9)) & 0xFF);
        for (qsizetype page = 0; page < junk.size(); page += 4096)
            junk[page] = '\x0D';
        QVERIFY(dataById(LeafCells::read(view(junk), view(junk.left(4096)), {6})).empty());
        QCOMPARE(LeafCells::pageSize({}, {}), std::uint32_t(0));
    }
};

QTEST_GUILESS_MAIN(TestLeafCells)
#include "test_leaf_cells.moc"
