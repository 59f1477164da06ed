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

    std::string_view view() const { return {text_, size_}; }
    // The std::hash of the text: a pooled id keeps it beside its text, so a list item holds two ids in the
    // space one took with its own copy of the hash.
    std::size_t hash() const {
        if (!pooled_) return std::hash<std::string_view>()(view());
        std::size_t h;
        std::memcpy(&h, text_ - kHashBefore, sizeof h);
        return h;
    }
    bool empty() const { return size_ == 0; }
    bool operator==(std::string_view other) const { return view() == other; }
    operator std::string_view() const { return view(); }

    // Whether the pool holds this id's text (for tests and the pool's bound).
    bool pooled() const { return pooled_; }

    // How far before a pooled text its hash is kept (fact_id.cpp).
    static constexpr std::size_t kHashBefore = 2 * sizeof(std::size_t);

private:
    const char* text_ = nullptr;
    std::uint32_t size_ = 0;
    bool pooled_ = false;
};

} // namespace elmaro
