#pragma once
// One word that is either a plain value its owner reads (the address of a text that lives on, a date packed
// into a number) or the address of a QString it holds as its own, for the fields a million in-memory rows
// keep. The held address carries the low bit, which a QString's alignment leaves free; a plain word never
// has it. Zero is the empty value, and a holder moved from is zero: the pages of loaded rows are handed back
// once their rows have moved out, and read as zero bytes from then on.

#include <QString>

#include <cstdint>

namespace elmaro {

class TaggedText {
public:
    TaggedText() noexcept = default;
    // A word without the low bit, for the owner to read back.
    static TaggedText plain(std::uint64_t word) noexcept {
        TaggedText out;
        out.word_ = word;
        return out;
    }
    // A copy of its own of `text`.
    static TaggedText holding(QString text);

    TaggedText(const TaggedText& other) : word_(other.isHeld() ? copyOf(other) : other.word_) {}
    TaggedText(TaggedText&& other) noexcept : word_(other.word_) { other.word_ = 0; }
    TaggedText& operator=(const TaggedText& other);
    TaggedText& operator=(TaggedText&& other) noexcept {
        if (this != &other) {
            release();
            word_ = other.word_;
            other.word_ = 0;
        }
        return *this;
    }
    ~TaggedText() { release(); }

    bool isEmpty() const noexcept { return word_ == 0; }
    bool isHeld() const noexcept { return word_ & kHeld; }
    // The plain word; for a held text its address with the low bit set.
    std::uint64_t word() const noexcept { return word_; }
    // The word without the low bit: the plain word, or the held text's address.
    std::uint64_t untagged() const noexcept { return word_ & ~kHeld; }
    // The held text; only where isHeld().
    const QString& held() const noexcept { return *reinterpret_cast<const QString*>(untagged()); }

    // The same word, or two held texts of the same characters. So a held text must never be one that a plain
    // word stands for: each owner keeps a text held only where it has no plain word for it.
    friend bool operator==(const TaggedText& a, const TaggedText& b) noexcept {
        if (a.word_ == b.word_) return true;
        if (!a.isHeld() || !b.isHeld()) return false;
        return a.held() == b.held();
    }

private:
    static constexpr std::uint64_t kHeld = 1;
    static_assert(alignof(QString) > kHeld, "a held text's address must leave the low bit free");
    static_assert(sizeof(std::uintptr_t) <= sizeof(std::uint64_t));

    static std::uint64_t copyOf(const TaggedText& other);
    void release() noexcept {
        if (isHeld()) releaseHeld();
    }
    void releaseHeld() noexcept;

    std::uint64_t word_ = 0;
};

static_assert(sizeof(TaggedText) == 8);

} // namespace elmaro
