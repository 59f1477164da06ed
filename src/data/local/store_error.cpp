/*
 * Builds the error for a file in use elsewhere and tells damage from other failures by the
 * engine's code.
 */
#include "data/local/store_error.h"

#include <sqlite3.h>

namespace elmaro {

StoreError StoreError::openElsewhere() {
    StoreError error("The local database is open in another process");
    error.inUse_ = true;
    return error;
}

bool StoreError::damaged() const {
    // The low byte is the primary code: SQLITE_CORRUPT_VTAB, 267, gives 11, SQLITE_CORRUPT.
    const int primary = code_ & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace elmaro
