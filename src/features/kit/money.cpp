/*
 * Turns an amount into display text; both overloads for Money unpack it and end in the first
 * function, so the order of checks there decides the result.
 */
#include "features/kit/money.h"

#include "core/utils/fmt.h"

namespace elmaro {

QString money(const QString& currency, bool hidden, double amount, MoneyStyle style) {
    // Tested before the style, and with a fixed number of dots, so neither style nor text length
    // reveals the amount.
    if (hidden) return currency + QStringLiteral(" \u2022\u2022\u2022\u2022\u2022\u2022");
    if (style.compact) return Fmt::moneyCompact(currency, amount);
    if (style.signedForm) return Fmt::signedMoney(currency, amount);
    return Fmt::money(amount, currency);
}

QString money(const Money& m, bool hidden, MoneyStyle style) {
    return money(m.currency, hidden, m.amount, style);
}

QString money(const Money& m, const PrivacyController& privacy, MoneyStyle style) {
    return money(m.currency, privacy.hidden(), m.amount, style);
}

} // namespace elmaro
