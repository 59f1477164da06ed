/*
 * Builds and edits tables whose rows sit in blocks of 256 cells, a row's position being its block
 * number times 256 plus its cell. An id's hash picks one of 256 shards, whose sorted (key,
 * position) entries lead back to the cell. A bulk build fills blocks and shards from scratch,
 * while a change goes through an editor that starts from the old table's shared pointers. Either
 * way the result is published as const data, so older tables keep reading their own blocks
 * undisturbed.
 */
#include "data/store/record_table.h"

#include "core/utils/in_parts.h"

#include <algorithm>
#include <atomic>
#include <functional>

namespace elmaro {

namespace {

std::string_view idOf(const StoredRecord& r) {
    return r.data.syncId();
}

// The shard comes from bits that keyOf drops: hash 0xAB00000000000005 goes to shard 171 with key
// 5.
size_t shardOf(std::uint64_t hash) {
    return static_cast<size_t>(hash >> 56) % RecordTable::kShards;
}

} // namespace

// Changes a copy of the table's top level, copying each block of rows or part of the index the first time
// it is touched and then changing that copy in place.
class RecordTable::Editor {
public:
    // Copying the top level copies shared pointers, not rows; a null in ownedChunks_ marks a block
    // still shared with the source table.
    explicit Editor(const Data& from) : d_(from), ownedChunks_(from.chunks.size(), nullptr) {}

    void upsert(const StoredRecord& row) {
        const std::string_view id = idOf(row);
        const std::uint64_t hash = hashOf(id);
        const std::int64_t pos = find(id, hash);
        if (pos >= 0) {
            Chunk& chunk = mutableChunk(static_cast<std::uint32_t>(pos) / kChunkSize);
            Slot& slot = chunk.cells[static_cast<std::uint32_t>(pos) % kChunkSize];
            // The old row's flags must leave the counters before the row is overwritten;
            // afterwards they are gone.
            uncount(chunk, slot.row());
            slot.row() = row;
            count(chunk, row);
            return;
        }
        const auto at = static_cast<std::uint32_t>(d_.cells);
        // Freed cells stay in d_.cells, so it is also the next position. With 512 cells the new
        // row gets position 512, cell 0 of a new block 2.
        if (d_.cells % kChunkSize == 0) {
            auto chunk = std::make_shared<Chunk>();
            chunk->cells.reserve(kChunkSize);
            // Recorded as owned at once, so mutableChunk does not copy the block just made.
            ownedChunks_.push_back(chunk.get());
            d_.chunks.push_back(std::move(chunk));
        }
        Chunk& last = mutableChunk(d_.chunks.size() - 1);
        last.cells.push_back(Slot{row, true});
        ++d_.cells;
        ++d_.size;
        count(last, row);
        auto& entries = mutableShard(shardOf(hash)).entries;
        // positionIn searches by lower_bound, so the entries must stay sorted by key, then
        // position.
        entries.insert(std::upper_bound(entries.begin(), entries.end(), IndexEntry{keyOf(hash), at}),
                       IndexEntry{keyOf(hash), at});
    }

    void remove(std::string_view id) {
        const std::uint64_t hash = hashOf(id);
        const std::int64_t pos = find(id, hash);
        if (pos < 0) return;
        Chunk& chunk = mutableChunk(static_cast<std::uint32_t>(pos) / kChunkSize);
        Slot& slot = chunk.cells[static_cast<std::uint32_t>(pos) % kChunkSize];
        uncount(chunk, slot.row());
        // The cell is emptied but not taken out: shifting the cells after it would invalidate the
        // positions in the index. Only d_.size drops, and the gap between it and d_.cells is what
        // with() measures.
        slot = Slot{};
        --d_.size;
        auto& entries = mutableShard(shardOf(hash)).entries;
        // The entry is sure to be there, since find reached the position through this same shard.
        entries.erase(
            std::find(entries.begin(), entries.end(), IndexEntry{keyOf(hash), static_cast<std::uint32_t>(pos)}));
    }

