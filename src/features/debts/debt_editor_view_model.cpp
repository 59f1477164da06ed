/*
 * Holds the fields of an open debt editor in state_, offers the choices for them and starts the
 * save, the delete and the adding of a person. begin() fills state_ once from the debt to edit or
 * from the defaults; after that setters and picks change state_ and emit changed. Day picks travel
 * out as dateRequested with a tag and come back through pickDay. _save() hands state_ to its own
 * check, while _delete() removes the debt together with its payments.
 */
#include "features/debts/debt_editor_view_model.h"

#include "core/utils/fmt.h"
#include "data/finance/debt_sums.h"
#include "data/models/kind.h"
#include "data/store/data_set.h"
#include "data/store/record_key.h"
#include "features/debts/debt_result.h"
#include "features/debts/debt_rules.h"
#include "features/navigation/app_services.h"
#include "features/navigation/default_wallet.h"
#include "features/navigation/editor_choices.h"
#include "features/navigation/ui_services.h"

#include <QPointer>

namespace elmaro {

namespace {
// These tags go out with dateRequested and must come back unchanged, as pickDay ignores others.
const QString datePicker = QStringLiteral("date");
const QString duePicker = QStringLiteral("due");
} // namespace

DebtEditorViewModel::DebtEditorViewModel(QObject* parent) : EditorViewModel(onData | onCurrency, parent) {}

DebtEditorViewModel::DebtEditorViewModel(AppServices& services, UiServices& ui, std::optional<Debt> debt, bool lent,
                                         QObject* parent)
    : EditorViewModel(services, &ui, onData | onCurrency, parent), lentParam_(lent), debt_(std::move(debt)) {
    // Started here and not in the base constructor, where a virtual call would not reach this
    // class yet and debt_ and lentParam_ would not be set.
    start();
}

QVariant DebtEditorViewModel::debtValue() const { return debt_ ? elmaro::debtValue(*debt_) : QVariant(); }

void DebtEditorViewModel::setDebtValue(const QVariant& value) {
    // The debt can be chosen only before the start; later the fields are already filled from it
    // and a new value is ignored.
    if (!started_) debt_ = pickedDebt(value);
}

// Before the start this is the page's opening parameter, which begin() uses for a new debt only.
// Afterwards it is the user's switch between the two sides.
void DebtEditorViewModel::setLent(bool on) {
    if (!started_) {
        lentParam_ = on;
        return;
    }
    if (on == state_._lent) return;
    state_._lent = on;
    emit changed();
}

void DebtEditorViewModel::begin() {
    const DataSet::Ptr set = services_->data().state();
    state_ = debt_ ? DebtEditorState::forDebt(*set, *debt_) : DebtEditorState::forNew(*set, lentParam_);
    // A new debt opened before the data has loaded has no dependable default wallet yet, so it is
    // taken when the load comes. A stored debt is left as forDebt filled it.
    if (!debt_ && !set->loaded()) takeDefaultWalletOnLoad(*services_, this, state_._wallet);
}

QString DebtEditorViewModel::title() const {
    if (debt_) return QStringLiteral("Edit debt");
    return state_._lent ? QStringLiteral("Money I lent") : QStringLiteral("Money I borrowed");
}

QVariantList DebtEditorViewModel::sides() const {
    return {QVariantMap{{QStringLiteral("value"), false}, {QStringLiteral("label"), QStringLiteral("I borrowed")}},
            QVariantMap{{QStringLiteral("value"), true}, {QStringLiteral("label"), QStringLiteral("I lent")}}};
}

void DebtEditorViewModel::setAmount(const QString& text) {
    // As in the other text setters, an equal value emits nothing, so a bound field and its
    // property do not keep signalling each other.
    if (text == state_._amount) return;
    state_._amount = text;
    emit changed();
}

QColor DebtEditorViewModel::amountColor() const {
    return state_._lent ? DebtRules::lentColor : DebtRules::borrowedColor;
}

// Uses the same rule as DebtEditorState::saved(), so the currency shown before the amount is the
// one that will be stored, and it follows the wallet picked.
QString DebtEditorViewModel::amountPrefix() const {
    if (!services_ || !ui_) return {};
    const DataSet::Ptr set = services_->data().state();
    return amountCurrencyOf(*set, state_._wallet, debt_ ? debt_->currency() : std::nullopt) +
           QLatin1Char(' ');
}

QVariantList DebtEditorViewModel::personItems() const {
    // The first entry has an empty id, which pickPerson() reads as no person.
    QVariantList out{choiceItem(QString(), QStringLiteral("\u2014 nobody in particular \u2014"))};
    if (!services_) return out;
    for (const Person& p : services_->data().state()->people()) out << choiceItem(p.syncId(), p.name());
    return out;
}

int DebtEditorViewModel::personIndex() const {
    if (!services_ || !state_._person) return 0;
    // Counting starts at 1 because entry 0 is "nobody": the second person in the list has index 2.
    // A person no longer in the list shows as entry 0.
    int index = 1;
    for (const Person& p : services_->data().state()->people()) {
        if (p.syncId() == *state_._person) return index;
        ++index;
    }
    return 0;
}

void DebtEditorViewModel::setName(const QString& text) {
    if (text == state_._name) return;
    state_._name = text;
    emit changed();
}

QVariantList DebtEditorViewModel::walletItems() const {
    QVariantList out{choiceItem(QString(), QStringLiteral("No wallet (just keep track)"))};
    if (services_) appendOpenWallets(out, *services_->data().state());
    return out;
}

int DebtEditorViewModel::walletIndex() const {
    if (!services_ || !state_._wallet) return 0;
    const int place = openWalletPlace(*services_->data().state(), *state_._wallet);
    // The place counts open wallets from 0 and entry 0 here is "No wallet", so place 0 becomes 1.
    // A wallet not among the open ones shows as entry 0, though its id stays in state_ until
    // another pick.
    return place < 0 ? 0 : place + 1;
}

QString DebtEditorViewModel::walletLine() const {
    return state_._lent ? QStringLiteral("The money left this wallet") : QStringLiteral("The money arrived in this wallet");
}

QString DebtEditorViewModel::dateText() const { return Fmt::date(state_._date); }

QString DebtEditorViewModel::dueText() const {
    // A due date is a bare day, so it is given a time, noon, to make the date-time that shortDate
    // is called with.
    return state_._due ? QStringLiteral("Due ") + Fmt::shortDate(QDateTime(*state_._due, QTime(12, 0)))
                       : QStringLiteral("Due date");
}

void DebtEditorViewModel::setMonthly(const QString& text) {
    if (text == state_._monthly) return;
    state_._monthly = text;
    emit changed();
}

void DebtEditorViewModel::setInterest(const QString& text) {
    if (text == state_._interest) return;
    state_._interest = text;
    emit changed();
}

void DebtEditorViewModel::setNote(const QString& text) {
    if (text == state_._note) return;
    state_._note = text;
    emit changed();
}

void DebtEditorViewModel::setSettled(bool on) {
    if (on == state_._settled) return;
    state_._settled = on;
    emit changed();
}

QDate DebtEditorViewModel::todayDate() const { return services_ ? services_->clock().today() : QDate(); }

void DebtEditorViewModel::pickPerson(const QString& syncId) {
    if (syncId.isEmpty()) state_._person.reset();
    else state_._person = syncId;
    emit changed();
}

void DebtEditorViewModel::pickWallet(const QString& syncId) {
    if (syncId.isEmpty()) state_._wallet.reset();
    else state_._wallet = syncId;
    emit changed();
}

void DebtEditorViewModel::pickDate() { emit dateRequested(datePicker, state_._date.date(), firstDate, lastDate); }

void DebtEditorViewModel::pickDue() {
    // With no due date yet, the picker opens on the debt's own date.
    emit dateRequested(duePicker, state_._due.value_or(state_._date.date()), firstDate, lastDate);
}

// An invalid day means different things: the debt must have a date, so the old one stays, while
// the due date is optional and is cleared. A picked debt date is set to midnight.
void DebtEditorViewModel::pickDay(const QString& which, const QDate& day) {
    if (which == datePicker) {
        if (!day.isValid()) return;
        state_._date = QDateTime(day, QTime(0, 0));
    } else if (which == duePicker) {
        if (day.isValid()) state_._due = day;
        else state_._due.reset();
    } else {
        return;
    }
    emit changed();
}

void DebtEditorViewModel::newPerson() {
    if (!services_) return;
    services_->detach(_newPerson());
}

// Lists the payments first and the debt last, so a debt with two payments gives three keys. The
// positions from the sums index the payment list of this same snapshot.
std::vector<RecordKey> DebtEditorViewModel::deletion(const DataSet& set, const QString& debtSyncId) {
    std::vector<RecordKey> keys;
    const auto& all = set.debtPayments();
    for (std::size_t at : DebtSums::of(set)->payments(debtSyncId)) keys.push_back({Kind::debtPayments, all.at(at).syncId()});
    keys.push_back({Kind::debts, debtSyncId});
    return keys;
}

QCoro::Task<> DebtEditorViewModel::_newPerson() {
    QPointer<DebtEditorViewModel> self(this);
    AppServices* services = services_;
    auto asking = services->pages().promptText(QStringLiteral("Name"), QStringLiteral("New person"));
    // A dismissed prompt and a name of blanks both end here without saving a person.
    const std::optional<QString> typed = co_await asking;
    if (!typed) co_return;
    const QString name = typed->trimmed();
    if (name.isEmpty()) co_return;
    OrderedJson map = OrderedJson::object();
    map["name"] = name.toStdString();
    auto saving = services->data().save(Kind::people, Record::fromJson(map));
    const QString id = co_await saving;
    // The editor may have closed while the person was being saved. The person is kept in the data,
    // but there are no fields left to put the id in.
    if (!self) co_return;
    state_._person = id;
    emit changed();
}

// Not a coroutine itself: state_ is read and checked when this is called, so later typing does not
// reach the record. An edit builds on the record the editor was opened with.
QCoro::Task<> DebtEditorViewModel::_save() {
    return saveOrToast(Kind::debts,
                       state_.saved(*services_->data().state(), debt_ ? std::optional<Record>(debt_->data()) : std::nullopt));
}

QCoro::Task<> DebtEditorViewModel::_delete() {
    // A new debt has nothing stored to delete.
    if (!debt_) co_return;
    AppServices* services = services_;
    const QString id = debt_->syncId();
    // The callback captures services and the id, not this, so it does not depend on the editor
    // still being there. It collects the keys from the snapshot current when it runs, not from the
    // one the editor opened on.
    auto deleting = confirmDelete(QStringLiteral("Delete ") + debt_->name() + QLatin1Char('?'),
                                  QStringLiteral("Its repayments are deleted too and wallet balances change."),
                                  [services, id] {
                                      DataController& data = services->data();
                                      return data.deleteAll(deletion(*data.state(), id));
                                  });
    // When nothing was deleted the pages stay open. From here on just the local services is used,
    // not a member.
    if (!co_await deleting) co_return;
    // The detail page beneath goes too, and so does the debts page pushed from the menu.
    services->pages().closeToFirstPage();
}

} // namespace elmaro
