#pragma once
// A second, plain connection to an account file, for tests that look at the rows on disk or make the
// engine refuse a write (a lock held, a trigger that aborts).

#include <QString>

struct sqlite3;

namespace elmaro::test {

class RawSqlite {
public:
    explicit RawSqlite(const QString& path);
    ~RawSqlite();
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    // Fails the test (qFatal) when the engine refuses.
    void exec(const QString& sql);
    qint64 integer(const QString& sql);
    QString text(const QString& sql);

private:
    sqlite3* db_ = nullptr;
};

} // namespace elmaro::test
