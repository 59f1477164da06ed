#pragma once
// Small account snapshots for the category tests, written as lines: "c {category json}" for a category,
// "b {json}" and "r {json}" for a budget and a recurring item, and "t <category> <n> [<day offset>]" for
// n transactions of that category dated that many days from the clock's now (default -1).

#include "core/json/record.h"
#include "data/local/stored_record.h"
#include "data/models/kind.h"
#include "data/store/data_set.h"
#include "fixed_clock.h"
#include "json_text.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace elmaro::test {

inline std::vector<StoredRecord> rowsOf(const QStringList& lines, const Clock& clock) {
    std::vector<StoredRecord> out;
    int serial = 0;
    const QString stamp = QStringLiteral("2026-01-01T00:00:00");
    auto add = [&](const QString& kind, const OrderedJson& map) {
        out.push_back({kind, Record::fromJson(map), stamp, false, false});
    };
    for (const QString& line : lines) {
        const QString body = line.mid(2);
        if (line.startsWith(QLatin1String("t "))) {
            const QStringList parts = body.split(QLatin1Char(' '));
            const int n = parts.value(1).toInt();
            const int offset = parts.size() > 2 ? parts[2].toInt() : -1;
            const QString date = clock.now().addDays(offset).toString(Qt::ISODate);
            for (int i = 0; i < n; ++i) {
                OrderedJson t;
                t["syncId"] = QStringLiteral("t%1").arg(++serial).toStdString();
                t["amount"] = -10;
                t["date"] = date.toStdString();
                t["categorySyncId"] = parts[0].toStdString();
                add(Kind::transactions, t);
            }
            continue;
        }
        const QString kind = line.startsWith(QLatin1String("c ")) ? Kind::categories
                             : line.startsWith(QLatin1String("b ")) ? Kind::budgets
                                                                    : Kind::recurring;
        add(kind, jsonOf(body.toUtf8().constData()));
    }
    return out;
}

inline DataSet::Ptr setOf(const QStringList& lines, std::shared_ptr<const Clock> clock) {
    auto rows = rowsOf(lines, *clock);
    return DataSet::fromRecords(std::move(rows), std::move(clock));
}

} // namespace elmaro::test
