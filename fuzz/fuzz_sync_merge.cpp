// Sync answers merged into a small account: whatever the server sends, the merge never crashes, touches
// only the synchronised kinds, never overwrites or deletes a local edit the server has not acknowledged,
// stores only clean rows under their own ids, and settles each record once.

#include "core/json/json_read.h"
#include "core/json/record.h"
#include "data/models/kind.h"
#include "data/store/data_set.h"
#include "data/sync/sync_merge.h"

#include <QSet>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

using namespace elmaro;

namespace {

class PinnedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2025, 3, 7), QTime(10, 0)); }
};

StoredRecord row(const char* kind, const char* json, const char* at, bool deleted, bool dirty) {
    return {QString::fromLatin1(kind), *Record::parse(json), QString::fromLatin1(at), deleted, dirty};
}

// The account before the answer, and the rows of it that went out in the push. "t-edited" was edited again
// after it was sent, so what went out is an older version than the row now holds.
struct Account {
    std::shared_ptr<const Clock> clock = std::make_shared<PinnedClock>();
    DataSet::Ptr base;
    std::vector<SyncPushed> sent;
    QStringList kinds = Kind::synced(false);

    Account() {
        std::vector<StoredRecord> rows{
            row("wallets", R"({"syncId":"w-1","name":"Cash"})", "2025-03-01T09:00:00", false, false),
            row("transactions", R"({"syncId":"t-clean","amount":-5})", "2025-03-01T09:00:00", false, false),
            row("transactions", R"({"syncId":"t-dirty","amount":-7.5})", "2025-03-02T09:00:00", false, true),
            row("transactions", R"({"syncId":"t-gone","amount":1})", "2025-03-03T09:00:00", true, true),
            row("transactions", R"({"syncId":"t-edited","amount":2})", "2025-03-04T09:00:01", false, true),
            row("transactions", R"({"syncId":"t-local","amount":3})", "2025-03-04T09:00:00", false, true),
            row("pendingMessages", R"({"syncId":"m-1","body":"x"})", "2025-03-01T09:00:00", false, false),
            row("settings", R"({"syncId":"s-1","syncSmsMessages":false})", "2025-03-01T09:00:00", false, false),
        };
        base = DataSet::fromRecords(rows, clock);
        for (const char* id : {"t-dirty", "t-gone"}) {
            const QString syncId = QString::fromLatin1(id);
            sent.push_back({QStringLiteral("transactions"), syncId, *base->record(QStringLiteral("transactions"), syncId)});
        }
        sent.push_back({QStringLiteral("transactions"), QStringLiteral("t-edited"),
                        row("transactions", R"({"syncId":"t-edited","amount":1})", "2025-03-04T09:00:00", false, true)});
    }
};

bool same(const std::optional<StoredRecord>& a, const std::optional<StoredRecord>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return a->kind == b->kind && sameVersion(*a, *b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Account account;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    OrderedJson answer;
    try {
        answer = decodeJson(text);
    } catch (const OrderedJson::exception&) {
        return 0;
    }
    const DataSet& base = *account.base;
    const SyncMerge merged = mergeSyncAnswer(answer, base, account.kinds, account.sent, *account.clock);

    if (merged.sent < 0 || merged.sent > static_cast<int>(account.sent.size()) || merged.received < 0)
        std::abort();
    QSet<QString> settled;
    auto settleOnce = [&](const QString& kind, const QString& id) {
        const QString key = kind + QChar(0x1f) + id;
        if (settled.contains(key)) std::abort();
        settled.insert(key);
    };
    for (const StoredRecord& r : merged.upserts) {
        const QString id = r.data.syncIdString();
        if (!account.kinds.contains(r.kind) || r.dirty || r.deleted || id.isEmpty()) std::abort();
        if (r.data.field("deleted").type != JsonField::Type::Absent) std::abort();
        settleOnce(r.kind, id);
    }
    for (const RecordKey& k : merged.removed) {
        if (!account.kinds.contains(k.kind) || !base.record(k.kind, k.syncId)) std::abort();
        settleOnce(k.kind, k.syncId);
    }

    const DataSet::Ptr next = base.withRecords(merged.upserts, merged.removed);
    for (const StoredRecord& r : merged.upserts)
        if (!same(next->record(r.kind, r.data.syncIdString()), r)) std::abort();
    // Kinds that are not synchronised, and local edits the server never acknowledged, stay as they were.
    for (const StoredRecord& r : base.allRecords()) {
        const QString id = r.data.syncIdString();
        const bool unsent = r.dirty && (id == QLatin1String("t-edited") || id == QLatin1String("t-local"));
        if ((unsent || !account.kinds.contains(r.kind)) && !same(next->record(r.kind, id), r)) std::abort();
    }
    return 0;
}
