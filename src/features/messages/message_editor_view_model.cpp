/*
 * Lets the user correct one pending message by copying its record into editable text and choices,
 * then laying those over the stored record. begin() fills message_ and state_; the setters and
 * pickers change only state_ and emit changed(), which the page's bindings follow. A new date
 * passes through pendingDay_, set by pickDay() and used up by pickTime(). _save() has checked()
 * turn state_ into an error text or a list of record changes, and passes either one to
 * saveOrToast().
 */
#include "features/messages/message_editor_view_model.h"

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/models/kind.h"
#include "data/sms/rule_ids.h"
#include "features/navigation/app_services.h"
#include "features/navigation/editor_choices.h"
#include "features/transactions/editor_fields.h"

#include <QRegularExpression>
#include <cmath>

namespace elmaro {

namespace {
const ChipFallback unchosen{QStringLiteral("\u2754"), QString(), QStringLiteral("Select category")};
const QString transferType = QStringLiteral("transfer");
const QString incomeType = QStringLiteral("income");
const QString expenseType = QStringLiteral("expense");

// No choice becomes an explicit JSON null, so that laying it over an existing record clears the
// old id instead of keeping it.
OrderedJson idOrNull(const std::optional<QString>& id) {
    return id ? OrderedJson(id->toStdString()) : OrderedJson(nullptr);
}
} // namespace

// A second wallet decides the type before the sign does, and an amount of 0 counts as an expense.
// The field shows the amount without its sign, which checked() puts back: -250 with no second
// wallet opens as an expense of 250.
MessageEditorState MessageEditorState::start(const PendingMessage& m, const QDateTime& now) {
    MessageEditorState s;
    const double amount = m.amount();
    s._type = m.toWalletSyncId() ? transferType : amount > 0 ? incomeType : expenseType;
    s._amount = plainAmount(std::abs(amount));
    s._fee = feeText(m.fee());
    s._note = m.note().value_or(QString());
    s._date = m.dateOf("receivedAt").value_or(now);
    s._wallet = m.walletSyncId();
    s._toWallet = m.toWalletSyncId();
    s._category = m.categorySyncId();
    s._person = m.personSyncId();
    // Set for every type, so a message switched to a transfer starts in the direction its amount
    // had.
    s._incoming = amount > 0;
    return s;
}

QString MessageEditorState::feeText(double fee) { return fee == 0 ? QString() : doubleQText(fee); }

// "+15550123" is used as it is; "12*4567" has a star and "Shop24" lacks four digits in a row, so
// both give way to the counterparty.
std::optional<QString> MessageEditorState::matchText(const PendingMessage& m) {
    static const QRegularExpression fourDigits(QStringLiteral("[0-9]{4}"));
    if (const auto phone = m.phone(); phone && !phone->contains(u'*') && phone->contains(fourDigits)) return phone;
    return m.counterparty();
}

MessageEditorViewModel::MessageEditorViewModel(QObject* parent)
    : CategoryChipEditor(unchosen, onData, parent) {}

MessageEditorViewModel::MessageEditorViewModel(AppServices& services, const QString& syncId, QObject* parent)
    : CategoryChipEditor(unchosen, services, nullptr, onData, parent), syncId_(syncId) {
    // syncId_ has to be set by now, since begin() looks the record up by it.
    start();
}

void MessageEditorViewModel::setSyncId(const QString& id) {
    // Ignored once started: the fields come from the first message, and the save would otherwise
    // write them over another one's record.
    if (!started_) syncId_ = id;
}

// A missing or deleted record leaves message_ empty, which found() reports and which makes _save()
// do nothing.
void MessageEditorViewModel::begin() {
    const auto row = services_->data().state()->record(Kind::pendingMessages, syncId_);
    if (row && !row->deleted) {
        message_ = PendingMessage(row->data);
        state_ = MessageEditorState::start(*message_, services_->clock().now());
    }
}

QString MessageEditorViewModel::body() const { return message_ ? message_->body().value_or(QString()) : QString(); }

QVariantList MessageEditorViewModel::typeItems() const {
    auto pair = [](const QString& value, const QString& label) {
        return QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
    };
    return {pair(expenseType, QStringLiteral("Expense")), pair(incomeType, QStringLiteral("Income")),
            pair(transferType, QStringLiteral("Transfer"))};
}

void MessageEditorViewModel::setType(const QString& type) {
    // Unknown values are refused, so code that has ruled out income and transfer can take the type
    // as expense. The category and the second wallet stay in state_ across a switch; checked()
    // decides which of them is written.
    if (type == state_._type || (type != expenseType && type != incomeType && type != transferType)) return;
    state_._type = type;
    emit changed();
}

void MessageEditorViewModel::setAmount(const QString& text) {
    if (text == state_._amount) return;
    state_._amount = text;
    emit changed();
}

void MessageEditorViewModel::setFee(const QString& text) {
    if (text == state_._fee) return;
    state_._fee = text;
    emit changed();
}

void MessageEditorViewModel::setNote(const QString& text) {
    if (text == state_._note) return;
    state_._note = text;
    emit changed();
}

QString MessageEditorViewModel::noteHint() const {
    return message_ ? message_->counterparty().value_or(QString()) : QString();
}

QString MessageEditorViewModel::dateText() const { return state_._date.isValid() ? Fmt::dateTime(state_._date) : QString(); }

QString MessageEditorViewModel::walletLabel() const {
    return isTransfer() ? QStringLiteral("This wallet") : QStringLiteral("Wallet");
}

// An empty `left` excludes nothing. Before the services are there the list is empty, so an early
// binding is harmless.
QVariantList MessageEditorViewModel::walletsBut(const std::optional<QString>& left) const {
    QVariantList out;
    if (!services_) return out;
    for (const Wallet& w : services_->data().state()->wallets())
        if (!w.isArchived() && (!left || w.syncId() != *left))
            out << choiceItem(w.syncId(), EditorFields::walletText(w));
    return out;
}

// Gives -1 both for no id and for an id that is not listed, such as an archived wallet. The id
// itself stays in state_ and is still written by the save.
int MessageEditorViewModel::indexIn(const QVariantList& items, const std::optional<QString>& id) const {
    if (!id) return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].toMap().value(QStringLiteral("value")).toString() == *id) return i;
    return -1;
}

