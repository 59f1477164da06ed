/*
 * Turns rows of kind and JSON text into stored records and hands them, with the caller's clock, to
 * DataSet.
 */
#pragma once
// Snapshots for the budget rules' tests, from JSON texts written with single quotes.

#include "data/local/stored_record.h"
#include "data/models/kind.h"
#include "data/store/data_set.h"
#include "fixed_clock.h"
#include "json_text.h"

#include <QTest>
#include <memory>
#include <vector>

namespace elmaro::test {

// json is not owned: its text must live until budgetSet() has parsed it.
struct BudgetRow {
    QString kind;
    const char* json;
};

// Ends the program on text that does not parse, so no test runs on a partial set.
inline Record recordOf(const char* json) {
    auto r = Record::parse(quoted(json));
    if (!r) qFatal("bad fixture %s", json);
    return *r;
}

inline DataSet::Ptr budgetSet(std::shared_ptr<const Clock> clock, const std::vector<BudgetRow>& rows) {
    std::vector<StoredRecord> stored;
    for (const BudgetRow& r : rows)
        stored.push_back({r.kind, recordOf(r.json), QStringLiteral("2026-01-01T00:00:00"), false, false});
    return DataSet::fromRecords(std::move(stored), std::move(clock));
}

} // namespace elmaro::test
