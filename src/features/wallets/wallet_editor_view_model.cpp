#include "features/wallets/wallet_editor_view_model.h"

#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/models/wallet.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"
#include "features/wallets/wallet_figures.h"
#include "features/wallets/wallet_pages.h"

#include <QPointer>
#include <QQmlEngine>
#include <cmath>

namespace elmaro {

namespace {
const QString defaultColor = QStringLiteral("#16C172");
const QString creditCard = QStringLiteral("Credit Card");
} // namespace

WalletEditorViewModel::WalletEditorViewModel(QObject* parent) : QObject(parent) {}

WalletEditorViewModel::WalletEditorViewModel(AppServices& services, UiServices& ui, std::optional<Record> wallet,
                                             QObject* parent)
    : QObject(parent), services_(&services), ui_(&ui), record_(std::move(wallet)) {
    if (record_) walletValue_ = QVariant::fromValue(*record_);
    start();
}

void WalletEditorViewModel::classBegin() {
    services_ = AppServices::of(this);
    const QQmlEngine* engine = qmlEngine(this);
    ui_ = engine ? UiServices::of(*engine) : nullptr;
    if (services_ && ui_) start();
}

void WalletEditorViewModel::componentComplete() {
    if (services_ && ui_) takeStartValues();
}

void WalletEditorViewModel::setWallet(const QVariant& wallet) {
    // Read once: the page's wallet is set before the page completes.
    walletValue_ = wallet;
    record_ = wallet.canConvert<Record>() && wallet.isValid() && !wallet.isNull()
                  ? std::optional(wallet.value<Record>())
                  : std::nullopt;
    emit walletChanged();
}

void WalletEditorViewModel::start() {
    const Lookups& lookups = services_->lookups().state();
    for (const QString& t : lookups.walletTypes())
        typeOptions_.append(QVariantMap{{QStringLiteral("value"), t},
                                        {QStringLiteral("text"), tableIcon(t).value_or(QStringLiteral("\U0001F45B")) +
                                                                     QStringLiteral("  ") + t}});
    for (const CurrencyInfo& c : lookups.currencies())
        currencyOptions_.append(QVariantMap{{QStringLiteral("value"), c.code},
                                            {QStringLiteral("text"), c.code + QStringLiteral(" \u2014 ") + c.name}});
    if (!qmlEngine(this)) takeStartValues();
}

void WalletEditorViewModel::takeStartValues() {
    if (record_) {
        const Wallet w(*record_);
        name_ = w.name();
        initial_ = initialText(w.initialBalance());
        limit_ = w.creditLimit() > 0 ? QString::number(std::llround(w.creditLimit())) : QString();
        account_ = w.accountNumber().value_or(QString());
        type_ = w.type();
        currency_ = w.currency();
        icon_ = w.icon();
        color_ = w.color().value_or(defaultColor);
        include_ = w.includeInTotal();
        archived_ = w.isArchived();
    } else {
        type_ = QStringLiteral("Mobile Money");
        currency_ = ui_->currency()->code();
        color_ = defaultColor;
    }
    emit walletChanged();
    emit fieldsChanged();
}

QString WalletEditorViewModel::initialText(double balance) {
    return Fmt::money(balance, QString()).trimmed().remove(QLatin1Char(','));
}

QString WalletEditorViewModel::deleteMessage(int transactions, int transfers) {
    if (transactions == 0 && transfers == 0) return {};
    return QStringLiteral("Its %1 transaction(s) and %2 transfer(s) are deleted too. You can archive it instead.")
        .arg(transactions)
        .arg(transfers);
}

std::optional<QString> WalletEditorViewModel::tableIcon(const QString& type) {
    static const QStringList table{QStringLiteral("Cash"),          QStringLiteral("Bank Account"),
                                   QStringLiteral("Mobile Money"),  QStringLiteral("Money Market Fund"),
                                   QStringLiteral("Credit Card"),   QStringLiteral("Savings"),
                                   QStringLiteral("Investment"),    QStringLiteral("Other")};
    if (!table.contains(type)) return std::nullopt;
    return Wallet::typeIcon(type);
}

QString WalletEditorViewModel::title() const {
    return isNew() ? QStringLiteral("Add wallet") : QStringLiteral("Edit wallet");
}

QString WalletEditorViewModel::balanceLabel() const {
    return isNew() ? QStringLiteral("Current balance") : QStringLiteral("Starting balance");
}

QString WalletEditorViewModel::balanceLine() const {
    return isNew() ? QStringLiteral("What is in it right now.")
                   : QStringLiteral("Use \u201CAdjust balance\u201D to correct today\u2019s figure.");
}

QString WalletEditorViewModel::shownIcon() const {
    if (icon_) return *icon_;
    return tableIcon(type_).value_or(QString());
}

int WalletEditorViewModel::typeIndex() const {
    return int(services_ ? services_->lookups().state().walletTypes().indexOf(type_) : -1);
}

int WalletEditorViewModel::currencyIndex() const {
    for (int i = 0; i < currencyOptions_.size(); ++i)
        if (currencyOptions_[i].toMap().value(QStringLiteral("value")).toString() == currency_) return i;
    return -1;
}

#define ELMARO_FIELD_SETTER(Name, member, Type)                                                                        \
    void WalletEditorViewModel::Name(Type v) {                                                                         \
        if (v == member) return;                                                                                       \
        member = v;                                                                                                    \
        emit fieldsChanged();                                                                                          \
    }
ELMARO_FIELD_SETTER(setName, name_, const QString&)
ELMARO_FIELD_SETTER(setInitial, initial_, const QString&)
ELMARO_FIELD_SETTER(setLimit, limit_, const QString&)
ELMARO_FIELD_SETTER(setAccount, account_, const QString&)
ELMARO_FIELD_SETTER(setType, type_, const QString&)
ELMARO_FIELD_SETTER(setCurrency, currency_, const QString&)
ELMARO_FIELD_SETTER(setColor, color_, const QString&)
ELMARO_FIELD_SETTER(setInclude, include_, bool)
ELMARO_FIELD_SETTER(setArchived, archived_, bool)
#undef ELMARO_FIELD_SETTER

void WalletEditorViewModel::setIcon(const QString& v) {
    const std::optional<QString> next = v.isEmpty() ? std::nullopt : std::optional(v);
    if (next == icon_) return;
    icon_ = next;
    emit fieldsChanged();
}

void WalletEditorViewModel::setBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    emit busyChanged();
}

