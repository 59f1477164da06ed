/*
 * Shows one goal and carries out what the user does on its page. rebuild copies everything the
 * page displays from a single snapshot into members and then emits changed once, so QML does not
 * see values of two snapshots mixed. The user's actions check the state and either signal the page
 * to open a sheet or start a coroutine that saves or deletes. Those coroutines do not touch the
 * displayed members; the page changes when rebuild runs again.
 */
#include "features/goals/goal_detail_view_model.h"

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "data/finance/goal_savings.h"
#include "data/models/kind.h"
#include "features/goals/goal_card_text.h"
#include "features/goals/goal_entry_task.h"
#include "features/goals/goal_rules.h"
#include "features/goals/goal_value.h"
#include "features/kit/money.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"
#include "features/theme/color_from_hex.h"

#include <QPointer>

namespace elmaro {

namespace {
const QUrl editorPage{QStringLiteral("qrc:/qt/qml/Elmaro/GoalEditor.qml")};

QVariantMap fact(const QString& icon, const QString& title, const QString& subtitle = {}) {
    return {{QStringLiteral("icon"), icon}, {QStringLiteral("title"), title}, {QStringLiteral("subtitle"), subtitle}};
}
} // namespace

GoalDetailViewModel::GoalDetailViewModel(QObject* parent)
    : PageViewModel(onData | onLookups | onPrivacy | onCurrency, StartAt::complete, parent) {}

GoalDetailViewModel::GoalDetailViewModel(AppServices& services, UiServices& ui, const QString& goalId,
                                         QObject* parent)
    : GoalDetailViewModel(parent) {
    // Set before the start, so that the first build already knows which goal to look for.
    goalId_ = goalId;
    startWith(services, &ui);
}

void GoalDetailViewModel::setGoalId(const QString& id) {
    if (id == goalId_) return;
    goalId_ = id;
    // Before the start the id is only stored, because rebuild needs the services.
    if (started_) rebuild();
}

QString GoalDetailViewModel::percentText() const { return elmaro::goalPercentText(progress_); }

void GoalDetailViewModel::rebuild() {
    const DataSet::Ptr set = services_->data().state();
    const auto it = set->goalById().constFind(goalId_);
    found_ = it != set->goalById().constEnd();
    // Cleared before the lookup, since rows are appended below and a deleted goal must show none.
    // The other members keep their last values in that case, so found is what the page has to go
    // by.
    facts_.clear();
    history_.clear();
    if (!found_) {
        emit changed();
        return;
    }
    const Goal goal = *it;
    const AmountView view = goalView(goal, Conversion(*set, services_->lookups().state()));
    // Kept because saved() converts on reading: saved_ stays in the goal's stored currency, which
    // the progress and the monthly amount are computed in, while stillNeeded_ is converted here.
    // With 200 stored and a factor of 1.5, saved() gives 300.
    currency_ = view.currency;
    factor_ = view.factor;
    auto written = [this, &view](double v) { return money(view.of(v), *ui_->privacy()); };
    const GoalSavings::Ptr savings = GoalSavings::of(*set);
    // Comes before the progress, the remaining amount and the monthly fact, which all use it.
    saved_ = savings->saved(goalId_);
    progress_ = goalProgress(goal, saved_);
    name_ = goal.name();
    cover_ = goal.coverImage().value_or(QString());
    colorHex_ = goal.color().value_or(QString());
    icon_ = goal.icon().value_or(QString());
    color_ = colorFromHex(colorHex_);
    savedLine_ = written(saved_) + QStringLiteral(" saved");
    const double target = goal.targetAmount();
    // A goal saved past its target needs nothing more: a target of 1000 with 1200 saved gives 0,
    // not -200.
    stillNeeded_ = view.of(std::max(0.0, target - saved_)).amount;

    QString priority = goal.priority() + QStringLiteral(" priority");
    if (const auto group = goal.groupName()) priority += QStringLiteral(" \u00B7 ") + *group;
    facts_ << fact(QStringLiteral("flag"), QStringLiteral("Target ") + written(target), priority);
    if (const auto d = goal.deadline())
        facts_ << fact(QStringLiteral("calendar_today"), QStringLiteral("By ") + Fmt::date(*d),
                       Fmt::untilDay(*d, services_->clock()));
    // Computed from the stored amounts and converted only when written. When there is no monthly
    // amount the row is left out.
    if (const auto m = monthlyNeeded(goal, saved_, services_->clock().today()))
        facts_ << fact(QStringLiteral("trending_up"), QStringLiteral("Save ") + written(*m) + QStringLiteral(" a month"),
                       QStringLiteral("to make the deadline"));
    if (const auto w = goal.walletSyncId()) {
        const auto wallet = set->walletById().constFind(*w);
        // A wallet id that the snapshot does not know adds no row.
        if (wallet != set->walletById().constEnd())
            facts_ << fact(QStringLiteral("account_balance_wallet"), QStringLiteral("Kept in ") + wallet->name());
    }
    if (const auto note = goal.note()) facts_ << fact(QStringLiteral("notes"), *note);

    // Read once, so that all entries without a date show the same day.
    const QDateTime now = services_->clock().now();
    for (const std::uint32_t at : savings->entries(goalId_)) {
        // The entries are positions in the contributions of this same snapshot; used with another
        // snapshot's list they could point at different records.
        const GoalContribution& c = set->contributions()[at];
        const auto day = c.dateOf("date");
        QString subtitle = Fmt::date(day.value_or(now));
        if (const auto note = c.note()) subtitle += QStringLiteral(" \u00B7 ") + *note;
        history_ << QVariantMap{{QStringLiteral("syncId"), c.syncId()},
                                {QStringLiteral("amount"), view.of(c.amount()).amount},
                                {QStringLiteral("currency"), view.currency},
                                {QStringLiteral("positive"), c.amount() >= 0},
                                {QStringLiteral("subtitle"), subtitle}};
    }
    emit changed();
}

void GoalDetailViewModel::edit() {
    if (!services_ || !found_) return;
    // Looked up again, because found_ tells only how things stood at the last rebuild and the goal
    // may have gone since.
    const auto it = services_->data().state()->goalById().constFind(goalId_);
    if (it == services_->data().state()->goalById().constEnd()) return;
    services_->detach(services_->pages().openPage(editorPage, {{QStringLiteral("goal"), goalValue(*it)}}));
}

void GoalDetailViewModel::changeCover() {
    if (found_) emit coverRequested(cover_);
}

void GoalDetailViewModel::coverChosen(const QString& value) {
    if (!services_) return;
    services_->detach(_coverChosen(value));
}

// Takes its text by value, as the other coroutines here do: the caller's reference may be gone
// once the coroutine suspends.
QCoro::Task<> GoalDetailViewModel::_coverChosen(QString value) {
    const DataSet::Ptr set = services_->data().state();
    const auto it = set->goalById().constFind(goalId_);
    if (it == set->goalById().constEnd()) co_return;
    // Starts from the goal's whole record and replaces one key, so the other fields are saved as
    // they were. An empty choice is written as null, which brings back the generated cover.
    OrderedJson m = it->data().toJson();
    m["coverImage"] = value.isEmpty() ? OrderedJson(nullptr) : OrderedJson(value.toStdString());
    auto saving = services_->data().save(Kind::goals, Record::fromJson(m));
    co_await saving;
}

void GoalDetailViewModel::add() {
    if (found_) emit sheetRequested(goalSheetTitle(name_, false), QStringLiteral("Add"), false);
}

void GoalDetailViewModel::withdraw() {
    // Asks for a saved amount above zero as well, so an empty goal opens no withdraw sheet.
    if (found_ && canWithdraw()) emit sheetRequested(goalSheetTitle(name_, true), QStringLiteral("Withdraw"), true);
}

void GoalDetailViewModel::finishSheet(bool withdraw, const QString& amount, const QString& note) {
    if (!services_) return;
    services_->detach(_finishSheet(withdraw, amount, note));
}

QCoro::Task<> GoalDetailViewModel::_finishSheet(bool withdraw, QString amount, QString note) {
    // The page can be closed while the entry is being saved. The guarded pointer tells whether
    // this object still exists, and the services are copied to a local so that the toast does not
    // read a member. The toast appears only if the page is still there and the save returned a
    // text.
    QPointer<GoalDetailViewModel> self(this);
    AppServices* services = services_;
    auto saving = saveGoalEntry(*services_, *ui_, goalId_, withdraw, amount, note);
    const std::optional<QString> toast = co_await saving;
    if (self && toast) services->pages().toast(*toast);
}

void GoalDetailViewModel::deleteEntry(const QString& syncId) {
    if (!services_) return;
    services_->detach(_deleteEntry(syncId));
}

QCoro::Task<> GoalDetailViewModel::_deleteEntry(QString syncId) {
    QPointer<GoalDetailViewModel> self(this);
    AppServices* services = services_;
    auto asking = services->pages().confirm(QStringLiteral("Delete this entry?"));
    const bool yes = co_await asking;
    // Anything but a yes leaves the entry in place. The deletion uses the local services pointer
    // and the coroutine's own copy of the id, so it does not depend on the page staying open
    // during the question.
    if (!yes) co_return;
    auto deleting = services->data().deleteRecord(Kind::goalContributions, syncId);
    co_await deleting;
}

} // namespace elmaro
