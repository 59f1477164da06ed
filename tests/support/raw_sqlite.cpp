/*
 * Runs SQL directly through the SQLite C interface and ends the process with SQLite's message when
 * a statement fails. The two queries share firstColumn(), which steps once and hands the row to a
 * small reader.
 */
#include "raw_sqlite.h"

#include <QtGlobal>
#include <sqlite3.h>

namespace elmaro::test {

RawSqlite::RawSqlite(const QString& path) {
    // Without the create flag, a wrong path fails here instead of making an empty database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
}

RawSqlite::~RawSqlite() {
    sqlite3_close_v2(db_);
}

void RawSqlite::exec(const QString& sql) {
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(db_));
}

namespace {
template <class F> auto firstColumn(sqlite3* db, const QString& sql, F read) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s: %s", text.constData(), sqlite3_errmsg(db));
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) qFatal("%s: %s", text.constData(), sqlite3_errmsg(db));
    // The reader gets null when there is no row, and must copy what it reads, since finalizing
    // frees the column text.
    auto value = read(rc == SQLITE_ROW ? stmt : nullptr);
    sqlite3_finalize(stmt);
    return value;
}
} // namespace

qint64 RawSqlite::integer(const QString& sql) {
    return firstColumn(db_, sql, [](sqlite3_stmt* s) {
        // No row gives -1, while an SQL NULL reads as 0.
        return s ? static_cast<qint64>(sqlite3_column_int64(s, 0)) : qint64{-1};
    });
}

QString RawSqlite::text(const QString& sql) {
    return firstColumn(db_, sql, [](sqlite3_stmt* s) {
        if (!s || sqlite3_column_type(s, 0) == SQLITE_NULL) return QString();
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                 sqlite3_column_bytes(s, 0));
    });
}

} // namespace elmaro::test
