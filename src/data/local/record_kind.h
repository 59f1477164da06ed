#pragma once
// The kind text of a stored row, in one word. A million rows share a handful of kinds: a kind this app
// knows points at its one text, which lives as long as the program; any other text (a row from a newer
// server or file may carry one) is held by the row as its own copy, kept exactly.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace elmaro {

class RecordKind {
public:
    RecordKind() noexcept = default;
    RecordKind(const QString& text); // implicit: rows are written with a QString kind
    static RecordKind fromUtf8(std::string_view utf8);

    RecordKind(const RecordKind& other);
    RecordKind(RecordKind&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
    RecordKind& operator=(const RecordKind& other);
    RecordKind& operator=(RecordKind&& other) noexcept {
        if (this != &other) {
            release();
            bits_ = other.bits_;
            other.bits_ = 0;
        }
        return *this;
    }
    ~RecordKind() { release(); }

    const QString& text() const noexcept {
        if (bits_ == 0) return empty();
        return *reinterpret_cast<const QString*>(bits_ & ~kHeld);
    }
    operator const QString&() const noexcept { return text(); }

    bool isEmpty() const noexcept { return text().isEmpty(); }
    QByteArray toUtf8() const { return text().toUtf8(); }
    std::string toStdString() const { return text().toStdString(); }

    // A held text never equals a known kind (those are always shared), so two unheld kinds are equal only
    // when they are the same one.
    friend bool operator==(const RecordKind& a, const RecordKind& b) noexcept {
        if (a.bits_ == b.bits_) return true;
        if (!(a.bits_ & kHeld) || !(b.bits_ & kHeld)) return false;
        return a.text() == b.text();
    }
    friend bool operator==(const RecordKind& a, const QString& b) noexcept { return a.text() == b; }

private:
    static constexpr std::uintptr_t kHeld = 1;
    static const QString& empty() noexcept;
    // The shared text for a known kind or the empty text, else null.
    static const QString* known(QStringView text) noexcept;
    static const QString* known(std::string_view utf8) noexcept;
    void release() noexcept {
        if (bits_ & kHeld) releaseHeld();
    }
    void releaseHeld() noexcept;

    // Null for the empty text; else the address of the text, with the low bit set when this kind holds it.
    std::uintptr_t bits_ = 0;
};

static_assert(sizeof(RecordKind) == sizeof(void*));

} // namespace elmaro
