#pragma once
// The kind text of a stored row, in one word. A million rows share a handful of kinds: a kind this app
// knows points at its one text, which lives as long as the program; any other text (a row from a newer
// server or file may carry one) is held by the row as its own copy, kept exactly.

#include "data/local/tagged_text.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace elmaro {

class RecordKind {
public:
    RecordKind() noexcept = default;
    RecordKind(const QString& text); // implicit: rows are written with a QString kind
    static RecordKind fromUtf8(std::string_view utf8);
    // Copied, moved and freed as its word: a kind moved from is the empty kind, all zero bytes.

    const QString& text() const noexcept {
        if (word_.isEmpty()) return empty();
        return *reinterpret_cast<const QString*>(word_.untagged());
    }
    operator const QString&() const noexcept { return text(); }

    bool isEmpty() const noexcept { return text().isEmpty(); }
    QByteArray toUtf8() const { return text().toUtf8(); }
    std::string toStdString() const { return text().toStdString(); }

    // A held text never equals a known kind (those are always shared), so two unheld kinds are equal only
    // when they are the same one.
    friend bool operator==(const RecordKind& a, const RecordKind& b) noexcept { return a.word_ == b.word_; }
    friend bool operator==(const RecordKind& a, const QString& b) noexcept { return a.text() == b; }

private:
    static const QString& empty() noexcept;
    // The shared text for a known kind or the empty text, else null.
    static const QString* known(QStringView text) noexcept;
    static const QString* known(std::string_view utf8) noexcept;
    static TaggedText shared(const QString* kind) noexcept {
        return TaggedText::plain(reinterpret_cast<std::uintptr_t>(kind));
    }

    // Empty for the empty text; a known kind as the plain address of its text; any other text held.
    TaggedText word_;
};

static_assert(sizeof(RecordKind) == 8);
// Rows move, never copy, when a vector of them grows.
static_assert(std::is_nothrow_move_constructible_v<RecordKind>);

} // namespace elmaro
