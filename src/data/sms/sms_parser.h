#pragma once
// The SMS text parser: pure functions that cut a pasted block into single messages and read a
// mobile-money or bank confirmation text into a ParsedSms. Text it cannot read gives none; it keeps no
// state, reads no clock and never puts message text into an exception or a log line.

#include "data/sms/parsed_sms.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace elmaro {

// The size of the money that the known message of a transaction code moved, or none.
using AmountOfCode = std::function<std::optional<double>(const QString& code)>;

// The money message of `text`, or none when it reports no money movement. `displayName`: the signed-in
// user's display name; `ownNames`: further names the user is addressed by; `amountOfCode`, when given,
// gives a reversal that names the reversed code but no amount the size of that code's message.
std::optional<ParsedSms> parseSms(const QString& text, const std::optional<QString>& displayName,
                                  const QStringList& ownNames = {}, const AmountOfCode& amountOfCode = {});
// The single messages of a pasted block, in order.
QStringList splitMessages(const QString& text);
// The names the text addresses after "Dear ", in order of appearance, repeats kept.
QStringList addressedNames(const QString& text);
// An all-capitals name in title case, keeping abbreviations; a name with a lower-case letter unchanged.
std::optional<QString> titleName(const std::optional<QString>& text);

// The parser's own helpers, reachable by its tests; nothing else calls them.
namespace sms_internal {
std::optional<QString> _clean(const std::optional<QString>& text);
std::optional<double> _num(const std::optional<QString>& text);
std::optional<QString> _reference(const QString& text);
struct DateRead {
    QDateTime date;
    bool statesTime = false;
};
std::optional<DateRead> _parseDate(const QString& text);
struct PhoneSplit {
    std::optional<QString> name;
    std::optional<QString> phone;
};
PhoneSplit _splitPhone(const std::optional<QString>& raw);
bool _keepCaps(const QString& word);
bool _isOwnName(const std::optional<QString>& counterparty, const std::optional<QString>& name);
} // namespace sms_internal

} // namespace elmaro
