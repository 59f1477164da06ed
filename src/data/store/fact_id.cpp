#include "data/store/fact_id.h"

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace elmaro {

namespace {

// Every id this system makes is 36 characters; longer ones are not pooled.
constexpr std::size_t kLongestPooled = 64;
// A few hundred ids make an account; the bound keeps an account of odd ids from growing the pool for good.
constexpr std::size_t kMostPooled = 1 << 16;
constexpr std::size_t kBlock = 64 * 1024;

// Texts are copied into blocks that live as long as the process, so a view of one never dangles.
class IdPool {
public:
    const char* find(std::string_view text) {
        std::lock_guard lock(mutex_);
        if (const auto it = ids_.find(text); it != ids_.end()) return it->data();
        if (ids_.size() >= kMostPooled) return nullptr;
        if (blocks_.empty() || used_ + text.size() > kBlock) {
            blocks_.push_back(std::make_unique<char[]>(kBlock));
            used_ = 0;
        }
        char* at = blocks_.back().get() + used_;
        std::memcpy(at, text.data(), text.size());
        used_ += text.size();
        ids_.insert(std::string_view(at, text.size()));
        return at;
    }
    bool holds(const char* text) {
        std::lock_guard lock(mutex_);
        for (const auto& block : blocks_)
            if (text >= block.get() && text < block.get() + kBlock) return true;
        return false;
    }

private:
    std::mutex mutex_;
    std::unordered_set<std::string_view> ids_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;
};

IdPool& pool() {
    static IdPool* const instance = new IdPool; // never destroyed: facts may outlive static destruction's order
    return *instance;
}

// The last ids this thread met, by hash: a list's records name the same few ids over and over, so most
// lookups never take the pool's lock.
struct Recent {
    std::size_t hash = 0;
    std::size_t size = 0;
    const char* text = nullptr;
};
thread_local std::array<Recent, 64> recent;

} // namespace

FactId::FactId(std::string_view text) : text_(text.data()), size_(text.size()), hash_(std::hash<std::string_view>()(text)) {
    if (text.empty() || text.size() > kLongestPooled) return;
    Recent& slot = recent[hash_ % recent.size()];
    if (slot.text && slot.hash == hash_ && slot.size == size_ && std::memcmp(slot.text, text.data(), size_) == 0) {
        text_ = slot.text;
        return;
    }
    if (const char* pooled = pool().find(text)) {
        text_ = pooled;
        slot = {hash_, size_, pooled};
    }
}

bool FactId::pooled() const { return text_ && pool().holds(text_); }

} // namespace elmaro
