#pragma once
// The rules of the editors' shared fields, for QML as the singleton "EditorFields": the wallet dropdown's
// items and hint (a selection that is not listed shows the hint, never a stale name) and the plain amount
// text of amount fields. Wallets travel as their records (see wallets/wallet_pages.h).

#include "data/models/wallet.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class EditorFields : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit EditorFields(QObject* parent = nullptr) : QObject(parent) {}

    // The item text: the wallet's display icon, two blanks, its name, then " · " and its currency.
    static QString walletText(const Wallet& wallet);
    // The refusal of a transfer between wallets of two currencies: a transfer carries one amount.
    static QString currenciesDiffer(const QString& from, const QString& to);
    // "Choose a wallet" when there are wallets, "Add a wallet first" when there are none.
    static QString walletHint(qsizetype count);

    // Items {value: syncId, text} of the wallets (records in QVariants), in their order.
    Q_INVOKABLE QVariantList walletItems(const QVariantList& wallets) const;
    // The index of the item whose value is `selectedId`, or -1 (the hint shows).
    Q_INVOKABLE int indexOf(const QVariantList& items, const QString& selectedId) const;
    Q_INVOKABLE QString hint(int count) const { return walletHint(count); }
    Q_INVOKABLE QString plain(double amount) const;
};

} // namespace elmaro