    Data take() { return std::move(d_); }

private:
    std::int64_t find(std::string_view id, std::uint64_t hash) const { return positionIn(d_, id, hash); }
    void count(Chunk& chunk, const StoredRecord& r) {
        d_.live += r.deleted ? 0 : 1;
        d_.dirty += r.dirty ? 1 : 0;
        chunk.dirty += r.dirty ? 1 : 0;
    }
    void uncount(Chunk& chunk, const StoredRecord& r) {
        d_.live -= r.deleted ? 0 : 1;
        d_.dirty -= r.dirty ? 1 : 0;
        chunk.dirty -= r.dirty ? 1 : 0;
    }
    // The first touch replaces the shared block with a private copy; later touches reuse it
    // through the raw pointer, which d_.chunks keeps alive. A copied vector need not keep its
    // spare capacity, hence the new reserve.
    Chunk& mutableChunk(size_t index) {
        if (!ownedChunks_[index]) {
            auto copy = std::make_shared<Chunk>(*d_.chunks[index]);
            copy->cells.reserve(kChunkSize);
            ownedChunks_[index] = copy.get();
            d_.chunks[index] = std::move(copy);
        }
        return *ownedChunks_[index];
    }
    Shard& mutableShard(size_t index) {
        // A shard that has never held an entry may be null and starts out empty here.
        if (!ownedShards_[index]) {
            auto copy =
                d_.shards[index] ? std::make_shared<Shard>(*d_.shards[index]) : std::make_shared<Shard>();
            ownedShards_[index] = copy.get();
            d_.shards[index] = std::move(copy);
        }
        return *ownedShards_[index];
    }

    Data d_;
    std::vector<Chunk*> ownedChunks_;
    std::array<Shard*, kShards> ownedShards_{};
};

// Even an empty table has a Data to read; its null shards make every lookup answer -1.
RecordTable::RecordTable() : d_(std::make_shared<const Data>()) {}

// std::hash promises equal results only within one run of the program, so these values must not be
// saved.
std::uint64_t RecordTable::hashOf(std::string_view id) {
    return std::hash<std::string_view>()(id);
}

RecordTable RecordTable::fromRows(std::vector<StoredRecord> rows) {
    std::vector<StoredRecord*> places;
    places.reserve(rows.size());
    for (auto& row : rows)
        places.push_back(&row);
    return fromRows(std::span<StoredRecord* const>(places));
}

// Hashes are taken before the rows are moved, because idOf reads the row. Duplicates are merged
// only after the move, inside the cells, and the counters are taken last, once the merge has
// settled which rows remain. Positions are 32-bit, so the row count must fit them.
RecordTable RecordTable::fromRows(std::span<StoredRecord* const> rows, const Moved& moved) {
    // A large table is built in parts on a few threads: every step below handles each row, each block of
    // cells or each shard alone.
    const size_t n = rows.size();
    Data d;
    // The ids' hashes, taken once; every shard's share is counted first so each index is allocated once.
    std::vector<std::uint64_t, largemem::Allocator<std::uint64_t>> hashes(n);
    inParts(n, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            hashes[i] = hashOf(idOf(*rows[i]));
    }, kRowsPerPart);
    std::array<std::vector<IndexEntry>, kShards> shards;
    {
        std::array<std::uint32_t, kShards> sizes{};
        for (const std::uint64_t h : hashes)
            ++sizes[shardOf(h)];
        for (size_t s = 0; s < kShards; ++s)
            shards[s].reserve(sizes[s]);
        for (size_t i = 0; i < n; ++i)
            shards[shardOf(hashes[i])].emplace_back(keyOf(hashes[i]), static_cast<std::uint32_t>(i));
    }
    hashes = {};
    // Row i goes to cell i; the blocks of cells are cut from one pool first, then filled.
    std::vector<std::shared_ptr<Chunk>> chunks((n + kChunkSize - 1) / kChunkSize);
    const auto pool = std::make_shared<largemem::Pool>(chunks.size() * kChunkSize * sizeof(Slot) + alignof(Slot));
    for (auto& chunk : chunks) {
        chunk = std::make_shared<Chunk>();
        chunk->cells = decltype(chunk->cells)(largemem::PoolAllocator<Slot>(pool));
        // Reserving here, on one thread, means the push_backs in the parallel fill never have to
        // allocate.
        chunk->cells.reserve(kChunkSize);
    }
    // `moved` hears of every few blocks, so what it frees keeps pace with the cells being filled.
    constexpr size_t chunksPerMove = 32;
    inParts(chunks.size(), [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c) {
            for (size_t i = c * kChunkSize, end = std::min(n, (c + 1) * kChunkSize); i < end; ++i)
                chunks[c]->cells.push_back(Slot{std::move(*rows[i]), true});
            // For a part of blocks 0 to 69 the reports cover rows 0-8192, 8192-16384 and then the
            // shorter rest from block 64, sent because the part ends.
            if (moved && ((c + 1 - from) % chunksPerMove == 0 || c + 1 == to)) {
                const size_t first = from + (c - from) / chunksPerMove * chunksPerMove;
                moved(first * kChunkSize, std::min(n, (c + 1) * kChunkSize));
            }
        }
    }, kRowsPerPart / kChunkSize);
    d.cells = n;
    auto slotAt = [&](std::uint32_t pos) -> Slot& {
        return chunks[pos / kChunkSize]->cells[pos % kChunkSize];
    };
    // Two rows with one id share a hash and so a shard: each shard's merge touches only its own cells.
    inParts(kShards, [&](size_t from, size_t to) {
        for (size_t s = from; s < to; ++s) {
            auto& entries = shards[s];
            if (entries.empty()) continue;
            // Sorting by key, then position, puts the earliest row of an id first, so its cell is
            // the one that survives.
            std::sort(entries.begin(), entries.end());
            // The later of two rows with one id takes the earlier one's place. The kept entries are
            // compacted to the front in place.
            size_t kept = 0;
            for (size_t i = 0; i < entries.size(); ++i) {
                const IndexEntry e = entries[i];
                bool merged = false;
                // Different ids can share a 32-bit key, so all kept entries of that key are
                // compared by id. If rows 3 and 9 have one id, row 9 moves into cell 3, cell 9 is
                // freed and its entry dropped.
                for (size_t k = kept; k-- > 0 && entries[k].first == e.first;) {
                    if (idOf(slotAt(entries[k].second).row()) == idOf(slotAt(e.second).row())) {
                        slotAt(entries[k].second).row() = std::move(slotAt(e.second).row());
                        slotAt(e.second) = Slot{};
                        merged = true;
                        break;
                    }
                }
                if (!merged) entries[kept++] = e;
            }
            entries.resize(kept);
            auto shard = std::make_shared<Shard>();
            shard->entries = std::move(entries);
            d.shards[s] = std::move(shard);
        }
    }, n < kMostParts * kRowsPerPart ? kShards : kShards / kMostParts);
    std::atomic<size_t> size{0}, live{0}, dirty{0};
    // Each part sums on its own and adds to the shared totals once; a block belongs to one part,
    // so its dirty count needs no atomic.
    inParts(chunks.size(), [&](size_t from, size_t to) {
        size_t partSize = 0, partLive = 0, partDirty = 0;
        for (size_t c = from; c < to; ++c) {
            Chunk& chunk = *chunks[c];
            for (const Slot& slot : chunk.cells) {
                if (!slot.used) continue;
                ++partSize;
                partLive += slot.row().deleted ? 0 : 1;
                partDirty += slot.row().dirty ? 1 : 0;
                chunk.dirty += slot.row().dirty ? 1 : 0;
            }
        }
        size += partSize;
        live += partLive;
        dirty += partDirty;
    }, kRowsPerPart / kChunkSize);
    d.size = size;
    d.live = live;
    d.dirty = dirty;
    d.chunks.reserve(chunks.size());
    for (auto& chunk : chunks)
        d.chunks.push_back(std::move(chunk));
    return RecordTable(std::make_shared<const Data>(std::move(d)));
}

