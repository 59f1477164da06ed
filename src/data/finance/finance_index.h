#pragma once
// Shared pieces of the finance passes: the slice of the newest-first transaction list that a range covers
// (a binary search on the date keys), and the categories by id, both without copying records.

#include "core/utils/dates.h"
#include "data/finance/range.h"
#include "data/store/data_set.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace elmaro::finance {

using TxnItem = DataSet::TxnList::Item;

// Positions [begin, end) of the transactions dated within the range.
struct TxnSpan {
    size_t begin = 0;
    size_t end = 0;
};

inline size_t firstAtOrBefore(const DataSet::TxnList& list, std::int64_t key) {
    size_t lo = 0, hi = list.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (list.item(mid).facts.dateKey > key) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

inline TxnSpan spanOf(const DataSet::TxnList& list, const Range& range) {
    return {firstAtOrBefore(list, dateSortKey(range.end())), firstAtOrBefore(list, dateSortKey(range.start()) - 1)};
}

// Steps through the list's chunks: finding each position's chunk anew costs a binary search per row.
template <class F>
void forEachIn(const DataSet& set, const Range& range, F&& visit) {
    const auto& list = set.transactions();
    const TxnSpan span = spanOf(list, range);
    auto it = list.iteratorAt(span.begin);
    for (size_t i = span.begin; i < span.end; ++i, ++it) visit(it.item());
}

inline std::string_view viewOf(const QString& text, QByteArray& storage) {
    storage = text.toUtf8();
    return std::string_view(storage.constData(), static_cast<size_t>(storage.size()));
}

// Values by record id, looked up by the id's hash in an open-addressed table (small tables of string keys
// otherwise compare every key; a node-based map chases a pointer per lookup, and these run once per row).
template <class T>
class IdMap {
public:
    void reserve(size_t n) {
        entries_.reserve(n);
        hashes_.reserve(n);
        if (n * 2 > slots_.size()) rehash(n * 2);
    }
    // Inserts when the id is new; returns the value either way.
    T& emplace(std::string_view id, T value) { return emplaceHashed(id, std::hash<std::string_view>()(id), std::move(value)); }
    // An id kept by list facts: its hash is known.
    T& emplace(const FactId& id, T value) { return emplaceHashed(id.view(), id.hash(), std::move(value)); }
    T* find(std::string_view id) { return findHashed(id, std::hash<std::string_view>()(id)); }
    const T* find(std::string_view id) const { return const_cast<IdMap*>(this)->find(id); }
    // An id kept by list facts: its hash is known and its text is at hand.
    T* find(const FactId& id) { return findHashed(id.view(), id.hash()); }
    const T* find(const FactId& id) const { return const_cast<IdMap*>(this)->find(id); }
    const std::vector<std::pair<std::string_view, T>>& entries() const { return entries_; }

private:
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    T& emplaceHashed(std::string_view id, std::size_t h, T value) {
        if (T* found = findHashed(id, h)) return *found;
        if ((entries_.size() + 1) * 2 > slots_.size()) rehash((entries_.size() + 1) * 2);
        place(h, static_cast<std::uint32_t>(entries_.size()));
        entries_.push_back({id, std::move(value)});
        hashes_.push_back(h);
        return entries_.back().second;
    }

    T* findHashed(std::string_view id, std::size_t h) {
        if (slots_.empty()) return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const std::uint32_t at = slots_[i];
            if (at == kEmpty) return nullptr;
            if (hashes_[at] == h && entries_[at].first == id) return &entries_[at].second;
        }
    }
    void place(std::size_t h, std::uint32_t at) {
        const size_t mask = slots_.size() - 1;
        size_t i = h & mask;
        while (slots_[i] != kEmpty) i = (i + 1) & mask;
        slots_[i] = at;
    }
    void rehash(size_t atLeast) {
        size_t n = 16;
        while (n < atLeast) n *= 2;
        slots_.assign(n, kEmpty);
        for (size_t e = 0; e < hashes_.size(); ++e) place(hashes_[e], static_cast<std::uint32_t>(e));
    }
    std::vector<std::uint32_t> slots_; // entry positions, kEmpty where free; a power of two, at most half full
    std::vector<std::pair<std::string_view, T>> entries_;
    std::vector<std::size_t> hashes_; // of each entry's id
};

// A category's "parentSyncId" as text: a view into the record when plain, else its text form kept in
// `storage`; empty when it has none.
inline std::string_view parentIdOf(const Category& category, std::string& storage) {
    const JsonField parent = category.data().field("parentSyncId");
    if (parent.isMissing()) return {};
    if (parent.type == JsonField::Type::String && !parent.plain.empty()) return parent.plain;
    storage = parent.textForm();
    return storage;
}

// The live categories by id, each with whether it is of type "Transfer" (read once here: a category's
// fields are parsed from its record on every read, and the reportable test runs once per transaction). A
// transaction's category id that the id pool holds is found by its pool number, a slot each: a category of
// the same text has that number too (the pool takes a text the first time it is offered or never), so a
// number without a slot names no category.
class CategoryIndex {
public:
    explicit CategoryIndex(const DataSet& set) {
        // The list's facts first: an id they pooled is then found pooled below.
        (void)set.transactions();
        const auto& categories = set.categories();
        byId_.reserve(static_cast<size_t>(categories.size()));
        for (const Category& c : categories) {
            const Entry& e = byId_.emplace(c.data().syncId(), Entry{&c, c.isTransfer()});
            if (const std::uint32_t n = FactId::offer(c.data().syncId()); n != 0) {
                if (n >= byNumber_.size()) byNumber_.resize(n + 1);
                byNumber_[n] = e;
            }
        }
    }
    const Category* find(std::string_view id) const {
        if (id.empty()) return nullptr;
        const Entry* e = byId_.find(id);
        return e ? e->category : nullptr;
    }
    // The transaction's category, when it names a live one.
    const Category* of(const TxnItem& t) const {
        const Entry* e = entryOf(t);
        return e ? e->category : nullptr;
    }
    // Not excluded and not in a category of type "Transfer".
    bool reportable(const TxnItem& t) const {
        if (t.facts.excludeFromReport()) return false;
        const Entry* e = entryOf(t);
        return !e || !e->transfer;
    }

private:
    struct Entry {
        const Category* category = nullptr;
        bool transfer = false;
    };
    const Entry* entryOf(const TxnItem& t) const {
        if (const std::uint32_t n = t.facts.categoryNumber(); n != 0)
            return n < byNumber_.size() && byNumber_[n].category ? &byNumber_[n] : nullptr;
        const FactId id = t.facts.categoryId();
        if (id.empty()) return nullptr;
        return byId_.find(id);
    }
    IdMap<Entry> byId_;
    std::vector<Entry> byNumber_; // by pool number; no category where none has the number
};

} // namespace elmaro::finance
