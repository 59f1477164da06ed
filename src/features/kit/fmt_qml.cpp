/*
 * Hands QML's calls on to the shared formatting functions. It keeps no state and signals nothing,
 * so a binding refreshes only when something it reads itself changes.
 */
#include "features/kit/fmt_qml.h"

#include "core/utils/fmt.h"
#include "features/kit/money.h"

namespace elmaro {

QString FmtQml::money(double amount, const QString& currency) const { return Fmt::money(amount, currency); }

QString FmtQml::moneyText(const QString& currency, bool hidden, double amount, bool compact, bool signedForm) const {
    // Plain money would find the two-argument member, which hides the namespace's function.
    return elmaro::money(currency, hidden, amount, MoneyStyle{compact, signedForm});
}

QString FmtQml::compact(double number) const { return Fmt::compact(number); }
QString FmtQml::shortDate(const QDateTime& moment) const { return Fmt::shortDate(moment); }
QString FmtQml::date(const QDateTime& moment) const { return Fmt::date(moment); }
QString FmtQml::dateTime(const QDateTime& moment) const { return Fmt::dateTime(moment); }
QString FmtQml::initials(const QString& name) const { return Fmt::initials(name); }
QString FmtQml::firstGrapheme(const QString& text) const { return Fmt::firstGrapheme(text); }
QString FmtQml::title(const QString& text) const { return Fmt::title(text); }
QString FmtQml::phone(const QString& text) const { return Fmt::phone(text); }

QVariant FmtQml::evaluate(const QString& text) const {
    const auto value = Fmt::evaluate(text);
    // No value becomes an invalid QVariant, undefined in QML; a result of 0 stays a number, so
    // test for undefined, not truthiness.
    return value ? QVariant(*value) : QVariant();
}

} // namespace elmaro
