#pragma once
// Text forms of numbers shared by the record readers, the server readers and the file exports.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace elmaro {

// A double's text: the shortest form that reads back to the same value, with ".0" on whole
// values (129.0 gives "129.0", 0.1 gives "0.1"); exponent form below 1e-6 and from 1e21 up.
std::string doubleText(double value);
QString doubleQText(double value);

// An amount as editors and rule summaries show it: no decimals when whole, else exactly two,
// no grouping (1500, 12.50, -7.25).
QString plainAmount(double value);

// Tolerant number parsing of text: surrounding white space ignored; none when it does not parse.
// parseInteger accepts an optional sign and decimal digits only; parseDouble rejects non-finite results.
std::optional<std::int64_t> parseInteger(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

// To whole cents through the amount's decimal text, halves away from zero (2.675 gives 2.68, -1.005 gives
// -1.01); rounding a rounded amount gives it back unchanged, whatever its size.
double roundCents(double value);

// The largest amount any field takes: above it a double no longer keeps every cent through sums.
inline constexpr double largestAmount = 999'999'999'999.99;
// The one text every amount field shows when it refuses an amount above largestAmount.
QString largestAmountMessage();
// Whether a field may take the amount: at most largestAmount in size.
bool withinLargestAmount(double value);

} // namespace elmaro
