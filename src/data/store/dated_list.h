#pragma once
// A list of views newest first, each kept beside the facts read from its record once (at least the date's
// sort key). Immutable and persistent like RecordTable: a snapshot that changes a few records derives its
// list from the previous one by removing and inserting those records, sharing every untouched block, so
// neither the sort nor the reading of facts is repeated for the whole kind.

#include "core/memory/large_blocks.h"
#include "core/utils/in_parts.h"

#include <QList>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace elmaro {

// The facts every dated list keeps: the sort key of the date (dateSortKey).
struct DateFacts {
    std::int64_t dateKey = 0;
};

template <class V, class Facts = DateFacts> class DatedList {
public:
    struct Item {
        V view;
        Facts facts;
    };
    static_assert(std::is_nothrow_move_constructible_v<Item> && std::is_nothrow_move_assignable_v<Item>,
                  "list items are moved by the million when a list is built or edited");
    // The items a list is built from, in any order: one large block, given back once the list is built.
    using Source = std::vector<Item, largemem::Allocator<Item>>;
    // The same in parts, as built on several threads: every part but the last of one size.
    using Parts = std::vector<Source>;

private:
    static constexpr size_t kChunk = 256;
    // Items are copied and released a chunk at a time, and each reads its record's block, far away in
    // memory: the loops over a chunk fetch a few blocks ahead of the item they are at.
    static constexpr size_t kAhead = 16;
    // A built list's chunks are cut from one pool; an edit's new chunks come from the heap.
    using Items = std::vector<Item, largemem::PoolAllocator<Item>>;
    struct Chunk {
        Items items;
        Chunk() = default;
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;
        ~Chunk() {
            for (size_t i = items.size(); i-- > 0 && i + kAhead >= items.size();)
                items[i].view.data().prefetch();
            for (size_t n = items.size(); n > 0; --n) {
                if (n > kAhead) items[n - 1 - kAhead].view.data().prefetch();
                items.pop_back();
            }
        }
    };
    struct Body {
        std::vector<std::shared_ptr<const Chunk>> chunks; // never empty chunks
        std::vector<size_t> starts;                       // position of each chunk's first item
        size_t size = 0;
        void index() {
            starts.clear();
            size = 0;
            for (const auto& c : chunks) {
                starts.push_back(size);
                size += c->items.size();
            }
        }
    };

public:
    DatedList() : body_(std::make_shared<const Body>()) {}

    // Sorts the items newest first, items of one date in the order given (part by part). The sort moves
    // pairs of key and position, not the items, which each move once into their chunk. A large list is
    // sorted in four parts merged after, and its chunks filled in parts, on a few threads.
    static DatedList fromItems(Parts parts) {
        size_t total = 0;
        for (const Source& part : parts) total += part.size();
        const size_t per = parts.empty() ? 1 : std::max<size_t>(1, parts.front().size());
        const auto itemAt = [&](size_t i) -> Item& { return parts[i / per][i % per]; };
        return fromEach(
            total, [&](size_t i) { return itemAt(i).facts.dateKey; }, [&](size_t i) { return std::move(itemAt(i)); });
    }

    // The same from `total` items made where they are needed: keyOf(i) is the i-th item's date key, and
    // take(i) makes the item, once for each index, from a few threads at once. No block of all the items is
    // held beside the list's own: for a large account's open, a whole list's worth less at its peak.
    template <class KeyOf, class Take> static DatedList fromEach(size_t total, KeyOf&& keyOf, Take&& take) {
        using Key = std::pair<std::int64_t, std::uint32_t>;
        std::vector<Key, largemem::Allocator<Key>> order;
        order.reserve(total);
        for (size_t i = 0; i < total; ++i)
            order.emplace_back(keyOf(i), static_cast<std::uint32_t>(i));
        const auto newer = [](const Key& a, const Key& b) {
            return a.first > b.first || (a.first == b.first && a.second < b.second);
        };
        const size_t n = order.size();
        if (n < kMostParts * kRowsPerPart) {
            std::sort(order.begin(), order.end(), newer);
        } else {
            const size_t q = (n + 3) / 4;
            const size_t cut[5] = {0, q, 2 * q, 3 * q, n};
            const auto at = [&](size_t k) { return order.begin() + static_cast<std::ptrdiff_t>(cut[k]); };
            inParts(4, [&](size_t from, size_t to) {
                for (size_t p = from; p < to; ++p) std::sort(at(p), at(p + 1), newer);
            }, 1);
            inParts(2, [&](size_t from, size_t to) {
                for (size_t h = from; h < to; ++h) std::inplace_merge(at(2 * h), at(2 * h + 1), at(2 * h + 2), newer);
            }, 1);
            std::inplace_merge(at(0), at(2), at(4), newer);
        }
        auto body = std::make_shared<Body>();
        const size_t chunks = (n + kChunk - 1) / kChunk;
        body->chunks.reserve(chunks);
        auto pool = std::make_shared<largemem::Pool>(n * sizeof(Item) + alignof(Item));
        std::vector<std::shared_ptr<Chunk>> filling(chunks);
        for (size_t c = 0; c < chunks; ++c) {
            filling[c] = std::make_shared<Chunk>();
            filling[c]->items = Items(largemem::PoolAllocator<Item>(pool));
            filling[c]->items.reserve(std::min(n, (c + 1) * kChunk) - c * kChunk);
        }
        inParts(chunks, [&](size_t from, size_t to) {
            for (size_t c = from; c < to; ++c)
                for (size_t i = c * kChunk, end = std::min(n, (c + 1) * kChunk); i < end; ++i)
                    filling[c]->items.push_back(take(static_cast<size_t>(order[i].second)));
        }, kRowsPerPart / kChunk);
        for (auto& chunk : filling)
            body->chunks.push_back(std::move(chunk));
        body->index();
        return DatedList(std::move(body));
    }

    // Removes the items of the records with these ids (and the date keys they were listed under), then
    // inserts the new items in date order.
    struct Removal {
        std::int64_t dateKey;
        std::string_view syncId;
    };
    DatedList with(const std::vector<Removal>& removals, std::vector<Item> inserts) const {
        Editor editor(*body_);
        for (const Removal& r : removals)
            editor.remove(r);
        for (Item& item : inserts)
            editor.insert(std::move(item));
        return DatedList(editor.finish());
    }

    size_t size() const { return body_->size; }
    bool isEmpty() const { return body_->size == 0; }
    const Item& item(size_t i) const {
        const auto c = static_cast<size_t>(std::upper_bound(body_->starts.begin(), body_->starts.end(), i) -
                                           body_->starts.begin()) -
                       1;
        return body_->chunks[c]->items[i - body_->starts[c]];
    }
    const V& operator[](size_t i) const { return item(i).view; }
    const V& at(size_t i) const { return item(i).view; }
    const V& first() const { return item(0).view; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = V;
        using difference_type = std::ptrdiff_t;
        using pointer = const V*;
        using reference = const V&;
        const_iterator() = default;
        reference operator*() const { return item().view; }
        pointer operator->() const { return &item().view; }
        const Item& item() const { return (*chunks_)[chunk_]->items[at_]; }
        const_iterator& operator++() {
            if (++at_ == (*chunks_)[chunk_]->items.size()) {
                ++chunk_;
                at_ = 0;
            }
            return *this;
        }
        const_iterator operator++(int) {
            auto old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& o) const { return chunk_ == o.chunk_ && at_ == o.at_; }

    private:
        friend class DatedList;
        using Chunks = std::vector<std::shared_ptr<const typename DatedList::Chunk>>;
        const_iterator(const Chunks* chunks, size_t chunk) : chunks_(chunks), chunk_(chunk) {}
        const Chunks* chunks_ = nullptr;
        size_t chunk_ = 0, at_ = 0;
    };
    const_iterator begin() const { return const_iterator(&body_->chunks, 0); }
    // At position i, so a pass over a range steps through chunks instead of searching each position's.
    const_iterator iteratorAt(size_t i) const {
        if (i >= size()) return end();
        const auto c = static_cast<size_t>(std::upper_bound(body_->starts.begin(), body_->starts.end(), i) -
                                           body_->starts.begin()) -
                       1;
        const_iterator it(&body_->chunks, c);
        it.at_ = i - body_->starts[c];
        return it;
    }
    const_iterator end() const { return const_iterator(&body_->chunks, body_->chunks.size()); }

    QList<V> toList() const {
        QList<V> out;
        out.reserve(static_cast<qsizetype>(size()));
        for (const V& v : *this)
            out.push_back(v);
        return out;
    }

private:
    static bool newerFirst(const Item& a, const Item& b) { return a.facts.dateKey > b.facts.dateKey; }
    static std::string_view idOf(const Item& item) { return item.view.data().syncId(); }

    // Gathers the removals and inserts of one edit by chunk of the old list, then writes each touched chunk
    // once: its remaining items copied and the new ones merged in, so an edit spread over the whole history
    // copies each touched chunk a single time instead of shifting it for every item. An insert lands before
    // the items of its date already listed, the later of two inserts of one date first.
    class Editor {
    public:
        explicit Editor(const Body& from) : from_(from), pending_(from.chunks.size()) {}

        void remove(const Removal& r) {
            const auto& chunks = from_.chunks;
            // The chunks that may hold the key, each searched only among the items listed under it.
            for (size_t c = firstChunkNotNewerThan(r.dateKey); c < chunks.size(); ++c) {
                const auto& items = chunks[c]->items;
                if (items.front().facts.dateKey < r.dateKey) break;
                const auto [lo, hi] = std::equal_range(items.begin(), items.end(), r.dateKey, KeyOrder{});
                for (auto it = lo; it != hi; ++it)
                    if (take(c, static_cast<size_t>(it - items.begin()), r.syncId)) return;
            }
            // Listed under another key (a date that read as "now" when it was listed): look everywhere.
            for (size_t c = 0; c < chunks.size(); ++c)
                for (size_t i = 0; i < chunks[c]->items.size(); ++i)
                    if (take(c, i, r.syncId)) return;
        }

        void insert(Item item) {
            if (from_.chunks.empty()) {
                loose_.push_back(std::move(item));
                return;
            }
            size_t c = firstChunkNotNewerThan(item.facts.dateKey);
            if (c == from_.chunks.size()) c = from_.chunks.size() - 1;
            pending_[c].inserts.push_back(std::move(item));
        }

        std::shared_ptr<const Body> finish() {
            auto body = std::make_shared<Body>();
            body->chunks.reserve(from_.chunks.size() + 1);
            if (from_.chunks.empty()) {
                append(*body, merged(nullptr, {}, loose_));
            } else {
                for (size_t c = 0; c < from_.chunks.size(); ++c) {
                    Pending& p = pending_[c];
                    if (p.gone.empty() && p.inserts.empty()) body->chunks.push_back(from_.chunks[c]);
                    else append(*body, merged(&from_.chunks[c]->items, p.gone, p.inserts));
                }
            }
            body->index();
            return body;
        }

    private:
        struct KeyOrder {
            bool operator()(const Item& a, std::int64_t key) const { return a.facts.dateKey > key; }
            bool operator()(std::int64_t key, const Item& a) const { return key > a.facts.dateKey; }
        };
        struct Pending {
            std::vector<bool> gone; // by position in the old chunk; empty while nothing is removed
            std::vector<Item> inserts;
        };

        // Marks the item at (c, i) removed when it is the record's and not removed yet.
        bool take(size_t c, size_t i, std::string_view syncId) {
            Pending& p = pending_[c];
            if (!p.gone.empty() && p.gone[i]) return false;
            if (idOf(from_.chunks[c]->items[i]) != syncId) return false;
            if (p.gone.empty()) p.gone.assign(from_.chunks[c]->items.size(), false);
            p.gone[i] = true;
            return true;
        }

        // The first chunk whose oldest item is not newer than the key.
        size_t firstChunkNotNewerThan(std::int64_t key) const {
            const auto& chunks = from_.chunks;
            const auto it = std::partition_point(chunks.begin(), chunks.end(), [key](const auto& chunk) {
                return chunk->items.back().facts.dateKey > key;
            });
            return static_cast<size_t>(it - chunks.begin());
        }

        // The old chunk's items not gone (none without a chunk) with the inserts merged in.
        static Items merged(const Items* old, const std::vector<bool>& gone, std::vector<Item>& inserts) {
            std::reverse(inserts.begin(), inserts.end());
            std::stable_sort(inserts.begin(), inserts.end(), newerFirst);
            Items out;
            out.reserve((old ? old->size() : 0) + inserts.size());
            auto next = inserts.begin();
            if (old) {
                for (size_t i = 0; i < std::min(kAhead, old->size()); ++i)
                    (*old)[i].view.data().prefetch();
                for (size_t i = 0; i < old->size(); ++i) {
                    if (i + kAhead < old->size()) (*old)[i + kAhead].view.data().prefetch();
                    if (!gone.empty() && gone[i]) continue;
                    const Item& kept = (*old)[i];
                    for (; next != inserts.end() && next->facts.dateKey >= kept.facts.dateKey; ++next)
                        out.push_back(std::move(*next));
                    out.push_back(kept);
                }
            }
            for (; next != inserts.end(); ++next)
                out.push_back(std::move(*next));
            return out;
        }

        // Adds the items as chunks of the new body: none when empty, cut when twice the usual size.
        static void append(Body& body, Items items) {
            if (items.empty()) return;
            if (items.size() < 2 * kChunk) {
                auto chunk = std::make_shared<Chunk>();
                chunk->items = std::move(items);
                body.chunks.push_back(std::move(chunk));
                return;
            }
            for (size_t at = 0; at < items.size();) {
                const size_t left = items.size() - at;
                const size_t count = left < 2 * kChunk ? left : kChunk;
                auto chunk = std::make_shared<Chunk>();
                chunk->items.assign(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(at)),
                                    std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(at + count)));
                body.chunks.push_back(std::move(chunk));
                at += count;
            }
        }

        const Body& from_;
        std::vector<Pending> pending_;
        std::vector<Item> loose_; // inserts into a list that had no chunk
    };

    explicit DatedList(std::shared_ptr<const Body> body) : body_(std::move(body)) {}
    std::shared_ptr<const Body> body_;
};

} // namespace elmaro
