#pragma once
// What every pass over the transactions reads, taken from each record once, when the record enters the
// list: the date's sort key, the amount, the wallet and category ids and the report flag. Ids are pooled
// (FactId); one written with escapes is unescaped once into storage shared by every copy of the facts. The
// list's search reads the note and "code" from here, and its event and person filters look at the facts'
// handles of those ids before they look at the record; the grouped counts by event, by person and by
// recurring item key on the hashes of those ids.
//
// A million of these make a large account's list, so they are packed: the wallet and category ids as pool
// numbers in half a word each, the event, person and recurring ids as pool numbers in a few bits each, the
// note and the code as places in their record in one word, and the texts kept of their own, which few records
// need, behind that word.

#include "core/json/record.h"
#include "data/store/fact_id.h"
#include "data/store/kept_texts.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace elmaro {

struct TxnFacts {
    std::int64_t dateKey = 0;
    double amount = 0;
    // Empty when absent.
    FactId walletId() const { return idAt(0); }
    FactId categoryId() const { return idAt(1); }
    // Their pool numbers (FactId::number) without reading the pool: 0 when absent or not pooled.
    std::uint32_t walletNumber() const { return numberAt(0); }
    std::uint32_t categoryNumber() const { return numberAt(1); }
    // A word that tells the id from every other for as long as the facts and their copies live, read
    // without the pool, for tables keyed by id: its pool number, else the address of its kept copy (never
    // as low as a pool number); 0 when absent.
    std::uintptr_t walletKey() const { return keyAt(0); }
    std::uintptr_t categoryKey() const { return keyAt(1); }

    bool excludeFromReport() const { return (tags_ & kExcluded) != 0; }

    // The ids a transaction is tagged with.
    enum class Tag { Event, Person, Recurring };
    // Whether the transaction has one there (a text that is not empty).
    bool has(Tag tag) const { return code(tag) != 0; }
    // The std::hash of that id's text (idHash({}) when none). `record` is the one the facts were read from:
    // an id the pool does not hold is read from it again.
    std::size_t hashOf(Tag tag, const Record& record) const;
    // An id looked for among the tagged ones (a filter's, an edited item's), resolved once. It is offered to
    // the pool, so it has the number of every tag of its text whenever the facts were read.
    class Wanted {
    public:
        explicit Wanted(std::string_view id) : number_(FactId::offer(id)), empty_(id.empty()) {}

    private:
        friend struct TxnFacts;
        std::uint32_t number_;
        bool empty_;
    };
    // Whether the id there may be the wanted one: when it may, compare the record's id to be sure; when it
    // may not, it is not (an empty wanted id is never there).
    bool mayBe(Tag tag, const Wanted& wanted) const {
        if (wanted.empty_) return false;
        return code(tag) == (wanted.number_ ? wanted.number_ : kUnpooled);
    }

    // The note and the "code" for the search (empty when missing): a plain ASCII text is a view into the record
    // as written, so compare it with its ASCII letters folded to lower case; any other text is kept
    // lower-cased. `record` is the one the facts were read from, which the views are into.
    std::string_view noteText(const Record& record) const { return textOf(record, kNoteShift, 2); }
    std::string_view codeText(const Record& record) const { return textOf(record, 0, 3); }
    static std::size_t idHash(std::string_view id) { return std::hash<std::string_view>()(id); }

    // Reads the facts of a transaction record; `now` is the key of a date that is absent or unreadable.
    static TxnFacts of(const Record& record, std::int64_t now);

