#include "data/store/data_set.h"

#include "core/utils/dates.h"
#include "core/utils/in_parts.h"
#include "data/models/kind.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <tuple>
#include <type_traits>

namespace elmaro {

static_assert(std::is_nothrow_move_constructible_v<StoredRecord> && std::is_nothrow_move_assignable_v<StoredRecord>);
static_assert(std::is_nothrow_move_constructible_v<Txn> && std::is_nothrow_move_assignable_v<Txn>);
static_assert(std::is_nothrow_move_constructible_v<Transfer> && std::is_nothrow_move_assignable_v<Transfer>);

// One kind of a snapshot: its rows and what was derived from them, built on first use. A kind that a
// change does not touch is the same object in the next snapshot, lists included.
struct DataSet::KindState {
    RecordTable table;
    mutable std::recursive_mutex mutex;
    // The older state whose dated list this one derives its own from, and the ids changed since.
    mutable std::shared_ptr<const KindState> base;
    mutable std::vector<QString> touched;
    mutable std::shared_ptr<const void> list, byId, extra;
    mutable std::shared_ptr<const WalletSums> sums; // transactions and transfers
    mutable std::vector<std::pair<const void*, std::shared_ptr<const void>>> derived; // by tag

    std::shared_ptr<const void> builtList() const {
        std::lock_guard lock(mutex);
        return list;
    }
};

namespace {

// The fewest changed rows whose sums are looked up on a thread of their own.
constexpr size_t kMovesPerPart = 16384;

using KindState = DataSet::KindState;

bool isDated(const QString& kind) {
    return kind == Kind::transactions || kind == Kind::transfers || kind == Kind::goalContributions ||
           kind == Kind::debtPayments || kind == Kind::pendingMessages;
}

template <class T, class Build>
const T& lazyIn(std::shared_ptr<const void>& slot, std::recursive_mutex& mutex, Build&& build) {
    std::lock_guard lock(mutex);
    if (!slot) slot = std::make_shared<const T>(build());
    return *static_cast<const T*>(slot.get());
}

struct PlainFacts {
    DateFacts operator()(const Record& r, std::string_view key, std::int64_t now) const {
        return {r.field(key).dateKeyOr(now)};
    }
};
struct TransferMoveFacts {
    TransferFacts operator()(const Record& r, std::string_view, std::int64_t now) const { return TransferFacts::of(r, now); }
};
struct TransactionFacts {
    TxnFacts operator()(const Record& r, std::string_view, std::int64_t now) const { return TxnFacts::of(r, now); }
};

// Reading a record's facts costs about half a microsecond: a few thousand are worth a thread.
constexpr size_t kFactsPerPart = 2048;

// A dated list built from the views of its records: the facts of each (factsOf(i, record) for the i-th)
// read in parts of one size on a few threads, each part making its own items, then sorted.
template <class V, class Facts, class FactsOf>
std::shared_ptr<const DatedList<V, Facts>> listOf(std::vector<V, largemem::Allocator<V>> views,
                                                  FactsOf factsOf) {
    using List = DatedList<V, Facts>;
    const size_t n = views.size();
    const size_t per = std::max(kFactsPerPart, (n + kMostParts - 1) / kMostParts);
    typename List::Parts parts((n + per - 1) / per);
    inParts(parts.size(), [&](size_t from, size_t to) {
        for (size_t p = from; p < to; ++p) {
            const size_t end = std::min(n, (p + 1) * per);
            parts[p].reserve(end - p * per);
            for (size_t i = p * per; i < end; ++i) {
                Facts facts = factsOf(i, views[i].data());
                parts[p].push_back({std::move(views[i]), std::move(facts)});
            }
        }
    }, 1);
    return std::make_shared<const List>(List::fromItems(std::move(parts)));
}

// The transactions' list of an open from the facts read beside the rows (`rowOf` gives each view's row):
// each item is made in its place in the list, so no second block of every item is held while it is
// sorted, and the facts' block goes as soon as the list is built. A row read without facts is read here.
std::shared_ptr<const DataSet::TxnList> listFromReading(std::vector<Txn, largemem::Allocator<Txn>> views,
                                                        const std::vector<size_t>& rowOf, TxnFactsReading& facts,
                                                        std::int64_t now) {
    using List = DataSet::TxnList;
    const auto keyOf = [&](size_t i) {
        if (const TxnFacts* read = facts.find(rowOf[i])) return read->dateKey;
        return TxnFacts::of(views[i].data(), now).dateKey;
    };
    const auto take = [&](size_t i) {
        std::optional<TxnFacts> read = facts.take(rowOf[i]);
        TxnFacts made = read ? std::move(*read) : TxnFacts::of(views[i].data(), now);
        return List::Item{std::move(views[i]), std::move(made)};
    };
    auto list = std::make_shared<const List>(List::fromEach(views.size(), keyOf, take));
    facts.release();
    return list;
}

// The kind's dated list: derived from the base state's list when that one was built and few ids changed
// since, else built and sorted from the rows.
template <class V, class MakeFacts,
          class Facts = std::invoke_result_t<MakeFacts, const Record&, std::string_view, std::int64_t>>
const DatedList<V, Facts>& datedIn(const KindState& s, std::string_view dateKey, const Clock& clock,
                                   MakeFacts make) {
    using List = DatedList<V, Facts>;
    std::lock_guard lock(s.mutex);
    if (s.list) return *static_cast<const List*>(s.list.get());
    const std::int64_t now = dateSortKey(clock.now());
    std::shared_ptr<const List> built;
    if (s.base) {
        if (auto baseList = std::static_pointer_cast<const List>(s.base->builtList())) {
            std::vector<QString> ids = s.touched;
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            std::vector<typename List::Removal> removals;
            std::vector<typename List::Item> inserts;
            for (const QString& id : ids) {
                if (const StoredRecord* old = s.base->table.find(id); old && !old->deleted)
                    removals.push_back({old->data.field(dateKey).dateKeyOr(now), old->data.syncId()});
                if (const StoredRecord* cur = s.table.find(id); cur && !cur->deleted)
                    inserts.push_back({V(cur->data), make(cur->data, dateKey, now)});
            }
            built = std::make_shared<const List>(baseList->with(removals, std::move(inserts)));
        }
    }
    if (!built) {
        std::vector<V, largemem::Allocator<V>> views;
        views.reserve(s.table.liveCount());
        s.table.forEach([&](const StoredRecord& r) {
            if (!r.deleted) views.emplace_back(r.data);
        });
        built = listOf<V, Facts>(std::move(views),
                                 [&](size_t, const Record& r) { return make(r, dateKey, now); });
    }
    s.base.reset();
    s.touched.clear();
    s.touched.shrink_to_fit();
    s.list = built;
    return *built;
}

// What one row adds to its kind's sums by wallet; nothing for a tombstone.
void addMoves(WalletSums& sums, const QString& kind, const StoredRecord& row, int sign) {
    if (row.deleted) return;
    if (kind == Kind::transactions) {
        const TxnFacts f = TxnFacts::of(row.data, 0);
        sums.add(f.walletId(), sign * WalletSums::unitsOf(f.amount));
    } else {
        const TransferFacts f = TransferFacts::of(row.data, 0);
        sums.add(f.toWalletId, sign * WalletSums::unitsOf(f.amount));
        sums.add(f.fromWalletId, -sign * (WalletSums::unitsOf(f.amount) + WalletSums::unitsOf(f.fee)));
    }
}

// A part's sums by wallet: by the pooled number of the wallet's id where it has one (a slot each, most
// wallets), else by its text; a map lookup per row would cost more than the rest of the pass.
class PartSums {
public:
    void add(const FactId& wallet, WalletSums::Units units) {
        if (wallet.empty()) return;
        const std::uint32_t n = wallet.number();
        if (n == 0) return rest_.add(wallet.view(), units);
        if (n >= byNumber_.size()) {
            byNumber_.resize(n + 1, 0);
            seen_.resize(n + 1, false);
        }
        if (!seen_[n]) {
            seen_[n] = true;
            numbers_.push_back(n);
        }
        byNumber_[n] += units;
    }
    void into(WalletSums& sums) const {
        for (const std::uint32_t n : numbers_)
            sums.add(FactId::numbered(n).view(), byNumber_[n]);
        sums.add(rest_);
    }

private:
    std::vector<WalletSums::Units> byNumber_;
    std::vector<bool> seen_;
    std::vector<std::uint32_t> numbers_;
    WalletSums rest_;
};

// The sums by wallet of a dated list's items, whose `moves(facts, add)` calls add(walletId, units) for each
// wallet the item moves money for; a large list in parts on a few threads, added together in part order.
template <class List, class Moves> std::shared_ptr<const WalletSums> sumsOf(const List& list, Moves moves) {
    std::vector<PartSums> parts(kMostParts);
    std::atomic<size_t> next{0};
    inParts(list.size(), [&](size_t from, size_t to) {
        PartSums& part = parts[next++];
        auto it = list.iteratorAt(from);
        for (size_t i = from; i < to; ++i, ++it)
            moves(it.item().facts,
                  [&part](const FactId& wallet, WalletSums::Units units) { part.add(wallet, units); });
    });
    auto sums = std::make_shared<WalletSums>();
    for (const PartSums& part : parts)
        part.into(*sums);
    return sums;
}

std::shared_ptr<const WalletSums> transactionSums(const DataSet::TxnList& list) {
    return sumsOf(list,
                  [](const TxnFacts& f, auto&& add) { add(f.walletId(), WalletSums::unitsOf(f.amount)); });
}

// The transfers' sums of a state, with its list built first when it was not.
const WalletSums& transferSumsIn(const KindState& s, const Clock& clock) {
    std::lock_guard lock(s.mutex);
    if (!s.sums) {
        const auto& list = datedIn<Transfer>(s, "date", clock, TransferMoveFacts{});
        s.sums = sumsOf(list, [](const TransferFacts& f, auto&& add) {
            add(f.toWalletId, WalletSums::unitsOf(f.amount));
            add(f.fromWalletId, -(WalletSums::unitsOf(f.amount) + WalletSums::unitsOf(f.fee)));
        });
    }
    return *s.sums;
}

// The messages' list and the count of those whose status is "Pending" of a state, built first when they
// were not; a large list counted in parts, as each message's status is read from its record.
int pendingIn(const KindState& s, const Clock& clock) {
    std::lock_guard lock(s.mutex);
    return lazyIn<int>(s.extra, s.mutex, [&] {
        const auto& list = datedIn<PendingMessage>(s, "receivedAt", clock, PlainFacts{});
        std::atomic<int> pending{0};
        inParts(list.size(), [&](size_t from, size_t to) {
            int n = 0;
            auto it = list.iteratorAt(from);
            for (size_t i = from; i < to; ++i, ++it)
                n += it->isPending() ? 1 : 0;
            pending += n;
        }, kFactsPerPart);
        return pending.load();
    });
}

bool hasWalletSums(const QString& kind) { return kind == Kind::transactions || kind == Kind::transfers; }

template <class V, class Key, class KeyOf> QList<V> sortedBy(QList<V> views, KeyOf keyOf) {
    std::vector<std::pair<Key, qsizetype>> keys;
    keys.reserve(static_cast<size_t>(views.size()));
    for (qsizetype i = 0; i < views.size(); ++i)
        keys.emplace_back(keyOf(views[i]), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<V> out;
    out.reserve(views.size());
    for (const auto& k : keys)
        out.push_back(views[k.second]);
    return out;
}

template <class V> QHash<QString, V> byIdOf(const QList<V>& views) {
    QHash<QString, V> out;
    out.reserve(views.size());
    for (const V& v : views)
        out.insert(v.syncId(), v);
    return out;
}

Record emptySettings() {
    static const Record record = *Record::parse(R"({"syncId":""})");
    return record;
}

} // namespace

DataSet::DataSet(Passkey, std::shared_ptr<const Clock> clock, std::vector<KindSlot> kinds, bool loaded,
                 std::int64_t revision)
    : clock_(std::move(clock)), kinds_(std::move(kinds)), loaded_(loaded), revision_(revision) {}

DataSet::Ptr DataSet::loading(std::shared_ptr<const Clock> clock) {
    return std::make_shared<const DataSet>(Passkey{}, std::move(clock), std::vector<KindSlot>{}, false, 0);
}

DataSet::Ptr DataSet::empty(std::shared_ptr<const Clock> clock) {
    return std::make_shared<const DataSet>(Passkey{}, std::move(clock), std::vector<KindSlot>{}, true, 0);
}

DataSet::Ptr DataSet::fromRecords(std::vector<StoredRecord> rows, std::shared_ptr<const Clock> clock) {
    return fromRows(rows, std::move(clock), false, nullptr);
}

DataSet::Ptr DataSet::fromLoaded(StoredRows rows, std::shared_ptr<const Clock> clock,
                                 std::shared_ptr<TxnFactsReading> facts) {
    // An account just opened shows its transactions first.
    const bool mapped = rows.capacity() * sizeof(StoredRecord) >= largemem::kMapped;
    return fromRows(rows, std::move(clock), true, facts.get(), mapped);
}

DataSet::Ptr DataSet::fromRows(std::span<StoredRecord> rows, std::shared_ptr<const Clock> clock,
                               bool listFirst, TxnFactsReading* facts, bool discardMoved) {
    // Each kind's rows, in the order read, by their place: the rows move once, into their table. The kinds
    // are counted first so each group is allocated once (a million places, not twice that while one grows);
    // a kind is told from the last one by its word alone.
    std::vector<RecordKind> kindOrder;
    std::vector<size_t> counts;
    auto groupOf = [&kindOrder](const RecordKind& kind, size_t last) {
        if (last < kindOrder.size() && kindOrder[last] == kind) return last;
        return static_cast<size_t>(std::find(kindOrder.begin(), kindOrder.end(), kind) - kindOrder.begin());
    };
    size_t last = 0;
    for (const auto& row : rows) {
        last = groupOf(row.kind, last);
        if (last == kindOrder.size()) {
            kindOrder.push_back(row.kind);
            counts.push_back(0);
        }
        ++counts[last];
    }
    std::vector<std::vector<StoredRecord*>> groups(kindOrder.size());
    for (size_t k = 0; k < groups.size(); ++k) groups[k].reserve(counts[k]);
    last = 0;
    for (auto& row : rows) {
        last = groupOf(row.kind, last);
        groups[last].push_back(&row);
    }
    std::vector<QString> order;
    order.reserve(kindOrder.size());
    for (const RecordKind& kind : kindOrder) order.push_back(kind.text());
    kindOrder = {};
    // The transactions' list is built on a thread of its own while the tables are, from copies of the rows'
    // records taken before the tables move the rows, with the facts read beside the rows where there are
    // some. It holds only where the rows are the table's (no two shared an id), which an account's file
    // ensures; else the list is built on first use as ever.
    using TxnList = DataSet::TxnList;
    const size_t txnGroup = static_cast<size_t>(std::find(order.begin(), order.end(), Kind::transactions) - order.begin());
    std::shared_ptr<const TxnList> early;
    std::shared_ptr<const WalletSums> earlySums;
    std::jthread listing; // joined however the tables' build ends
    if (listFirst && txnGroup < order.size() && groups[txnGroup].size() >= kListFirstRows) {
        std::vector<Txn, largemem::Allocator<Txn>> views;
        std::vector<size_t> rowOf; // by view, with facts read beside the rows
        views.reserve(groups[txnGroup].size());
        if (facts) rowOf.reserve(groups[txnGroup].size());
        for (const StoredRecord* row : groups[txnGroup]) {
            if (row->deleted) continue;
            views.emplace_back(row->data);
            if (facts) rowOf.push_back(static_cast<size_t>(row - rows.data()));
        }
        const std::int64_t now = facts ? facts->now() : dateSortKey(clock->now());
        try {
            listing = std::jthread([&early, &earlySums, now, facts, views = std::move(views),
                                    rowOf = std::move(rowOf)]() mutable {
                const auto factsOf = [now](size_t, const Record& r) { return TxnFacts::of(r, now); };
                try {
                    early = facts ? listFromReading(std::move(views), rowOf, *facts, now)
                                  : listOf<Txn, TxnFacts>(std::move(views), factsOf);
                    // The balances are read first of all: their sums come with the list.
                    earlySums = transactionSums(*early);
                } catch (...) {
                    // None: built on first use instead.
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: built on first use.
        }
    }
    const size_t txnRows = txnGroup < groups.size() ? groups[txnGroup].size() : 0;
    std::vector<std::shared_ptr<KindState>> states(order.size());
    // The largest kind's table is built last: by then every other row has moved out, so each run of its rows
    // spans only rows that have left, and the pages under a run can go as soon as it has moved.
    size_t largest = 0;
    for (size_t k = 1; k < groups.size(); ++k)
        if (groups[k].size() > groups[largest].size()) largest = k;
    // The transfers' list and sums and the messages' list and pending count, each once its table is built.
    std::vector<std::jthread> beside;
    for (size_t step = 0; step < order.size(); ++step) {
        const size_t k = step + 1 == order.size() ? largest : (step < largest ? step : step + 1);
        const std::vector<StoredRecord*>& group = groups[k];
        RecordTable::Moved moved;
        if (discardMoved && k == largest)
            moved = [&group](size_t from, size_t to) {
                StoredRecord* const first = group[from];
                largemem::discard(first, static_cast<size_t>(group[to - 1] + 1 - first) * sizeof(StoredRecord));
            };
        states[k] = std::make_shared<KindState>();
        states[k]->table = RecordTable::fromRows(std::span<StoredRecord* const>(group), moved);
        groups[k] = {};
        const bool transfers = order[k] == Kind::transfers, messages = order[k] == Kind::pendingMessages;
        if (listFirst && (transfers || messages) && k != largest && states[k]->table.liveCount() >= kListFirstRows / 4) {
            try {
                beside.emplace_back([state = states[k], clock, transfers] {
                    if (transfers) (void)transferSumsIn(*state, *clock);
                    else (void)pendingIn(*state, *clock);
                });
            } catch (const std::system_error&) {
                // No thread to be had: built on first use.
            }
        }
    }
    std::vector<KindSlot> kinds;
    kinds.reserve(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        kinds.push_back({order[k], std::move(states[k])});
    if (listing.joinable()) {
        listing.join();
        const KindState& txns = *kinds[txnGroup].state;
        if (early && txns.table.size() == txnRows) {
            txns.list = std::move(early);
            txns.sums = std::move(earlySums);
        }
    }
    for (std::jthread& thread : beside)
        thread.join();
    return std::make_shared<const DataSet>(Passkey{}, std::move(clock), std::move(kinds), true, 0);
}

DataSet::Ptr DataSet::withRecords(std::vector<StoredRecord> upserts, std::vector<RecordKey> removed) const {
    struct Change {
        QString kind;
        std::vector<const StoredRecord*> upserts;
        std::vector<QString> removed;
    };
    std::vector<Change> changes;
    auto changeOf = [&](const QString& kind) -> Change& {
        for (auto& c : changes)
            if (c.kind == kind) return c;
        return changes.emplace_back(Change{kind, {}, {}});
    };
    for (const auto& row : upserts)
        changeOf(row.kind).upserts.push_back(&row);
    for (const auto& key : removed)
        if (stateOf(key.kind)) changeOf(key.kind).removed.push_back(key.syncId);

    std::vector<KindSlot> kinds = kinds_;
    for (const Change& change : changes) {
        auto at = std::find_if(kinds.begin(), kinds.end(),
                               [&](const KindSlot& s) { return s.kind == change.kind; });
        const KindState* old = at == kinds.end() ? nullptr : at->state.get();
        auto state = std::make_shared<KindState>();
        state->table = (old ? old->table : RecordTable()).with(change.upserts, change.removed);
        if (old && hasWalletSums(change.kind)) {
            std::shared_ptr<const WalletSums> before;
            {
                std::lock_guard lock(old->mutex);
                before = old->sums;
            }
            if (before) {
                // Each id once: what its row moved before the change is taken away, what it moves now added.
                // Its row now is its last upsert, or none where the change removes it (removals come last).
                struct Touch {
                    std::string_view id;
                    size_t order;
                    const StoredRecord* now;
                };
                std::vector<Touch> touches;
                touches.reserve(change.upserts.size() + change.removed.size());
                std::vector<QByteArray> removedIds;
                removedIds.reserve(change.removed.size());
                for (const StoredRecord* r : change.upserts)
                    touches.push_back({r->data.syncId(), touches.size(), r});
                for (const QString& id : change.removed)
                    touches.push_back(
                        {std::string_view(removedIds.emplace_back(id.toUtf8())), touches.size(), nullptr});
                std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) {
                    return a.id != b.id ? a.id < b.id : a.order < b.order;
                });
                std::vector<Touch> ids;
                ids.reserve(touches.size());
                for (size_t i = 0; i < touches.size(); ++i)
                    if (i + 1 == touches.size() || touches[i + 1].id != touches[i].id)
                        ids.push_back(touches[i]);
                touches = {};
                auto sums = std::make_shared<WalletSums>(*before);
                // Exact sums add up alike in any order: a large change's rows are looked up in parts at once.
                std::mutex adding;
                inParts(
                    ids.size(),
                    [&](size_t from, size_t to) {
                        WalletSums part;
                        for (size_t i = from; i < to; ++i) {
                            if (const StoredRecord* was = old->table.find(ids[i].id))
                                addMoves(part, change.kind, *was, -1);
                            if (ids[i].now) addMoves(part, change.kind, *ids[i].now, +1);
                        }
                        std::lock_guard lock(adding);
                        sums->add(part);
                    },
                    kMovesPerPart);
                state->sums = std::move(sums);
            }
        }
        if (old && isDated(change.kind)) {
            const size_t changed = change.upserts.size() + change.removed.size();
            const size_t limit = 4096 + state->table.size() / 4;
            // A large change (an import) builds its list afresh: deriving it row by row would cost more, and
            // its ids are not even listed.
            std::vector<QString> ids;
            if (changed <= limit) {
                ids.reserve(changed);
                for (const StoredRecord* r : change.upserts)
                    ids.push_back(r->data.syncIdString());
                ids.insert(ids.end(), change.removed.begin(), change.removed.end());
            }
            std::lock_guard lock(old->mutex);
            if (old->list && changed <= limit) {
                state->base = at->state;
                state->touched = std::move(ids);
            } else if (old->base && old->touched.size() + changed <= limit) {
                state->base = old->base;
                state->touched = old->touched;
                state->touched.insert(state->touched.end(), ids.begin(), ids.end());
            }
        }
        if (at == kinds.end()) {
            kinds.push_back({change.kind, std::move(state)});
        } else {
            at->state = std::move(state);
        }
    }
    return std::make_shared<const DataSet>(Passkey{}, clock_, std::move(kinds), loaded_, revision_ + 1);
}

const DataSet::KindState* DataSet::stateOf(const QString& kind) const {
    for (const auto& slot : kinds_)
        if (slot.kind == kind) return slot.state.get();
    return nullptr;
}

std::shared_ptr<const void> DataSet::fromTransactions(const void* tag,
                                                     const std::function<std::shared_ptr<const void>()>& build) const {
    return fromKind(Kind::transactions, tag, build);
}

std::shared_ptr<const void> DataSet::fromKind(const QString& kind, const void* tag,
                                             const std::function<std::shared_ptr<const void>()>& build) const {
    const KindState* s = stateOf(kind);
    if (!s) return build();
    std::lock_guard lock(s->mutex);
    for (const auto& [t, value] : s->derived)
        if (t == tag) return value;
    auto value = build();
    s->derived.emplace_back(tag, value);
    return value;
}

QStringList DataSet::kinds() const {
    QStringList out;
    for (const auto& slot : kinds_)
        out.push_back(slot.kind);
    return out;
}

RecordTable DataSet::recordsOf(const QString& kind) const {
    const KindState* s = stateOf(kind);
    return s ? s->table : RecordTable();
}

std::optional<StoredRecord> DataSet::record(const QString& kind, const QString& syncId) const {
    const KindState* s = stateOf(kind);
    if (!s) return std::nullopt;
    const StoredRecord* r = s->table.find(syncId);
    if (!r) return std::nullopt;
    return *r;
}

std::vector<StoredRecord> DataSet::allRecords() const {
    std::vector<StoredRecord> out;
    size_t total = 0;
    for (const auto& slot : kinds_)
        total += slot.state->table.size();
    out.reserve(total);
    for (const auto& slot : kinds_)
        slot.state->table.forEach([&](const StoredRecord& r) { out.push_back(r); });
    return out;
}

template <class V> QList<V> DataSet::live(const QString& kind) const {
    QList<V> out;
    const KindState* s = stateOf(kind);
    if (!s) return out;
    out.reserve(static_cast<qsizetype>(s->table.liveCount()));
    s->table.forEach([&](const StoredRecord& r) {
        if (!r.deleted) out.push_back(V(r.data));
    });
    return out;
}

// A kind's list in its state's list slot; a kind with no rows gives an empty constant.
#define ELMARO_PLAIN_LIST(name, V, kind, build)                                                              \
    const QList<V>& DataSet::name() const {                                                                  \
        static const QList<V> none;                                                                          \
        const KindState* s = stateOf(kind);                                                                  \
        if (!s) return none;                                                                                 \
        return lazyIn<QList<V>>(s->list, s->mutex, [&] { return build; });                                   \
    }

ELMARO_PLAIN_LIST(
    wallets, Wallet, Kind::wallets,
    (sortedBy<Wallet, std::tuple<bool, int, QString>>(live<Wallet>(Kind::wallets), [](const Wallet& w) {
        return std::make_tuple(w.isArchived(), w.sortOrder(), w.name().toLower());
    })))
ELMARO_PLAIN_LIST(categories, Category, Kind::categories,
                  (sortedBy<Category, std::pair<int, QString>>(live<Category>(Kind::categories),
                                                               [](const Category& c) {
                                                                   return std::make_pair(c.sortOrder(),
                                                                                         c.name());
                                                               })))
ELMARO_PLAIN_LIST(budgets, Budget, Kind::budgets, live<Budget>(Kind::budgets))
ELMARO_PLAIN_LIST(recurring, Recurring, Kind::recurring, live<Recurring>(Kind::recurring))
ELMARO_PLAIN_LIST(goals, Goal, Kind::goals, live<Goal>(Kind::goals))
ELMARO_PLAIN_LIST(debts, Debt, Kind::debts, live<Debt>(Kind::debts))
ELMARO_PLAIN_LIST(events, MoneyEvent, Kind::events, live<MoneyEvent>(Kind::events))
ELMARO_PLAIN_LIST(people, Person, Kind::people,
                  (sortedBy<Person, QString>(live<Person>(Kind::people),
                                             [](const Person& p) { return p.name().toLower(); })))
ELMARO_PLAIN_LIST(messageSources, MessageSource, Kind::messageSources,
                  live<MessageSource>(Kind::messageSources))
ELMARO_PLAIN_LIST(contactRules, ContactRule, Kind::contactRules,
                  (sortedBy<ContactRule, QString>(live<ContactRule>(Kind::contactRules),
                                                  [](const ContactRule& c) { return c.name().toLower(); })))
#undef ELMARO_PLAIN_LIST

#define ELMARO_DATED_LIST(name, List, V, kind, key, facts)                                                   \
    const List& DataSet::name() const {                                                                      \
        static const List none;                                                                              \
        const KindState* s = stateOf(kind);                                                                  \
        if (!s) return none;                                                                                 \
        return datedIn<V>(*s, key, *clock_, facts{});                                                        \
    }

ELMARO_DATED_LIST(transactions, DataSet::TxnList, Txn, Kind::transactions, "date", TransactionFacts)
ELMARO_DATED_LIST(transfers, DataSet::TransferList, Transfer, Kind::transfers, "date", TransferMoveFacts)
ELMARO_DATED_LIST(contributions, DatedList<GoalContribution>, GoalContribution, Kind::goalContributions, "date",
                  PlainFacts)
ELMARO_DATED_LIST(debtPayments, DatedList<DebtPayment>, DebtPayment, Kind::debtPayments, "date", PlainFacts)
ELMARO_DATED_LIST(messages, DatedList<PendingMessage>, PendingMessage, Kind::pendingMessages, "receivedAt",
                  PlainFacts)
#undef ELMARO_DATED_LIST

#define ELMARO_BY_ID(name, V, kind, list)                                                                    \
    const QHash<QString, V>& DataSet::name() const {                                                         \
        static const QHash<QString, V> none;                                                                 \
        const KindState* s = stateOf(kind);                                                                  \
        if (!s) return none;                                                                                 \
        return lazyIn<QHash<QString, V>>(s->byId, s->mutex, [&] { return byIdOf(list()); });                 \
    }

ELMARO_BY_ID(walletById, Wallet, Kind::wallets, wallets)
ELMARO_BY_ID(categoryById, Category, Kind::categories, categories)
ELMARO_BY_ID(eventById, MoneyEvent, Kind::events, events)
ELMARO_BY_ID(personById, Person, Kind::people, people)
ELMARO_BY_ID(goalById, Goal, Kind::goals, goals)
ELMARO_BY_ID(debtById, Debt, Kind::debts, debts)
#undef ELMARO_BY_ID

const WalletSums& DataSet::transactionsByWallet() const {
    static const WalletSums none;
    const KindState* s = stateOf(Kind::transactions);
    if (!s) return none;
    std::lock_guard lock(s->mutex);
    if (!s->sums) s->sums = transactionSums(transactions());
    return *s->sums;
}

const WalletSums& DataSet::transfersByWallet() const {
    static const WalletSums none;
    const KindState* s = stateOf(Kind::transfers);
    if (!s) return none;
    return transferSumsIn(*s, *clock_);
}

void DataSet::buildFirstFigures() const {
    // The transfers' and the messages' beside the transactions' own.
    std::jthread transfersSide, messagesSide;
    try {
        transfersSide = std::jthread([this] { buildTransfers(); });
        messagesSide = std::jthread([this] { (void)pendingMessageCount(); });
    } catch (const std::system_error&) {
        if (!transfersSide.joinable()) buildTransfers();
        (void)pendingMessageCount();
    }
    // The lists as well as the sums: a change's sums may come carried over from the set before it, and a
    // list left to its first use would then be sorted on the window thread.
    (void)transactions();
    (void)transactionsByWallet();
}

bool DataSet::movesListed() const {
    for (const QString& kind : {Kind::transactions, Kind::transfers}) {
        const KindState* s = stateOf(kind);
        if (!s) continue;
        std::lock_guard lock(s->mutex);
        if (!s->list) return false;
    }
    return true;
}

void DataSet::buildTransfers() const {
    (void)transfers();
    (void)transfersByWallet();
}

int DataSet::pendingMessageCount() const {
    const KindState* s = stateOf(Kind::pendingMessages);
    if (!s) return 0;
    return pendingIn(*s, *clock_);
}

Prefs DataSet::prefs() const {
    const KindState* s = stateOf(Kind::settings);
    if (!s) return Prefs(emptySettings());
    const auto& chosen = lazyIn<std::optional<Record>>(s->extra, s->mutex, [&] {
        std::optional<Record> best;
        std::int64_t bestKey = 0;
        s->table.forEach([&](const StoredRecord& r) {
            if (r.deleted) return;
            const std::int64_t key = r.data.field("updatedAt").dateKeyOr(std::numeric_limits<std::int64_t>::min());
            if (!best || key > bestKey || (key == bestKey && r.data.syncId() > best->syncId())) {
                best = r.data;
                bestKey = key;
            }
        });
        return best;
    });
    return Prefs(chosen ? *chosen : emptySettings());
}

int DataSet::pendingChanges() const {
    size_t n = 0;
    for (const auto& slot : kinds_) {
        if (slot.kind == Kind::pendingMessages) continue;
        n += slot.state->table.dirtyCount();
    }
    if (const KindState* messages = stateOf(Kind::pendingMessages); messages && prefs().syncSmsMessages())
        n += messages->table.dirtyCount();
    return static_cast<int>(n);
}

} // namespace elmaro
