/*
 * Builds stored rows from JSON literals, with defaults for a clean, undeleted row.
 */
#pragma once
// Short ways to write stored rows in tests.

#include "data/local/stored_record.h"

#include <QtGlobal>

namespace elmaro::test {

inline Record recordOf(const char* json) {
    auto r = Record::parse(json);
    // A bad literal ends the process, so callers never get an empty record.
    if (!r) qFatal("bad fixture %s", json);
    return *r;
}

inline StoredRecord row(const QString& kind, const char* json, bool deleted = false, bool dirty = false,
                        const QString& updatedAt = QStringLiteral("2026-03-01T10:00:00")) {
    return StoredRecord{kind, recordOf(json), updatedAt, deleted, dirty};
}

} // namespace elmaro::test
