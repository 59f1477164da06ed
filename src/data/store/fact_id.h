#pragma once
// A record id as the facts of a list item keep it: its hash, and its text inline when short (every id this
// system makes is 36 characters), so passes compare ids inside the list's own memory instead of reaching
// into each record. Longer ids point at text that the facts' owner keeps alive.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace elmaro {

class FactId {
public:
    FactId() = default;
    // `text` must outlive the id when it is longer than kInline.
    explicit FactId(std::string_view text) : hash_(std::hash<std::string_view>()(text)) {
        if (text.size() <= kInline) {
            size_ = static_cast<std::uint8_t>(text.size());
            std::memcpy(bytes_, text.data(), text.size());
        } else {
            size_ = kExternal;
            const char* p = text.data();
            const std::uint32_t n = static_cast<std::uint32_t>(text.size());
            std::memcpy(bytes_, &p, sizeof p);
            std::memcpy(bytes_ + sizeof p, &n, sizeof n);
        }
    }

    std::string_view view() const {
        if (size_ != kExternal) return {bytes_, size_};
        const char* p = nullptr;
        std::uint32_t n = 0;
        std::memcpy(&p, bytes_, sizeof p);
        std::memcpy(&n, bytes_ + sizeof p, sizeof n);
        return {p, n};
    }
    std::size_t hash() const { return hash_; }
    bool empty() const { return size_ == 0; }
    bool operator==(std::string_view other) const { return view() == other; }
    operator std::string_view() const { return view(); }

private:
    static constexpr std::size_t kInline = 39;
    static constexpr std::uint8_t kExternal = 255;
    std::size_t hash_ = std::hash<std::string_view>()(std::string_view());
    char bytes_[kInline] = {};
    std::uint8_t size_ = 0;
};

} // namespace elmaro
