#pragma once
// A list of views newest first, each kept beside the facts read from its record once (at least the date's
// sort key). Immutable and persistent like RecordTable: a snapshot that changes a few records derives its
// list from the previous one by removing and inserting those records, sharing every untouched block, so
// neither the sort nor the reading of facts is repeated for the whole kind.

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

private:
    static constexpr size_t kChunk = 256;
    struct Chunk {
        std::vector<Item> items;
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

    // Sorts the items newest first, items of one date in the order given. The sort moves pairs of key and
    // position, not the items, which each move once into their chunk.
    static DatedList fromItems(std::vector<Item> items) {
        std::vector<std::pair<std::int64_t, std::uint32_t>> order;
        order.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            order.emplace_back(items[i].facts.dateKey, static_cast<std::uint32_t>(i));
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return a.first > b.first || (a.first == b.first && a.second < b.second);
        });
        auto body = std::make_shared<Body>();
        body->chunks.reserve((items.size() + kChunk - 1) / kChunk);
        for (size_t at = 0; at < order.size(); at += kChunk) {
            auto chunk = std::make_shared<Chunk>();
            const size_t end = std::min(order.size(), at + kChunk);
            chunk->items.reserve(end - at);
            for (size_t i = at; i < end; ++i)
                chunk->items.push_back(std::move(items[order[i].second]));
            body->chunks.push_back(std::move(chunk));
        }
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

    class Editor {
    public:
        explicit Editor(const Body& from)
            : body_(std::make_shared<Body>(from)), owned_(from.chunks.size(), nullptr) {}

        void remove(const Removal& r) {
            auto& chunks = body_->chunks;
            // The first chunk that may hold the key, then every item listed under it.
            size_t c = firstChunkNotNewerThan(r.dateKey);
            for (; c < chunks.size(); ++c) {
                const auto& items = chunks[c]->items;
                if (items.front().facts.dateKey < r.dateKey) break;
                for (size_t i = 0; i < items.size(); ++i) {
                    if (items[i].facts.dateKey == r.dateKey && idOf(items[i]) == r.syncId)
                        return eraseAt(c, i);
                }
            }
            // Listed under another key (a date that read as "now" when it was listed): look everywhere.
            for (c = 0; c < chunks.size(); ++c) {
                const auto& items = chunks[c]->items;
                for (size_t i = 0; i < items.size(); ++i)
                    if (idOf(items[i]) == r.syncId) return eraseAt(c, i);
            }
        }

        void insert(Item item) {
            auto& chunks = body_->chunks;
            if (chunks.empty()) {
                // A list emptied by this edit (its only item replaced): the item is the first chunk, as
                // the search below reads the oldest item of every chunk.
                auto chunk = std::make_shared<Chunk>();
                chunk->items.push_back(std::move(item));
                owned_.push_back(chunk.get());
                chunks.push_back(std::move(chunk));
                return;
            }
            size_t c = firstChunkNotNewerThan(item.facts.dateKey);
            if (c == chunks.size()) c = chunks.size() - 1;
            Chunk& chunk = mutableChunk(c);
            const auto pos = std::lower_bound(chunk.items.begin(), chunk.items.end(), item, newerFirst);
            chunk.items.insert(pos, std::move(item));
            if (chunk.items.size() >= 2 * kChunk) split(c);
        }

        std::shared_ptr<const Body> finish() {
            body_->index();
            return body_;
        }

    private:
        // The first chunk whose oldest item is not newer than the key.
        size_t firstChunkNotNewerThan(std::int64_t key) const {
            const auto& chunks = body_->chunks;
            const auto it = std::partition_point(chunks.begin(), chunks.end(), [key](const auto& chunk) {
                return chunk->items.back().facts.dateKey > key;
            });
            return static_cast<size_t>(it - chunks.begin());
        }
        Chunk& mutableChunk(size_t c) {
            if (!owned_[c]) {
                auto copy = std::make_shared<Chunk>(*body_->chunks[c]);
                owned_[c] = copy.get();
                body_->chunks[c] = std::move(copy);
            }
            return *owned_[c];
        }
        void eraseAt(size_t c, size_t i) {
            Chunk& chunk = mutableChunk(c);
            chunk.items.erase(chunk.items.begin() + static_cast<std::ptrdiff_t>(i));
            if (chunk.items.empty()) {
                body_->chunks.erase(body_->chunks.begin() + static_cast<std::ptrdiff_t>(c));
                owned_.erase(owned_.begin() + static_cast<std::ptrdiff_t>(c));
            }
        }
        void split(size_t c) {
            Chunk& chunk = *owned_[c];
            auto tail = std::make_shared<Chunk>();
            const auto mid = chunk.items.begin() + static_cast<std::ptrdiff_t>(chunk.items.size() / 2);
            tail->items.assign(std::make_move_iterator(mid), std::make_move_iterator(chunk.items.end()));
            chunk.items.erase(mid, chunk.items.end());
            owned_.insert(owned_.begin() + static_cast<std::ptrdiff_t>(c + 1), tail.get());
            body_->chunks.insert(body_->chunks.begin() + static_cast<std::ptrdiff_t>(c + 1), std::move(tail));
        }

        std::shared_ptr<Body> body_;
        std::vector<Chunk*> owned_;
    };

    explicit DatedList(std::shared_ptr<const Body> body) : body_(std::move(body)) {}
    std::shared_ptr<const Body> body_;
};

} // namespace elmaro
