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

double roundCents(double value) {
    if (!std::isfinite(value)) return value;
    // 2.675 is stored as 2.67499999999999982236431605997495353221893310546875: a product that lies within
    // binary noise of a half cent is that half cent, so the rounding agrees with the decimal amount.
    const double scaled = value * 100.0;
    const double floor = std::floor(scaled);
    const double fraction = scaled - floor;
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(scaled));
    if (std::fabs(fraction - 0.5) <= tolerance) return (scaled < 0 ? floor : floor + 1.0) / 100.0;
    return std::round(scaled) / 100.0; // halves away from zero
}

} // namespace elmaro
