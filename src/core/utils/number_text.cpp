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

namespace {
// The amount's decimal text rounded to cents. Below 1e13 the text keeps 15 significant digits, which every
// double holds exactly, so binary noise (2.675 stored as 2.67499999999999982...) and the residue of a sum
// fall away; above it the shortest text that reads back to the value.
double decimalCents(double value) {
    const double magnitude = std::fabs(value);
    char buf[64];
    const auto res = magnitude < 1e13 ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14)
                                      : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    const std::string_view text(buf, size_t(res.ptr - buf));
    const auto e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // The digits at or above the cents place; the one after them decides, halves away from zero.
    const int keep = exponent + 3;
    if (keep < 0) return std::copysign(0.0, value);
    std::string cents = digits.substr(0, std::min(digits.size(), size_t(keep)));
    cents.resize(size_t(keep), '0');
    if (size_t(keep) < digits.size() && digits[size_t(keep)] >= '5') {
        size_t i = cents.size();
        while (i > 0 && cents[i - 1] == '9') cents[--i] = '0';
        if (i == 0) cents.insert(cents.begin(), '1');
        else ++cents[i - 1];
    }
    if (cents.size() < 3) cents.insert(0, 3 - cents.size(), '0');
    cents.insert(cents.size() - 2, 1, '.');
    double out = 0;
    std::from_chars(cents.data(), cents.data() + cents.size(), out);
    return std::copysign(out, value);
}
} // namespace

double roundCents(double value) {
    if (!std::isfinite(value)) return value;
    const double scaled = value * 100.0;
    if (!std::isfinite(scaled)) return scaled;
    // Most amounts lie well away from a half cent; there the nearest whole cent is what the decimal text gives.
    if (std::fabs(value) < 1e11) {
        const double nearest = std::round(scaled);
        if (std::fabs(scaled - nearest) <= 0.25) return nearest / 100.0;
    }
    return decimalCents(value);
}

QString largestAmountMessage() { return QStringLiteral("Enter an amount up to 999,999,999,999.99."); }

bool withinLargestAmount(double value) { return std::fabs(value) <= largestAmount; }

} // namespace elmaro
