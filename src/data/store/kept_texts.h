#pragma once
// The few texts a list item's facts keep of their own (an id written with escapes, a note lower-cased), made
// once when the facts are read and shared by every copy of them: one counted pointer, none at all for the
// usual record, whose facts only view its own text.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace elmaro {

template <std::size_t N> class KeptTexts {
public:
    KeptTexts() noexcept = default;
    KeptTexts(const KeptTexts& other) noexcept : texts_(other.texts_) {
        if (texts_) texts_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    KeptTexts(KeptTexts&& other) noexcept : texts_(std::exchange(other.texts_, nullptr)) {}
    KeptTexts& operator=(KeptTexts other) noexcept {
        std::swap(texts_, other.texts_);
        return *this;
    }
    ~KeptTexts() {
        if (texts_) drop(texts_);
    }

    // Stores text `i` and returns where it lives; only while the facts are being read, before any copy.
    const std::string& keep(std::size_t i, std::string text) {
        if (!texts_) texts_ = new Texts;
        texts_->texts[i] = std::move(text);
        return texts_->texts[i];
    }

    // Text `i` as stored; empty when nothing was.
    std::string_view at(std::size_t i) const {
        return texts_ ? std::string_view(texts_->texts[i]) : std::string_view();
    }

    // For a holder that keeps the texts' address packed in a word of its own: release() hands over the
    // texts with the reference these held (none when nothing was stored), and the holder then counts its
    // copies with share() and drop() and reads the texts with textAt().
    struct Texts {
        std::atomic<std::uint32_t> refs{1};
        std::array<std::string, N> texts;
    };
    Texts* release() noexcept { return std::exchange(texts_, nullptr); }
    static void share(Texts* texts) noexcept { texts->refs.fetch_add(1, std::memory_order_relaxed); }
    static void drop(Texts* texts) noexcept {
        if (texts->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete texts;
    }
    static std::string_view textAt(const Texts* texts, std::size_t i) { return texts->texts[i]; }

private:
    Texts* texts_ = nullptr;
};

} // namespace elmaro
