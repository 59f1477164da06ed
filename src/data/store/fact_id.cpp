#include "data/store/fact_id.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace elmaro {

static_assert(sizeof(FactId) == sizeof(std::uintptr_t));

std::atomic<const char*> FactId::pooledBlocks[kMostPooled / kPooledPerBlock] = {};

namespace {

// Every id this system makes is 36 characters; longer ones are not pooled.
constexpr std::size_t kLongestPooled = FactId::kLongestPooled;
// A few hundred ids make an account; the bound keeps an account of odd ids from growing the pool for good.
constexpr std::size_t kMostPooled = FactId::kMostPooled;
constexpr std::size_t kFirstSlots = 1024; // a power of two: the table's size before it first grows
constexpr std::size_t kPerBlock = FactId::kPooledPerBlock; // entries of a block: a power of two

struct Entry {
    FactId::Head head;
    char text[kLongestPooled];
};
static_assert(offsetof(Entry, text) == sizeof(FactId::Head));
static_assert(sizeof(Entry) == FactId::kPooledEntry);

// An open-addressing table that only grows: readers probe it without a lock (an entry, once published, is
// never changed or freed), writers add under the lock. Entries live in blocks kept for the whole process, so
// a view of one never dangles; the n-th entry added is the (n % kPerBlock)-th of block n / kPerBlock, and its
// number is n + 1.
//
// The table of slots starts small and doubles whenever it would be more than half full: the few hundred ids
// of an account take a few pages, not the size the bound would need. A reader may still be probing the table
// it read before the last growth, so a table, once replaced, is kept too (together they are less than
// the current one): a reader that misses there looks again under the lock, in the current table.
class IdPool {
public:
    IdPool() {
        if (!grow()) throw std::bad_alloc();
    }

    const Entry* find(std::string_view text, std::size_t hash) {
        if (const Entry* e = probe(*table_.load(std::memory_order_acquire), text, hash).first) return e;
        std::lock_guard lock(mutex_);
        if (const Entry* found = probe(*table_.load(std::memory_order_relaxed), text, hash).first)
            return found;
        if (closed_ || count_ >= kMostPooled) return nullptr;
        Entry* e = next();
        if (!e || ((count_ + 1) * 2 > current().size && !grow())) {
            // Closed for good, so that a text is pooled for every id of it or for none.
            closed_ = true;
            return nullptr;
        }
        e->head.hash = hash;
        e->head.size = static_cast<std::uint32_t>(text.size());
        e->head.number = static_cast<std::uint32_t>(++count_);
        std::memcpy(e->text, text.data(), text.size());
        Table& table = current();
        table.cells[probe(table, text, hash).second].store(e, std::memory_order_release);
        return e;
    }
    const Entry* numbered(std::uint32_t number) const {
        const std::size_t n = number - 1;
        const char* block = FactId::pooledBlocks[n / kPerBlock].load(std::memory_order_acquire);
        return reinterpret_cast<const Entry*>(block) + n % kPerBlock;
    }

private:
    struct Table {
        std::size_t size = 0; // a power of two
        std::unique_ptr<std::atomic<const Entry*>[]> cells;
    };

    // The entry of this text, or the free slot where it would go.
    static std::pair<const Entry*, std::size_t> probe(const Table& table, std::string_view text,
                                                      std::size_t hash) {
        const std::size_t mask = table.size - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Entry* e = table.cells[i].load(std::memory_order_acquire);
            if (!e) return {nullptr, i};
            if (e->head.hash == hash && e->head.size == text.size() &&
                std::memcmp(e->text, text.data(), text.size()) == 0)
                return {e, i};
        }
    }
    // Under the lock: the table entries are added to.
    Table& current() { return tables_[grown_ - 1]; }
    // Under the lock (or before any reader): a table twice the size of the current one (kFirstSlots for the
    // first) with every entry in it, in use from then on; false when none can be had.
    bool grow() {
        if (grown_ == tables_.size()) return false;
        Table& table = tables_[grown_];
        table.size = grown_ == 0 ? kFirstSlots : current().size * 2;
        table.cells.reset(new (std::nothrow) std::atomic<const Entry*>[table.size]);
        if (!table.cells) return false;
        for (std::size_t i = 0; i < table.size; ++i)
            table.cells[i].store(nullptr, std::memory_order_relaxed);
        for (std::size_t n = 1; n <= count_; ++n) {
            const Entry* e = numbered(static_cast<std::uint32_t>(n));
            const std::string_view text(e->text, e->head.size);
            table.cells[probe(table, text, e->head.hash).second].store(e, std::memory_order_relaxed);
        }
        ++grown_;
        table_.store(&table, std::memory_order_release);
        return true;
    }
    // Room for the entry numbered count_ + 1; none when a block cannot be had where an id's word can point.
    Entry* next() {
        const std::size_t block = count_ / kPerBlock;
        auto* entries = reinterpret_cast<Entry*>(
            const_cast<char*>(FactId::pooledBlocks[block].load(std::memory_order_relaxed)));
        if (!entries) {
            entries = new (std::nothrow) Entry[kPerBlock];
            if (!entries) return nullptr;
            if (reinterpret_cast<std::uintptr_t>(entries + kPerBlock) >> 48) {
                delete[] entries;
                return nullptr;
            }
            const char* bytes = reinterpret_cast<const char*>(entries);
            FactId::pooledBlocks[block].store(bytes, std::memory_order_release);
        }
        return entries + count_ % kPerBlock;
    }

    // From kFirstSlots up to twice kMostPooled slots, doubling.
    static constexpr std::size_t kTables = std::bit_width(kMostPooled * 2 / kFirstSlots);
    std::array<Table, kTables> tables_;
    std::size_t grown_ = 0; // tables made
    std::atomic<const Table*> table_{nullptr};
    std::mutex mutex_;
    std::size_t count_ = 0;
    bool closed_ = false; // no more room could be had
};

IdPool& pool() {
    static IdPool* const instance = new IdPool; // never destroyed: facts may be read during static destruction
    return *instance;
}

} // namespace

FactId FactId::pooledOf(std::string_view text) {
    if (text.size() > kLongestPooled) return {};
    const Entry* e = pool().find(text, std::hash<std::string_view>()(text));
    return e ? FactId(reinterpret_cast<std::uintptr_t>(e) | kHeaded | kPooled) : FactId();
}

std::string FactId::headed(std::string_view text) {
    const Head head{std::hash<std::string_view>()(text), static_cast<std::uint32_t>(text.size()), 0};
    std::string bytes(sizeof head + text.size(), '\0');
    std::memcpy(bytes.data(), &head, sizeof head);
    std::memcpy(bytes.data() + sizeof head, text.data(), text.size());
    return bytes;
}

std::uint32_t FactId::number() const { return pooled() ? head().number : 0; }

std::uint32_t FactId::offer(std::string_view text) {
    if (text.empty() || text.size() > kLongestPooled) return 0;
    const Entry* e = pool().find(text, std::hash<std::string_view>()(text));
    return e ? e->head.number : 0;
}

} // namespace elmaro
