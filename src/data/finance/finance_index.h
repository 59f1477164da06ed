#pragma once
// Shared pieces of the finance passes: the slice of the newest-first transaction list that a range covers
// (a binary search on the date keys), and the categories by id, both without copying records.

#include "core/utils/dates.h"
#include "data/finance/range.h"
#include "data/store/data_set.h"

#include <string_view>
#include <unordered_map>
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

template <class F>
void forEachIn(const DataSet& set, const Range& range, F&& visit) {
    const auto& list = set.transactions();
    const TxnSpan span = spanOf(list, range);
    for (size_t i = span.begin; i < span.end; ++i) visit(list.item(i));
}

inline std::string_view viewOf(const QString& text, QByteArray& storage) {
    storage = text.toUtf8();
    return std::string_view(storage.constData(), static_cast<size_t>(storage.size()));
}

// Values by record id, looked up by the id's hash (small tables of string keys otherwise compare every key).
template <class T>
class IdMap {
public:
    void reserve(size_t n) { index_.reserve(n); entries_.reserve(n); }
    // Inserts when the id is new; returns the value either way.
    T& emplace(std::string_view id, T value) {
        const std::size_t h = std::hash<std::string_view>()(id);
        if (T* found = findHashed(id, h)) return *found;
        index_.emplace(h, entries_.size());
        entries_.push_back({id, std::move(value)});
        return entries_.back().second;
    }
    T* find(std::string_view id) { return findHashed(id, std::hash<std::string_view>()(id)); }
    const T* find(std::string_view id) const { return const_cast<IdMap*>(this)->find(id); }
    // An id kept by list facts: its hash is known and its text is at hand.
    T* find(const FactId& id) { return findHashed(id.view(), id.hash()); }
    const T* find(const FactId& id) const { return const_cast<IdMap*>(this)->find(id); }
    const std::vector<std::pair<std::string_view, T>>& entries() const { return entries_; }

private:
    T* findHashed(std::string_view id, std::size_t h) {
        auto [first, last] = index_.equal_range(h);
        for (auto it = first; it != last; ++it)
            if (entries_[it->second].first == id) return &entries_[it->second].second;
        return nullptr;
    }
    std::unordered_multimap<std::size_t, size_t> index_;
    std::vector<std::pair<std::string_view, T>> entries_;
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

// The live categories by id.
class CategoryIndex {
public:
    explicit CategoryIndex(const DataSet& set) {
        const auto& categories = set.categories();
        byId_.reserve(static_cast<size_t>(categories.size()));
        for (const Category& c : categories) byId_.emplace(c.data().syncId(), &c);
    }
    const Category* find(std::string_view id) const {
        if (id.empty()) return nullptr;
        const Category* const* c = byId_.find(id);
        return c ? *c : nullptr;
    }
    // The transaction's category, when it names a live one.
    const Category* of(const TxnItem& t) const {
        if (t.facts.categoryId.empty()) return nullptr;
        const Category* const* c = byId_.find(t.facts.categoryId);
        return c ? *c : nullptr;
    }
    // Not excluded and not in a category of type "Transfer".
    bool reportable(const TxnItem& t) const {
        if (t.facts.excludeFromReport) return false;
        const Category* c = of(t);
        return !c || c->isTransfer() == false;
    }

private:
    IdMap<const Category*> byId_;
};

} // namespace elmaro::finance