QVariantList MessageEditorViewModel::walletItems() const { return walletsBut(std::nullopt); }
int MessageEditorViewModel::walletIndex() const { return indexIn(walletItems(), state_._wallet); }

void MessageEditorViewModel::setIncoming(bool on) {
    if (on == state_._incoming) return;
    state_._incoming = on;
    emit changed();
}

QString MessageEditorViewModel::otherWalletLabel() const {
    return state_._incoming ? QStringLiteral("From wallet") : QStringLiteral("To wallet");
}

QVariantList MessageEditorViewModel::otherWalletItems() const { return walletsBut(state_._wallet); }
int MessageEditorViewModel::otherWalletIndex() const { return indexIn(otherWalletItems(), state_._toWallet); }

QVariantList MessageEditorViewModel::personItems() const {
    // The empty value of this first entry is what pickPerson() takes as no person.
    QVariantList out{choiceItem(QString(), QStringLiteral("\u2014"))};
    if (!services_) return out;
    for (const Person& p : services_->data().state()->people()) out << choiceItem(p.syncId(), p.name());
    return out;
}

int MessageEditorViewModel::personIndex() const {
    const int at = indexIn(personItems(), state_._person);
    // With nobody chosen, or a person no longer in the list, the first entry is shown; state_ is
    // not changed by that.
    return at < 0 ? 0 : at;
}

bool MessageEditorViewModel::rememberShown() const {
    // Transfers are left out because checked() writes no rule for them.
    return message_ && !isTransfer() && (message_->counterparty() || message_->phone());
}

