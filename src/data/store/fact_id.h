#pragma once
// A record id as the facts of a list item keep it: its hash and a view of its text. The text is kept once for
// the whole process in a pool of ids (an account has a few hundred wallets and categories, each read by
// thousands of transactions), so passes compare ids inside a small block that stays in cache instead of
// reaching into each record, and a list item holds a pointer rather than a copy. The pool is bounded: past
// its bound, or for a long id, the id views the text it was made from, which its owner keeps alive.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace elmaro {

class FactId {
public:
    FactId() = default;
    // `text` must outlive the id unless the pool takes it.
    explicit FactId(std::string_view text);

    std::string_view view() const {
        const char* text = reinterpret_cast<const char*>(text_ & ~kPooled);
        if (!(text_ & kPooled)) return {text, word_};
        std::size_t size;
        std::memcpy(&size, text - kSizeBefore, sizeof size);
        return {text, size};
    }
    // The std::hash of the text. A pooled id keeps it in place of its size, which its pool entry holds beside
    // the text, so a list item holds two ids in the space one took with its size and hash both.
    std::size_t hash() const {
        if (text_ & kPooled) return word_;
        if (word_ == 0) return emptyHash();
        return std::hash<std::string_view>()(view());
    }
    bool empty() const { return !(text_ & kPooled) && word_ == 0; }
    bool operator==(std::string_view other) const { return view() == other; }
    operator std::string_view() const { return view(); }

    // Whether the pool holds this id's text (for tests and the pool's bound).
    bool pooled() const { return (text_ & kPooled) != 0; }

    // How far before a pooled text its size is kept (fact_id.cpp).
    static constexpr std::size_t kSizeBefore = sizeof(std::size_t);

private:
    // Set in the address of a pooled text: no address a process is given reaches the top bit.
    static constexpr std::uintptr_t kPooled = std::uintptr_t{1} << 63;
    static std::size_t emptyHash() {
        static const std::size_t hash = std::hash<std::string_view>()(std::string_view());
        return hash;
    }

    std::uintptr_t text_ = 0;
    std::size_t word_ = 0; // a pooled id's hash, any other id's size
};

} // namespace elmaro
