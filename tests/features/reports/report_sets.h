#pragma once
// Small snapshots for the reports page's tests, from JSON texts written with single quotes.

#include "data/local/stored_record.h"
#include "data/models/kind.h"
#include "data/store/data_set.h"
#include "fixed_clock.h"
#include "json_text.h"

#include <QTest>
#include <memory>
#include <vector>

namespace elmaro::test {

struct ReportRow {
    QString kind;
    const char* json;
};

inline DataSet::Ptr reportSet(std::shared_ptr<const Clock> clock, const std::vector<ReportRow>& rows) {
    std::vector<StoredRecord> stored;
    for (const ReportRow& r : rows) {
        auto record = Record::parse(quoted(r.json));
        if (!record) qFatal("bad fixture %s", r.json);
        stored.push_back({r.kind, *record, QStringLiteral("2026-01-01T00:00:00"), false, false});
    }
    return DataSet::fromRecords(std::move(stored), std::move(clock));
}

} // namespace elmaro::test