// An id both upserted and removed ends up removed. This table is left as it was.
RecordTable RecordTable::with(const std::vector<const StoredRecord*>& upserts,
                              const std::vector<QString>& removed) const {
    Editor editor(*d_);
    for (const StoredRecord* row : upserts)
        editor.upsert(*row);
    for (const QString& id : removed) {
        const QByteArray bytes = id.toUtf8();
        editor.remove(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    }
    Data d = editor.take();
    const size_t freed = d.cells - d.size;
    RecordTable out(std::make_shared<const Data>(std::move(d)));
    // Freed cells are reclaimed once they outnumber the rows, so the cost stays proportional to the changes.
    if (freed > 1024 && freed > out.size()) return fromRows(out.rows());
    return out;
}

// `hash` must be hashOf(id). Searching with position 0 lands on the first entry of the key, and
// the walk then compares ids until the key changes. The wider signed result leaves room for -1
// beside any 32-bit position.
std::int64_t RecordTable::positionIn(const Data& d, std::string_view id, std::uint64_t hash) {
    const auto& shard = d.shards[shardOf(hash)];
    if (!shard) return -1;
    auto it = std::lower_bound(shard->entries.begin(), shard->entries.end(), IndexEntry{keyOf(hash), 0});
    for (; it != shard->entries.end() && it->first == keyOf(hash); ++it) {
        const Slot& slot = d.chunks[it->second / kChunkSize]->cells[it->second % kChunkSize];
        if (slot.used && idOf(slot.row()) == id) return it->second;
    }
    return -1;
}

// The pointer leads into a block, so it holds only while this table or another sharing that block
// lives.
const StoredRecord* RecordTable::find(std::string_view syncId) const {
    const std::int64_t pos = positionIn(*d_, syncId, hashOf(syncId));
    return pos < 0 ? nullptr : &slotAt(static_cast<std::uint32_t>(pos)).row();
}

const StoredRecord* RecordTable::find(const QString& syncId) const {
    const QByteArray bytes = syncId.toUtf8();
    return find(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::vector<StoredRecord> RecordTable::rows() const {
    std::vector<StoredRecord> out;
    out.reserve(size());
    forEach([&](const StoredRecord& r) { out.push_back(r); });
    return out;
}

} // namespace elmaro
