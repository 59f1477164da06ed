#include "data/store/data_controller.h"

#include "core/utils/dates.h"
#include "core/utils/ids.h"
#include "core/utils/in_parts.h"
#include "data/local/demo_seed.h"
#include "data/store/account_database.h"
#include "data/store/amount_gate.h"
#include "data/store/state_error.h"

#include <QCoroFuture>
#include <QDir>
#include <QPointer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <array>
#include <stdexcept>

namespace elmaro {

namespace {

// A batch of at least this many records is worked on off the window thread: below it, a snapshot is built
// (or the copies kept for a failed write are let go) faster than a worker starts.
constexpr size_t kLargeBatch = 4096;
// The fewest records stamped on a thread of their own.
constexpr size_t kStampsPerPart = 8192;

const char* const kNoAccount = "No account is open.";

bool sameRow(const StoredRecord& a, const StoredRecord& b) {
    return a.data.identity() == b.data.identity() && a.updatedAt == b.updatedAt &&
           a.deleted == b.deleted && a.dirty == b.dirty && a.kind == b.kind;
}

RecordKey keyOf(const StoredRecord& r) {
    return {r.kind, r.data.syncIdString()};
}

bool isTextId(const JsonField& f) {
    return f.type == JsonField::Type::String && !f.text.empty();
}

} // namespace

DataController::DataController(AccountDatabase& account, std::shared_ptr<const Clock> clock, QObject* parent)
    : QObject(parent), account_(account), clock_(std::move(clock)), state_(DataSet::empty(clock_)) {
    connect(&account_, &AccountDatabase::changed, this, [this] {
        if (account_.database() != db_) rebuild();
    });
    rebuild();
}

std::shared_ptr<LocalDb> DataController::db() const {
    if (!db_) throw StateError(kNoAccount);
    return db_;
}

void DataController::rebuild() {
    db_ = account_.database();
    ++generation_;
    whileLoading_.clear();
    loading_ = db_ != nullptr;
    install(db_ ? DataSet::loading(clock_) : DataSet::empty(clock_));
    // The rows are read once control returns to the event loop, so everyone who watched the change of
    // account sees the loading snapshot first, however fast the worker is.
    if (db_) {
        QMetaObject::invokeMethod(
            this, [this, db = db_, generation = generation_] { load(db, generation); }, Qt::QueuedConnection);
    }
}

QCoro::Task<> DataController::load(std::shared_ptr<LocalDb> db, std::uint64_t generation) {
    QPointer<DataController> guard(this);
    LoadedRows loaded;
    bool failed = false;
    // The transactions' facts are read beside their rows, for the list shown first.
    auto facts = std::make_shared<TxnFactsReading>(*clock_);
    try {
        auto loading = db->load(facts);
        loaded = co_await loading;
    } catch (...) {
        failed = true;
    }
    // A load that finishes after the account changed installs nothing.
    if (!guard || generation != generation_ || !loading_) co_return;
    if (!failed && loaded.damagedKeptAt && isDemo()) {
        // The demo's fresh file gets its household again.
        const std::optional<QString> keptAt = loaded.damagedKeptAt;
        try {
            auto seeding = DemoSeed::ensure(db, *clock_);
            co_await seeding;
            auto reading = db->load(facts);
            loaded = co_await reading;
            loaded.damagedKeptAt = keptAt;
        } catch (...) {
            failed = true;
        }
        if (!guard || generation != generation_ || !loading_) co_return;
    }
    if (failed) {
        emit loadFailed();
        co_return;
    }
    DataSet::Ptr set = DataSet::fromLoaded(std::move(loaded.rows), clock_, std::move(facts));
    // Changes made while the rows were read go on top of them.
    for (auto& [upserts, removed] : whileLoading_)
        set = set->withRecords(std::move(upserts), std::move(removed));
    whileLoading_.clear();
    loading_ = false;
    install(std::move(set));
    if (loaded.damagedKeptAt) {
        emit notice(isDemo() ? damagedDemoMessage
                             : damagedFileNotice(*loaded.damagedKeptAt, loaded.recovered, loaded.lost,
                                                 loaded.lostUnsynced));
        if (!isDemo()) emit freshFile();
    }
    if (loaded.unreadable > 0) emit notice(unreadableMessage(loaded.unreadable));
}

QString DataController::damagedFileNotice(const QString& keptAt, int kept, std::optional<int> lost,
                                          std::optional<int> lostUnsynced) {
    QString text = QStringLiteral("The data file on this device was damaged and was kept aside as %1. ")
                       .arg(QDir::toNativeSeparators(keptAt));
    const auto records = [](int n) {
        return n == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(n);
    };
    if (lost && *lost == 0)
        return text + (kept == 1 ? QStringLiteral("Its 1 record was recovered.")
                                 : QStringLiteral("All %1 of its records were recovered.").arg(kept));
    text += records(kept) + (kept == 1 ? QStringLiteral(" was") : QStringLiteral(" were")) +
            QStringLiteral(" recovered from it");
    if (!lost || !lostUnsynced)
        return text +
               QStringLiteral("; others could not be read. Changes made on this device and not yet "
                              "synced may be lost. Records already synced come back with the next sync.");
    text += QStringLiteral("; %1 could not be read. ").arg(*lost);
    if (*lostUnsynced == 0)
        return text + QStringLiteral("None of them held changes not yet synced: they come back with the next "
                                     "sync.");
    if (*lostUnsynced == *lost)
        return text + (*lost == 1 ? QStringLiteral("It held changes not yet synced, which are lost.")
                                  : QStringLiteral("They held changes not yet synced, which are lost."));
    return text +
           QStringLiteral("%1 of them held changes not yet synced, which are lost; the others come back "
                          "with the next sync.")
               .arg(*lostUnsynced);
}

QString DataController::unreadableMessage(int count) {
    if (count == 1) return QStringLiteral("1 record on this device could not be read and was left out.");
    return QStringLiteral("%1 records on this device could not be read and were left out.").arg(count);
}

void DataController::install(DataSet::Ptr set) {
    state_ = std::move(set);
    emit changed();
}

void DataController::apply(std::vector<StoredRecord> upserts, std::vector<RecordKey> removed) {
    if (loading_) whileLoading_.emplace_back(upserts, removed);
    install(state_->withRecords(std::move(upserts), std::move(removed)));
}

std::vector<DataController::Prior> DataController::priorOf(const std::vector<RecordKey>& keys) const {
    return priorIn(*state_, keys);
}

std::vector<DataController::Prior> DataController::priorIn(const DataSet& set, const std::vector<RecordKey>& keys) {
    std::vector<Prior> out;
    out.reserve(keys.size());
    for (const RecordKey& key : keys)
        out.push_back({key, set.record(key.kind, key.syncId)});
    return out;
}

QCoro::Task<DataController::Applied> DataController::applyBatch(std::vector<StoredRecord> rows,
                                                               std::vector<RecordKey> removed) {
    // The keys of the rows, then the removed ones: what each prior row is looked up by.
    const auto keysOf = [](const std::vector<StoredRecord>& rows, const std::vector<RecordKey>& removed) {
        std::vector<RecordKey> keys;
        keys.reserve(rows.size() + removed.size());
        for (const StoredRecord& r : rows)
            keys.push_back(keyOf(r));
        keys.insert(keys.end(), removed.begin(), removed.end());
        return keys;
    };
    std::vector<RecordKey> keys;
    if (!loading_ && rows.size() + removed.size() >= kLargeBatch) {
        QPointer<DataController> guard(this);
        const std::uint64_t generation = generation_;
        const DataSet::Ptr base = state_;
        struct Built {
            Applied applied;
            std::vector<RecordKey> keys;
            DataSet::Ptr next;
        };
        // Every pass over the rows runs there too: a hundred thousand ids read on this thread would hold
        // the window. The result comes back by pointer, as an awaited future hands over a copy of it.
        QFuture<std::shared_ptr<Built>> building =
            QtConcurrent::run([base, rows = std::move(rows), removed = std::move(removed), keysOf]() mutable {
                auto b = std::make_shared<Built>();
                b->keys = keysOf(rows, removed);
                b->applied.prior = priorIn(*base, b->keys);
                b->next = base->withRecords(rows, removed);
                b->next->buildFirstFigures();
                b->applied.rows = std::move(rows);
                b->applied.removed = std::move(removed);
                return b;
            });
        Built built = std::move(*co_await building);
        if (!guard || generation != generation_) throw StateError(kNoAccount);
        if (state_ == base && !loading_) {
            install(std::move(built.next));
            co_return std::move(built.applied);
        }
        rows = std::move(built.applied.rows);
        removed = std::move(built.applied.removed);
        keys = std::move(built.keys);
    } else {
        keys = keysOf(rows, removed);
    }
    Applied out;
    out.prior = priorOf(keys);
    apply(rows, removed);
    out.rows = std::move(rows);
    out.removed = std::move(removed);
    co_return out;
}

void DataController::restore(const std::vector<Prior>& prior, const std::vector<StoredRecord>& written) {
    std::vector<StoredRecord> upserts;
    std::vector<RecordKey> removed;
    for (size_t i = 0; i < prior.size(); ++i) {
        const auto now = state_->record(prior[i].key.kind, prior[i].key.syncId);
        // What the failed write left in the snapshot: its row, or (for a removal) nothing.
        const bool untouched = i < written.size() ? (now && sameRow(*now, written[i])) : !now;
        if (!untouched) continue;
        if (prior[i].row) {
            upserts.push_back(*prior[i].row);
        } else if (now) {
            removed.push_back(prior[i].key);
        }
    }
    if (upserts.empty() && removed.empty()) return;
    apply(std::move(upserts), std::move(removed));
}

bool DataController::isDemo() const {
    return account_.isDemo();
}

void DataController::afterChange() {
    if (!isDemo() && afterChange_) afterChange_();
}

QCoro::Task<QString> DataController::save(QString kind, Record map) {
    const JsonField id = map.field("syncId");
    const QString syncId = isTextId(id) ? QString::fromStdString(id.text) : newSyncId();
    if (!isTextId(id)) {
        OrderedJson copy = map.toJson();
        copy["syncId"] = syncId.toStdString();
        map = Record::fromJson(copy);
    }
    std::vector<RecordChange> changes;
    changes.push_back({std::move(kind), std::move(map)});
    // Calls are made before their co_await: GCC 12 mishandles temporaries inside a co_await expression.
    auto saved = saveAll(std::move(changes));
    co_await saved;
    co_return syncId;
}

std::vector<StoredRecord> DataController::stampChanges(std::vector<RecordChange> changes, const QString& now,
                                                      bool dirty) {
    // The stamp's keys, then the amount fields of the kind, read in one pass over each record.
    constexpr size_t stampKeys = 3;
    // Each record is stamped alone: a large batch's in a few parts at once. A part stops at its first
    // refused record, and the first part's refusal is the one raised, so it is the first record's.
    std::vector<std::array<JsonField, stampKeys>> fields(changes.size());
    inParts(
        changes.size(),
        [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                const auto amounts = amountKeys(changes[i].kind);
                std::array<std::string_view, stampKeys + 2> keys{"syncId", "updatedAt", "deleted"};
                std::array<JsonField, stampKeys + 2> read;
                const size_t n = stampKeys + std::min(amounts.size(), size_t(2));
                std::copy_n(amounts.begin(), n - stampKeys, keys.begin() + stampKeys);
                changes[i].data.fields(std::span(keys.data(), n), std::span(read.data(), n));
                const JsonField& id = read[0];
                if (!id.isMissing() && id.type != JsonField::Type::String)
                    throw std::invalid_argument("A record's syncId must be text.");
                if (auto inCents =
                        amountsInCents(changes[i].kind, changes[i].data,
                                       std::span<const JsonField>(read.data() + stampKeys, n - stampKeys)))
                    changes[i].data = std::move(*inCents);
                std::move(read.begin(), read.begin() + stampKeys, fields[i].begin());
            }
        },
        kStampsPerPart);
    const std::string nowText = now.toStdString();
    const std::string stampValue = OrderedJson(nowText).dump();
    const std::string stampMember = ",\"updatedAt\":" + stampValue + '}';
    const RecordStamp stamp = now;
    std::vector<StoredRecord> rows(changes.size());
    inParts(
        changes.size(),
        [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                RecordChange& c = changes[i];
                const auto& [id, updatedAt, deleted] = fields[i];
                std::optional<Record> stamped;
                if (isTextId(id) && deleted.type == JsonField::Type::Absent &&
                    updatedAt.type == JsonField::Type::String) {
                    // An edited copy of a stored record: its stamp is replaced where it stands, without
                    // decoding it.
                    stamped = c.data.withStringReplaced("updatedAt", stampValue);
                } else if (isTextId(id) && updatedAt.type == JsonField::Type::Absent &&
                           deleted.type == JsonField::Type::Absent) {
                    // A record with its id and no stamp: the stamp is appended to its text, as an edited copy
                    // would place it, without decoding the record.
                    std::string out = c.data.jsonText();
                    const size_t close = out.find_last_of('}');
                    if (close != std::string::npos) {
                        out.resize(close);
                        out.append(stampMember);
                        stamped = Record::parse(out);
                    }
                }
                if (!stamped) {
                    OrderedJson copy = c.data.toJson();
                    if (!isTextId(id)) copy["syncId"] = newSyncId().toStdString();
                    copy["updatedAt"] = nowText;
                    copy.erase("deleted");
                    stamped = Record::fromJson(copy);
                }
                rows[i] = {std::move(c.kind), std::move(*stamped), stamp, false, dirty};
            }
        },
        kStampsPerPart);
    return rows;
}

