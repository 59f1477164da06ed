/*
 * Drives the page that adds or edits a transaction and records transfers. The opening values can
 * be set until the page starts; begin() turns them into state_, and rebuild() derives the
 * currency, wallets, category and event items from state_ and the data set. Changes that affect
 * those derived values go through rebuild(), the others just emit changed(). _save() checks the
 * input and hands a finished record to saveTask(). Saving, duplicating, deleting and picking a
 * category run as detached coroutines, each holding a QPointer because the model may be destroyed
 * while they wait.
 */
#include "features/transactions/transaction_editor_view_model.h"

#include "core/errors/api_exception.h"
#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/ids.h"
#include "core/utils/number_text.h"
#include "core/utils/timer_source.h"
#include "data/finance/finance_math.h"
#include "data/models/money_event.h"
#include "features/categories/category_result.h"
#include "features/kit/amount_keys.h"
#include "features/navigation/app_services.h"
#include "features/navigation/editor_choices.h"
#include "features/navigation/ui_services.h"
#include "features/transactions/editor_fields.h"
#include "features/wallets/wallet_pages.h"

#include <cmath>

namespace elmaro {

namespace {
const QUrl categoryPicker{QStringLiteral("qrc:/qt/qml/Elmaro/CategoryPickerScreen.qml")};
// The pause after the last note edit before a category is suggested.
constexpr std::chrono::milliseconds noteDelay{400};

// QML passes an empty string for no choice while the state uses nullopt. Converting first lets the
// setters compare the two without seeing a change between empty and unset.
std::optional<QString> idOf(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// Rethrows the stored exception to get its type back. The pointer must not be null, which
// saveTask() ensures by calling this only after a failure.
QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Text, or null when blank.
OrderedJson textOrNull(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return nullptr;
    return trimmed.toStdString();
}

// Gives an explicit null instead of leaving the key out, because transactionRecord() starts from
// the old record and a cleared choice must overwrite the earlier id.
OrderedJson idOrNull(const std::optional<QString>& id) {
    if (!id) return nullptr;
    return id->toStdString();
}
} // namespace

TransactionEditorViewModel::TransactionEditorViewModel(QObject* parent)
    : PageViewModel(onData | onCurrency, StartAt::complete, parent) {}

TransactionEditorViewModel::TransactionEditorViewModel(AppServices& services, UiServices& ui, Opening opening,
                                                       QObject* parent)
    : TransactionEditorViewModel(parent) {
    // The opening is stored before startWith(), as begin() builds the state from it.
    opening_ = std::move(opening);
    if (opening_.txn) txnValue_ = QVariant::fromValue(*opening_.txn);
    startWith(services, &ui);
}

TransactionEditorViewModel::~TransactionEditorViewModel() {
    if (noteTimer_) noteTimer_->stop();
}

void TransactionEditorViewModel::setTxn(const QVariant& txn) {
    if (started_) return;
    txnValue_ = txn;
    // Only a variant that holds exactly a Record counts as a transaction to edit; anything else
    // clears it, and the page opens for a new entry.
    opening_.txn = txn.isValid() && !txn.isNull() && txn.metaType() == QMetaType::fromType<Record>()
                       ? std::optional(txn.value<Record>())
                       : std::nullopt;
    emit openedChanged();
}

void TransactionEditorViewModel::setKind(const QString& kind) {
    if (started_) return;
    // An unknown name opens the page as an expense.
    opening_.kind = entryKindFromName(kind).value_or(EntryKind::expense);
    emit openedChanged();
}

void TransactionEditorViewModel::setWalletId(const QString& id) {
    if (started_) return;
    opening_.walletId = idOf(id);
    emit openedChanged();
}

void TransactionEditorViewModel::setCategoryId(const QString& id) {
    if (started_) return;
    opening_.categoryId = idOf(id);
    emit openedChanged();
}

void TransactionEditorViewModel::begin() {
    state_ = TransactionEditorState::start(opening_.txn, opening_.kind, opening_.walletId,
                                           opening_.categoryId, services_->clock());
    noteTimer_ = services_->timers().create(this);
    // Single shot, so one pause in typing leads to at most one suggestion.
    noteTimer_->setSingleShot(true);
    noteTimer_->setInterval(noteDelay);
    connect(noteTimer_, &Timer::timeout, this, &TransactionEditorViewModel::suggest);
    emit openedChanged();
}

void TransactionEditorViewModel::rebuild() {
    const DataSet& set = *services_->data().state();
    // Nothing is held at this point, so an archived wallet cannot become the default. With no
    // listed wallet the id stays unset, and _save() asks for one.
    if (!state_._walletId) state_._walletId = TransactionEditorState::defaultWallet(
                               set, TransactionEditorState::listedWallets(set, std::nullopt));
    // The amount is in the chosen wallet's own currency.
    currency_ = ui_->currency()->code();
    // The app's currency stands when no wallet is chosen or the chosen one is not in the set.
    if (state_._walletId)
        if (const auto w = set.walletById().constFind(*state_._walletId); w != set.walletById().constEnd())
            currency_ = w->currency();
    // Runs after the default is filled in, and passes the chosen id so that an archived wallet in
    // use remains selectable.
    listed_ = TransactionEditorState::listedWallets(set, state_._walletId);
    wallets_.clear();
    for (const Wallet& w : listed_) wallets_.append(QVariant::fromValue(w.data()));

    // Cleared before the lookup, so a category that has left the set does not linger on the chip.
    // The id in state_ is kept.
    category_.reset();
    if (state_._categoryId)
        if (const auto found = set.categoryById().constFind(*state_._categoryId); found != set.categoryById().constEnd())
            category_ = *found;

    // "None" must stay first: eventIndex() searches from 1 and returns 0 for no match.
    eventItems_ = {QVariantMap{{QStringLiteral("value"), QString()}, {QStringLiteral("text"), QStringLiteral("None")}}};
    for (const MoneyEvent& e : set.events()) {
        // Completed events are hidden, except the one this entry already belongs to.
        if (e.isCompleted() && (!state_._eventId || e.syncId() != *state_._eventId)) continue;
        eventItems_.append(QVariantMap{
            {QStringLiteral("value"), e.syncId()},
            {QStringLiteral("text"), e.icon().value_or(QStringLiteral("\U0001F389")) + QLatin1Char(' ') + e.name()}});
    }
    emit changed();
}

QString TransactionEditorViewModel::title() const {
    return isNew() ? QStringLiteral("Add transaction") : QStringLiteral("Edit transaction");
}

void TransactionEditorViewModel::setAmount(const QString& text) {
    if (text == state_._amount) return;
    state_._amount = text;
    emit changed();
}

QString TransactionEditorViewModel::amountText() const {
    return state_._amount.isEmpty() ? QStringLiteral("0") : TransactionEditorState::_display(state_._amount);
}

QString TransactionEditorViewModel::amountTone() const {
    return state_._amount.isEmpty() ? QStringLiteral("muted") : entryKindName(state_._kind);
}

QString TransactionEditorViewModel::preview() const {
    // A plain number needs no preview, and neither does a leading minus: "-5" shows nothing, while
    // "12*3" shows the money text of 36.
    if (!TransactionEditorState::isExpression(state_._amount)) return {};
    const auto value = Fmt::evaluate(state_._amount);
    // Text that cannot be evaluated has no preview.
    if (!value) return {};
    return QStringLiteral("= ") + Fmt::money(*value, currency_);
}

QString TransactionEditorViewModel::noteHint() const {
    return state_._kind == EntryKind::transfer ? QStringLiteral("Note (e.g. Send to Mshwari)")
                                               : QStringLiteral("Note \u2014 try \u201Cuber to town\u201D");
}

void TransactionEditorViewModel::setLocation(const QString& v) {
    if (v == state_._location) return;
    state_._location = v;
    emit changed();
}

void TransactionEditorViewModel::setFee(const QString& v) {
    if (v == state_._fee) return;
    state_._fee = v;
    emit changed();
}

CategoryChip TransactionEditorViewModel::chip() const {
    return {category_, {QString(), QString(), QStringLiteral("Select category")}};
}

QString TransactionEditorViewModel::categoryTitle() const {
    return chip().title();
}

QString TransactionEditorViewModel::categoryEmoji() const {
    return chip().emoji();
}

QString TransactionEditorViewModel::categoryColor() const {
    return chip().color();
}

// Needs a full rebuild, since the currency follows the wallet and an archived wallet drops out of
// the list once another is chosen. An empty id does not leave the choice empty: rebuild() fills in
// the default wallet again.
void TransactionEditorViewModel::setSelectedWalletId(const QString& id) {
    const auto next = idOf(id);
    if (next == state_._walletId) return;
    state_._walletId = next;
    rebuild();
}

void TransactionEditorViewModel::setToWalletId(const QString& id) {
    const auto next = idOf(id);
    if (next == state_._toWalletId) return;
    state_._toWalletId = next;
    emit changed();
}

// Leaves out the source wallet. Changing the source later can still make it equal to the chosen
// target, which _save() refuses.
QVariantList TransactionEditorViewModel::toWallets() const {
    QVariantList out;
    for (const Wallet& w : listed_)
        if (!state_._walletId || w.syncId() != *state_._walletId) out.append(QVariant::fromValue(w.data()));
    return out;
}

QString TransactionEditorViewModel::dateText() const { return Fmt::date(state_._date); }

// The services are null until the page starts, so this gives an invalid date and the two chip
// checks below give false.
QDate TransactionEditorViewModel::todayDate() const { return services_ ? services_->clock().today() : QDate(); }

bool TransactionEditorViewModel::today() const {
    return services_ && state_._date.date() == services_->clock().today();
}

bool TransactionEditorViewModel::yesterday() const {
    return services_ && state_._date.date() == TransactionEditorState::yesterday(services_->clock());
}

void TransactionEditorViewModel::setPersonId(const QString& id) {
    const auto next = idOf(id);
    if (next == state_._personId) return;
    state_._personId = next;
    emit changed();
}

int TransactionEditorViewModel::eventIndex() const {
    // An event that is no longer in the data shows as "None".
    if (!state_._eventId || !services_ || !services_->data().state()->eventById().contains(*state_._eventId)) return 0;
    for (int i = 1; i < eventItems_.size(); ++i)
        if (eventItems_[i].toMap().value(QStringLiteral("value")).toString() == *state_._eventId) return i;
    return 0;
}

void TransactionEditorViewModel::setEventId(const QString& id) {
    const auto next = idOf(id);
    if (next == state_._eventId) return;
    state_._eventId = next;
    // A completed event is listed only while it is chosen, so the items have to be built again.
    rebuild();
}

void TransactionEditorViewModel::setExclude(bool v) {
    if (v == state_._exclude) return;
    state_._exclude = v;
    emit changed();
}

void TransactionEditorViewModel::setMore(bool v) {
    if (v == state_._more) return;
    state_._more = v;
    emit changed();
}

void TransactionEditorViewModel::chooseKind(const QString& name) {
    const auto kind = entryKindFromName(name);
    // The kind of an existing transaction cannot be switched here, and unknown names are ignored.
    if (!kind || !isNew() || !services_) return;
    state_._kind = *kind;
    // A category must fit the kind. Switching from income to expense or transfer drops an income
    // category, while an expense category survives a switch to transfer.
    if (category_ && category_->isIncome() != (*kind == EntryKind::income)) state_._categoryId.reset();
    rebuild();
}

void TransactionEditorViewModel::keypad(const QString& key) { setAmount(applyKey(state_._amount, key)); }

// Handles a key typed on a physical keyboard. True means the key was used; false leaves it to the
// caller.
bool TransactionEditorViewModel::_onAmountKey(int key, const QString& text) {
    if (key == Qt::Key_Backspace) {
        keypad(QStringLiteral("back"));
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        _save();
        return true;
    }
    // Keys such as the arrows or Shift carry no text, and longer text is not a single key press.
    if (text.size() != 1) return false;
    const QChar c = text[0];
    // The range is spelled out because QChar::isDigit() also accepts the digits of other scripts.
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringLiteral(".+-*/").contains(c)) {
        keypad(text);
        return true;
    }
    // A comma counts as the decimal point; the grouping commas on screen are added by _display()
    // and are not part of the stored text.
    if (c == QLatin1Char(',')) {
        keypad(QStringLiteral("."));
        return true;
    }
    return false;
}

void TransactionEditorViewModel::_onNote(const QString& text) {
    if (text != state_._note) {
        state_._note = text;
        emit changed();
    }
    // The timer exists only after begin(). The note itself is already stored by then.
    if (!noteTimer_) return;
    // A category the user chose, or the one the page opened with, is never replaced.
    if (state_._categoryId && !state_._suggested) return;
    // Restarting on each edit moves the suggestion to 400 ms after the last one.
    noteTimer_->stop();
    noteTimer_->start();
}

void TransactionEditorViewModel::suggest() {
    // The kind is checked when the timer fires, as it may have become a transfer since the note
    // was typed. Transfers have no category.
    if (state_._kind == EntryKind::transfer) return;
    const auto found = FinanceMath::suggestCategory(*services_->data().state(), state_._note,
                                                    state_._kind == EntryKind::income);
    if (!found || (state_._categoryId && found->syncId() == *state_._categoryId)) return;
    state_._categoryId = found->syncId();
    // Marks the category as replaceable, so that _onNote() lets a later note suggest another.
    state_._suggested = true;
    rebuild();
}

void TransactionEditorViewModel::_pickCategory() {
    if (!services_ || picking_) return;
    services_->detach(pickCategoryTask());
}

// Opens the picker and takes over its choice. picking_ is set before the first wait, so a second
// tap does not open a second picker.
QCoro::Task<> TransactionEditorViewModel::pickCategoryTask() {
    QPointer<TransactionEditorViewModel> self(this);
    picking_ = true;
    auto opening = services_->pages().openPage(
        categoryPicker, {{QStringLiteral("income"), state_._kind == EntryKind::income},
                         {QStringLiteral("selectedId"), selectedCategoryId()},
                         {QStringLiteral("showTypeToggle"), true}});
    const QVariant result = co_await opening;
    // Must come before any member is touched, because the page may have closed while the picker
    // was open.
    if (!self) co_return;
    // Cleared before the result is looked at, so the picker can be opened again after it was
    // dismissed without a choice.
    picking_ = false;
    const auto category = pickedCategory(result);
    if (!category) co_return;
    state_._categoryId = category->syncId();
    // The user's own choice, which notes no longer replace.
    state_._suggested = false;
    // The picker can switch between expense and income categories, so the kind follows the result.
    // This also turns a transfer into an expense or income, and applies to an existing transaction
    // too.
    state_._kind = category->isIncome() ? EntryKind::income : EntryKind::expense;
    rebuild();
}

void TransactionEditorViewModel::_pickDate() {
    emit dateRequested(state_._date, firstDate, lastDate);
}

void TransactionEditorViewModel::pickDay(const QDate& day) {
    if (!day.isValid()) return;
    // Keeps the time of day: an entry at 14:35:20 moved to another day lands there at 14:35:00.
    state_._date = TransactionEditorState::onDay(day, state_._date);
    emit changed();
}

void TransactionEditorViewModel::pickToday() {
    if (services_) pickDay(services_->clock().today());
}

void TransactionEditorViewModel::pickYesterday() {
    if (services_) pickDay(TransactionEditorState::yesterday(services_->clock()));
}

void TransactionEditorViewModel::_showPad() {
    // Requested even when the keypad is already shown, because the focus may be in another field.
    emit amountFocusRequested();
    if (state_._pad) return;
    state_._pad = true;
    emit changed();
}

void TransactionEditorViewModel::_hidePad() {
    if (!state_._pad) return;
    state_._pad = false;
    emit changed();
}

// The flag is one of this object's own members, passed by reference, so callers inside a coroutine
// must check self first.
void TransactionEditorViewModel::setBusy(bool& flag, bool on) {
    if (flag == on) return;
    flag = on;
    emit changed();
}

void TransactionEditorViewModel::setSaving(bool saving) {
    if (saving == state_._saving) return;
    state_._saving = saving;
    emit changed();
}

// Builds a new transfer with its own id. The amount is positive, as the direction lies in the two
// wallet ids; category, person, event, location and the report flag are not written.
Record TransactionEditorViewModel::transferRecord(double amount, double fee) const {
    OrderedJson map = OrderedJson::object();
    map["syncId"] = newSyncId().toStdString();
    map["fromWalletSyncId"] = idOrNull(state_._walletId);
    map["toWalletSyncId"] = idOrNull(state_._toWalletId);
    map["amount"] = amount;
    map["fee"] = fee;
    map["date"] = isoString(state_._date).toStdString();
    map["note"] = textOrNull(state_._note);
    return Record::fromJson(map);
}

Record TransactionEditorViewModel::transactionRecord(double amount) const {
    // Starts from the opened record, so its id and the fields this page does not edit survive the
    // save.
    OrderedJson map = opening_.txn ? opening_.txn->toJson() : OrderedJson::object();
    // _save() lets only positive amounts through, and the kind sets the sign: 250 is stored as
    // -250 for an expense. A transfer must not come here.
    map["amount"] = state_._kind == EntryKind::income ? amount : -amount;
    map["date"] = isoString(state_._date).toStdString();
    map["categorySyncId"] = idOrNull(state_._categoryId);
    map["walletSyncId"] = idOrNull(state_._walletId);
    map["note"] = textOrNull(state_._note);
    map["personSyncId"] = idOrNull(state_._personId);
    map["eventSyncId"] = idOrNull(state_._eventId);
    map["location"] = textOrNull(state_._location);
    map["excludeFromReport"] = state_._exclude;
    return Record::fromJson(map);
}

// Copies the opened record as it was, without the edits made on the page. The copy gets a new
// syncId and the current time, and drops the code, the id and the link to a recurring entry.
Record TransactionEditorViewModel::duplicateRecord() const {
    OrderedJson map = opening_.txn ? opening_.txn->toJson() : OrderedJson::object();
    map.erase("code");
    map.erase("id");
    map.erase("recurringSyncId");
    map["syncId"] = newSyncId().toStdString();
    map["date"] = isoString(services_->clock().now()).toStdString();
    return Record::fromJson(map);
}

// Checks the input in order and stops at the first problem with a toast. With `again`, a new
// entry's page stays open after the save for the next one.
void TransactionEditorViewModel::_save(bool again) {
    if (!services_ || busy()) return;
    PageHost& pages = services_->pages();
    const auto amount = Fmt::evaluate(state_._amount);
    // The finite check is needed as well, because a NaN compares false with 0 and would pass the
    // last test.
    if (!amount || !std::isfinite(*amount) || *amount <= 0) {
        pages.toast(QStringLiteral("Enter an amount."));
        return;
    }
    if (!withinLargestAmount(*amount)) {
        pages.toast(largestAmountMessage());
        return;
    }
    if (!state_._walletId) {
        pages.toast(QStringLiteral("Choose a wallet."));
        return;
    }
    // From here on each refusal has to call setSaving(false) before it returns, or the page would
    // stay in its saving state.
    setSaving(true); // the desktop has no haptics to play
    if (state_._kind == EntryKind::transfer) {
        // Both ids are known to be set when they are compared, since the source was checked above.
        if (!state_._toWalletId || *state_._toWalletId == *state_._walletId) {
            setSaving(false);
            pages.toast(QStringLiteral("Choose a different wallet to transfer to."));
            return;
        }
        // A transfer carries one amount: between currencies it would credit the other side unconverted.
        const auto& byId = services_->data().state()->walletById();
        const auto from = byId.constFind(*state_._walletId), to = byId.constFind(*state_._toWalletId);
        // The currencies are compared only when both wallets are in the data set.
        if (from != byId.constEnd() && to != byId.constEnd() && from->currency() != to->currency()) {
            setSaving(false);
            pages.toast(EditorFields::currenciesDiffer(from->currency(), to->currency()));
            return;
        }
        double fee = 0;
        // A blank fee means 0. Unlike the amount, a typed fee may also be zero.
        if (!state_._fee.trimmed().isEmpty()) {
            const auto value = Fmt::evaluate(state_._fee);
            if (!value || *value < 0) {
                setSaving(false);
                pages.toast(QStringLiteral("Enter a valid fee."));
                return;
            }
            if (!withinLargestAmount(*value)) {
                setSaving(false);
                pages.toast(largestAmountMessage());
                return;
            }
            fee = *value;
        }
        // The record is finished before the task starts, so later edits on the page do not reach
        // this save.
        services_->detach(saveTask(again, QStringLiteral("transfers"), transferRecord(*amount, fee)));
        return;
    }
    // Only expenses and incomes need a category; transfers have already returned.
    if (!state_._categoryId) {
        setSaving(false);
        pages.toast(QStringLiteral("Select a category."));
        return;
    }
    services_->detach(saveTask(again, QStringLiteral("transactions"), transactionRecord(*amount)));
}

// Kind and record are taken by value, so they live in the coroutine's frame after _save() has
// returned; references could dangle across the wait.
QCoro::Task<> TransactionEditorViewModel::saveTask(bool again, QString kind, Record record) {
    QPointer<TransactionEditorViewModel> self(this);
    AppServices& services = *services_;
    std::exception_ptr failure;
    try {
        auto saving = services.data().save(std::move(kind), std::move(record));
        co_await saving;
    } catch (...) {
        // The error is kept and handled below, after the check that the model still exists.
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        setSaving(false);
        services.pages().toast(QStringLiteral("Could not save: ") + errorText(failure));
        co_return;
    }
    if (again && isNew()) {
        services.pages().toast(QStringLiteral("Saved. Add the next one."));
        // A pending suggestion would otherwise run against the cleared note.
        noteTimer_->stop();
        // Only the amount and the note are cleared. Kind, wallet, category, date and the details
        // stay for the next entry.
        state_._amount.clear();
        state_._note.clear();
        // The category that stays now counts as chosen, so the next note does not replace it.
        state_._suggested = false;
        // Set directly instead of through setSaving(), so that the single changed() below covers
        // all the resets.
        state_._saving = false;
        emit changed();
        co_return;
    }
    emit closed(true);
}

void TransactionEditorViewModel::_duplicate() {
    // Duplicating and deleting exclude each other, and a second tap during either does nothing.
    if (!services_ || isNew() || duplicating_ || deleting_) return;
    setBusy(duplicating_, true);
    services_->detach(duplicateTask(duplicateRecord()));
}

QCoro::Task<> TransactionEditorViewModel::duplicateTask(Record record) {
    QPointer<TransactionEditorViewModel> self(this);
    AppServices& services = *services_;
    try {
        auto saving = services.data().save(QStringLiteral("transactions"), std::move(record));
        co_await saving;
    } catch (...) {
        // The page stays open and the error goes to the error reporter; a later tap may try again.
        if (self) setBusy(duplicating_, false);
        throw;
    }
    if (!self) co_return;
    services.pages().toast(QStringLiteral("Duplicated to today."));
    emit closed(true);
}

void TransactionEditorViewModel::_delete() {
    if (!services_ || isNew() || deleting_ || duplicating_) return;
    // Set before the question is asked, so a second tap cannot open another one.
    setBusy(deleting_, true);
    services_->detach(deleteTask());
}

QCoro::Task<> TransactionEditorViewModel::deleteTask() {
    QPointer<TransactionEditorViewModel> self(this);
    AppServices& services = *services_;
    // Copied before the first wait. The transaction is present because _delete() turns new entries
    // away.
    const QString syncId = opening_.txn->syncIdString();
    auto asking = services.pages().confirm(QStringLiteral("Delete this transaction?"),
                                           ConfirmOptions{QStringLiteral("Balances and reports update right away.")});
    const bool yes = co_await asking;
    if (!self) co_return;
    if (!yes) {
        // Declining frees the page for another delete or a duplicate.
        setBusy(deleting_, false);
        co_return;
    }
    try {
        auto deleting = services.data().deleteRecord(QStringLiteral("transactions"), syncId);
        co_await deleting;
    } catch (...) {
        // The flag is released only if the model still exists; the error is passed on either way.
        if (self) setBusy(deleting_, false);
        throw;
    }
    if (!self) co_return;
    emit closed(true);
}

} // namespace elmaro