QString MessageEditorViewModel::rememberTitle() const {
    if (!message_) return {};
    // The counterparty comes first here, while matchText() prefers the phone, so the title can
    // differ from the text the rule will match.
    return QStringLiteral("Remember for ") + message_->counterparty().value_or(message_->phone().value_or(QString()));
}

void MessageEditorViewModel::setRemember(bool on) {
    if (on == state_._remember) return;
    state_._remember = on;
    emit changed();
}

void MessageEditorViewModel::pickWallet(const QString& syncId) {
    // An empty id is ignored, not taken as a wish to clear: unlike the person, a wallet can be
    // replaced here but not removed.
    if (syncId.isEmpty() || state_._wallet == syncId) return;
    state_._wallet = syncId;
    emit changed();
}

void MessageEditorViewModel::pickOtherWallet(const QString& syncId) {
    if (syncId.isEmpty() || state_._toWallet == syncId) return;
    state_._toWallet = syncId;
    emit changed();
}

void MessageEditorViewModel::pickPerson(const QString& syncId) {
    if (syncId.isEmpty()) state_._person.reset();
    else state_._person = syncId;
    emit changed();
}

CategoryChipEditor::Picker MessageEditorViewModel::picker() const {
    return {state_._type == incomeType, false};
}

void MessageEditorViewModel::chooseCategory(const QString& syncId) {
    state_._category = syncId;
    emit changed();
}

void MessageEditorViewModel::_pickDate() { emit dateRequested(state_._date.date(), firstDate, lastDate); }

void MessageEditorViewModel::pickDay(const QDate& day) {
    if (!day.isValid()) return;
    // The day is only held here; state_._date changes when pickTime() brings the time.
    pendingDay_ = day;
    emit timeRequested(state_._date.time().toString(QStringLiteral("HH:mm")));
}

void MessageEditorViewModel::pickTime(int hour, int minute) {
    // An answer without a held day is ignored, and the day is released below, so a second answer
    // to the same dialog changes nothing.
    if (!pendingDay_) return;
    const QDate day = *pendingDay_;
    pendingDay_.reset();
    const QTime old = state_._date.time();
    // Any hour or minute out of range falls back to the old time without its seconds: with
    // 14:35:20 set, pickTime(-1, 0) gives the new day at 14:35:00.
    const QTime time = hour >= 0 && hour < 24 && minute >= 0 && minute < 60 ? QTime(hour, minute)
                                                                              : QTime(old.hour(), old.minute());
    state_._date = QDateTime(day, time);
    emit changed();
}

QCoro::Task<> MessageEditorViewModel::_save() {
    if (!message_) co_return;
    auto changes = checked();
    // An empty list means the message has gone, so the page closes without writing. For an error
    // text get_if gives null, and the text goes on to saveOrToast().
    if (const auto* batch = std::get_if<std::vector<RecordChange>>(&changes); batch && batch->empty()) {
        emit done(QVariant());
        co_return;
    }
    auto saving = saveOrToast(syncId_, std::move(changes));
    co_await saving;
}

