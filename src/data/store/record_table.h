#pragma once
// The stored rows of one kind, by id, in insertion order: a replaced row keeps its place, a new one goes to
// the end. Immutable and persistent: a changed table shares every block of rows and every part of its index
// that the change did not touch, so one write costs a few hundred rows, not the whole kind.

#include "core/memory/large_blocks.h"
#include "data/local/stored_record.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace elmaro {

class RecordTable {
public:
    RecordTable();
    // Rows in order; a later row with the id of an earlier one replaces it in place.
    static RecordTable fromRows(std::vector<StoredRecord> rows);
    // The same from rows held elsewhere, each moved out of its place. `moved`, when given, is told of each
    // run of rows [from, to) once all of them have been moved out (from any of the build's threads).
    using Moved = std::function<void(size_t from, size_t to)>;
    static RecordTable fromRows(std::span<StoredRecord* const> rows, const Moved& moved = {});

    // Upserts in order, then removals; ids are the text of each map's "syncId".
    RecordTable with(const std::vector<const StoredRecord*>& upserts,
                     const std::vector<QString>& removed) const;

    const StoredRecord* find(std::string_view syncId) const;
    const StoredRecord* find(const QString& syncId) const;

    // Stored rows, tombstones included.
    size_t size() const { return d_->size; }
    bool isEmpty() const { return d_->size == 0; }
    size_t liveCount() const { return d_->live; }
    size_t dirtyCount() const { return d_->dirty; }

    template <class F> void forEach(F&& visit) const {
        for (const auto& chunk : d_->chunks)
            for (const auto& slot : chunk->cells)
                if (slot.used) visit(slot.row());
    }
    // Dirty rows only, in table order; blocks holding none are skipped without being read.
    template <class F> void forEachDirty(F&& visit) const {
        for (const auto& chunk : d_->chunks) {
            if (chunk->dirty == 0) continue;
            for (const auto& slot : chunk->cells)
                if (slot.used && slot.row().dirty) visit(slot.row());
        }
    }
    std::vector<StoredRecord> rows() const;

    // The same table object (a change makes a new one).
    bool sameAs(const RecordTable& other) const { return d_ == other.d_; }

    static constexpr size_t kChunkSize = 256;
    static constexpr size_t kShards = 256;

private:
    // The flag sits in the row's tail padding: a cell costs no more than its row.
    struct Slot : StoredRecord {
        bool used = false;
        StoredRecord& row() { return *this; }
        const StoredRecord& row() const { return *this; }
    };
    static_assert(sizeof(Slot) == sizeof(StoredRecord));
    // A table's first blocks are cut from one pool; the blocks an edit copies come from the heap.
    struct Chunk {
        std::vector<Slot, largemem::PoolAllocator<Slot>> cells;
        size_t dirty = 0; // used cells holding a dirty row
    };
    // The low half of the id's hash (the shard is chosen by its top byte), and the slot's position.
    using IndexEntry = std::pair<std::uint32_t, std::uint32_t>;
    static std::uint32_t keyOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash); }
    struct Shard {
        std::vector<IndexEntry> entries; // sorted
    };
    struct Data {
        std::vector<std::shared_ptr<const Chunk>> chunks;
        std::array<std::shared_ptr<const Shard>, kShards> shards;
        size_t cells = 0; // used and freed
        size_t size = 0, live = 0, dirty = 0;
    };
    class Editor;

    explicit RecordTable(std::shared_ptr<const Data> d) : d_(std::move(d)) {}
    static std::uint64_t hashOf(std::string_view id);
    const Slot& slotAt(std::uint32_t pos) const {
        return d_->chunks[pos / kChunkSize]->cells[pos % kChunkSize];
    }
    static std::int64_t positionIn(const Data& d, std::string_view id, std::uint64_t hash);

    std::shared_ptr<const Data> d_;
};

} // namespace elmaro