QCoro::Task<> DataController::saveAll(std::vector<RecordChange> changes) {
    if (changes.empty()) co_return;
    std::vector<StoredRecord> rows = stampChanges(std::move(changes), isoString(clock_->now()), !isDemo());
    auto written = upsertAndWrite(std::move(rows));
    co_await written;
}

QCoro::Task<> DataController::writeBatch(std::vector<RecordKey> deletions, std::vector<StoredRecord> rows) {
    if (!deletions.empty()) {
        QSet<QString> saved;
        for (const StoredRecord& r : rows)
            saved.insert(r.kind.text() + u'/' + r.data.syncIdString());
        std::erase_if(deletions, [&](const RecordKey& k) { return saved.contains(k.kind + u'/' + k.syncId); });
    }
    if (deletions.empty() && rows.empty()) co_return;
    if (isDemo()) {
        // The demo keeps no tombstones: the deleted rows go, in the same batch as the saves.
        auto applying = applyBatch(std::move(rows), std::move(deletions));
        Applied applied = co_await applying;
        LocalDbBatch batch;
        for (const RecordKey& key : applied.removed) {
            auto group = std::find_if(batch.purge.begin(), batch.purge.end(),
                                      [&](const auto& g) { return g.first == key.kind; });
            if (group == batch.purge.end()) group = batch.purge.insert(batch.purge.end(), {key.kind, {}});
            group->second.push_back(key.syncId);
        }
        batch.put = std::move(applied.rows);
        auto committed = commit(std::move(batch), std::move(applied.prior), false);
        co_await committed;
        co_return;
    }
    const QString now = isoString(clock_->now());
    std::vector<StoredRecord> all;
    if (deletions.empty()) {
        all = std::move(rows);
    } else {
        all.reserve(deletions.size() + rows.size());
        for (const RecordKey& key : deletions) {
            const auto stored = state_->record(key.kind, key.syncId);
            if (!stored || stored->deleted) continue;
            all.push_back({key.kind, stored->data, now, true, true});
        }
        std::move(rows.begin(), rows.end(), std::back_inserter(all));
    }
    auto applying = applyBatch(std::move(all), {});
    Applied applied = co_await applying;
    LocalDbBatch batch;
    batch.put = std::move(applied.rows);
    auto committed = commit(std::move(batch), std::move(applied.prior), true);
    co_await committed;
}

