/*
 * Holds the parts of TaggedText that allocate, copy and free the QString behind a tagged word.
 */
#include "data/local/tagged_text.h"

#include <utility>

namespace elmaro {

TaggedText TaggedText::holding(QString text) {
    TaggedText out;
    out.word_ = reinterpret_cast<std::uintptr_t>(new QString(std::move(text))) | kHeld;
    return out;
}

std::uint64_t TaggedText::copyOf(const TaggedText& other) {
    return reinterpret_cast<std::uintptr_t>(new QString(other.held())) | kHeld;
}

TaggedText& TaggedText::operator=(const TaggedText& other) {
    if (this != &other) {
        // The copy is made first, so if its allocation throws, this object keeps its old text; the
        // move then frees that text.
        TaggedText copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void TaggedText::releaseHeld() noexcept {
    delete reinterpret_cast<QString*>(untagged());
    word_ = 0;
}

} // namespace elmaro
