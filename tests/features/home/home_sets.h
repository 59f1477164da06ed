#pragma once
// Snapshots for the home dashboard's tests, from JSON texts written with single quotes.

#include "data/local/stored_record.h"
#include "data/models/kind.h"
#include "data/store/data_set.h"
#include "fixed_clock.h"
#include "json_text.h"

#include <QStringList>
#include <QTest>
#include <memory>
#include <vector>

namespace elmaro::test {

// "kind|json" lines, so a table column can hold a whole snapshot.
inline DataSet::Ptr homeSet(std::shared_ptr<const Clock> clock, const QStringList& rows) {
    std::vector<StoredRecord> stored;
    for (const QString& row : rows) {
        const qsizetype bar = row.indexOf(QLatin1Char('|'));
        const QByteArray json = row.mid(bar + 1).toUtf8();
        auto record = Record::parse(quoted(json.constData()));
        if (!record) qFatal("bad fixture %s", json.constData());
        stored.push_back({row.left(bar), *record, QStringLiteral("2026-01-01T00:00:00"), false, false});
    }
    return DataSet::fromRecords(std::move(stored), std::move(clock));
}

} // namespace elmaro::test
