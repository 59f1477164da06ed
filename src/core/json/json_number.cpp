/*
 * Reads a number in two steps: the token is checked against JSON's grammar, then converted by
 * std::from_chars as an integer where possible and else as a double. The same grammar check stands
 * alone in isJsonNumberText, so a caller that got no number can tell one too large from text that
 * is none.
 */
#include "core/json/json_number.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace elmaro {

namespace {

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?; sets whether it had neither a fraction nor an exponent.
bool wellFormed(std::string_view t, bool& whole) {
    size_t i = 0;
    const size_t n = t.size();
    if (i < n && t[i] == '-') ++i;
    if (i >= n) return false;
    // Nothing but a fraction or an exponent may follow a leading zero: 012 stops after the 0 and
    // fails the final test that the whole token was used.
    if (t[i] == '0') {
        ++i;
    } else if (digit(t[i])) {
        while (i < n && digit(t[i])) ++i;
    } else {
        return false;
    }
    whole = true;
    if (i < n && t[i] == '.') {
        whole = false;
        ++i;
        if (i >= n || !digit(t[i])) return false;
        while (i < n && digit(t[i])) ++i;
    }
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        whole = false;
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        if (i >= n || !digit(t[i])) return false;
        while (i < n && digit(t[i])) ++i;
    }
    return i == n;
}

// Whether a well-formed number too far from 1 for a double is large (else it is tiny): the power of ten
// of its first significant digit, from the digits and the exponent.
bool beyondLargest(std::string_view t) {
    // Called for numbers std::from_chars found out of range, so the sign of the sum is enough:
    // 1e400 gives 0 + 400, large; 0.001e-400 gives -3 - 400, tiny.
    size_t i = t.front() == '-' ? 1 : 0;
    long long power = -1;
    bool seen = false;
    long long fractionZeros = 0;
    for (; i < t.size() && digit(t[i]); ++i)
        if (seen || t[i] != '0') seen = true, ++power;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && digit(t[i]); ++i) {
            if (seen) continue;
            if (t[i] != '0') seen = true, power = -fractionZeros - 1;
            else ++fractionZeros;
        }
    if (!seen) return false; // zero with a huge exponent is still zero
    long long exponent = 0;
    if (i < t.size()) {
        // Steps over the e; the grammar check has made sure that a digit follows it, after an
        // optional sign.
        ++i;
        const bool negative = t[i] == '-';
        if (t[i] == '+' || t[i] == '-') ++i;
        // The cap keeps a long exponent from overflowing the sum.
        for (; i < t.size(); ++i) exponent = std::min(exponent * 10 + (t[i] - '0'), 1000000LL);
        if (negative) exponent = -exponent;
    }
    return power + exponent > 0;
}

} // namespace

// Goes by the kind, not the value: 5 gives 5, but 5.0 was read as Double and gives none, as does
// 9223372036854775808, one above the maximum.
std::optional<std::int64_t> JsonNumber::asInt64() const {
    if (kind == Kind::Signed) return integer;
    if (kind == Kind::Unsigned && natural <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(natural);
    return std::nullopt;
}

namespace {

std::string_view trimmed(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' ||
                              token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

} // namespace

bool isJsonNumberText(std::string_view token) {
    bool whole = false;
    return wellFormed(trimmed(token), whole);
}

std::optional<JsonNumber> readJsonNumber(std::string_view token) {
    token = trimmed(token);
    bool whole = false;
    // The grammar has to be checked first, as std::from_chars also takes text JSON does not allow,
    // such as inf or 01.
    if (!wellFormed(token, whole)) return std::nullopt;
    const char* begin = token.data();
    const char* end = begin + token.size();
    JsonNumber out;
    if (whole) {
        if (token.front() == '-') {
            // A whole number that does not fit falls through to the double below:
            // -9223372036854775809 becomes a Double, rounded to the nearest one.
            if (std::from_chars(begin, end, out.integer).ec == std::errc()) {
                out.kind = JsonNumber::Kind::Signed;
                out.number = static_cast<double>(out.integer);
                return out;
            }
        } else if (std::from_chars(begin, end, out.natural).ec == std::errc()) {
            out.kind = JsonNumber::Kind::Unsigned;
            out.number = static_cast<double>(out.natural);
            return out;
        }
    }
    out.kind = JsonNumber::Kind::Double;
    const auto read = std::from_chars(begin, end, out.number);
    if (read.ec == std::errc::result_out_of_range) {
        if (beyondLargest(token)) return std::nullopt;
        // On a range error std::from_chars leaves its output unchanged, so the zero is set here,
        // with the sign kept: -1e-400 reads as -0.0.
        out.number = token.front() == '-' ? -0.0 : 0.0;
    } else if (read.ec != std::errc() || read.ptr != end) {
        return std::nullopt;
    }
    return out;
}

} // namespace elmaro
