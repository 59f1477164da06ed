#include "data/store/fact_id.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace elmaro {

namespace {

// Every id this system makes is 36 characters; longer ones are not pooled.
constexpr std::size_t kLongestPooled = 64;
// A few hundred ids make an account; the bound keeps an account of odd ids from growing the pool for good.
constexpr std::size_t kMostPooled = std::size_t{1} << 16;
constexpr std::size_t kSlots = kMostPooled * 2; // a power of two, at most half full
constexpr std::size_t kBlock = 64 * 1024;

struct Entry {
    std::size_t hash;
    std::size_t size;
    char text[kLongestPooled];
};
static_assert(offsetof(Entry, text) - offsetof(Entry, size) == FactId::kSizeBefore);

// An open-addressing table that only grows: readers probe it without a lock (an entry, once published, is
// never changed or freed), writers add under the lock. Entries live in blocks kept for the whole process, so
// a view of one never dangles.
class IdPool {
public:
    const char* find(std::string_view text, std::size_t hash) {
        if (const Entry* e = probe(text, hash).first) return e->text;
        std::lock_guard lock(mutex_);
        const auto [found, slot] = probe(text, hash);
        if (found) return found->text;
        if (count_ >= kMostPooled) return nullptr;
        Entry* e = next();
        e->hash = hash;
        e->size = text.size();
        std::memcpy(e->text, text.data(), text.size());
        slots_[slot].store(e, std::memory_order_release);
        ++count_;
        return e->text;
    }

private:
    // The entry of this text, or the free slot where it would go.
    std::pair<const Entry*, std::size_t> probe(std::string_view text, std::size_t hash) const {
        for (std::size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
            const Entry* e = slots_[i].load(std::memory_order_acquire);
            if (!e) return {nullptr, i};
            if (e->hash == hash && e->size == text.size() && std::memcmp(e->text, text.data(), text.size()) == 0)
                return {e, i};
        }
    }
    Entry* next() {
        constexpr std::size_t perBlock = kBlock / sizeof(Entry);
        if (blocks_.empty() || used_ == perBlock) {
            blocks_.push_back(std::make_unique<Entry[]>(perBlock));
            used_ = 0;
        }
        return &blocks_.back()[used_++];
    }

    std::atomic<const Entry*> slots_[kSlots] = {};
    std::mutex mutex_;
    std::size_t count_ = 0;
    std::vector<std::unique_ptr<Entry[]>> blocks_;
    std::size_t used_ = 0;
};

IdPool& pool() {
    static IdPool* const instance = new IdPool; // never destroyed: facts may be read during static destruction
    return *instance;
}

} // namespace

FactId::FactId(std::string_view text) : text_(reinterpret_cast<std::uintptr_t>(text.data())), word_(text.size()) {
    if (text.empty() || text.size() > kLongestPooled) return;
    const std::size_t hash = std::hash<std::string_view>()(text);
    if (const char* pooled = pool().find(text, hash)) {
        text_ = reinterpret_cast<std::uintptr_t>(pooled) | kPooled;
        word_ = hash;
    }
}

} // namespace elmaro
