#pragma once
// The rule every record's amounts meet on their way into the store, whoever writes it: each amount field
// of its kind holds a finite number within largestAmount, kept to the cent as the editors keep it. The
// store applies it to every save; readers of outside files and of the server ask it first, so that they
// can name the row or record they refuse.

#include "core/json/record.h"

#include <QString>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace elmaro {

// The fields of a kind that hold money (none for a kind without any). A pending message's figures are what
// its text said and never enter a total: posting it goes through the transaction or transfer it makes.
std::span<const std::string_view> amountKeys(const QString& kind);

struct AmountFault {
    enum class Why { NotNumber, TooLarge };
    std::string key;
    Why why = Why::NotNumber;
    // "the amount in \"fee\" is above 999,999,999,999.99" or "... is not a number".
    QString text() const;
};

// The first amount field of the record that breaks the rule; a missing or null field breaks none. A text
// that reads as a number is held to its value.
// `rounded`, when given, tells whether some amount has more than two decimals (kept to the cent when saved).
std::optional<AmountFault> amountFault(const QString& kind, const Record& record, bool* rounded = nullptr);

// The record with every amount field at whole cents (halves away from zero, -0 as 0); none when it already
// is. Raises AmountRefused when a field breaks the rule.
std::optional<Record> amountsInCents(const QString& kind, const Record& record);
// The same with the record's amount fields already read, in amountKeys(kind) order.
std::optional<Record> amountsInCents(const QString& kind, const Record& record,
                                     std::span<const JsonField> fields);

// Whether some amount field of the record, as it came from the server, reads as a number above the
// largest amount: the record cannot be held without spoiling every total it enters.
bool beyondLargestAmount(const QString& kind, const OrderedJson& object);

class AmountRefused : public std::invalid_argument {
public:
    AmountRefused(const QString& kind, const QString& syncId, const AmountFault& fault);
    AmountFault fault;
};

} // namespace elmaro
