#pragma once
// Shared pieces of the finance passes: the slice of the newest-first transaction list that a range covers
// (a binary search on the date keys), and the categories by id, both without copying records.

#include "core/utils/dates.h"
#include "data/finance/range.h"
#include "data/store/data_set.h"

#include <string_view>
#include <unordered_map>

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
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }
    bool isTransfer(std::string_view id) const {
        const Category* c = find(id);
        return c && c->isTransfer();
    }
    // Not excluded and not in a category of type "Transfer".
    bool reportable(const TxnItem& t) const { return !t.facts.excludeFromReport && !isTransfer(t.facts.categoryId); }

private:
    std::unordered_map<std::string_view, const Category*> byId_;
};

} // namespace elmaro::finance
