#pragma once
// Every money, number and date text of the application, and the reader of amount fields. English
// conventions whatever the machine's locale (QLocale en_US): "," groups thousands, "." marks decimals.

#include "core/utils/clock.h"
#include "core/utils/money.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace elmaro {

class Fmt {
public:
    static inline const QString defaultCurrency = QStringLiteral("KES");

    // "-" for amounts below zero, the code, a blank, the magnitude grouped by thousands, with two
    // decimals only when its whole cents have a part below one unit. Written from the whole cents.
    static QString money(double amount, const QString& currency = defaultCurrency);
    // money with "+" before amounts above zero ("signed" is a C++ keyword, hence the name).
    static QString signedMoney(const QString& currency, double amount);
    // money below 100,000 in magnitude, else the compact form ("KES 2.5M").
    static QString moneyCompact(const QString& currency, double amount);
    // The same, each in the amount's own currency.
    static QString money(const Money& m) { return money(m.amount, m.currency); }
    static QString signedMoney(const Money& m) { return signedMoney(m.currency, m.amount); }
    static QString moneyCompact(const Money& m) { return moneyCompact(m.currency, m.amount); }
    // A plain number: compact from 10,000 in magnitude ("12.3K"), else whole and grouped.
    static QString compact(double number);

    static QString shortDate(const QDateTime& moment); // 5 Mar
    static QString date(const QDateTime& moment);      // 5 Mar 2025
    static QString dateTime(const QDateTime& moment);  // 5 Mar 2025, 14:07

    // "Today", "Tomorrow", "In n days" or "n days ago", by calendar days from today.
    static QString untilDay(const QDateTime& moment, const Clock& clock);
    static QString greeting(const Clock& clock);

    // One or two upper-case first letters (whole graphemes), or "?".
    static QString initials(const QString& name);
    // The text's first grapheme (a letter with its marks, or a whole emoji); empty for an empty text.
    static QString firstGrapheme(const QString& text);
    // Lower-cased, each word capitalised, words joined with one blank.
    static QString title(const QString& text);
    // A Kenyan number of 12 digits as "+254 712 345 678"; any other text unchanged.
    static QString phone(const QString& text);

    // Reads an amount field as an arithmetic expression; the value rounded to cents, or none when the
    // text is empty, invalid, too long or too deeply nested, or the value is not finite.
    static std::optional<double> evaluate(const QString& text);
    // A field that may stay empty: 0 when the text is blank, else as evaluate (none when it does not read).
    static std::optional<double> evaluateOrZero(const QString& text);

    // Longest field text and deepest nesting (parentheses and unary minus) that evaluate reads.
    static constexpr int maxExpressionLength = 1024;
    static constexpr int maxExpressionDepth = 64;
};

} // namespace elmaro
