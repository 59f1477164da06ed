#include "data/local/record_stamp.h"

#include <array>

namespace elmaro {

namespace {

// The length of the app's own form, "yyyy-MM-ddTHH:mm:ss".
constexpr std::size_t kFormLength = 19;

// The fields of "yyyy-MM-ddTHH:mm:ss", each in its own bits above the low bit (which a plain word leaves
// clear): second (6), minute (6), hour (5), day (5), month (4), year (14). The month is never zero, so
// neither is a packed stamp.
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
// gives the same bytes); zero for any other text. `at(i)` is the text's i-th character code.
template <class At> std::uint64_t packedOf(std::size_t length, At at) {
    if (length != kFormLength) return 0;
    if (at(4) != '-' || at(7) != '-' || at(10) != 'T' || at(13) != ':' || at(16) != ':') return 0;
    // A code below '0' wraps around to a large number, so one comparison tells a digit.
    bool digits = true;
    auto two = [&](std::size_t i) {
        const std::uint32_t high = static_cast<std::uint32_t>(at(i)) - '0';
        const std::uint32_t low = static_cast<std::uint32_t>(at(i + 1)) - '0';
        digits = digits && high <= 9 && low <= 9;
        return high * 10 + low;
    };
    const unsigned year = two(0) * 100 + two(2), month = two(5), day = two(8), hour = two(11), minute = two(14),
                   second = two(17);
    if (!digits || month < 1 || month > 12 || day < 1 || day > daysIn(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return 0;
    return (std::uint64_t{year} << kYearShift) | (std::uint64_t{month} << kMonthShift) |
           (std::uint64_t{day} << kDayShift) | (std::uint64_t{hour} << kHourShift) |
           (std::uint64_t{minute} << kMinuteShift) | (std::uint64_t{second} << kSecondShift);
}

} // namespace

RecordStamp::RecordStamp(const QString& text) {
    if (text.isEmpty()) return;
    const QChar* chars = text.constData();
    const std::uint64_t packed =
        packedOf(static_cast<std::size_t>(text.size()), [chars](std::size_t i) { return chars[i].unicode(); });
    word_ = packed ? TaggedText::plain(packed) : TaggedText::holding(text);
}

RecordStamp RecordStamp::fromUtf8(std::string_view utf8) {
    RecordStamp stamp;
    if (utf8.empty()) return stamp;
    // A byte of a longer UTF-8 sequence is never a digit or a separator, so the bytes are read as characters.
    const char* bytes = utf8.data();
    const std::uint64_t packed =
        packedOf(utf8.size(), [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); });
    stamp.word_ = packed ? TaggedText::plain(packed)
                         : TaggedText::holding(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    return stamp;
}

void RecordStamp::write(char* out) const noexcept {
    auto put = [&](std::size_t at, unsigned value, std::size_t digits) {
        for (std::size_t i = digits; i-- > 0; value /= 10) out[at + i] = static_cast<char>('0' + value % 10);
    };
    const std::uint64_t packed = word_.word();
    auto field = [&](int shift, unsigned bits) { return static_cast<unsigned>(packed >> shift) & ((1u << bits) - 1); };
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
    if (word_.isEmpty()) return {};
    if (word_.isHeld()) return word_.held();
    char text[kFormLength];
    write(text);
    return QString::fromLatin1(text, static_cast<qsizetype>(kFormLength));
}

QByteArray RecordStamp::toUtf8() const {
    if (word_.isEmpty()) return {};
    if (word_.isHeld()) return word_.held().toUtf8();
    QByteArray out(static_cast<qsizetype>(kFormLength), Qt::Uninitialized);
    write(out.data());
    return out;
}

std::string RecordStamp::toStdString() const {
    if (word_.isEmpty()) return {};
    if (word_.isHeld()) return word_.held().toStdString();
    std::string out(kFormLength, '\0');
    write(out.data());
    return out;
}

std::string_view RecordStamp::utf8(QByteArray& spare) const {
    if (word_.isEmpty()) return {};
    if (word_.isHeld()) {
        spare = word_.held().toUtf8();
    } else {
        spare.resize(static_cast<qsizetype>(kFormLength));
        write(spare.data());
    }
    return {spare.constData(), static_cast<std::size_t>(spare.size())};
}

bool operator==(const RecordStamp& a, const QString& b) noexcept {
    if (a.word_.isEmpty()) return b.isEmpty();
    if (a.word_.isHeld()) return a.word_.held() == b;
    if (b.size() != static_cast<qsizetype>(kFormLength)) return false;
    char text[kFormLength];
    a.write(text);
    return b == QLatin1String(text, static_cast<qsizetype>(kFormLength));
}

} // namespace elmaro
