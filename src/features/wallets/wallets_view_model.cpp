/*
 * Feeds the wallets page: it recomputes the figures from the current state, repacks their groups
 * as maps that QML can read by key, and then signals the change. The three actions only open other
 * pages and leave the figures alone.
 */
#include "features/wallets/wallets_view_model.h"

#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"
#include "features/wallets/wallet_pages.h"

namespace elmaro {

WalletsViewModel::WalletsViewModel(QObject* parent)
    : PageViewModel(onData | onLookups | onPrivacy | onCurrency, StartAt::begin, parent) {}

void WalletsViewModel::rebuild() {
    figures_ = WalletListFigures::of(*services_->data().state(), services_->lookups().state(), ui_->currency()->code(),
                                     ui_->privacy()->hidden());
    // Rebuilding happens repeatedly on the same object, so old groups must go first or they would
    // show twice.
    groups_.clear();
    for (const WalletGroup& g : figures_.groups) {
        QVariantList rows;
        for (const WalletRow& r : g.rows)
            rows.append(QVariantMap{{QStringLiteral("syncId"), r.syncId},
                                    {QStringLiteral("name"), r.name},
                                    {QStringLiteral("subtitle"), r.subtitle},
                                    {QStringLiteral("emoji"), r.emoji},
                                    {QStringLiteral("color"), r.color},
                                    {QStringLiteral("balanceText"), r.balanceText},
                                    {QStringLiteral("negative"), r.negative}});
        groups_.append(QVariantMap{{QStringLiteral("title"), g.title}, {QStringLiteral("rows"), rows}});
    }
    // Emitted last, once figures_ and groups_ both hold the new state, because bindings read them
    // again on this signal.
    emit changed();
}

void WalletsViewModel::openWallet(const QString& syncId) {
    services_->detach(services_->pages().openPage(WalletPages::detail, {{QStringLiteral("walletId"), syncId}}));
}

// The empty QVariant tells the editor that there is no record to edit, so it starts a new wallet.
void WalletsViewModel::addWallet() {
    services_->detach(services_->pages().openPage(WalletPages::editor, {{QStringLiteral("wallet"), QVariant()}}));
}

void WalletsViewModel::transfer() {
    services_->detach(services_->pages().openPage(
        WalletPages::transactionEditor, {{QStringLiteral("kind"), QStringLiteral("transfer")}}, true));
}

} // namespace elmaro
