#pragma once
// The rules of the goals pages without the pages: when a goal counts as reached, what is still needed each
// month, the two tabs' lists with their groups and the banner's totals, and what one deposit or withdrawal
// writes. Saved figures come from the contributions grouped once per snapshot (GoalSavings).

#include "data/finance/conversion.h"
#include "data/finance/goal_savings.h"
#include "data/models/goal.h"
#include "data/store/data_set.h"
#include "data/store/record_change.h"
#include "data/store/record_key.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace elmaro {

// The goal counts as reached: its flag, or a target above 0 that the saved amount meets.
bool finished(const Goal& goal, const GoalSavings& savings);
// The amount a month still needed to reach the target by the deadline, or none.
std::optional<double> monthlyNeeded(const Goal& goal, double saved, const QDate& today);
// The progress 0..100 of the saved amount (a flagged goal without a target counts as 100).
double goalProgress(const Goal& goal, double saved);

struct GoalGroup {
    QString name;
    std::vector<Goal> goals;
};

struct GoalLists {
    std::vector<Goal> active;  // by priority rank, then deadline
    std::vector<Goal> reached; // in the snapshot's order
    // Over the active goals, each converted into the display currency.
    Money savedTotal;
    Money targetTotal;
    double percent = 0;
    QString noRate; // the goals the totals left out for want of a rate

    static GoalLists of(const DataSet& set, const GoalSavings& savings, const Conversion& conversion);
    // The shown list in groups, in the order of their first goals; "Goals" for goals without a group.
    static std::vector<GoalGroup> grouped(const std::vector<Goal>& shown);
};

// A goal's amounts as its pages show them (Conversion::viewOf); its contributions are in its currency.
inline AmountView goalView(const Goal& goal, const Conversion& conversion) {
    return conversion.viewOf(goal.walletSyncId(), goal.currency());
}

// The priority rank of the active sort: "High" 0, "Low" 2, anything else 1.
int priorityRank(const QString& priority);

// What one entry of the add-money sheet writes and the toast that follows it; no changes (and a toast)
// when the amount is refused.
struct GoalEntry {
    std::vector<RecordChange> changes;
    QString toast;
    bool reached = false;
};
struct EntryMoney {
    std::function<QString(double)> write; // the amount as `money`
};
GoalEntry goalEntry(const Goal& goal, double saved, bool withdraw, const QString& amountText, const QString& note,
                    const QDateTime& now, const EntryMoney& money);

// The records one goal's delete removes: its contributions newest first, then the goal.
std::vector<RecordKey> goalDeletion(const DataSet& set, const QString& goalSyncId);

// The distinct non-empty group names of the live goals by character codes, those containing `typed` in
// any letter case (all of them for an empty text).
QStringList groupSuggestions(const DataSet& set, const QString& typed);

inline const QString enterAmount = QStringLiteral("Enter an amount.");

} // namespace elmaro
