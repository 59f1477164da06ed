/*
 * Edits one contact rule. begin() copies a stored rule into the editable state, setters and
 * pickers change that state and emit changed, and checked() turns it into either an error text or
 * a complete record for _save. Tiles, list items and indexes are computed from the state and the
 * data set when asked for, so they hold no copy that could go stale. An unset optional in the
 * state means that the user made no choice.
 */
#include "features/messages/contact_rule_editor_view_model.h"

#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/models/kind.h"
#include "data/sms/rule_ids.h"
#include "features/categories/category_result.h"
#include "features/navigation/app_services.h"
#include "features/navigation/editor_choices.h"

#include <QPointer>

namespace elmaro {

namespace {
const QUrl categoryPicker{QStringLiteral("qrc:/qt/qml/Elmaro/CategoryPickerScreen.qml")};

OrderedJson textOrNull(const std::optional<QString>& text) {
    return text ? OrderedJson(text->toStdString()) : OrderedJson(nullptr);
}
// Zero or less means no limit, so the field stays blank; checked() likewise stores only limits
// above zero.
QString amountField(double value) { return value > 0 ? plainAmount(value) : QString(); }
} // namespace

ContactRuleEditorState ContactRuleEditorState::start(const std::optional<ContactRule>& rule) {
    ContactRuleEditorState s;
    // The defaults are the state of a new rule.
    if (!rule) return s;
    s._name = rule->name();
    s._match = rule->match().value_or(QString());
    s._min = amountField(rule->minAmount());
    s._max = amountField(rule->maxAmount());
    s._from = rule->fromTime();
    s._to = rule->toTime();
    s._expense = rule->expenseCategorySyncId();
    s._income = rule->incomeCategorySyncId();
    s._person = rule->personSyncId();
    s._wallet = rule->walletSyncId();
    s._ignored = rule->isIgnored();
    s._auto = rule->autoApprove();
    return s;
}

// Pads both parts to two digits, so 6 and 5 give "06:05".
QString ContactRuleEditorState::_hhmm(int hour, int minute) {
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

ContactRuleEditorViewModel::ContactRuleEditorViewModel(QObject* parent) : EditorViewModel(onData, parent) {}

ContactRuleEditorViewModel::ContactRuleEditorViewModel(AppServices& services, const QString& ruleId,
                                                       QObject* parent)
    : EditorViewModel(services, nullptr, onData, parent), ruleId_(ruleId) {
    start();
}

// Ignored once the editor has started, so that ruleId_ keeps naming the rule the state was filled
// from.
void ContactRuleEditorViewModel::setRuleId(const QString& id) {
    if (!started_) ruleId_ = id;
}

void ContactRuleEditorViewModel::begin() {
    if (!ruleId_.isEmpty()) {
        const auto row = services_->data().state()->record(Kind::contactRules, ruleId_);
        // An unknown or deleted id leaves rule_ empty: the editor opens blank, and saving creates
        // a rule with a new id.
        if (row && !row->deleted) rule_ = ContactRule(row->data);
    }
    state_ = ContactRuleEditorState::start(rule_);
}

void ContactRuleEditorViewModel::setName(const QString& text) {
    // Unchanged text emits nothing, which keeps a field bound in both directions from echoing its
    // own edits.
    if (text == state_._name) return;
    state_._name = text;
    emit changed();
}

void ContactRuleEditorViewModel::setMatch(const QString& text) {
    if (text == state_._match) return;
    state_._match = text;
    emit changed();
}

void ContactRuleEditorViewModel::setMinText(const QString& text) {
    if (text == state_._min) return;
    state_._min = text;
    emit changed();
}

void ContactRuleEditorViewModel::setMaxText(const QString& text) {
    if (text == state_._max) return;
    state_._max = text;
    emit changed();
}

QString ContactRuleEditorViewModel::fromLabel() const {
    return QStringLiteral("From ") + state_._from.value_or(QStringLiteral("--:--"));
}

QString ContactRuleEditorViewModel::toLabel() const {
    return QStringLiteral("To ") + state_._to.value_or(QStringLiteral("--:--"));
}

QVariantMap ContactRuleEditorViewModel::tile(const std::optional<QString>& id, const QString& label) const {
    const CategoryChip chip{categoryOf(services_, id),
                            {QStringLiteral("\u2754"), QString(), QStringLiteral("Suggest automatically")}};
    return {{QStringLiteral("found"), chip.found()}, {QStringLiteral("emoji"), chip.emoji()},
            {QStringLiteral("color"), chip.color()}, {QStringLiteral("label"), chip.label()},
            {QStringLiteral("title"), chip.title()}, {QStringLiteral("subtitle"), label}};
}

QVariantMap ContactRuleEditorViewModel::expenseTile() const {
    return tile(state_._expense, QStringLiteral("When I pay them"));
}

QVariantMap ContactRuleEditorViewModel::incomeTile() const {
    return tile(state_._income, QStringLiteral("When I receive from them"));
}

QVariantList ContactRuleEditorViewModel::personItems() const {
    // The first item has an empty value, which pickPerson reads as no person; personIndex relies
    // on it being at position 0.
    QVariantList out{choiceItem(QString(), QStringLiteral("\u2014"))};
    if (!services_) return out;
    for (const Person& p : services_->data().state()->people()) out << choiceItem(p.syncId(), p.name());
    return out;
}

int ContactRuleEditorViewModel::personIndex() const {
    if (!state_._person) return 0;
    const QVariantList items = personItems();
    // Starts behind the "no choice" item. An id that the list lacks gives 0 as well, while the
    // state still holds it.
    for (int i = 1; i < items.size(); ++i)
        if (items[i].toMap().value(QStringLiteral("value")).toString() == *state_._person) return i;
    return 0;
}

QVariantList ContactRuleEditorViewModel::walletItems() const {
    QVariantList out{choiceItem(QString(), QStringLiteral("Sender's wallet"))};
    if (!services_) return out;
    // A chosen wallet that was archived later stays listed, so the field can show it.
    for (const Wallet& w : services_->data().state()->wallets())
        if (!w.isArchived() || (state_._wallet && w.syncId() == *state_._wallet))
            out << choiceItem(w.syncId(), w.name());
    return out;
}

int ContactRuleEditorViewModel::walletIndex() const {
    if (!state_._wallet) return 0;
    // Positions count in the filtered list, not in the data set, so the index has to be searched
    // in what walletItems() returns.
    const QVariantList items = walletItems();
    for (int i = 1; i < items.size(); ++i)
        if (items[i].toMap().value(QStringLiteral("value")).toString() == *state_._wallet) return i;
    return 0;
}

void ContactRuleEditorViewModel::setIgnored(bool on) {
    if (on == state_._ignored) return;
    state_._ignored = on;
    emit changed();
}

void ContactRuleEditorViewModel::setAuto(bool on) {
    // While the rule is ignored the switch is locked but keeps its value, which counts again once
    // ignoring is turned off.
    if (state_._ignored || on == state_._auto) return;
    state_._auto = on;
    emit changed();
}

// Changes nothing itself: it signals which end is wanted and a time to begin with, the held one or
// else 06:00 or 09:00. The chosen time comes in through pickTime.
void ContactRuleEditorViewModel::_pickTime(bool from) {
    const auto& held = from ? state_._from : state_._to;
    emit timeRequested(from, held.value_or(from ? QStringLiteral("06:00") : QStringLiteral("09:00")));
}

void ContactRuleEditorViewModel::pickTime(bool from, int hour, int minute) {
    // A time outside 00:00 to 23:59 is dropped and the held one stays; 24:00 is refused too.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return;
    (from ? state_._from : state_._to) = ContactRuleEditorState::_hhmm(hour, minute);
    emit changed();
}

void ContactRuleEditorViewModel::clearTimes() {
    state_._from.reset();
    state_._to.reset();
    emit changed();
}

void ContactRuleEditorViewModel::pickCategory(bool income) {
    // picking_ stays set while a picker is open, so a second tap does not open another.
    if (services_ && !picking_) services_->detach(pickCategoryTask(income));
}

QCoro::Task<> ContactRuleEditorViewModel::pickCategoryTask(bool income) {
    // The editor can be destroyed while the picker is open, so self is tested after the await
    // before a member is touched.
    QPointer<ContactRuleEditorViewModel> self(this);
    picking_ = true;
    // A reference into state_, used only before the await.
    const auto& held = income ? state_._income : state_._expense;
    auto opening = services_->pages().openPage(
        categoryPicker, {{QStringLiteral("income"), income},
                         {QStringLiteral("selectedId"), held ? QVariant(*held) : QVariant()},
                         {QStringLiteral("showTypeToggle"), false}});
    const QVariant result = co_await opening;
    if (!self) co_return;
    // Reset before the result is looked at, so closing the picker without a choice also allows the
    // next one. Such a result leaves the held category as it was.
    picking_ = false;
    const auto picked = pickedCategory(result);
    if (picked) chooseCategory(income, picked->syncId());
}

void ContactRuleEditorViewModel::chooseCategory(bool income, const QString& syncId) {
    (income ? state_._income : state_._expense) = syncId;
    emit changed();
}

void ContactRuleEditorViewModel::clearCategory(bool income) {
    (income ? state_._income : state_._expense).reset();
    emit changed();
}

// An empty id comes from the list's first item and clears the choice.
void ContactRuleEditorViewModel::pickPerson(const QString& syncId) {
    if (syncId.isEmpty()) state_._person.reset();
    else state_._person = syncId;
    emit changed();
}

void ContactRuleEditorViewModel::pickWallet(const QString& syncId) {
    if (syncId.isEmpty()) state_._wallet.reset();
    else state_._wallet = syncId;
    emit changed();
}

QCoro::Task<> ContactRuleEditorViewModel::_save() {
    // The state is checked and turned into a record here, before the save begins, so later edits
    // do not reach that record.
    return saveOrToast(Kind::contactRules, checked());
}

// Returns the message of the first check that fails, or the finished record. The order is name,
// readable limits, at least one condition, then the range, so the range test can rely on both
// limits being numbers.
std::variant<QString, Record> ContactRuleEditorViewModel::checked() const {
    const QString mention = state_._match.trimmed();
    const QString name = state_._name.trimmed();
    if (name.isEmpty()) return nameError;
    const std::optional<double> low = Fmt::evaluateOrZero(state_._min);
    if (!low) return lowestNotNumber;
    const std::optional<double> high = Fmt::evaluateOrZero(state_._max);
    if (!high) return highestNotNumber;
    const double lowest = *low, highest = *high;
    // A name, category, person or wallet alone is not a condition. A limit of 0 does not count
    // either, so a rule with only "0" typed as its minimum gives emptyError.
    if (mention.isEmpty() && !(lowest > 0) && !(highest > 0) && !state_._from && !state_._to)
        return emptyError;
    // Compared only when both limits are set: 50 with no maximum is open-ended, 50 to 50 passes,
    // and 50 to 20 gives rangeError.
    if (lowest > 0 && highest > 0 && lowest > highest) return rangeError;
    // Starts from the stored JSON, so fields this editor does not know survive the save.
    OrderedJson map = rule_ ? rule_->data().toJson() : OrderedJson::object();
    // An edited rule keeps its id even when its mention changes; only a new one is given an id,
    // made from the data set and the trimmed mention.
    map["syncId"] = (rule_ ? rule_->syncId() : newRuleSyncId(*services_->data().state(), mention)).toStdString();
    map["name"] = name.toStdString();
    map["match"] = mention.isEmpty() ? OrderedJson(nullptr) : OrderedJson(mention.toStdString());
    // Null is written out rather than skipped, since the copied map would otherwise keep a limit
    // the user has just removed. The same holds for the optional texts below.
    map["minAmount"] = lowest > 0 ? OrderedJson(lowest) : OrderedJson(nullptr);
    map["maxAmount"] = highest > 0 ? OrderedJson(highest) : OrderedJson(nullptr);
    map["fromTime"] = textOrNull(state_._from);
    map["toTime"] = textOrNull(state_._to);
    map["expenseCategorySyncId"] = textOrNull(state_._expense);
    map["incomeCategorySyncId"] = textOrNull(state_._income);
    map["personSyncId"] = textOrNull(state_._person);
    map["walletSyncId"] = textOrNull(state_._wallet);
    map["isIgnored"] = state_._ignored;
    // Ignoring wins: the record never has both flags set, though the state may.
    map["autoApprove"] = state_._auto && !state_._ignored;
    return Record::fromJson(map);
}

QCoro::Task<> ContactRuleEditorViewModel::_delete() {
    // A rule that was not loaded from the data set has nothing to delete.
    if (!rule_) co_return;
    // Copied with the id into locals so that the callback captures these and not the editor.
    AppServices* services = services_;
    const QString id = rule_->syncId();
    auto confirming = confirmDelete(QStringLiteral("Delete this rule?"), QString(), [services, id] {
        return services->data().deleteRecord(Kind::contactRules, id);
    });
    // Without a confirmed delete the method ends here and done is not emitted.
    if (!co_await confirming) co_return;
    emit done(QVariant());
}

} // namespace elmaro
