#pragma once
// The time text of a row's last change, kept exactly as it was written (it goes back to the file and to
// the server unchanged), in one word. Nearly every stamp is in the form this app writes,
// "2026-03-01T10:00:00": such a stamp is kept as its date and time packed into a number, which gives back
// the same bytes, so a million loaded rows cost no heap block for their stamps. Any other text (another
// precision, a zone, a year outside 0000-9999, not ASCII) is held as a QString.

#include "data/local/tagged_text.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace elmaro {

class RecordStamp {
public:
    RecordStamp() noexcept = default;
    RecordStamp(const QString& text); // implicit: rows are written with a QString stamp
    // Straight from UTF-8 (the file's text): a stamp in the app's own form makes no QString.
    static RecordStamp fromUtf8(std::string_view utf8);
    // Copied, moved and freed as its word: a stamp moved from is the empty stamp, all zero bytes.

    // A held text is never empty: the empty text is the empty word.
    bool isEmpty() const noexcept { return word_.isEmpty(); }
    QString toString() const;
    QByteArray toUtf8() const;
    std::string toStdString() const;
    // The UTF-8 bytes, written into `spare` (reused without a new block when it already has the room),
    // which must outlive the view.
    std::string_view utf8(QByteArray& spare) const;

    // A held text is never in the packed form nor empty, so only two held texts need their characters read.
    friend bool operator==(const RecordStamp& a, const RecordStamp& b) noexcept { return a.word_ == b.word_; }
    friend bool operator==(const RecordStamp& a, const QString& b) noexcept;

private:
    // Writes a packed stamp's text into `out`, which has room for its 19 bytes.
    void write(char* out) const noexcept;

    // Empty for the empty text; a stamp in the app's own form as its packed plain word; any other text held.
    TaggedText word_;
};

static_assert(sizeof(RecordStamp) == 8);
// Rows move, never copy, when a vector of them grows.
static_assert(std::is_nothrow_move_constructible_v<RecordStamp>);

} // namespace elmaro
