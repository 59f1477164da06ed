/*
 * Drives the budgets page from the data snapshot. begin() attaches the sync chip and queues the
 * roll-forward; rebuild() works out lists_, fills the card model for the chosen tab and emits
 * changed, after which the getters only read lists_. Taps and pulls start tasks that are handed to
 * the services to run.
 */
#include "features/budgets/budgets_screen_view_model.h"

#include "data/finance/finance_math.h"
#include "features/budgets/budget_display.h"
#include "features/kit/money.h"
#include "features/kit/sync_chip_feed.h"
#include "features/kit/sync_chip_model.h"
#include "features/navigation/app_services.h"
#include "features/navigation/refresh_sync.h"
#include "features/navigation/ui_services.h"

#include <QPointer>

namespace elmaro {

namespace {
const QUrl editorPage{QStringLiteral("qrc:/qt/qml/Elmaro/BudgetEditor.qml")};
const QUrl detailPage{QStringLiteral("qrc:/qt/qml/Elmaro/BudgetDetailScreen.qml")};
} // namespace

BudgetsScreenViewModel::BudgetsScreenViewModel(QObject* parent)
    : PageViewModel(onData | onLookups | onPrivacy | onCurrency, StartAt::begin, parent) {
    // The property is CONSTANT, so this one model lives as long as the page and rebuilds replace
    // only its contents.
    cards_ = new BudgetCardsModel(this);
}

BudgetsScreenViewModel::~BudgetsScreenViewModel() = default;

void BudgetsScreenViewModel::begin() {
    chip_ = SyncChipFeed::attach(*services_, this);
    // Once per page, after the page stands: nothing waits for it and it shows nothing.
    QMetaObject::invokeMethod(
        this, [this] { services_->detach(_rollForward()); }, Qt::QueuedConnection);
}

QString BudgetsScreenViewModel::money(const Money& amount, bool compact) const {
    // The qualifier is needed because this member hides the free function of the same name. The
    // privacy setting is read on each call, so a rebuild picks up a changed switch.
    return elmaro::money(amount, *ui_->privacy(), MoneyStyle{.compact = compact});
}

void BudgetsScreenViewModel::rebuild() {
    // One snapshot is held for the whole rebuild, so the lists, the names on the cards and the
    // conversion agree with each other.
    const DataSet::Ptr set = services_->data().state();
    const Conversion conversion(*set, services_->lookups().state());
    lists_ = BudgetLists::of(*set, &conversion);
    const QDateTime now = set->clock().now();
    const CardMoney written{[this](const Money& v) { return money(v); },
                            [this](const Money& v) { return money(v, true); }};
    // Both lists are built even though one is shown, because the tab labels need both counts.
    const auto& shown = showFinished_ ? lists_.finished : lists_.running;
    std::vector<BudgetCardText> cards;
    cards.reserve(shown.size());
    for (const BudgetPair& p : shown) cards.push_back(budgetCardText(*set, p, now, written));
    cards_->reset(std::move(cards));
    // Sent after the cards are reset, since empty() reads the model's row count.
    emit changed();
}

QVariantList BudgetsScreenViewModel::segments() const {
    return {QVariantMap{{QStringLiteral("value"), false},
                        {QStringLiteral("label"), QStringLiteral("Running (%1)").arg(lists_.running.size())}},
            QVariantMap{{QStringLiteral("value"), true},
                        {QStringLiteral("label"), QStringLiteral("Finished (%1)").arg(lists_.finished.size())}}};
}

// The colour follows the exact percentage, while the text beside it is rounded.
QColor BudgetsScreenViewModel::summaryColor() const { return budgetColor(lists_.summary.percent); }

QString BudgetsScreenViewModel::summaryPercentText() const {
    return percentText(lists_.summary.percent);
}

QString BudgetsScreenViewModel::canSpendText() const {
    // Without the UI services there is no privacy setting to write an amount by, so the text stays
    // empty.
    return ui_ ? money({lists_.summary.canSpend, lists_.summary.currency}) : QString();
}

QVariantList BudgetsScreenViewModel::summaryRows() const {
    if (!ui_) return {};
    auto row = [](const QString& label, const QString& value) {
        return QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
    };
    const BudgetSummary& s = lists_.summary;
    return {row(QStringLiteral("Total budgets"), money({s.totalLimit, s.currency})),
            row(QStringLiteral("Total spent"), money({s.totalSpent, s.currency})),
            row(QStringLiteral("Budgets running"), QString::number(lists_.summary.current))};
}

QString BudgetsScreenViewModel::emptyTitle() const { return showFinished_ ? emptyFinishedTitle : emptyRunningTitle; }
QString BudgetsScreenViewModel::emptyMessage() const { return showFinished_ ? QString() : emptyRunningMessage; }
QString BudgetsScreenViewModel::emptyAction() const {
    return showFinished_ ? QString() : QStringLiteral("Create budget");
}

void BudgetsScreenViewModel::choose(bool finished) {
    if (finished == showFinished_) return;
    showFinished_ = finished;
    // Before the page has started only the choice is kept, because rebuild() uses services that
    // may not be there yet; the first rebuild then follows it.
    if (started_) rebuild();
}

void BudgetsScreenViewModel::openCard(int row) {
    // The row is a position in the cards now shown, so it is checked against them before use. The
    // detail page receives the budget's id and not a copy of the budget.
    if (!services_ || row < 0 || size_t(row) >= cards_->cards().size()) return;
    services_->detach(services_->pages().openPage(
        detailPage, {{QStringLiteral("budgetId"), cards_->cards()[size_t(row)].syncId}}));
}

void BudgetsScreenViewModel::create() {
    if (!services_) return;
    services_->detach(services_->pages().openPage(editorPage));
}

void BudgetsScreenViewModel::refresh() {
    // A second pull during a running synchronisation is dropped.
    if (!services_ || refreshing_) return;
    services_->detach(_refresh());
}

QCoro::Task<> BudgetsScreenViewModel::_rollForward() {
    QPointer<BudgetsScreenViewModel> self(this);
    DataController& data = services_->data();
    // The new periods are worked out from the snapshot current when this queued task runs. With no
    // budget due the task ends without a save.
    std::vector<RecordChange> changes = FinanceMath::rollBudgets(*data.state());
    if (changes.empty()) co_return;
    auto saving = data.saveAll(std::move(changes));
    co_await saving;
}

QCoro::Task<> BudgetsScreenViewModel::_refresh() {
    // This callback is the only place that sets refreshing_, the flag refresh() tests, and it
    // tells the page of each change.
    auto syncing = syncForRefresh(services_->sync(), this, [this](bool on) {
        refreshing_ = on;
        emit refreshingChanged();
    });
    co_await syncing;
}

} // namespace elmaro
