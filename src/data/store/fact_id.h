#pragma once
// A record id as the facts of a list item keep it: one word. The text is kept once for the whole process in
// a pool of ids (an account has a few hundred wallets and categories, each read by thousands of
// transactions), so passes compare ids inside a small block that stays in cache instead of reaching into each
// record, and a list item holds a pointer rather than a copy. The pool is bounded: past its bound, or for a
// long id, the id views the text it was made from, which its owner keeps alive, or for a text too long to
// view in one word, a copy its owner keeps.
//
// The word is one of three forms:
// - none: zero, the empty id;
// - a view: the text's address in the low 48 bits (no address a process is given reaches past them) and its
//   size in the 15 bits above;
// - headed: the top bit set and the address of a head (the text's hash, size and pool number) followed by
//   the text: every pooled id, and an id too long for a view, copied by its owner.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace elmaro {

class FactId {
public:
    FactId() = default;

    // Whether a text outlives the ids made of it: a view into its record does, a text made while reading the
    // record (an id written with escapes, or a number's digits) does not.
    enum class Text { Lasting, Passing };
    // The id of `text`: pooled when the pool takes it; else a view of a lasting text; else a copy made by
    // keep(std::string) -> const std::string&, which must store the bytes it is given for as long as the id
    // lives and is called at most once.
    template <class Keep> static FactId of(std::string_view text, Text life, Keep&& keep) {
        if (text.empty()) return {};
        if (const FactId id = pooledOf(text); !id.empty()) return id;
        if (life == Text::Lasting && fitsView(text.data(), text.size())) return FactId(viewWord(text));
        const std::string& kept = keep(headed(text));
        return FactId(reinterpret_cast<std::uintptr_t>(kept.data()) | kHeaded);
    }

    std::string_view view() const {
        const char* at = reinterpret_cast<const char*>(word_ & kAddress);
        if (!(word_ & kHeaded)) return {at, static_cast<std::size_t>(word_ >> kSizeShift)};
        return {at + sizeof(Head), head().size};
    }
    // The std::hash of the text; the head keeps it beside the text.
    std::size_t hash() const {
        if (word_ & kHeaded) return head().hash;
        if (word_ == 0) return emptyHash();
        return std::hash<std::string_view>()(view());
    }
    bool empty() const { return word_ == 0; }
    bool operator==(std::string_view other) const { return view() == other; }
    operator std::string_view() const { return view(); }

    // Whether the pool holds this id's text (for tests and the pool's bound).
    bool pooled() const { return (word_ & (kHeaded | kPooled)) == (kHeaded | kPooled); }

    // A pooled id as a number from 1 up to kMostPooled (0 for any other id): a handle smaller than the id for
    // facts kept by the million that are compared and counted but seldom read as text. Two ids of one text
    // are both pooled, with one number, or neither: the pool takes a text the first time it is offered or
    // never.
    std::uint32_t number() const;
    // The pooled id of a number given by number(): where its entry lies, without a look into the pool.
    static FactId numbered(std::uint32_t number) {
        const std::size_t n = number - 1;
        const char* block = pooledBlocks[n / kPooledPerBlock].load(std::memory_order_acquire);
        return FactId(reinterpret_cast<std::uintptr_t>(block + n % kPooledPerBlock * kPooledEntry) | kHeaded |
                      kPooled);
    }
    // Offers the text to the pool: the number of its pooled id, 0 when the pool does not take it.
    static std::uint32_t offer(std::string_view text);
    static constexpr std::uint32_t kMostPooled = std::uint32_t{1} << 16;

    // The id of a headed copy that `of` had kept, from the start of the bytes its owner keeps.
    static FactId headedAt(const char* bytes) {
        return FactId(reinterpret_cast<std::uintptr_t>(bytes) | kHeaded);
    }

    // What precedes the text of a headed id.
    struct Head {
        std::size_t hash;
        std::uint32_t size;
        std::uint32_t number; // 0 unless pooled
    };
    // The pool's entries: a head and room for the longest text it takes, kPooledPerBlock to a block that
    // lives as long as the process; the blocks by number / kPooledPerBlock, filled by the pool (fact_id.cpp).
    static constexpr std::size_t kLongestPooled = 64;
    static constexpr std::size_t kPooledEntry = sizeof(Head) + kLongestPooled;
    static constexpr std::size_t kPooledPerBlock = 512;
    static std::atomic<const char*> pooledBlocks[kMostPooled / kPooledPerBlock];

    // The longest text a view holds.
    static constexpr std::size_t kLongestView = (std::size_t{1} << 15) - 1;

private:
    static constexpr int kSizeShift = 48;
    static constexpr std::uintptr_t kAddress = (std::uintptr_t{1} << kSizeShift) - 1;
    static constexpr std::uintptr_t kHeaded = std::uintptr_t{1} << 63;
    static constexpr std::uintptr_t kPooled = std::uintptr_t{1} << 62; // beside kHeaded (else a size's bit)

    explicit FactId(std::uintptr_t word) : word_(word) {}
    static bool fitsView(const char* text, std::size_t size) {
        return size <= kLongestView && (reinterpret_cast<std::uintptr_t>(text) & ~kAddress) == 0;
    }
    static std::uintptr_t viewWord(std::string_view text) {
        return reinterpret_cast<std::uintptr_t>(text.data()) | (std::uintptr_t{text.size()} << kSizeShift);
    }
    // The pooled id of the text, added when new and the pool has room; none otherwise.
    static FactId pooledOf(std::string_view text);
    // The bytes of a headed copy of a text the pool does not hold.
    static std::string headed(std::string_view text);
    Head head() const {
        Head h;
        std::memcpy(&h, reinterpret_cast<const void*>(word_ & kAddress), sizeof h);
        return h;
    }
    static std::size_t emptyHash() {
        static const std::size_t hash = std::hash<std::string_view>()(std::string_view());
        return hash;
    }

    std::uintptr_t word_ = 0;
};

} // namespace elmaro
