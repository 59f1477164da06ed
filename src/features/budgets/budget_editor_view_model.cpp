/*
 * Keeps one BudgetEditorState and translates between it and the page: setters and pickers write a
 * field and emit changed, while getters work out their text again from the state and the current
 * snapshot. begin() fills the state once, from the budget handed over or from the defaults for a
 * new one. The preview and the save both go through entered(), a copy of the state with the
 * amount's currency resolved, so they judge the same values. A date takes a round trip through the
 * page: dateRequested goes out with a key and pickDay comes back with it.
 */
#include "features/budgets/budget_editor_view_model.h"

#include "core/utils/fmt.h"
#include "data/finance/finance_math.h"
#include "data/models/kind.h"
#include "features/budgets/budget_display.h"
#include "features/budgets/budget_result.h"
#include "features/kit/money.h"
#include "features/navigation/app_services.h"
#include "features/navigation/editor_choices.h"
#include "features/navigation/ui_services.h"

namespace elmaro {

namespace {
// Without a category the budget counts every expense.
const ChipFallback allExpenses{QStringLiteral("\U0001F9EE"), QStringLiteral("All"),
                               QStringLiteral("All expenses")};
// The page must hand these keys back unchanged, because pickDay compares them to decide which date
// to set and ignores any other key.
const QString startPicker = QStringLiteral("start");
const QString endPicker = QStringLiteral("end");
} // namespace

BudgetEditorViewModel::BudgetEditorViewModel(QObject* parent)
    : CategoryChipEditor(allExpenses, onData | onLookups | onPrivacy | onCurrency, parent) {}

BudgetEditorViewModel::BudgetEditorViewModel(AppServices& services, UiServices& ui,
                                             std::optional<Budget> budget, QObject* parent)
    : CategoryChipEditor(allExpenses, services, &ui, onData | onLookups | onPrivacy | onCurrency, parent),
      budget_(std::move(budget)) {
    // budget_ must be set before the page starts, since begin() reads it to choose the starting
    // values.
    start();
}

QVariant BudgetEditorViewModel::budgetValue() const { return budget_ ? elmaro::budgetValue(*budget_) : QVariant(); }

void BudgetEditorViewModel::setBudgetValue(const QVariant& value) {
    // Once started, the fields are already copied from the old budget, so a later write is
    // ignored; taking it would save those fields over a different record. A value that holds no
    // Budget gives nullopt, which means a new budget.
    if (!started_) budget_ = pickedBudget(value);
}

void BudgetEditorViewModel::begin() {
    const Clock& clock = services_->clock();
    state_ = budget_ ? BudgetEditorState::forBudget(*budget_, clock) : BudgetEditorState::forNew(clock);
}

void BudgetEditorViewModel::setAmount(const QString& text) {
    // Returning on an equal text keeps a field bound both ways from answering its own changed
    // signal with another one.
    if (text == state_._amount) return;
    state_._amount = text;
    emit changed();
}

BudgetEditorState BudgetEditorViewModel::entered() const {
    BudgetEditorState s = state_;
    // The currency is resolved on every call and never written to state_, so a newly picked wallet
    // or a new snapshot counts at once. A new budget has no currency of its own to fall back on
    // and passes nullopt.
    if (services_)
        s._currency = amountCurrencyOf(*services_->data().state(), s._wallet,
                                       budget_ ? budget_->currency() : std::nullopt);
    return s;
}

QString BudgetEditorViewModel::amountPrefix() const {
    return ui_ ? entered()._currency + QLatin1Char(' ') : QString();
}

void BudgetEditorViewModel::setName(const QString& text) {
    if (text == state_._name) return;
    state_._name = text;
    emit changed();
}

QString BudgetEditorViewModel::categorySubtitle() const {
    return categoryFound() ? QStringLiteral("Includes its subcategories") : QStringLiteral("Tap to limit to one category");
}

QVariantList BudgetEditorViewModel::periodItems() const {
    return services_ ? textChoices(services_->lookups().state().budgetPeriods()) : QVariantList();
}

int BudgetEditorViewModel::periodIndex() const {
    // indexOf gives -1 when the lookups do not list the stored period, so no entry is marked as
    // chosen.
    return services_ ? int(services_->lookups().state().budgetPeriods().indexOf(state_._period)) : -1;
}

QString BudgetEditorViewModel::startText() const {
    if (!services_) return {};
    // These two show only their first day; the other periods show the label of the whole range.
    // Noon is used because a change to summer time can skip midnight in some time zones.
    if (state_._period == QLatin1String("Weekly") || state_.isCustom())
        return QStringLiteral("From ") + Fmt::date(QDateTime(state_._start, QTime(12, 0)));
    return rangeLabel(FinanceMath::budgetRange(state_.preview(), services_->clock()));
}

QString BudgetEditorViewModel::endText() const {
    if (!state_._end) return QStringLiteral("Until\u2026");
    return QStringLiteral("To ") + Fmt::date(QDateTime(*state_._end, QTime(12, 0)));
}

QVariantList BudgetEditorViewModel::walletItems() const {
    QVariantList out{choiceItem(QString(), QStringLiteral("All wallets"))};
    if (services_) appendOpenWallets(out, *services_->data().state());
    return out;
}

int BudgetEditorViewModel::walletIndex() const {
    if (!state_._wallet || !services_) return 0;
    const DataSet::Ptr set = services_->data().state();
    const auto it = set->walletById().constFind(*state_._wallet);
    if (it == set->walletById().constEnd()) return 0;
    if (it->isArchived()) return -1;
    const int place = openWalletPlace(*set, *state_._wallet);
    // Entry 0 is "All wallets", so the open wallets are shifted by one: the wallet at place 2 is
    // entry 3.
    return place < 0 ? -1 : place + 1;
}

void BudgetEditorViewModel::setRepeat(bool on) {
    if (on == state_._repeat) return;
    state_._repeat = on;
    emit changed();
}

void BudgetEditorViewModel::setRollover(bool on) {
    if (on == state_._rollover) return;
    state_._rollover = on;
    emit changed();
}

QString BudgetEditorViewModel::previewText() const {
    if (!services_ || !ui_) return {};
    // A range that ends before it starts has no figures to show: say what saving would refuse.
    if (state_.isCustom() && state_._end && *state_._end < state_._start) return BudgetEditorState::endMissing;
    const DataSet::Ptr set = services_->data().state();
    const Conversion conversion(*set, services_->lookups().state());
    // The unsaved fields are measured as a budget against the real transactions, so the line shows
    // what saving them would give, without roll-over.
    const BudgetFigures f = FinanceMath::budgetFigures(*set, entered().preview(), &conversion);
    // Written as a negation so that a limit that is not a number is refused too, which a plain "<=
    // 0" would let through.
    if (!(f.limit > 0)) return {};
    auto written = [this, &f](double v) { return money(f.inCurrency(v), *ui_->privacy()); };
    QString line =
        QStringLiteral("Already spent ") + written(f.spent) + QStringLiteral(" in ") + rangeLabel(f.range);
    // The daily share appears only while the period holds now and something is left to spend;
    // otherwise the line ends after the range.
    if (f.isCurrent() && f.perDayLeft() > 0)
        line += QStringLiteral(" \u00B7 ") + written(f.perDayLeft()) + QStringLiteral(" a day left");
    return line + QLatin1Char('.');
}

QDate BudgetEditorViewModel::todayDate() const { return services_ ? services_->clock().today() : QDate(); }

void BudgetEditorViewModel::chooseCategory(const QString& syncId) {
    state_._category = syncId;
    emit changed();
}

void BudgetEditorViewModel::clearCategory() {
    if (!state_._category) return;
    state_._category.reset();
    emit changed();
}

void BudgetEditorViewModel::_setPeriod(const QString& period) {
    if (!services_ || period.isEmpty()) return;
    const DataSet::Ptr set = services_->data().state();
    // The state also proposes a new start and end here, so dates picked earlier can be replaced.
    // The week's first day comes from the preferences in the snapshot.
    state_._setPeriod(period, services_->clock().today(), set->prefs().firstDayOfWeek());
    emit changed();
}

void BudgetEditorViewModel::_pickStart() { emit dateRequested(startPicker, state_._start, firstDate, lastDate); }

void BudgetEditorViewModel::pickEnd() {
    // An end before a start moved later opens on the start, the first day it may take.
    const QDate initial = state_._end && *state_._end >= state_._start ? *state_._end : state_._start;
    emit dateRequested(endPicker, initial, state_._start, lastDate);
}

void BudgetEditorViewModel::pickDay(const QString& which, const QDate& day) {
    // An invalid day leaves the field as it was and sends no signal.
    if (!day.isValid()) return;
    // The state applies the period's own rule to the day, so the stored start can differ from the
    // day picked.
    if (which == startPicker) state_._pickStart(day);
    else if (which == endPicker) state_.pickEnd(day);
    else return;
    emit changed();
}

void BudgetEditorViewModel::pickWallet(const QString& syncId) {
    // The empty id is the value of the "All wallets" entry. It is stored as no wallet, not as an
    // empty string, because walletIndex() and the currency lookup test for the missing value.
    if (syncId.isEmpty()) state_._wallet.reset();
    else state_._wallet = syncId;
    emit changed();
}

// An existing budget passes its stored record along, so keys the editor does not edit are kept in
// the copy. The result is either that record or the message that stops the save.
QCoro::Task<> BudgetEditorViewModel::_save() {
    return saveOrToast(Kind::budgets,
                       entered().saved(budget_ ? std::optional<Record>(budget_->data()) : std::nullopt));
}

QCoro::Task<> BudgetEditorViewModel::_delete() {
    if (!budget_) co_return;
    // The services pointer and the id are copied into locals, so neither the delete nor the
    // closing of pages reads a member of this page after the wait.
    AppServices* services = services_;
    const QString id = budget_->syncId();
    auto deleting = confirmDelete(QStringLiteral("Delete this budget?"), QStringLiteral("Transactions are not affected."),
                                  [services, id] { return services->data().deleteRecord(Kind::budgets, id); });
    // A false answer leaves the pages open; they close only after the delete has gone through.
    if (!co_await deleting) co_return;
    // The detail page beneath goes too, and so does a budgets page pushed from the menu.
    services->pages().closeToFirstPage();
}

} // namespace elmaro
