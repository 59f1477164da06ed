#include "data/sync/sync_merge.h"

#include "core/json/json_read.h"
#include "core/utils/dates.h"
#include "data/models/kind.h"
#include "data/store/amount_gate.h"

#include <QHash>
#include <QSet>

namespace elmaro {

namespace {

// What a record set aside for a value that could not be read held, as the list of records left out says it.
QString unreadableReason(Unreadable why) {
    switch (why) {
    case Unreadable::number:
        return QStringLiteral(": a number beyond what this client can hold");
    case Unreadable::text:
        return QStringLiteral(": a text that is not valid UTF-8");
    case Unreadable::nesting:
        return QStringLiteral(": values nested deeper than this client reads");
    }
    return QStringLiteral(": a value this client cannot read");
}

QString keyText(const QString& kind, const QString& syncId) {
    return kind + QChar(0x1f) + syncId;
}

// Rows by key in insertion order; a key taken out and put in again goes to the end.
template <class T> class KeyedList {
public:
    void put(const QString& key, T value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            items_[*it].second = std::move(value);
            return;
        }
        index_.insert(key, items_.size());
        items_.push_back({key, std::move(value)});
    }
    void take(const QString& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        items_[*it].second.reset();
        index_.erase(it);
    }
    bool contains(const QString& key) const { return index_.contains(key); }
    std::vector<T> values() && {
        std::vector<T> out;
        for (auto& [key, value] : items_)
            if (value) out.push_back(std::move(*value));
        return out;
    }

private:
    std::vector<std::pair<QString, std::optional<T>>> items_;
    QHash<QString, size_t> index_;
};

} // namespace

// Stamps have one-second steps, so the map itself is compared too (its shared block first, the text when
// the blocks differ).
bool sameVersion(const StoredRecord& a, const StoredRecord& b) {
    if (a.updatedAt != b.updatedAt || a.deleted != b.deleted || a.dirty != b.dirty) return false;
    return a.data == b.data;
}

SyncMerge mergeSyncAnswer(const OrderedJson& answer, const DataSet& base, const QStringList& kinds,
                          const std::vector<SyncPushed>& sent, const Clock& clock) {
    SyncMerge out;
    const JsonRead reader(answer);

    // Rejections.
    QSet<QString> rejected;
    const OrderedJson push = reader.obj("push");
    if (const OrderedJson* errors = JsonRead(push).value("errors"); errors && errors->is_array()) {
        for (const OrderedJson& item : *errors) {
            if (!item.is_object()) continue;
            const JsonRead e(item);
            std::optional<QString> syncId = e.strOrNull("syncId");
            if (syncId && syncId->isEmpty()) syncId.reset();
            if (syncId) rejected.insert(syncId->toLower());
            std::optional<QString> name = e.strOrNull("name");
            if (name && name->isEmpty()) name.reset();
            out.issues.append({e.str("entity"), syncId.value_or(QString()), e.str("message"), name});
        }
    }

    // Acknowledgement against the snapshot as it is now (edits made while waiting are in it).
    KeyedList<StoredRecord> upserts;
    KeyedList<RecordKey> removed;
    for (const SyncPushed& s : sent) {
        if (!rejected.contains(s.syncId.toLower())) ++out.sent;
        const auto row = base.record(s.kind, s.syncId);
        if (!row || !sameVersion(*row, s.row) || rejected.contains(s.syncId.toLower())) continue;
        const QString key = keyText(s.kind, s.syncId);
        if (row->deleted)
            removed.put(key, RecordKey{s.kind, s.syncId});
        else
            upserts.put(key, StoredRecord{s.kind, row->data, row->updatedAt, false, false});
    }

    // Pull: server changes, unless the local row holds an edit the server has not seen.
    QSet<QString> received;
    QSet<QString> setAside; // a full set keeps the local rows of changes left out
    const OrderedJson incoming = reader.obj("changes");
    for (const auto& [name, list] : incoming.items()) {
        if (Kind::indexOf(QString::fromStdString(name)) >= 0 || !list.is_array()) continue;
        // The server's name for it is not repeated: it is outside text.
        for (const OrderedJson& item : list)
            if (item.is_object()) out.leftOut.append(QStringLiteral("a kind this client does not know"));
    }
    for (const QString& kind : kinds) {
        const auto list = incoming.find(kind.toStdString());
        if (list == incoming.end() || !list->is_array()) continue;
        const RecordTable table = base.recordsOf(kind);
        for (const OrderedJson& item : *list) {
            if (!item.is_object()) continue;
            OrderedJson copy = item;
            const auto id = copy.find("syncId");
            // An id that is not text would be stored under its text form and read back as another key.
            if (id != copy.end() && !id->is_string() && !id->is_null()) {
                out.leftOut.append(kind + QStringLiteral(": a \"syncId\" that is not a text"));
                continue;
            }
            const QString syncId = id == copy.end() ? QString() : JsonRead::textOf(*id);
            if (syncId.isEmpty()) continue;
            const QString key = keyText(kind, syncId);
            // Never stored half-read: the record waits for a server that sends it readably.
            if (const std::optional<Unreadable> why = unreadableIn(copy)) {
                out.leftOut.append(kind + unreadableReason(*why));
                setAside.insert(key);
                continue;
            }
            const auto gone = copy.find("deleted");
            const bool tombstone = gone != copy.end() && gone->is_boolean() && gone->get<bool>();
            if (!tombstone && beyondLargestAmount(kind, copy)) {
                out.leftOut.append(kind + QStringLiteral(": an amount above 999,999,999,999.99"));
                setAside.insert(key);
                continue;
            }
            received.insert(key);
            const StoredRecord* local = table.find(syncId);
            if (local && local->dirty && !upserts.contains(key) && !removed.contains(key)) continue;
            const auto deleted = copy.find("deleted");
            if (deleted != copy.end() && deleted->is_boolean() && deleted->get<bool>()) {
                upserts.take(key);
                if (local) removed.put(key, RecordKey{kind, syncId});
                continue;
            }
            removed.take(key);
            if (deleted != copy.end()) copy.erase(deleted);
            const auto stamp = copy.find("updatedAt");
            RecordStamp updatedAt;
            if (stamp == copy.end() || stamp->is_null())
                updatedAt = isoString(clock.now());
            else if (stamp->is_string())
                updatedAt = RecordStamp::fromUtf8(stamp->get_ref<const std::string&>());
            else
                updatedAt = JsonRead::textOf(*stamp);
            upserts.put(key, StoredRecord{kind, Record::fromJson(copy), std::move(updatedAt), false, false});
        }
    }

    // Full set: clean rows the server no longer keeps go.
    if (reader.flag("full")) {
        for (const QString& kind : kinds) {
            base.recordsOf(kind).forEach([&](const StoredRecord& row) {
                if (row.dirty) return;
                const QString syncId = row.data.syncIdString();
                const QString key = keyText(kind, syncId);
                if (!received.contains(key) && !upserts.contains(key) && !setAside.contains(key))
                    removed.put(key, RecordKey{kind, syncId});
            });
        }
    }

    out.upserts = std::move(upserts).values();
    out.removed = std::move(removed).values();
    out.received = static_cast<int>(received.size());
    out.unreadable = static_cast<int>(out.leftOut.size());
    out.cursor = reader.strOrNull("serverTime");
    return out;
}

} // namespace elmaro
