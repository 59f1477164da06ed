#include "features/wallets/wallets_view_model.h"

#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"
#include "features/wallets/wallet_pages.h"

#include <QQmlEngine>

namespace elmaro {

WalletsViewModel::WalletsViewModel(QObject* parent) : QObject(parent) {}

WalletsViewModel::WalletsViewModel(AppServices& services, UiServices& ui, QObject* parent)
    : QObject(parent), services_(&services), ui_(&ui) {
    start();
}

void WalletsViewModel::classBegin() {
    services_ = AppServices::of(this);
    const QQmlEngine* engine = qmlEngine(this);
    ui_ = engine ? UiServices::of(*engine) : nullptr;
    if (services_ && ui_) start();
}

void WalletsViewModel::start() {
    connect(&services_->data(), &DataController::changed, this, &WalletsViewModel::rebuild);
    connect(&services_->lookups(), &LookupsController::changed, this, &WalletsViewModel::rebuild);
    connect(ui_->privacy(), &PrivacyController::hiddenChanged, this, &WalletsViewModel::rebuild);
    connect(ui_->currency(), &CurrencyProvider::codeChanged, this, &WalletsViewModel::rebuild);
    rebuild();
}

void WalletsViewModel::rebuild() {
    figures_ = WalletListFigures::of(*services_->data().state(), services_->lookups().state(), ui_->currency()->code(),
                                     ui_->privacy()->hidden());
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
    emit changed();
}

void WalletsViewModel::openWallet(const QString& syncId) {
    services_->detach(services_->pages().openPage(WalletPages::detail, {{QStringLiteral("walletId"), syncId}}));
}

void WalletsViewModel::addWallet() {
    services_->detach(services_->pages().openPage(WalletPages::editor, {{QStringLiteral("wallet"), QVariant()}}));
}

void WalletsViewModel::transfer() {
    services_->detach(services_->pages().openPage(
        WalletPages::transactionEditor, {{QStringLiteral("kind"), QStringLiteral("transfer")}}, true));
}

} // namespace elmaro
