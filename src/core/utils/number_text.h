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

// Halves away from zero, to cents: 100 x value rounded, divided by 100. A half is judged on the value's
// shortest decimal text, so 2.675 (stored as 2.67499999...) gives 2.68 like the typed text says; a value
// whose 100-fold is not finite stays not finite.
double roundCents(double value);

// The value times 10^decimals rounded to a whole number (halves away from zero, judged on the shortest
// decimal text as above); none when the value is not finite or the result does not fit 64 bits.
std::optional<std::int64_t> roundedScaled(double value, int decimals);

} // namespace elmaro
