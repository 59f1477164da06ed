#pragma once
// "yyyy-MM-ddTHH:mm:ss", the form this app writes its stamps in, as a number of 40 bits that writes back
// the same bytes: second (6 bits), minute (6), hour (5), day (5), month (4) and year (14), low bits first.
// Only a text whose every field is in range packs; the month is never zero, so neither is a packed stamp.

#include <array>
#include <cstddef>
#include <cstdint>

namespace elmaro::stampform {

inline constexpr std::size_t kLength = 19;
inline constexpr int kBits = 40;

namespace detail {
inline constexpr int kSecond = 0, kMinute = 6, kHour = 12, kDay = 17, kMonth = 22, kYear = 26;

constexpr unsigned daysIn(unsigned year, unsigned month) {
    constexpr std::array<unsigned, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}
} // namespace detail

// The number of a text of `length` characters in the form; zero for any other text. `at(i)` is the text's
// i-th character code.
template <class At> std::uint64_t pack(std::size_t length, At at) {
    using namespace detail;
    if (length != kLength) return 0;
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
    return (std::uint64_t{year} << kYear) | (std::uint64_t{month} << kMonth) | (std::uint64_t{day} << kDay) |
           (std::uint64_t{hour} << kHour) | (std::uint64_t{minute} << kMinute) | (std::uint64_t{second} << kSecond);
}

// The kLength characters of a packed stamp, written to `out`.
inline void write(std::uint64_t packed, char* out) noexcept {
    using namespace detail;
    auto put = [&](std::size_t at, unsigned value, std::size_t digits) {
        for (std::size_t i = digits; i-- > 0; value /= 10) out[at + i] = static_cast<char>('0' + value % 10);
    };
    auto field = [&](int shift, unsigned bits) { return static_cast<unsigned>(packed >> shift) & ((1u << bits) - 1); };
    put(0, field(kYear, 14), 4);
    out[4] = '-';
    put(5, field(kMonth, 4), 2);
    out[7] = '-';
    put(8, field(kDay, 5), 2);
    out[10] = 'T';
    put(11, field(kHour, 5), 2);
    out[13] = ':';
    put(14, field(kMinute, 6), 2);
    out[16] = ':';
    put(17, field(kSecond, 6), 2);
}

} // namespace elmaro::stampform