QCoro::Task<> DataController::deleteRecord(QString kind, QString syncId) {
    std::vector<RecordKey> keys;
    keys.push_back({std::move(kind), std::move(syncId)});
    auto deleted = deleteAll(std::move(keys));
    co_await deleted;
}

QCoro::Task<> DataController::deleteAll(std::vector<RecordKey> keys) {
    if (keys.empty()) co_return;
    if (isDemo()) {
        // The demo keeps no tombstones: the rows go at once, in one batch.
        std::vector<Prior> prior = priorOf(keys);
        LocalDbBatch batch;
        for (const RecordKey& key : keys) {
            auto group = std::find_if(batch.purge.begin(), batch.purge.end(),
                                      [&](const auto& g) { return g.first == key.kind; });
            if (group == batch.purge.end()) group = batch.purge.insert(batch.purge.end(), {key.kind, {}});
            group->second.push_back(key.syncId);
        }
        apply({}, keys);
        auto committed = commit(std::move(batch), std::move(prior), false);
        co_await committed;
        co_return;
    }

    const QString now = isoString(clock_->now());
    std::vector<StoredRecord> tombstones;
    for (const RecordKey& key : keys) {
        const auto stored = state_->record(key.kind, key.syncId);
        if (!stored) continue;
        Record data = stored->data;
        if (data.syncIdString() != key.syncId || !isTextId(data.field("syncId"))) {
            OrderedJson copy = data.toJson();
            copy["syncId"] = key.syncId.toStdString();
            data = Record::fromJson(copy);
        }
        tombstones.push_back({key.kind, std::move(data), now, true, true});
    }
    auto written = upsertAndWrite(std::move(tombstones));
    co_await written;
}

