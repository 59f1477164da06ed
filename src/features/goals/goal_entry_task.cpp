/*
 * Looks up the goal and its saved amount in the current snapshot, lets goalEntry decide what to
 * write, and saves the result as one batch. A refused amount skips the save and still returns its
 * toast.
 */
#include "features/goals/goal_entry_task.h"

#include "data/finance/goal_savings.h"
#include "features/goals/goal_rules.h"
#include "features/kit/money.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"

namespace elmaro {

QString goalSheetTitle(const QString& name, bool withdraw) {
    return (withdraw ? QStringLiteral("Withdraw from ") : QStringLiteral("Add to ")) + name;
}

// The texts are taken by value so that the coroutine owns them across the co_await; services and
// ui are references and must outlive the task.
QCoro::Task<std::optional<QString>> saveGoalEntry(AppServices& services, UiServices& ui, QString goalId,
                                                 bool withdraw, QString amount, QString note) {
    const DataSet::Ptr set = services.data().state();
    const auto it = set->goalById().constFind(goalId);
    // The goal may have been deleted while the sheet was open; then nothing is written and there
    // is no toast.
    if (it == set->goalById().constEnd()) co_return std::nullopt;
    const Goal goal = *it;
    const double saved = GoalSavings::of(*set)->saved(goalId);
    // The entry is typed in the goal's own currency.
    const QString currency = amountCurrencyOf(*set, goal.walletSyncId(), goal.currency());
    PrivacyController* privacy = ui.privacy();
    const EntryMoney written{[currency, privacy](double v) { return money(Money{v, currency}, *privacy); }};
    GoalEntry entry = goalEntry(goal, saved, withdraw, amount, note, services.clock().now(), written);
    if (entry.changes.empty()) co_return entry.toast;
    auto saving = services.data().saveAll(std::move(entry.changes));
    co_await saving;
    co_return entry.toast;
}

} // namespace elmaro
