/*
 * Wraps one prepared statement: values are bound, step() moves through the rows, the column
 * readers look at the current row, and reset() readies it for another run. Engine errors in
 * preparing, binding and stepping go to the connection's fail(), so the connection must outlive
 * the statement.
 */
#include "data/local/sqlite_statement.h"

#include "data/local/sqlite_connection.h"

#include <sqlite3.h>

namespace elmaro {

SqliteStatement::SqliteStatement(SqliteConnection& connection, std::string_view sql)
    : connection_(connection) {
    // The length is passed along, so the view needs no terminating zero. On failure stmt_ stays
    // null, so throwing from the constructor leaks nothing.
    if (sqlite3_prepare_v2(connection.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK)
        connection.fail("Could not prepare a statement of the local database");
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

void SqliteStatement::bind(int index, std::string_view text) {
    // An empty view may have no storage; SQLite needs a valid pointer for an empty text rather than null.
    const char* data = text.empty() ? "" : text.data();
    if (sqlite3_bind_text(stmt_, index, data, static_cast<int>(text.size()), SQLITE_STATIC) != SQLITE_OK)
        connection_.fail("Could not bind a value");
}

void SqliteStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) connection_.fail("Could not bind a value");
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    connection_.fail("The local database refused a statement");
}

// sqlite3_reset repeats the error of the last step, which step() has already thrown, so its result
// is ignored.
void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

// The bytes belong to SQLite and last only until the next step, reset or finalise; copy them to
// keep them. The length is asked for after the text, as fetching the text may convert the value.
std::string_view SqliteStatement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!data) return {};
    return {data, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))};
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

} // namespace elmaro
