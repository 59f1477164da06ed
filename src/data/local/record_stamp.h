#pragma once
// The time text of a row's last change, kept exactly as it was written (it goes back to the file and to
// the server unchanged). Nearly every stamp is a short ASCII text such as "2026-03-01T10:00:00.123Z":
// those live inside the value itself, so a million loaded rows cost no heap block for their stamps. Any
// other text (longer, or not ASCII) is held as a QString.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace elmaro {

class RecordStamp {
public:
    // The longest text kept inline, in bytes; the last byte of the value holds the length.
    static constexpr qsizetype kInlineCapacity = 31;

    RecordStamp() noexcept;
    RecordStamp(const QString& text); // implicit: rows are written with a QString stamp
    // Straight from UTF-8 (the file's text): an inline stamp makes no QString.
    static RecordStamp fromUtf8(std::string_view utf8);

    RecordStamp(const RecordStamp& other) noexcept;
    RecordStamp(RecordStamp&& other) noexcept;
    RecordStamp& operator=(const RecordStamp& other) noexcept;
    RecordStamp& operator=(RecordStamp&& other) noexcept;
    ~RecordStamp();

    bool isEmpty() const noexcept;
    QString toString() const;
    QByteArray toUtf8() const;
    std::string toStdString() const;
    // The UTF-8 bytes without a copy for an inline stamp; any other is converted into `spare`, which must
    // outlive the view.
    std::string_view utf8(QByteArray& spare) const;

    friend bool operator==(const RecordStamp& a, const RecordStamp& b) noexcept;
    friend bool operator==(const RecordStamp& a, const QString& b) noexcept;

private:
    static constexpr std::size_t kSize = 32;
    static constexpr unsigned char kOnHeap = 0xff;
    static_assert(sizeof(QString) <= static_cast<std::size_t>(kInlineCapacity));

    bool onHeap() const noexcept { return storage_[kSize - 1] == kOnHeap; }
    QString& heap() noexcept;
    const QString& heap() const noexcept;
    // The inline text; only for an inline stamp.
    std::string_view inlineText() const noexcept;
    // Makes this (with no live QString) a copy of, or the taker of, `other`'s text.
    void copyFrom(const RecordStamp& other) noexcept;
    void takeFrom(RecordStamp& other) noexcept;
    // Ends a held QString and leaves the stamp empty and inline.
    void clear() noexcept;

    alignas(QString) unsigned char storage_[kSize];
};

static_assert(sizeof(RecordStamp) == 32);

} // namespace elmaro
