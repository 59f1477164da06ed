#pragma once
// The time text of a row's last change, kept exactly as it was written (it goes back to the file and to
// the server unchanged), in one word. Nearly every stamp is in the form this app writes,
// "2026-03-01T10:00:00": such a stamp is kept as its date and time packed into a number, which gives back
// the same bytes, so a million loaded rows cost no heap block for their stamps. Any other text (another
// precision, a zone, a year outside 0000-9999, not ASCII) is held as a QString.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace elmaro {

class RecordStamp {
public:
    RecordStamp() noexcept = default;
    RecordStamp(const QString& text); // implicit: rows are written with a QString stamp
    // Straight from UTF-8 (the file's text): a stamp in the app's own form makes no QString.
    static RecordStamp fromUtf8(std::string_view utf8);

    RecordStamp(const RecordStamp& other);
    RecordStamp(RecordStamp&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
    RecordStamp& operator=(const RecordStamp& other);
    RecordStamp& operator=(RecordStamp&& other) noexcept {
        if (this != &other) {
            release();
            bits_ = other.bits_;
            other.bits_ = 0;
        }
        return *this;
    }
    ~RecordStamp() { release(); }

    bool isEmpty() const noexcept;
    QString toString() const;
    QByteArray toUtf8() const;
    std::string toStdString() const;
    // The UTF-8 bytes, written into `spare` (reused without a new block when it already has the room),
    // which must outlive the view.
    std::string_view utf8(QByteArray& spare) const;

    friend bool operator==(const RecordStamp& a, const RecordStamp& b) noexcept;
    friend bool operator==(const RecordStamp& a, const QString& b) noexcept;

private:
    static constexpr std::uint64_t kPacked = 1;

    bool packed() const noexcept { return bits_ & kPacked; }
    const QString& held() const noexcept { return *reinterpret_cast<const QString*>(bits_); }
    // Writes a packed stamp's text into `out`, which has room for its 19 bytes.
    void write(char* out) const noexcept;
    void release() noexcept {
        if (bits_ != 0 && !packed()) releaseHeld();
    }
    void releaseHeld() noexcept;

    // Zero for the empty text; a packed stamp with the low bit set; else the address of the held QString.
    std::uint64_t bits_ = 0;
};

static_assert(sizeof(RecordStamp) == 8);

} // namespace elmaro
