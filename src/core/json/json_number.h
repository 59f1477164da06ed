#pragma once
// A JSON number read from its own text, so the value never depends on a decoder's number reader:
// integers stay exact, fractions and exponents are the nearest double (std::from_chars).

#include <cstdint>
#include <optional>
#include <string_view>

namespace elmaro {

struct JsonNumber {
    enum class Kind : std::uint8_t { Signed, Unsigned, Double };
    Kind kind = Kind::Signed;
    std::int64_t integer = 0;  // Signed
    std::uint64_t natural = 0; // Unsigned
    double number = 0;         // every kind, as a double

    // An integer that fits in int64 (Signed, or Unsigned up to its maximum).
    std::optional<std::int64_t> asInt64() const;
};

// token: a number as JSON writes it, white space after it allowed. A whole number with a minus sign is
// Signed, without one Unsigned, while it fits; beyond that, and with a fraction or an exponent, Double.
// None for text that is no JSON number and for a magnitude beyond the largest double; a magnitude
// below the smallest one reads as zero.
std::optional<JsonNumber> readJsonNumber(std::string_view token);

// Whether token is a number as JSON writes it (white space after it allowed), whatever its magnitude.
bool isJsonNumberText(std::string_view token);

} // namespace elmaro