    TxnFacts() noexcept = default;
    // A copy shares the texts the facts keep; a move takes them.
    TxnFacts(const TxnFacts& other) noexcept {
        takeWords(other);
        if (Kept::Texts* k = kept()) Kept::share(k);
    }
    TxnFacts(TxnFacts&& other) noexcept {
        takeWords(other);
        other.texts_ = 0;
    }
    TxnFacts& operator=(TxnFacts other) noexcept {
        std::swap(dateKey, other.dateKey);
        std::swap(amount, other.amount);
        std::swap(ids_, other.ids_);
        std::swap(tags_, other.tags_);
        std::swap(texts_, other.texts_);
        return *this;
    }
    ~TxnFacts() {
        if (Kept::Texts* k = kept()) Kept::drop(k);
    }

private:
    // A tag's code: 0 for none, a pooled id's number, or kUnpooled for an id the pool does not hold.
    static constexpr int kTagBits = 21;
    static constexpr std::uint32_t kUnpooled = (std::uint32_t{1} << kTagBits) - 1;
    static_assert(FactId::kMostPooled < kUnpooled);
    static constexpr std::uint64_t kExcluded = std::uint64_t{1} << 63;
    // The searched texts' word: the note's size and its offset from the start of its record's block in the
    // high half, the code's in the low half, 16 bits each; or kInKept for the note's size and the address
    // of the texts kept in the low 48 bits, which then hold both texts.
    static constexpr int kNoteShift = 32;
    static constexpr int kSizeShift = 48;
    static constexpr std::uint64_t kAddress = (std::uint64_t{1} << kSizeShift) - 1;
    static constexpr std::size_t kInKept = 0xffff;
    static constexpr std::size_t kMostOffset = 0xffff;

    std::uint32_t code(Tag tag) const {
        return static_cast<std::uint32_t>(tags_ >> (kTagBits * static_cast<int>(tag))) & kUnpooled;
    }
    void setCode(Tag tag, std::uint32_t code) {
        tags_ |= std::uint64_t{code} << (kTagBits * static_cast<int>(tag));
    }
    std::string_view textOf(const Record& record, int shift, std::size_t slot) const {
        if (const Kept::Texts* k = kept()) return Kept::textAt(k, slot);
        const auto size = static_cast<std::size_t>(texts_ >> (shift + 16)) & 0xffff;
        if (size == 0) return {};
        const auto offset = static_cast<std::size_t>(texts_ >> shift) & 0xffff;
        return {static_cast<const char*>(record.identity()) + offset, size};
    }

    // The texts the facts keep of their own: the wallet's and the category's ids where the pool does not
    // hold them, then the note and the code where they are not views into the record. Few records have
    // any; the facts of one that has hold the texts' address in the texts' word, with the note and the code
    // among them even where they could have been viewed, so that they cost no word of their own.
    using Kept = KeptTexts<4>;
    Kept::Texts* kept() const {
        if ((texts_ >> kSizeShift) != kInKept) return nullptr;
        return reinterpret_cast<Kept::Texts*>(texts_ & kAddress);
    }
    void takeWords(const TxnFacts& other) noexcept {
        dateKey = other.dateKey;
        amount = other.amount;
        ids_[0] = other.ids_[0];
        ids_[1] = other.ids_[1];
        tags_ = other.tags_;
        texts_ = other.texts_;
    }

    // The wallet's and the category's ids: 0 for none, a pooled id's number, or kKeptId for an id the pool
    // does not hold, whose headed copy is among the texts kept (at its own slot).
    static constexpr std::uint32_t kKeptId = ~std::uint32_t{0};
    static_assert(FactId::kMostPooled < kKeptId);
    FactId idAt(std::size_t slot) const {
        const std::uint32_t id = ids_[slot];
        if (id == 0) return {};
        if (id != kKeptId) return FactId::numbered(id);
        return FactId::headedAt(Kept::textAt(kept(), slot).data());
    }

    std::uint32_t numberAt(std::size_t slot) const { return ids_[slot] == kKeptId ? 0 : ids_[slot]; }
    std::uintptr_t keyAt(std::size_t slot) const {
        if (ids_[slot] != kKeptId) return ids_[slot];
        return reinterpret_cast<std::uintptr_t>(Kept::textAt(kept(), slot).data());
    }

    std::uint32_t ids_[2] = {0, 0};
    // The three tags' codes from the lowest bits up, and the report flag in the top bit.
    std::uint64_t tags_ = 0;
    std::uint64_t texts_ = 0;
};

} // namespace elmaro
