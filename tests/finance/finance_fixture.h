#pragma once
// Builds a data set from short JSON texts for the finance tests.

#include "data/local/stored_record.h"
#include "data/models/kind.h"
#include "data/store/data_set.h"
#include "fixed_clock.h"

#include <QTest>
#include <memory>
#include <vector>

namespace elmaro::test {

struct Row {
    QString kind;
    const char* json;
    bool deleted = false;
};

inline Record record(const char* json) {
    auto r = Record::parse(json);
    if (!r) qFatal("bad fixture %s", json);
    return *r;
}

inline DataSet::Ptr dataSet(std::shared_ptr<const Clock> clock, const std::vector<Row>& rows) {
    std::vector<StoredRecord> stored;
    for (const Row& r : rows) stored.push_back({r.kind, record(r.json), QStringLiteral("2025-01-01T00:00:00"), r.deleted, false});
    return DataSet::fromRecords(std::move(stored), std::move(clock));
}

// Applies producer output the way the data controller would: later entries replace earlier ones.
inline DataSet::Ptr applied(const DataSet& set, const std::vector<RecordChange>& changes) {
    std::vector<StoredRecord> rows;
    for (const auto& c : changes) rows.push_back({c.kind, c.data, QStringLiteral("2025-01-01T00:00:00"), false, false});
    return set.withRecords(std::move(rows));
}

} // namespace elmaro::test
