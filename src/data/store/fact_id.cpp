#include "data/store/fact_id.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace elmaro {

static_assert(sizeof(FactId) == sizeof(std::uintptr_t));

namespace {

// Every id this system makes is 36 characters; longer ones are not pooled.
constexpr std::size_t kLongestPooled = 64;
// A few hundred ids make an account; the bound keeps an account of odd ids from growing the pool for good.
constexpr std::size_t kMostPooled = FactId::kMostPooled;
constexpr std::size_t kSlots = kMostPooled * 2; // a power of two, at most half full
constexpr std::size_t kPerBlock = 512;          // entries of a block: a power of two
constexpr std::size_t kBlocks = kMostPooled / kPerBlock;

struct Entry {
    FactId::Head head;
    char text[kLongestPooled];
};
static_assert(offsetof(Entry, text) == sizeof(FactId::Head));

// An open-addressing table that only grows: readers probe it without a lock (an entry, once published, is
// never changed or freed), writers add under the lock. Entries live in blocks kept for the whole process, so
// a view of one never dangles; the n-th entry added is the (n % kPerBlock)-th of block n / kPerBlock, and its
// number is n + 1.
class IdPool {
public:
    const Entry* find(std::string_view text, std::size_t hash) {
        if (const Entry* e = probe(text, hash).first) return e;
        std::lock_guard lock(mutex_);
        const auto [found, slot] = probe(text, hash);
        if (found) return found;
        if (closed_ || count_ >= kMostPooled) return nullptr;
        Entry* e = next();
        if (!e) {
            // Closed for good, so that a text is pooled for every id of it or for none.
            closed_ = true;
            return nullptr;
        }
        e->head.hash = hash;
        e->head.size = static_cast<std::uint32_t>(text.size());
        e->head.number = static_cast<std::uint32_t>(++count_);
        std::memcpy(e->text, text.data(), text.size());
        slots_[slot].store(e, std::memory_order_release);
        return e;
    }
    const Entry* numbered(std::uint32_t number) const {
        const std::size_t n = number - 1;
        return blocks_[n / kPerBlock].load(std::memory_order_acquire) + n % kPerBlock;
    }

private:
    // The entry of this text, or the free slot where it would go.
    std::pair<const Entry*, std::size_t> probe(std::string_view text, std::size_t hash) const {
        for (std::size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
            const Entry* e = slots_[i].load(std::memory_order_acquire);
            if (!e) return {nullptr, i};
            if (e->head.hash == hash && e->head.size == text.size() &&
                std::memcmp(e->text, text.data(), text.size()) == 0)
                return {e, i};
        }
    }
    // Room for the entry numbered count_ + 1; none when a block cannot be had where an id's word can point.
    Entry* next() {
        const std::size_t block = count_ / kPerBlock;
        Entry* entries = blocks_[block].load(std::memory_order_relaxed);
        if (!entries) {
            entries = new (std::nothrow) Entry[kPerBlock];
            if (!entries) return nullptr;
            if (reinterpret_cast<std::uintptr_t>(entries + kPerBlock) >> 48) {
                delete[] entries;
                return nullptr;
            }
            blocks_[block].store(entries, std::memory_order_release);
        }
        return entries + count_ % kPerBlock;
    }

    std::atomic<const Entry*> slots_[kSlots] = {};
    std::atomic<Entry*> blocks_[kBlocks] = {};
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

FactId FactId::numbered(std::uint32_t number) {
    return FactId(reinterpret_cast<std::uintptr_t>(pool().numbered(number)) | kHeaded | kPooled);
}

std::uint32_t FactId::offer(std::string_view text) {
    if (text.empty() || text.size() > kLongestPooled) return 0;
    const Entry* e = pool().find(text, std::hash<std::string_view>()(text));
    return e ? e->head.number : 0;
}

} // namespace elmaro
