/*
 * Holds the figures of one wallet and opens the pages and the adjustment that concern it.
 * rebuild() computes the figures in one go, and the actions use them to refuse work on a wallet
 * that is gone. The adjustment runs as a coroutine that may outlive the page, with busy_ keeping a
 * second one from starting meanwhile.
 */
#include "features/wallets/wallet_detail_view_model.h"

#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"
#include "features/wallets/adjust_balance.h"
#include "features/wallets/wallet_pages.h"

#include <QPointer>

namespace elmaro {

WalletDetailViewModel::WalletDetailViewModel(QObject* parent)
    : PageViewModel(onData | onPrivacy, StartAt::complete, parent) {}

WalletDetailViewModel::WalletDetailViewModel(AppServices& services, UiServices& ui, QString walletId,
                                             QObject* parent)
    : WalletDetailViewModel(parent) {
    walletId_ = std::move(walletId);
    startWith(services, &ui);
}

void WalletDetailViewModel::setWalletId(const QString& id) {
    if (id == walletId_) return;
    walletId_ = id;
    emit walletIdChanged();
    // Before the start the id is only stored, as there are no services to read figures from.
    if (started_) rebuild();
}

void WalletDetailViewModel::rebuild() {
    // The texts are made with the hide-amounts switch already applied, which is why that switch
    // has to cause a rebuild.
    figures_ = WalletDetailFigures::of(*services_->data().state(), walletId_, ui_->privacy()->hidden());
    emit changed();
}

void WalletDetailViewModel::edit() {
    const auto& wallets = services_->data().state()->walletById();
    const auto found = wallets.constFind(walletId_);
    // Looked up in the current snapshot rather than in figures_, because the editor needs the
    // wallet's full record.
    if (found == wallets.constEnd()) return;
    services_->detach(services_->pages().openPage(
        WalletPages::editor, {{QStringLiteral("wallet"), QVariant::fromValue(found->data())}}));
}

void WalletDetailViewModel::openTransactions() {
    if (deleted()) return;
    services_->detach(services_->pages().openPage(
        WalletPages::transactions, {{QStringLiteral("walletId"), walletId_}, {QStringLiteral("title"), figures_.name}}));
}

void WalletDetailViewModel::addTransaction() {
    if (deleted()) return;
    services_->detach(services_->pages().openPage(
        WalletPages::transactionEditor,
        {{QStringLiteral("kind"), QStringLiteral("expense")}, {QStringLiteral("walletId"), walletId_}}, true));
}

void WalletDetailViewModel::transferMoney() {
    if (deleted()) return;
    services_->detach(services_->pages().openPage(
        WalletPages::transactionEditor,
        {{QStringLiteral("kind"), QStringLiteral("transfer")}, {QStringLiteral("walletId"), walletId_}}, true));
}

void WalletDetailViewModel::adjust() {
    if (busy_ || deleted()) return;
    services_->detach(_adjust());
}

QCoro::Task<> WalletDetailViewModel::_adjust() {
    QPointer<WalletDetailViewModel> self(this);
    // Held for the whole coroutine: found points into this snapshot, which a change of the data
    // could otherwise release.
    const DataSet::Ptr set = services_->data().state();
    const auto found = set->walletById().constFind(walletId_);
    if (found == set->walletById().constEnd()) co_return;
    AppServices& services = *services_;
    // Set only once the wallet is found, so the exit above has nothing to undo.
    busy_ = true;
    emit busyChanged();
    // The figure shown is the balance with every record; the adjustment corrects today's.
    auto adjusting = adjustBalance(services, self.data(), *found, balanceForAdjustment(*set, walletId_));
    // A failure must clear busy_ too, or the page would refuse further adjustments. The error is
    // then passed on to whoever runs the task, and self is tested first because the page may have
    // closed during the wait.
    try {
        co_await adjusting;
    } catch (...) {
        if (self) {
            busy_ = false;
            emit busyChanged();
        }
        throw;
    }
    if (!self) co_return;
    busy_ = false;
    emit busyChanged();
}

} // namespace elmaro
