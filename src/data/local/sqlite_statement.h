#pragma once
// A prepared statement that finalises itself. Text is bound without a copy: the caller keeps it alive
// until the next reset or step.

#include <cstdint>
#include <string_view>

struct sqlite3_stmt;

namespace elmaro {

class SqliteConnection;

class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& connection, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bind(int index, std::string_view text);
    void bind(int index, std::int64_t value);
    // True while a row is available, false when done; throws StoreError.
    bool step();
    // Ready for the next set of values.
    void reset();

    bool isNull(int column) const;
    std::string_view text(int column) const;
    std::int64_t integer(int column) const;

private:
    SqliteConnection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace elmaro