// The first failing check wins. The typed amounts are checked before the stored record is looked
// up, so a bad amount is reported even when the message has gone.
std::variant<QString, std::vector<RecordChange>> MessageEditorViewModel::checked() const {
    const auto amount = Fmt::evaluate(state_._amount);
    // Zero and negative input are refused because the direction comes from the type and the
    // incoming switch, not from a typed minus.
    if (!amount || !(*amount > 0)) return amountError;
    if (!withinLargestAmount(*amount)) return largestAmountMessage();
    double fee = 0;
    // A blank fee means 0, matching feeText(), which shows 0 as blank.
    if (!state_._fee.trimmed().isEmpty()) {
        const auto typed = Fmt::evaluate(state_._fee);
        if (!typed || *typed < 0) return feeError;
        if (!withinLargestAmount(*typed)) return largestAmountMessage();
        fee = *typed;
    }
    // One snapshot serves the stored message, the currency check and the rule search, so they
    // cannot disagree with each other.
    const DataSet::Ptr set = services_->data().state();
    // The record as stored now: a posting or a synchronisation since the page opened keeps its keys.
    const auto row = set->record(Kind::pendingMessages, syncId_);
    if (!row || row->deleted) return std::vector<RecordChange>();
    const PendingMessage stored(row->data);
    if (stored.status() == QLatin1String("Posted")) return postedError;
    const bool transfer = isTransfer();
    if (transfer && state_._wallet && state_._toWallet) {
        // Posted, it becomes a transfer, which carries one amount for both sides.
        const auto from = set->walletById().constFind(*state_._wallet), to = set->walletById().constFind(*state_._toWallet);
        // A wallet id that the snapshot does not know skips the comparison; its iterator is the
        // end and must not be dereferenced.
        if (from != set->walletById().constEnd() && to != set->walletById().constEnd() &&
            from->currency() != to->currency())
            return EditorFields::currenciesDiffer(from->currency(), to->currency());
    }
    // An outgoing transfer of 250 is stored as -250 and an incoming one as 250, which is how
    // start() reads the direction back.
    const double sign = state_._type == incomeType || (transfer && state_._incoming) ? 1 : -1;
    OrderedJson map = stored.data().toJson();
    map["amount"] = sign * *amount;
    map["fee"] = fee;
    map["receivedAt"] = isoString(state_._date).toStdString();
    map["walletSyncId"] = idOrNull(state_._wallet);
    // Null is needed for the other types: start() takes any second wallet as a transfer, so a
    // leftover id would reopen an expense as one.
    map["toWalletSyncId"] = transfer ? idOrNull(state_._toWallet) : OrderedJson(nullptr);
    map["categorySyncId"] = transfer ? OrderedJson(nullptr) : idOrNull(state_._category);
    map["personSyncId"] = idOrNull(state_._person);
    const QString note = state_._note.trimmed();
    map["note"] = note.isEmpty() ? OrderedJson(nullptr) : OrderedJson(note.toStdString());
    std::vector<RecordChange> changes{{Kind::pendingMessages, Record::fromJson(map)}};

    // The mention comes from the message as it was opened, not from the stored copy read above.
    const auto match = MessageEditorState::matchText(*message_);
    if (state_._remember && match && !transfer) {
        const QString key = match->toLower();
        std::optional<ContactRule> existing;
        // The first rule with the same mention, ignoring case, is updated instead of adding
        // another: "corner shop" finds a rule for "Corner Shop".
        for (const ContactRule& r : set->contactRules())
            if (r.match().value_or(QString()).toLower() == key) {
                existing = r;
                break;
            }
        // Starting from the existing rule keeps the keys not set below, such as the category of
        // the opposite type.
        OrderedJson rule = existing ? existing->data().toJson() : OrderedJson::object();
        rule["syncId"] = (existing ? existing->syncId() : newRuleSyncId(*set, *match)).toStdString();
        rule["name"] = (existing ? existing->name() : message_->counterparty().value_or(*match)).toStdString();
        rule["match"] = match->toStdString();
        rule[state_._type == incomeType ? "incomeCategorySyncId" : "expenseCategorySyncId"] = idOrNull(state_._category);
        // A person chosen here replaces the rule's; with none chosen, the rule keeps the one it
        // had.
        rule["personSyncId"] = idOrNull(state_._person ? state_._person : existing ? existing->personSyncId() : std::nullopt);
        // Remembering a contact switches an ignored rule back on. Automatic approval keeps its
        // setting, and is off for a new rule.
        rule["isIgnored"] = false;
        rule["autoApprove"] = existing ? existing->autoApprove() : false;
        changes.push_back({Kind::contactRules, Record::fromJson(rule)});
    }
    return changes;
}

} // namespace elmaro
