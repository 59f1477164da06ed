#include "core/utils/number_text.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace elmaro {

namespace {
std::string_view trimmed(std::string_view t) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
    return t;
}
} // namespace

std::string doubleText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
    char buf[64];
    const double mag = std::fabs(value);
    const bool exponent = mag < 1e-6 || mag >= 1e21;
    auto res = std::to_chars(buf, buf + sizeof buf, value,
                             exponent ? std::chars_format::scientific : std::chars_format::fixed);
    std::string out(buf, res.ptr);
    if (exponent) {
        // to_chars writes 1e+21 / 1.5e-07; drop the exponent's leading zeros (1e-7).
        const auto e = out.find('e');
        std::string mant = out.substr(0, e);
        std::string exp = out.substr(e + 1);
        char sign = exp[0];
        std::string digits = exp.substr(1);
        while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
        return mant + "e" + sign + digits;
    }
    if (out.find('.') == std::string::npos) out += ".0";
    return out;
}

QString doubleQText(double value) { return QString::fromStdString(doubleText(value)); }

QString plainAmount(double value) {
    if (value == std::round(value)) return QString::number(value, 'f', 0);
    return QString::number(value, 'f', 2);
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    std::int64_t v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<double> parseDouble(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int64_t> roundedScaled(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0 || decimals > 17) return std::nullopt;
    // The shortest text that reads back to the value: [-]d[.ddd]e[+-]x.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    const auto exponent = parseInteger(text.substr(e + 1));
    if (!exponent) return std::nullopt;
    // value = 0.d1d2d3... x 10^(exponent + 1); the scaled value keeps `whole` digits before the point.
    const std::int64_t whole = *exponent + 1 + decimals;
    if (whole > 18) return std::nullopt;
    std::int64_t scaled = 0;
    bool roundUp = false;
    for (std::int64_t i = 0; i < std::max<std::int64_t>(whole, 0); ++i)
        scaled = scaled * 10 + (i < static_cast<std::int64_t>(digits.size()) ? digits[static_cast<size_t>(i)] - '0' : 0);
    if (whole >= 0 && whole < static_cast<std::int64_t>(digits.size()))
        roundUp = digits[static_cast<size_t>(whole)] >= '5';
    if (roundUp) ++scaled;
    return negative ? -scaled : scaled;
}

double roundCents(double value) {
    const double scaled = value * 100.0;
    if (!std::isfinite(scaled)) return scaled / 100.0;
    // From 2^53 up every double is whole: there is nothing to round.
    if (std::fabs(scaled) >= 9007199254740992.0) return value;
    const auto cents = roundedScaled(value, 2);
    if (!cents) return std::round(scaled) / 100.0;
    return static_cast<double>(*cents) / 100.0;
}

} // namespace elmaro
