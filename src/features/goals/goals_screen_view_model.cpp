/*
 * Shows the goals as cards in two tabs, active and reached, with totals above them. rebuild
 * derives everything from the current snapshot: the lists and totals go to lists_, the cards of
 * the chosen tab go to cards_, and changed makes the page read the rest again. Taps come in as row
 * numbers and are turned into goal ids through cards_. The add-money sheet is requested by a
 * signal, and its answer returns through finishSheet to the save.
 */
#include "features/goals/goals_screen_view_model.h"

#include "features/goals/goal_entry_task.h"
#include "features/kit/money.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"

#include <QPointer>

namespace elmaro {

namespace {
const QUrl editorPage{QStringLiteral("qrc:/qt/qml/Elmaro/GoalEditor.qml")};
const QUrl detailPage{QStringLiteral("qrc:/qt/qml/Elmaro/GoalDetailScreen.qml")};
} // namespace

GoalsScreenViewModel::GoalsScreenViewModel(QObject* parent)
    : PageViewModel(onData | onLookups | onPrivacy | onCurrency, StartAt::begin, parent) {
    // Made once and owned by this object. Later rebuilds reset its contents, so a view can stay
    // bound to the same model.
    cards_ = new GoalCardsModel(this);
}

QString GoalsScreenViewModel::money(const Money& amount, bool compact) const {
    return elmaro::money(amount, *ui_->privacy(), MoneyStyle{.compact = compact});
}

void GoalsScreenViewModel::rebuild() {
    const DataSet::Ptr set = services_->data().state();
    const GoalSavings::Ptr savings = GoalSavings::of(*set);
    const Conversion conversion(*set, services_->lookups().state());
    lists_ = GoalLists::of(*set, *savings, conversion);
    const QDate today = services_->clock().today();
    const GoalMoney written{[this](const Money& v) { return money(v); },
                            [this](const Money& v) { return money(v, true); }};
    // Only the chosen tab gets cards, though lists_ holds both, because the segment labels show
    // both counts.
    const auto groups = GoalLists::grouped(showReached_ ? lists_.reached : lists_.active);
    std::vector<GoalCardText> cards;
    for (const GoalGroup& g : groups) {
        int at = 0;
        for (const Goal& goal : g.goals) {
            GoalCardText c = goalCardText(goal, *savings, today, goalView(goal, conversion), written);
            // The heading goes on the first card of a group, and only when there are several
            // groups. Groups A with two goals and B with one give the headings A, none, B and the
            // groupIndex values 0, 1, 0.
            if (groups.size() > 1 && at == 0) c.heading = g.name;
            c.groupIndex = at++;
            cards.push_back(std::move(c));
        }
    }
    // The cards are replaced before changed goes out, so a handler that reads both finds them from
    // the same snapshot.
    cards_->reset(std::move(cards));
    emit changed();
}

QVariantList GoalsScreenViewModel::segments() const {
    return {QVariantMap{{QStringLiteral("value"), false},
                        {QStringLiteral("label"), QStringLiteral("Active (%1)").arg(lists_.active.size())}},
            QVariantMap{{QStringLiteral("value"), true},
                        {QStringLiteral("label"), QStringLiteral("Reached (%1)").arg(lists_.reached.size())}}};
}

// Without ui_ there are no privacy settings to format the amount by, so the text stays empty.
QString GoalsScreenViewModel::savedTotalText() const { return ui_ ? money(lists_.savedTotal) : QString(); }

QString GoalsScreenViewModel::acrossText() const {
    if (!ui_) return {};
    const size_t n = lists_.active.size();
    return QStringLiteral("of ") + money(lists_.targetTotal) + QStringLiteral(" across ") + QString::number(n) +
           (n == 1 ? QStringLiteral(" goal") : QStringLiteral(" goals"));
}

QString GoalsScreenViewModel::emptyTitle() const { return showReached_ ? emptyReachedTitle : emptyActiveTitle; }
QString GoalsScreenViewModel::emptyMessage() const { return showReached_ ? QString() : emptyActiveMessage; }

void GoalsScreenViewModel::choose(bool reached) {
    if (reached == showReached_) return;
    showReached_ = reached;
    // Before the start only the choice is kept, as rebuild needs the services; the first rebuild
    // then uses it.
    if (started_) rebuild();
}

void GoalsScreenViewModel::openCard(int row) {
    // The negative check has to come before the cast, since size_t turns -1 into a huge number.
    // The upper bound catches a tap on a row that a rebuild has since removed.
    if (!services_ || row < 0 || size_t(row) >= cards_->cards().size()) return;
    services_->detach(services_->pages().openPage(
        detailPage, {{QStringLiteral("goalId"), cards_->cards()[size_t(row)].syncId}}));
}

void GoalsScreenViewModel::create() {
    if (!services_) return;
    services_->detach(services_->pages().openPage(editorPage));
}

void GoalsScreenViewModel::addTo(int row) {
    if (!services_ || row < 0 || size_t(row) >= cards_->cards().size()) return;
    const GoalCardText& c = cards_->cards()[size_t(row)];
    emit sheetRequested(c.syncId, goalSheetTitle(c.name, false), QStringLiteral("Add"), false);
}

void GoalsScreenViewModel::finishSheet(const QString& goalId, bool withdraw, const QString& amount,
                                       const QString& note) {
    if (!services_) return;
    services_->detach(_finishSheet(goalId, withdraw, amount, note));
}

// The texts are by value because the task is detached and runs on after finishSheet has returned
// and its references have ended.
QCoro::Task<> GoalsScreenViewModel::_finishSheet(QString goalId, bool withdraw, QString amount, QString note) {
    // The page can close while the save is running. self then turns null and the toast is dropped,
    // while the save itself goes on, as it doesn't depend on this object. services is copied first
    // so that no member is read after the co_await.
    QPointer<GoalsScreenViewModel> self(this);
    AppServices* services = services_;
    auto saving = saveGoalEntry(*services_, *ui_, goalId, withdraw, amount, note);
    const std::optional<QString> toast = co_await saving;
    if (self && toast) services->pages().toast(*toast);
}

} // namespace elmaro
