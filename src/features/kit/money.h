#pragma once
// The display text of an amount on every screen: always with the currency it is in (the page names it, or
// the amount carries it), honouring the hide-amounts switch.

#include "core/utils/money.h"
#include "features/navigation/currency_provider.h"
#include "features/navigation/privacy_controller.h"

#include <QString>

namespace elmaro {

struct MoneyStyle {
    bool compact = false;
    bool signedForm = false; // "+" before amounts above zero
};

// The first rule that applies: hidden gives the code and " ••••••"; then compact; then signed; else
// Fmt::money.
QString money(const QString& currency, bool hidden, double amount, MoneyStyle style = {});
// The same for an amount that carries its currency.
QString money(const Money& m, bool hidden, MoneyStyle style = {});
QString money(const Money& m, const PrivacyController& privacy, MoneyStyle style = {});

} // namespace elmaro
