/*
 * Chooses the icon shown for a wallet: its own when the record has one, else one looked up by
 * wallet type.
 */
#include "data/models/wallet.h"

#include <QHash>

namespace elmaro {

QString Wallet::typeIcon(const QString& type) {
    // Built once, on the first call; keys match exactly, including letter case.
    static const QHash<QString, QString> icons{
        {QStringLiteral("Cash"), QStringLiteral("\U0001F4B5")},
        {QStringLiteral("Bank Account"), QStringLiteral("\U0001F3E6")},
        {QStringLiteral("Mobile Money"), QStringLiteral("\U0001F4F1")},
        {QStringLiteral("Money Market Fund"), QStringLiteral("\U0001F4C8")},
        {QStringLiteral("Credit Card"), QStringLiteral("\U0001F4B3")},
        {QStringLiteral("Savings"), QStringLiteral("\U0001F437")},
        {QStringLiteral("Investment"), QStringLiteral("\U0001F4B9")},
        {QStringLiteral("Other"), QStringLiteral("\U0001F45B")},
    };
    return icons.value(type, QStringLiteral("\U0001F4B3"));
}

QString Wallet::displayIcon() const {
    if (auto own = icon()) return *own;
    // A wallet without a type reads as "Other" and so gets the purse; the card is for type names
    // not in the table.
    return typeIcon(type());
}

} // namespace elmaro