QCoro::Task<> DataController::upsertAndWrite(std::vector<StoredRecord> rows) {
    std::vector<RecordKey> keys;
    keys.reserve(rows.size());
    for (const StoredRecord& r : rows)
        keys.push_back(keyOf(r));
    std::vector<Prior> prior = priorOf(keys);
    apply(rows, {});
    LocalDbBatch batch;
    batch.put = std::move(rows);
    auto committed = commit(std::move(batch), std::move(prior), true);
    co_await committed;
}

QCoro::Task<> DataController::commit(LocalDbBatch batch, std::vector<Prior> prior, bool thenSync) {
    QPointer<DataController> guard(this);
    const std::uint64_t generation = generation_;
    const std::shared_ptr<LocalDb> database = db_;
    std::vector<StoredRecord> written = batch.put;
    try {
        if (!database) throw StateError(kNoAccount);
        auto done = database->write(std::move(batch));
        co_await done;
    } catch (...) {
        // Only while the same account is open: a later account's snapshot is not this write's business.
        if (guard && generation == generation_) restore(prior, written);
        throw;
    }
    // The copies a large batch kept for a failed write are let go on a worker: a hundred thousand of them
    // take the window thread several milliseconds.
    if (written.size() + prior.size() >= kLargeBatch)
        (void)QtConcurrent::run([written = std::move(written), prior = std::move(prior)] {});
    if (thenSync && guard && generation == generation_) afterChange();
}

DataSet::Ptr DataController::replace(DataSet::Ptr set) {
    loading_ = false;
    whileLoading_.clear();
    install(set);
    return set;
}

} // namespace elmaro
