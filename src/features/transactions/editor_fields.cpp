/*
 * Builds the wallet dropdown's items and texts and finds the selected item again by its id.
 * walletItems() and indexOf() must agree on the "value" key, as one writes it and the other
 * searches it.
 */
#include "features/transactions/editor_fields.h"

#include "core/utils/number_text.h"
#include "features/wallets/wallet_pages.h"

namespace elmaro {

QString EditorFields::walletText(const Wallet& wallet) {
    return wallet.displayIcon() + QStringLiteral("  ") + wallet.name() + QStringLiteral(" \u00B7 ") + wallet.currency();
}

QString EditorFields::currenciesDiffer(const QString& from, const QString& to) {
    return QStringLiteral("These wallets hold different currencies (%1 and %2). Record the move as an expense "
                          "from one and an income to the other.")
        .arg(from, to);
}

QString EditorFields::walletHint(qsizetype count) {
    return count > 0 ? QStringLiteral("Choose a wallet") : QStringLiteral("Add a wallet first");
}

QVariantList EditorFields::walletItems(const QVariantList& wallets) const {
    QVariantList out;
    for (const QVariant& v : wallets) {
        // Entries that hold no record are left out, so an item's index can be lower than its
        // wallet's index in the input.
        if (!v.canConvert<Record>()) continue;
        const Wallet w(v.value<Record>());
        out.append(QVariantMap{{QStringLiteral("value"), w.syncId()}, {QStringLiteral("text"), walletText(w)}});
    }
    return out;
}

int EditorFields::indexOf(const QVariantList& items, const QString& selectedId) const {
    // Without this check an empty selection would match an item whose value is missing or empty,
    // since both read as an empty string.
    if (selectedId.isEmpty()) return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].toMap().value(QStringLiteral("value")).toString() == selectedId) return i;
    return -1;
}

QString EditorFields::plain(double amount) const { return plainAmount(amount); }

} // namespace elmaro
