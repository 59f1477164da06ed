/*
 * Builds the pickers' value and text maps and resolves ids against a data set. appendOpenWallets()
 * and openWalletPlace() skip archived wallets in the same order, so a place matches the wallet's
 * position among the appended items.
 */
#include "features/navigation/editor_choices.h"

#include "data/store/data_controller.h"
#include "data/store/data_set.h"
#include "features/navigation/app_services.h"

namespace elmaro {

QVariantMap choiceItem(const QString& value, const QString& text) {
    return {{QStringLiteral("value"), value}, {QStringLiteral("text"), text}};
}

QVariantList textChoices(const QStringList& texts) {
    QVariantList out;
    for (const QString& text : texts) out << choiceItem(text, text);
    return out;
}

void appendOpenWallets(QVariantList& items, const DataSet& set) {
    for (const Wallet& w : set.wallets())
        if (!w.isArchived())
            items << choiceItem(w.syncId(), w.displayIcon() + QStringLiteral("  ") + w.name());
}

int openWalletPlace(const DataSet& set, const QString& id) {
    int place = 0;
    for (const Wallet& w : set.wallets()) {
        if (w.isArchived()) continue;
        if (w.syncId() == id) return place;
        // With wallets A, B (archived) and C, the id of C gives 1 and that of B gives -1.
        ++place;
    }
    return -1;
}

std::optional<Category> categoryOf(const AppServices* services, const std::optional<QString>& id) {
    if (!services || !id) return std::nullopt;
    const auto& byId = services->data().state()->categoryById();
    const auto it = byId.constFind(*id);
    if (it == byId.constEnd()) return std::nullopt;
    // Hands out a copy, so the result does not depend on how long the snapshot lives.
    return *it;
}

} // namespace elmaro