Record WalletEditorViewModel::savedRecord(double balance) const {
    OrderedJson map = record_ ? record_->toJson() : OrderedJson::object();
    map["name"] = name_.trimmed().toStdString();
    map["type"] = type_.toStdString();
    map["currency"] = currency_.toStdString();
    map["initialBalance"] = balance;
    if (const QString shown = shownIcon(); !shown.isEmpty()) map["icon"] = shown.toStdString();
    else map["icon"] = nullptr;
    map["color"] = color_.toStdString();
    map["includeInTotal"] = include_;
    map["isArchived"] = archived_;
    map["creditLimit"] = Fmt::evaluate(limit_).value_or(0.0);
    if (const QString number = account_.trimmed(); !number.isEmpty()) map["accountNumber"] = number.toStdString();
    else map["accountNumber"] = nullptr;
    return Record::fromJson(map);
}

void WalletEditorViewModel::save() {
    if (busy_) return;
    if (name_.trimmed().isEmpty()) {
        services_->pages().toast(QStringLiteral("Name the wallet."));
        return;
    }
    double balance = 0;
    if (!initial_.trimmed().isEmpty()) {
        const auto value = Fmt::evaluate(initial_);
        if (!value) {
            services_->pages().toast(QStringLiteral("The balance is not a number."));
            return;
        }
        balance = *value;
    }
    if (!withinLargestAmount(balance) || !withinLargestAmount(Fmt::evaluate(limit_).value_or(0.0))) {
        services_->pages().toast(largestAmountMessage());
        return;
    }
    services_->detach(_save(savedRecord(balance)));
}

int WalletEditorViewModel::transfersJoiningCurrencies(const DataSet& set, const QString& walletId,
                                                      const QString& currency) {
    int n = 0;
    const auto& wallets = set.walletById();
    for (const Transfer& t : set.transfers()) {
        const auto from = t.fromWalletSyncId(), to = t.toWalletSyncId();
        const bool fromIt = from == walletId, toIt = to == walletId;
        if (fromIt == toIt) continue; // not this wallet's, or from it to itself
        const auto other = wallets.constFind(fromIt ? to.value_or(QString()) : from.value_or(QString()));
        if (other != wallets.constEnd() && other->currency() != currency) ++n;
    }
    return n;
}

QCoro::Task<> WalletEditorViewModel::_save(Record record) {
    QPointer<WalletEditorViewModel> self(this);
    setBusy(true);
    if (record_ && Wallet(*record_).currency() != currency_) {
        // Its transfers were written with one amount for both sides: say how many would then join two
        // currencies before changing what their amounts mean.
        const int n =
            transfersJoiningCurrencies(*services_->data().state(), Wallet(*record_).syncId(), currency_);
        if (n > 0) {
            AppServices& services = *services_;
            const QString count =
                n == 1 ? QStringLiteral("1 transfer") : QStringLiteral("%1 transfers").arg(n);
            auto asking = services.pages().confirm(
                QStringLiteral("Change the currency to ") + currency_ + QLatin1Char('?'),
                ConfirmOptions{count +
                                   QStringLiteral(" of this wallet would then join two currencies, with one "
                                                  "amount on both sides."),
                               QStringLiteral("Change"), true, QStringLiteral("Cancel")});
            const bool yes = co_await asking;
            if (!self) co_return;
            if (!yes) {
                setBusy(false);
                co_return;
            }
        }
    }
    try {
        auto saving = services_->data().save(QStringLiteral("wallets"), std::move(record));
        co_await saving;
    } catch (...) {
        if (self) setBusy(false);
        throw;
    }
    if (!self) co_return;
    setBusy(false);
    emit closed();
}

void WalletEditorViewModel::remove() {
    if (busy_ || isNew()) return;
    services_->detach(_delete());
}

QCoro::Task<> WalletEditorViewModel::_delete() {
    QPointer<WalletEditorViewModel> self(this);
    AppServices& services = *services_;
    const Wallet wallet(*record_);
    WalletDeletion deletion = WalletDeletion::of(*services.data().state(), wallet.syncId());
    setBusy(true);
    auto asking = services.pages().confirm(QStringLiteral("Delete ") + wallet.name() + QLatin1Char('?'),
                                           ConfirmOptions{deleteMessage(deletion.transactions, deletion.transfers)});
    const bool yes = co_await asking;
    if (!yes) {
        if (self) setBusy(false);
        co_return;
    }
    try {
        auto deleting = services.data().deleteAll(std::move(deletion.keys));
        co_await deleting;
    } catch (...) {
        if (self) setBusy(false);
        throw;
    }
    if (!self) co_return;
    setBusy(false);
    services.pages().closeToFirstPage();
}

} // namespace elmaro
