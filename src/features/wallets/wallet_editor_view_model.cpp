/*
 * Fills a form from a wallet's record, or from defaults for a new one, and turns it back into a
 * record to save. begin() loads the fields, the setters change them, and checked() gives either a
 * message or the finished record, which _save() passes on. Balance and limit stay text until
 * checked() reads them, so half-typed input is never an error by itself. Saving and deleting both
 * wait for answers, and each takes care not to touch a page that closed meanwhile.
 */
#include "features/wallets/wallet_editor_view_model.h"

#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/models/kind.h"
#include "data/models/wallet.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"
#include "features/wallets/wallet_figures.h"
#include "features/wallets/wallet_pages.h"

#include <cmath>

namespace elmaro {

namespace {
// Used for a new wallet and for a saved one that has no colour, which then gets this one written
// at its next save.
const QString defaultColor = QStringLiteral("#16C172");
const QString creditCard = QStringLiteral("Credit Card");
} // namespace

WalletEditorViewModel::WalletEditorViewModel(QObject* parent) : EditorViewModel(0, parent) {}

WalletEditorViewModel::WalletEditorViewModel(AppServices& services, UiServices& ui,
                                             std::optional<Record> wallet, QObject* parent)
    : EditorViewModel(services, &ui, 0, parent), record_(std::move(wallet)) {
    // Keeps the wallet property in step with the record given here, as setWallet() does for a page
    // that sets the property itself.
    if (record_) walletValue_ = QVariant::fromValue(*record_);
    start();
}

void WalletEditorViewModel::setWallet(const QVariant& wallet) {
    // Read once: the page's wallet is set before the page completes.
    walletValue_ = wallet;
    // Anything that does not hold a record leaves record_ empty, and begin() then fills in the
    // defaults of a new wallet.
    record_ = wallet.canConvert<Record>() && wallet.isValid() && !wallet.isNull()
                  ? std::optional(wallet.value<Record>())
                  : std::nullopt;
    emit walletChanged();
}

void WalletEditorViewModel::begin() {
    const Lookups& lookups = services_->lookups().state();
    for (const QString& t : lookups.walletTypes())
        typeOptions_.append(QVariantMap{{QStringLiteral("value"), t},
                                        {QStringLiteral("text"), tableIcon(t).value_or(QStringLiteral("\U0001F45B")) +
                                                                     QStringLiteral("  ") + t}});
    for (const CurrencyInfo& c : lookups.currencies())
        currencyOptions_.append(
            QVariantMap{{QStringLiteral("value"), c.code},
                        {QStringLiteral("text"), c.code + QStringLiteral(" \u2014 ") + c.name}});
    // The members are filled directly and not through the setters, so the page gets one
    // fieldsChanged() at the end and never sees a half-loaded form.
    if (record_) {
        const Wallet w(*record_);
        name_ = w.name();
        initial_ = initialText(w.initialBalance());
        // A wallet without a limit gets an empty field rather than a 0.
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

// With 3 transactions and no transfers it still names both counts, "3 transaction(s) and 0
// transfer(s)". Only when both are zero is there nothing to warn of, and the text is empty.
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
    // No value for an unlisted type, so that each caller picks its own fallback: begin() a general
    // picture, shownIcon() none.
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

// A chosen icon wins. Without one the icon follows the type, so choosing another type changes it
// at once.
QString WalletEditorViewModel::shownIcon() const {
    if (icon_) return *icon_;
    return tableIcon(type_).value_or(QString());
}

int WalletEditorViewModel::typeIndex() const {
    // The result is -1, no selection, for a type that is not among the lookups and also before the
    // services are there.
    return int(services_ ? services_->lookups().state().walletTypes().indexOf(type_) : -1);
}

int WalletEditorViewModel::currencyIndex() const {
    // Goes through the options as the page lists them, so the index fits the menu. A currency that
    // is not offered gives -1.
    for (int i = 0; i < currencyOptions_.size(); ++i)
        if (currencyOptions_[i].toMap().value(QStringLiteral("value")).toString() == currency_) return i;
    return -1;
}

// Makes one setter per field. Setting the same value again emits nothing, which keeps a two-way
// binding from the page from going round in circles.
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
    // Clearing the icon means going back to the one of the wallet's type, not having an empty one.
    const std::optional<QString> next = v.isEmpty() ? std::nullopt : std::optional(v);
    if (next == icon_) return;
    icon_ = next;
    emit fieldsChanged();
}

Record WalletEditorViewModel::savedRecord(double balance, double limit) const {
    // An edit starts from the stored record, so the values that have no field here, its id among
    // them, survive the save. A new wallet starts from an empty object.
    OrderedJson map = record_ ? record_->toJson() : OrderedJson::object();
    map["name"] = name_.trimmed().toStdString();
    map["type"] = type_.toStdString();
    map["currency"] = currency_.toStdString();
    map["initialBalance"] = balance;
    // Writes the icon shown, even when it only came from the type. The null is needed when there
    // is none: leaving the key out would keep the old icon from the record above.
    if (const QString shown = shownIcon(); !shown.isEmpty()) map["icon"] = shown.toStdString();
    else map["icon"] = nullptr;
    map["color"] = color_.toStdString();
    map["includeInTotal"] = include_;
    map["isArchived"] = archived_;
    map["creditLimit"] = limit;
    // An emptied number must also overwrite the stored one, hence the explicit null.
    if (const QString number = account_.trimmed(); !number.isEmpty()) map["accountNumber"] = number.toStdString();
    else map["accountNumber"] = nullptr;
    return Record::fromJson(map);
}

// The first problem found is returned as the message to show, in the order name, balance, limit,
// size. Only a form that passes them all becomes a record.
std::variant<QString, Record> WalletEditorViewModel::checked() const {
    if (name_.trimmed().isEmpty()) return QStringLiteral("Name the wallet.");
    double balance = 0;
    // An empty balance counts as 0, whereas text that cannot be read is refused.
    if (!initial_.trimmed().isEmpty()) {
        const auto value = Fmt::evaluate(initial_);
        if (!value) return QStringLiteral("The balance is not a number.");
        balance = *value;
    }
    const std::optional<double> limit = Fmt::evaluateOrZero(limit_);
    if (!limit) return QStringLiteral("The credit limit is not a number.");
    if (!withinLargestAmount(balance) || !withinLargestAmount(*limit)) return largestAmountMessage();
    return savedRecord(balance, *limit);
}

int WalletEditorViewModel::transfersJoiningCurrencies(const DataSet& set, const QString& walletId,
                                                      const QString& currency) {
    int n = 0;
    const auto& wallets = set.walletById();
    for (const Transfer& t : set.transfers()) {
        const auto from = t.fromWalletSyncId(), to = t.toWalletSyncId();
        const bool fromIt = from == walletId, toIt = to == walletId;
        // Both are false for a transfer between other wallets and both true for one from this
        // wallet to itself; neither can join two currencies because of this change.
        if (fromIt == toIt) continue; // not this wallet's, or from it to itself
        const auto other = wallets.constFind(fromIt ? to.value_or(QString()) : from.value_or(QString()));
        // If the wallet goes from EUR to USD, a transfer with a EUR wallet counts and one with a
        // USD wallet does not. A transfer whose other wallet is not in the set is left out, as its
        // currency is unknown.
        if (other != wallets.constEnd() && other->currency() != currency) ++n;
    }
    return n;
}

QCoro::Task<> WalletEditorViewModel::_save() {
    // The form is read once, before the question below, so what gets saved is what was checked
    // even if a field changes while the question is open. A form with a mistake skips the question
    // and goes straight to its message.
    std::variant<QString, Record> check = checked();
    if (record_ && std::holds_alternative<Record>(check) && Wallet(*record_).currency() != currency_) {
        // Its transfers were written with one amount for both sides: say how many would then join two
        // currencies before changing what their amounts mean.
        const int n =
            transfersJoiningCurrencies(*services_->data().state(), Wallet(*record_).syncId(), currency_);
        if (n > 0) {
            QPointer<WalletEditorViewModel> self(this);
            const QString count = n == 1 ? QStringLiteral("1 transfer") : QStringLiteral("%1 transfers").arg(n);
            auto asking = services_->pages().confirm(
                QStringLiteral("Change the currency to ") + currency_ + QLatin1Char('?'),
                ConfirmOptions{count + QStringLiteral(" of this wallet would then join two currencies, with one "
                                                      "amount on both sides."),
                               QStringLiteral("Change"), true, QStringLiteral("Cancel")});
            const bool yes = co_await asking;
            // The page is tested first, since it may have closed while the question was open. In
            // that case, as on a refusal, nothing is saved.
            if (!self || !yes) co_return;
        }
    }
    auto saving = saveOrToast(Kind::wallets, std::move(check));
    co_await saving;
}

QCoro::Task<> WalletEditorViewModel::_delete() {
    if (isNew()) co_return;
    // Copied out of the page because it is used after the wait, and by the deletion itself, when
    // the page may be gone.
    AppServices* services = services_;
    const Wallet wallet(*record_);
    // The counts in the message and the keys to delete come from the same snapshot, so the user
    // agrees to just the records that are then removed.
    WalletDeletion deletion = WalletDeletion::of(*services->data().state(), wallet.syncId());
    auto confirming = confirmDelete(
        QStringLiteral("Delete ") + wallet.name() + QLatin1Char('?'),
        deleteMessage(deletion.transactions, deletion.transfers),
        [services, keys = std::move(deletion.keys)] { return services->data().deleteAll(keys); });
    // False leaves everything open as it was.
    if (!co_await confirming) co_return;
    // Goes back past the editor to the first page, as a page in between may be showing the wallet
    // just deleted.
    services->pages().closeToFirstPage();
}

} // namespace elmaro
