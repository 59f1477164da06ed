/*
 * Asks SQLite, through its dbstat table, which pages hold the rows, then damages those pages with
 * plain file writes that bypass the engine. overwriteRecordPages and cutShort read the page map
 * and the page size over a read-only connection and close it before they touch the file, so the
 * row counts they return come from the map as it was before the damage. A query, open or cut that
 * fails ends the process through qFatal.
 */
#include "damaged_pages.h"

#include <QFile>
#include <QtGlobal>
#include <sqlite3.h>

namespace elmaro::test {

namespace {

struct Page {
    qint64 number = 0;
    int cells = 0;
};

// The engine's own map of its pages (dbstat), in the order of the b-tree's paths.
std::vector<Page> pagesOf(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) qFatal("%s: %s", sql, sqlite3_errmsg(db));
    std::vector<Page> out;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(stmt, 0), sqlite3_column_int(stmt, 1)});
    sqlite3_finalize(stmt);
    return out;
}

} // namespace

int overwriteRecordPages(const QString& path, const std::vector<int>& leaves, bool index) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    const std::vector<Page> leafPages = pagesOf(
        db, "SELECT pageno, ncell FROM dbstat WHERE name = 'records' AND pagetype = 'leaf' ORDER BY path");
    const std::vector<Page> indexPages = pagesOf(db, "SELECT pageno, ncell FROM dbstat WHERE name = 'records_dirty'");
    // Borrows Page to carry a single value: the page size lands in number, and cells is a constant
    // 0.
    const std::vector<Page> size = pagesOf(db, "SELECT page_size, 0 FROM pragma_page_size");
    sqlite3_close_v2(db);

    std::vector<Page> hit;
    int rows = 0;
    for (const int place : leaves) {
        const qsizetype n = static_cast<qsizetype>(leafPages.size());
        // With five leaves, -1 becomes 4, the last one, while -6 becomes -1, which the range check
        // refuses.
        const qsizetype at = place < 0 ? n + place : place;
        if (at < 0 || at >= n) qFatal("no leaf page %d of %lld", place, static_cast<long long>(n));
        hit.push_back(leafPages[static_cast<size_t>(at)]);
        rows += leafPages[static_cast<size_t>(at)].cells;
    }
    if (index) hit.insert(hit.end(), indexPages.begin(), indexPages.end());
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) qFatal("cannot write %s", qPrintable(path));
    const qint64 pageSize = size.at(0).number;
    for (const Page& page : hit) {
        // SQLite numbers its pages from 1, so with 4096-byte pages, page 3 starts at byte 8192.
        file.seek((page.number - 1) * pageSize);
        file.write(QByteArray(static_cast<qsizetype>(pageSize), '\xA5'));
    }
    return rows;
}

int cutShort(const QString& path, qint64 bytes) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    const std::vector<Page> leafPages =
        pagesOf(db, "SELECT pageno, ncell FROM dbstat WHERE name = 'records' AND pagetype = 'leaf'");
    const std::vector<Page> size = pagesOf(db, "SELECT page_size, 0 FROM pragma_page_size");
    sqlite3_close_v2(db);
    int rows = 0;
    // A page ends at its number times the page size: with 4096-byte pages, page 3 ends at byte
    // 12288, so a cut at 12288 spares it and one at 12287 counts its rows.
    for (const Page& page : leafPages)
        if (page.number * size.at(0).number > bytes) rows += page.cells;
    if (!QFile::resize(path, bytes)) qFatal("cannot cut %s short", qPrintable(path));
    return rows;
}

void overwriteFirstPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) qFatal("cannot write %s", qPrintable(path));
    file.write(QByteArray(4096, '\xA5'));
}

} // namespace elmaro::test
