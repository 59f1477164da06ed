/*
 * Holds a budget form's state and converts it both ways. forNew and forBudget fill it, _setPeriod
 * and _pickStart keep the dates in line with the chosen period, preview builds a Budget from
 * whatever is entered, and saved checks the input before it returns a Record or an error text.
 */
#include "features/budgets/budget_editor_state.h"

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/finance/finance_math.h"

namespace elmaro {

namespace {
// Tests by exclusion, so an unknown period text also counts as month-based.
bool monthBased(const QString& period) {
    return period != QLatin1String("Yearly") && period != QLatin1String("Weekly") && period != QLatin1String("Custom");
}
} // namespace

BudgetEditorState BudgetEditorState::forNew(const Clock& clock) {
    BudgetEditorState s;
    const QDate today = clock.today();
    s._start = QDate(today.year(), today.month(), 1);
    return s;
}

BudgetEditorState BudgetEditorState::forBudget(const Budget& budget, const Clock& clock) {
    BudgetEditorState s;
    s._amount = plainAmount(budget.amount());
    s._name = budget.name().value_or(QString());
    s._category = budget.categorySyncId();
    s._wallet = budget.walletSyncId();
    s._period = budget.period();
    // Takes the start of the range computed for the clock, not the stored start date directly.
    s._start = FinanceMath::budgetRange(budget, clock).start().date();
    if (const auto end = budget.endDate()) s._end = end->date();
    s._repeat = budget.isRepeating();
    s._rollover = budget.rollover();
    // A month below 1 on a month-based budget means the whole year. The flag makes month() give 0
    // again, so saving does not turn it into a single month.
    s._wholeYear = monthBased(s._period) && budget.month(clock) < 1;
    return s;
}

// Choosing a period resets both dates and drops the whole-year flag. For a custom period chosen on
// 10 March the start is that day and the end is 1 April plus 8 days, 9 April.
void BudgetEditorState::_setPeriod(const QString& period, const QDate& today, int firstDayOfWeek) {
    _period = period;
    _wholeYear = false;
    if (period == QLatin1String("Yearly")) _start = QDate(today.year(), 1, 1);
    else if (period == QLatin1String("Weekly")) _start = Range::week(today, firstDayOfWeek).start().date();
    else if (period == QLatin1String("Custom")) _start = today;
    else _start = QDate(today.year(), today.month(), 1);
    // Year, month + 1, day - 1, overflowing as the calendar does (31 January gives 2 March).
    if (period == QLatin1String("Custom"))
        _end = QDate(today.year(), today.month(), 1).addMonths(1).addDays(today.day() - 2);
    else _end.reset();
}

// Picking 16 May gives 1 May for Monthly and 1 January for Yearly; other periods keep the day.
// _end is not moved, so it can end up before the start, which saved() rejects.
void BudgetEditorState::_pickStart(const QDate& day) {
    _wholeYear = false;
    if (_period == QLatin1String("Monthly")) _start = QDate(day.year(), day.month(), 1);
    else if (_period == QLatin1String("Yearly")) _start = QDate(day.year(), 1, 1);
    else _start = day;
}

int BudgetEditorState::month() const {
    return _period == QLatin1String("Yearly") || _wholeYear ? 0 : _start.month();
}

Budget BudgetEditorState::preview() const {
    OrderedJson m = OrderedJson::object();
    m["syncId"] = "";
    m["categorySyncId"] = _category ? OrderedJson(_category->toStdString()) : OrderedJson(nullptr);
    m["walletSyncId"] = _wallet ? OrderedJson(_wallet->toStdString()) : OrderedJson(nullptr);
    // An amount that cannot be evaluated counts as 0 here, so a half-typed form still gives a
    // Budget.
    m["amount"] = Fmt::evaluate(_amount).value_or(0.0);
    if (!_currency.isEmpty()) m["currency"] = _currency.toStdString();
    m["period"] = _period.toStdString();
    m["year"] = _start.year();
    m["month"] = month();
    m["startDate"] = dayString(_start).toStdString();
    if (_end) m["endDate"] = dayString(*_end).toStdString();
    return Budget(Record::fromJson(m));
}

std::variant<QString, Record> BudgetEditorState::saved(const std::optional<Record>& stored) const {
    const std::optional<double> amount = Fmt::evaluate(_amount);
    // Written as a negation so that not-a-number is refused along with zero and negative amounts.
    if (!amount || !(*amount > 0)) return amountMissing;
    if (!withinLargestAmount(*amount)) return largestAmountMessage();
    const bool custom = isCustom();
    // An end equal to the start passes and makes a one-day budget.
    if (custom && (!_end || *_end < _start)) return endMissing;
    // Starting from the stored record keeps the fields this form does not write.
    OrderedJson m = stored ? stored->toJson() : OrderedJson::object();
    const QString name = _name.trimmed();
    // A cleared name is written as null, since leaving the key out would keep the stored name.
    m["name"] = name.isEmpty() ? OrderedJson(nullptr) : OrderedJson(name.toStdString());
    m["categorySyncId"] = _category ? OrderedJson(_category->toStdString()) : OrderedJson(nullptr);
    m["walletSyncId"] = _wallet ? OrderedJson(_wallet->toStdString()) : OrderedJson(nullptr);
    m["amount"] = *amount;
    // With no currency in the state, a stored one stays as it was.
    if (!_currency.isEmpty()) m["currency"] = _currency.toStdString();
    m["period"] = _period.toStdString();
    m["year"] = _start.year();
    m["month"] = month();
    m["startDate"] = dayString(_start).toStdString();
    // The null removes an end date left over from an earlier custom period.
    m["endDate"] = custom ? OrderedJson(dayString(*_end).toStdString()) : OrderedJson(nullptr);
    m["isRepeating"] = custom ? false : _repeat;
    m["rollover"] = _rollover;
    return Record::fromJson(m);
}

} // namespace elmaro
