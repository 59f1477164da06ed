#include "data/local/record_stamp.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace elmaro {

namespace {

bool fitsInline(std::string_view utf8) {
    return utf8.size() <= static_cast<std::size_t>(RecordStamp::kInlineCapacity) &&
           std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool fitsInline(const QString& text) {
    return text.size() <= RecordStamp::kInlineCapacity &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

RecordStamp::RecordStamp() noexcept : storage_{} {}

RecordStamp::RecordStamp(const QString& text) : storage_{} {
    if (fitsInline(text)) {
        for (qsizetype i = 0; i < text.size(); ++i) storage_[i] = static_cast<unsigned char>(text[i].unicode());
        storage_[kSize - 1] = static_cast<unsigned char>(text.size());
    } else {
        new (storage_) QString(text);
        storage_[kSize - 1] = kOnHeap;
    }
}

RecordStamp RecordStamp::fromUtf8(std::string_view utf8) {
    RecordStamp stamp;
    if (fitsInline(utf8)) {
        // An empty view may hold no pointer, which memcpy must never be given.
        if (!utf8.empty()) std::memcpy(stamp.storage_, utf8.data(), utf8.size());
        stamp.storage_[kSize - 1] = static_cast<unsigned char>(utf8.size());
    } else {
        new (stamp.storage_) QString(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        stamp.storage_[kSize - 1] = kOnHeap;
    }
    return stamp;
}

RecordStamp::RecordStamp(const RecordStamp& other) noexcept {
    copyFrom(other);
}

RecordStamp::RecordStamp(RecordStamp&& other) noexcept {
    takeFrom(other);
}

RecordStamp& RecordStamp::operator=(const RecordStamp& other) noexcept {
    if (this != &other) {
        clear();
        copyFrom(other);
    }
    return *this;
}

RecordStamp& RecordStamp::operator=(RecordStamp&& other) noexcept {
    if (this != &other) {
        clear();
        takeFrom(other);
    }
    return *this;
}

RecordStamp::~RecordStamp() {
    if (onHeap()) heap().~QString();
}

bool RecordStamp::isEmpty() const noexcept {
    return onHeap() ? heap().isEmpty() : storage_[kSize - 1] == 0;
}

QString RecordStamp::toString() const {
    if (onHeap()) return heap();
    const std::string_view text = inlineText();
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray RecordStamp::toUtf8() const {
    if (onHeap()) return heap().toUtf8();
    const std::string_view text = inlineText();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string RecordStamp::toStdString() const {
    if (onHeap()) return heap().toStdString();
    return std::string(inlineText());
}

std::string_view RecordStamp::utf8(QByteArray& spare) const {
    if (!onHeap()) return inlineText();
    spare = heap().toUtf8();
    return {spare.constData(), static_cast<std::size_t>(spare.size())};
}

bool operator==(const RecordStamp& a, const RecordStamp& b) noexcept {
    if (!a.onHeap() && !b.onHeap()) return a.inlineText() == b.inlineText();
    if (a.onHeap()) return b == a.heap();
    return a == b.heap();
}

bool operator==(const RecordStamp& a, const QString& b) noexcept {
    if (a.onHeap()) return a.heap() == b;
    const std::string_view text = a.inlineText();
    return b == QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

QString& RecordStamp::heap() noexcept {
    return *std::launder(reinterpret_cast<QString*>(storage_));
}

const QString& RecordStamp::heap() const noexcept {
    return *std::launder(reinterpret_cast<const QString*>(storage_));
}

std::string_view RecordStamp::inlineText() const noexcept {
    return {reinterpret_cast<const char*>(storage_), storage_[kSize - 1]};
}

void RecordStamp::copyFrom(const RecordStamp& other) noexcept {
    if (other.onHeap()) {
        new (storage_) QString(other.heap());
        storage_[kSize - 1] = kOnHeap;
    } else {
        std::memcpy(storage_, other.storage_, kSize);
    }
}

void RecordStamp::takeFrom(RecordStamp& other) noexcept {
    if (other.onHeap()) {
        new (storage_) QString(std::move(other.heap()));
        storage_[kSize - 1] = kOnHeap;
        other.clear();
    } else {
        std::memcpy(storage_, other.storage_, kSize);
    }
}

void RecordStamp::clear() noexcept {
    if (onHeap()) heap().~QString();
    std::memset(storage_, 0, kSize);
}

} // namespace elmaro
