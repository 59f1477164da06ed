/*
 * Holds the goal editor's form for its page and passes the user's choices into it. The goal has to
 * be set before the page starts, because begin copies it into state_ and later edits touch only
 * that copy. Edits emit changed, on which the page reads its properties again; lists, the wallet
 * row and the currency are worked out afresh at each read from the current snapshot and lookups.
 * Saving builds its batch from entered, not from state_ directly.
 */
#include "features/goals/goal_editor_view_model.h"

#include "core/utils/fmt.h"
#include "core/utils/ids.h"
#include "data/finance/conversion.h"
#include "data/models/kind.h"
#include "features/goals/goal_rules.h"
#include "features/goals/goal_value.h"
#include "features/navigation/app_services.h"
#include "features/navigation/editor_choices.h"
#include "features/navigation/ui_services.h"

namespace elmaro {

GoalEditorViewModel::GoalEditorViewModel(QObject* parent) : EditorViewModel(onData | onLookups | onCurrency, parent) {}

// goal_ is set in the initialiser list, ahead of start, since begin chooses between a filled and a
// blank form by it.
GoalEditorViewModel::GoalEditorViewModel(AppServices& services, UiServices& ui, std::optional<Goal> goal,
                                         QObject* parent)
    : EditorViewModel(services, &ui, onData | onLookups | onCurrency, parent), goal_(std::move(goal)) {
    start();
}

QVariant GoalEditorViewModel::goalValue() const { return goal_ ? elmaro::goalValue(*goal_) : QVariant(); }

void GoalEditorViewModel::setGoalValue(const QVariant& value) {
    // Once the page has started, a new goal is ignored, so the form can't come to belong to one
    // goal while the save goes to another.
    if (!started_) goal_ = pickedGoal(value);
}

void GoalEditorViewModel::begin() {
    state_ = goal_ ? GoalEditorState::forGoal(*goal_) : GoalEditorState::forNew();
}

void GoalEditorViewModel::setText(QString GoalEditorState::*field, const QString& v) {
    // An unchanged text emits nothing, which stops a bound text field and this property from
    // answering each other without end.
    if (state_.*field == v) return;
    state_.*field = v;
    emit changed();
}

void GoalEditorViewModel::setName(const QString& v) { setText(&GoalEditorState::_name, v); }
void GoalEditorViewModel::setTarget(const QString& v) { setText(&GoalEditorState::_target, v); }
void GoalEditorViewModel::setInitial(const QString& v) { setText(&GoalEditorState::_initial, v); }
void GoalEditorViewModel::setGroup(const QString& v) { setText(&GoalEditorState::_group, v); }
void GoalEditorViewModel::setNote(const QString& v) { setText(&GoalEditorState::_note, v); }
void GoalEditorViewModel::setIcon(const QString& v) { setText(&GoalEditorState::_icon, v); }
void GoalEditorViewModel::setColor(const QString& v) { setText(&GoalEditorState::_color, v); }

QString GoalEditorViewModel::coverLabel() const {
    return state_._cover ? QStringLiteral("Change cover") : QStringLiteral("Add a cover image");
}

void GoalEditorViewModel::setCompleted(bool on) {
    if (on == state_._completed) return;
    state_._completed = on;
    emit changed();
}

// The currency is filled into a copy and not kept in state_, so it follows the picked wallet at
// once. For a new goal there is no goal currency to pass on, only the wallet.
GoalEditorState GoalEditorViewModel::entered() const {
    GoalEditorState s = state_;
    if (services_)
        s._currency =
            amountCurrencyOf(*services_->data().state(), s._wallet, goal_ ? goal_->currency() : std::nullopt);
    return s;
}

QString GoalEditorViewModel::amountPrefix() const {
    return ui_ ? entered()._currency + QLatin1Char(' ') : QString();
}

QString GoalEditorViewModel::deadlineText() const {
    if (!state_._deadline) return QStringLiteral("Target date (optional)");
    // Noon stands in for the missing time of day; midnight doesn't exist on some days in zones
    // that change their clocks then.
    return QStringLiteral("By ") + Fmt::date(QDateTime(*state_._deadline, QTime(12, 0)));
}

QVariantList GoalEditorViewModel::priorityItems() const {
    return services_ ? textChoices(services_->lookups().state().priorities()) : QVariantList();
}

int GoalEditorViewModel::priorityIndex() const {
    // A priority that is no longer among the lookups gives -1, so no row is selected while the
    // stored text stays in the form.
    return services_ ? int(services_->lookups().state().priorities().indexOf(state_._priority)) : -1;
}

QVariantList GoalEditorViewModel::walletItems() const {
    // The first row has an empty id and means no wallet. It shifts the wallets by one: the wallet
    // at place 2 is row 3, which is why walletIndex adds 1.
    QVariantList out{choiceItem(QString(), QStringLiteral("\u2014"))};
    if (services_) appendOpenWallets(out, *services_->data().state());
    return out;
}

int GoalEditorViewModel::walletIndex() const {
    if (!state_._wallet) return 0;
    if (!services_) return -1;
    const int place = openWalletPlace(*services_->data().state(), *state_._wallet);
    return place < 0 ? -1 : place + 1; // missing or archived: no choice shows, the stored id stays
}

QStringList GoalEditorViewModel::groupSuggestions() const {
    return services_ ? elmaro::groupSuggestions(*services_->data().state(), state_._group) : QStringList();
}

void GoalEditorViewModel::coverChosen(const QString& value) {
    state_.setCover(value);
    emit changed();
}

void GoalEditorViewModel::pickDate() {
    if (!services_) return;
    // Without a deadline the dialog opens 180 days from today; that day reaches the form only if
    // it comes back through pickDeadline.
    const QDate initial = state_._deadline.value_or(services_->clock().today().addDays(180));
    emit dateRequested(initial, firstDate, lastDate);
}

void GoalEditorViewModel::pickDeadline(const QDate& day) {
    if (!day.isValid()) return;
    state_._deadline = day;
    emit changed();
}

void GoalEditorViewModel::clearDeadline() {
    state_._deadline.reset();
    emit changed();
}

void GoalEditorViewModel::pickPriority(const QString& value) {
    if (value.isEmpty()) return;
    state_._priority = value;
    emit changed();
}

void GoalEditorViewModel::pickWallet(const QString& syncId) {
    if (syncId.isEmpty()) state_._wallet.reset();
    else state_._wallet = syncId;
    emit changed();
}

QCoro::Task<> GoalEditorViewModel::_save() {
    // The id is made once and used for both the goal record and its starting contribution. A
    // second newSyncId call would break the link between them.
    const QString id = goal_ ? goal_->syncId() : newSyncId();
    return saveOrToast(id, entered().saved(goal_ ? std::optional<Record>(goal_->data()) : std::nullopt, id,
                                           services_->clock().now()));
}

QCoro::Task<> GoalEditorViewModel::_delete() {
    if (!goal_) co_return;
    // Copied to locals because this view model may be gone by the time the user answers. The
    // lambda captures no this, and its copy of set keeps the snapshot alive for goalDeletion.
    // After the co_await only the local is used.
    AppServices* services = services_;
    const DataSet::Ptr set = services->data().state();
    const QString id = goal_->syncId();
    auto deleting = confirmDelete(QStringLiteral("Delete ") + goal_->name() + QStringLiteral("?"),
                                  QStringLiteral("Its history is deleted too."),
                                  [services, set, id] { return services->data().deleteAll(goalDeletion(*set, id)); });
    if (!co_await deleting) co_return;
    services->pages().closeToFirstPage();
}

} // namespace elmaro
