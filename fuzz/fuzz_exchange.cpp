// Exchange backups through the restore reader: it never crashes, raises only its format error, and what it
// gives is records of the sixteen kinds without "id", each key once, each with a text id or none and not
// deleted by its own "deleted", and deletions with non-empty ids. A backup written from what it read reads
// back to the same records.

#include "data/exchange/data_exchange.h"
#include "data/models/kind.h"

#include <cstdint>
#include <set>
#include <string>
#include <cstdlib>

namespace {
class StillClock final : public elmaro::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2025, 3, 7), QTime(12, 0), Qt::LocalTime); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    elmaro::ExchangeContent got;
    try {
        got = elmaro::DataExchange::_fromExchange(bytes, QStringLiteral("mine"));
    } catch (const elmaro::ExchangeFormatError&) {
        return 0;
    }
    std::vector<elmaro::StoredRecord> rows;
    for (const elmaro::RecordChange& c : got.saves) {
        if (elmaro::Kind::indexOf(c.kind) < 0 || c.data.has("id")) std::abort();
        const elmaro::JsonField id = c.data.field("syncId");
        if (!id.isMissing() && id.type != elmaro::JsonField::Type::String) std::abort();
        if (c.kind == elmaro::Kind::settings && c.data.syncIdString() != QLatin1String("mine")) std::abort();
        // A key given twice was read once, the way the checks above and every reader of the record see it.
        std::set<std::string, std::less<>> keys;
        c.data.forEachField([&keys](std::string_view key, const elmaro::JsonField& value) {
            if (!keys.emplace(key).second) std::abort();
            if (key == "deleted" && value.type == elmaro::JsonField::Type::Bool && value.boolean) std::abort();
        });
        if (!c.data.syncIdString().isEmpty()) rows.push_back({c.kind, c.data, QString(), false, false});
    }
    for (const elmaro::RecordKey& k : got.deletes)
        if (k.syncId.isEmpty() || elmaro::Kind::indexOf(k.kind) < 0) std::abort();

    // Records with distinct ids survive a backup and a restore unchanged.
    const auto set = elmaro::DataSet::fromRecords(rows, std::make_shared<StillClock>());
    QSet<QString> kinds(elmaro::Kind::all().cbegin(), elmaro::Kind::all().cend());
    kinds.remove(elmaro::Kind::settings);
    const elmaro::ExportedFile written = elmaro::DataExchange::exchangeJson(
        *set, elmaro::Lookups(), QDateTime(QDate(2025, 3, 7), QTime(12, 0), Qt::LocalTime), kinds);
    const elmaro::ExchangeContent again = elmaro::DataExchange::_fromExchange(written.bytes, QString());
    std::size_t live = 0;
    for (const QString& k : kinds)
        live += set->recordsOf(k).liveCount();
    if (again.saves.size() != live) std::abort();
    for (const elmaro::RecordChange& c : again.saves) {
        const auto stored = set->record(c.kind, c.data.syncIdString());
        if (!stored || !(stored->data == c.data)) std::abort();
    }
    return 0;
}
