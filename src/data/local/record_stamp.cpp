#include "data/local/record_stamp.h"

#include <array>
#include <optional>
#include <utility>

namespace elmaro {

namespace {

// The fields of "yyyy-MM-ddTHH:mm:ss", each in its own bits above the tag bit: second (6), minute (6),
// hour (5), day (5), month (4), year (14).
constexpr int kSecondShift = 1, kMinuteShift = 7, kHourShift = 13, kDayShift = 18, kMonthShift = 23,
              kYearShift = 27;

bool leap(unsigned year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned daysIn(unsigned year, unsigned month) {
    static constexpr std::array<unsigned, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : days[month - 1];
}

// The packed form of a text in the app's own form (fixed width, every field in range, so writing it back
// gives the same bytes); nothing for any other text. `at(i)` is the text's i-th character code.
template <class At> std::optional<std::uint64_t> packedOf(std::size_t length, At at) {
    if (length != 19) return std::nullopt;
    constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd";
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char32_t c = at(i);
        if (shape[i] == 'd' ? (c < '0' || c > '9') : c != static_cast<char32_t>(shape[i])) return std::nullopt;
    }
    auto number = [&](std::size_t from, std::size_t digits) {
        unsigned v = 0;
        for (std::size_t i = from; i < from + digits; ++i) v = v * 10 + static_cast<unsigned>(at(i) - '0');
        return v;
    };
    const unsigned year = number(0, 4), month = number(5, 2), day = number(8, 2), hour = number(11, 2),
                   minute = number(14, 2), second = number(17, 2);
    if (month < 1 || month > 12 || day < 1 || day > daysIn(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    return (std::uint64_t{year} << kYearShift) | (std::uint64_t{month} << kMonthShift) |
           (std::uint64_t{day} << kDayShift) | (std::uint64_t{hour} << kHourShift) |
           (std::uint64_t{minute} << kMinuteShift) | (std::uint64_t{second} << kSecondShift) | 1;
}

} // namespace

RecordStamp::RecordStamp(const QString& text) {
    if (text.isEmpty()) return;
    const auto packed = packedOf(static_cast<std::size_t>(text.size()),
                                 [&](std::size_t i) { return char32_t{text[qsizetype(i)].unicode()}; });
    bits_ = packed ? *packed : reinterpret_cast<std::uint64_t>(new QString(text));
}

RecordStamp RecordStamp::fromUtf8(std::string_view utf8) {
    RecordStamp stamp;
    if (utf8.empty()) return stamp;
    // A byte of a longer UTF-8 sequence is never a digit or a separator, so the bytes are read as characters.
    const auto packed = packedOf(utf8.size(), [&](std::size_t i) { return char32_t{static_cast<unsigned char>(utf8[i])}; });
    stamp.bits_ = packed ? *packed
                         : reinterpret_cast<std::uint64_t>(
                               new QString(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))));
    return stamp;
}

RecordStamp::RecordStamp(const RecordStamp& other)
    : bits_(other.bits_ == 0 || other.packed() ? other.bits_
                                               : reinterpret_cast<std::uint64_t>(new QString(other.held()))) {}

RecordStamp& RecordStamp::operator=(const RecordStamp& other) {
    if (this != &other) {
        RecordStamp copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RecordStamp& RecordStamp::operator=(RecordStamp&& other) noexcept {
    if (this != &other) {
        release();
        bits_ = other.bits_;
        other.bits_ = 0;
    }
    return *this;
}

RecordStamp::~RecordStamp() {
    release();
}

void RecordStamp::release() noexcept {
    if (bits_ != 0 && !packed()) delete reinterpret_cast<QString*>(bits_);
    bits_ = 0;
}

bool RecordStamp::isEmpty() const noexcept {
    // A held text is never empty: the empty text is the zero word.
    return bits_ == 0;
}

void RecordStamp::write(char* out) const noexcept {
    auto put = [&](std::size_t at, unsigned value, std::size_t digits) {
        for (std::size_t i = digits; i-- > 0; value /= 10) out[at + i] = static_cast<char>('0' + value % 10);
    };
    auto field = [&](int shift, unsigned bits) { return static_cast<unsigned>(bits_ >> shift) & ((1u << bits) - 1); };
    put(0, field(kYearShift, 14), 4);
    out[4] = '-';
    put(5, field(kMonthShift, 4), 2);
    out[7] = '-';
    put(8, field(kDayShift, 5), 2);
    out[10] = 'T';
    put(11, field(kHourShift, 5), 2);
    out[13] = ':';
    put(14, field(kMinuteShift, 6), 2);
    out[16] = ':';
    put(17, field(kSecondShift, 6), 2);
}

QString RecordStamp::toString() const {
    if (bits_ == 0) return {};
    if (!packed()) return held();
    char text[kPackedLength];
    write(text);
    return QString::fromLatin1(text, static_cast<qsizetype>(kPackedLength));
}

QByteArray RecordStamp::toUtf8() const {
    if (bits_ == 0) return {};
    if (!packed()) return held().toUtf8();
    QByteArray out(static_cast<qsizetype>(kPackedLength), Qt::Uninitialized);
    write(out.data());
    return out;
}

std::string RecordStamp::toStdString() const {
    if (bits_ == 0) return {};
    if (!packed()) return held().toStdString();
    std::string out(kPackedLength, '\0');
    write(out.data());
    return out;
}

std::string_view RecordStamp::utf8(QByteArray& spare) const {
    if (bits_ == 0) return {};
    if (!packed()) {
        spare = held().toUtf8();
    } else {
        spare.resize(static_cast<qsizetype>(kPackedLength));
        write(spare.data());
    }
    return {spare.constData(), static_cast<std::size_t>(spare.size())};
}

bool operator==(const RecordStamp& a, const RecordStamp& b) noexcept {
    // A held text is never in the packed form nor empty, so only two held texts need their characters read.
    if (a.bits_ == 0 || a.packed() || b.bits_ == 0 || b.packed()) return a.bits_ == b.bits_;
    return a.held() == b.held();
}

bool operator==(const RecordStamp& a, const QString& b) noexcept {
    if (a.bits_ == 0) return b.isEmpty();
    if (!a.packed()) return a.held() == b;
    if (b.size() != static_cast<qsizetype>(RecordStamp::kPackedLength)) return false;
    char text[RecordStamp::kPackedLength];
    a.write(text);
    return b == QLatin1String(text, static_cast<qsizetype>(RecordStamp::kPackedLength));
}

} // namespace elmaro
