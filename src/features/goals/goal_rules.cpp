/*
 * Works out the figures, lists and record changes of the goals pages from what is passed in,
 * without saving anything itself. GoalLists::of splits the goals by finished, sorts the active
 * ones and totals them, and grouped then arranges whichever list is shown. goalEntry and
 * goalDeletion only describe a write as changes or keys, which the caller hands to the store.
 */
#include "features/goals/goal_rules.h"

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/models/kind.h"

#include <QSet>
#include <algorithm>

namespace elmaro {

bool finished(const Goal& goal, const GoalSavings& savings) {
    if (goal.isCompleted()) return true;
    const double target = goal.targetAmount();
    // Without the check for a target above 0, a goal with no target and nothing saved would count
    // as reached, since 0 >= 0.
    return target > 0 && savings.saved(goal.syncId()) >= target;
}

std::optional<double> monthlyNeeded(const Goal& goal, double saved, const QDate& today) {
    const auto deadline = goal.deadline();
    if (!deadline) return std::nullopt;
    const double target = goal.targetAmount();
    if (!(target > 0)) return std::nullopt;
    const double remaining = target - saved;
    if (!(remaining > 0)) return std::nullopt;
    const QDate due = deadline->date();
    // Counts calendar months and ignores the day: from 31 January to 1 March is 2, so 600
    // remaining gives 300 a month. A deadline this month or in the past gives 0 or less, and the
    // whole remainder is then due at once.
    const int months = (due.year() - today.year()) * 12 + (due.month() - today.month());
    return months > 0 ? remaining / months : remaining;
}

double goalProgress(const Goal& goal, double saved) {
    const double target = goal.targetAmount();
    // The clamp keeps an overfilled goal at 100 (250 saved of 200 would be 125) and a negative
    // saved sum at 0.
    if (target > 0) return std::clamp(saved / target * 100.0, 0.0, 100.0);
    return goal.isCompleted() ? 100.0 : 0.0;
}

int priorityRank(const QString& priority) {
    if (priority == QLatin1String("High")) return 0;
    if (priority == QLatin1String("Low")) return 2;
    return 1;
}

GoalLists GoalLists::of(const DataSet& set, const GoalSavings& savings, const Conversion& conversion) {
    GoalLists out;
    ConvertedSum saved, target;
    struct Keyed {
        int rank;
        qint64 due;
        Goal goal;
    };
    std::vector<Keyed> active;
    // Stands in for a missing deadline, so within a rank these goals sort after the ones due
    // before 2100.
    const qint64 noDeadline = QDateTime(QDate(2100, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
    for (const Goal& g : set.goals()) {
        if (finished(g, savings)) {
            out.reached.push_back(g);
            continue;
        }
        const auto deadline = g.deadline();
        active.push_back(
            {priorityRank(g.priority()), deadline ? deadline->toMSecsSinceEpoch() : noDeadline, g});
        // Each goal may be in a different currency, so its amounts go through its own view before
        // they are added; summing raw figures would mix currencies.
        const AmountView view = goalView(g, conversion);
        conversion.add(saved, view.of(savings.saved(g.syncId())));
        conversion.add(target, view.of(g.targetAmount()));
    }
    std::sort(active.begin(), active.end(), [](const Keyed& a, const Keyed& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.due < b.due;
    });
    out.active.reserve(active.size());
    for (Keyed& k : active)
        out.active.push_back(std::move(k.goal));
    out.savedTotal = conversion.total(saved);
    out.targetTotal = conversion.total(target);
    // Combines what either sum had to leave out, so a rate missing from just one of them still
    // shows in the note.
    out.noRate = conversion.noRateNote(saved.unrated | target.unrated);
    out.percent = out.targetTotal.amount > 0 ? out.savedTotal.amount / out.targetTotal.amount * 100.0 : 0;
    return out;
}

std::vector<GoalGroup> GoalLists::grouped(const std::vector<Goal>& shown) {
    std::vector<GoalGroup> groups;
    // Maps a name to its index in groups. An index stays valid when push_back moves the vector's
    // elements; a pointer to a group would not.
    QHash<QString, size_t> at;
    for (const Goal& g : shown) {
        const QString name = g.groupName().value_or(QStringLiteral("Goals"));
        auto it = at.constFind(name);
        if (it == at.constEnd()) {
            it = at.insert(name, groups.size());
            groups.push_back({name, {}});
        }
        groups[*it].goals.push_back(g);
    }
    return groups;
}

GoalEntry goalEntry(const Goal& goal, double saved, bool withdraw, const QString& amountText, const QString& note,
                    const QDateTime& now, const EntryMoney& money) {
    GoalEntry out;
    const std::optional<double> typed = Fmt::evaluate(amountText);
    if (!typed || !(*typed > 0)) {
        out.toast = enterAmount;
        return out;
    }
    if (!withinLargestAmount(*typed)) {
        out.toast = largestAmountMessage();
        return out;
    }
    double amount = *typed;
    bool capped = false;
    // With 40 saved, asking for 100 takes 40 and sets capped, which later picks the toast that
    // names the amount really withdrawn.
    if (withdraw && amount > saved) {
        // Nothing more than what is saved leaves the goal; with nothing saved there is nothing to take.
        if (!(saved > 0)) {
            out.toast = enterAmount;
            return out;
        }
        amount = saved;
        capped = true;
    }
    const double target = goal.targetAmount();
    // True only for the deposit that crosses the target: with a target of 500, going from 450 by
    // 60 to 510 counts, but a further deposit from 510 does not. This keeps the goal record from
    // being rewritten and the celebration from repeating.
    out.reached = !withdraw && target > 0 && saved < target && saved + amount >= target;

    OrderedJson entry = OrderedJson::object();
    entry["goalSyncId"] = goal.syncId().toStdString();
    // The sign alone tells a withdrawal from a deposit in the record, so 40 taken out is stored as
    // -40.
    entry["amount"] = withdraw ? -amount : amount;
    entry["date"] = isoString(now).toStdString();
    const QString trimmed = note.trimmed();
    entry["note"] = trimmed.isEmpty() ? OrderedJson(nullptr) : OrderedJson(trimmed.toStdString());
    out.changes.push_back({Kind::goalContributions, Record::fromJson(entry)});
    if (out.reached) {
        // Copies the goal's whole record and changes one key, so the other fields are written back
        // as they were.
        OrderedJson g = goal.data().toJson();
        g["isCompleted"] = true;
        out.changes.push_back({Kind::goals, Record::fromJson(g)});
    }

    if (out.reached) out.toast = QStringLiteral("\U0001F389 Goal reached: ") + goal.name() + QLatin1Char('!');
    else if (capped) out.toast = QStringLiteral("Withdrawn ") + money.write(amount) + QStringLiteral(", all that was saved.");
    else if (withdraw) out.toast = QStringLiteral("Withdrawn.");
    else out.toast = QStringLiteral("Added. Keep going!");
    return out;
}

// Collects the keys of every contribution that points to the goal, then the goal's own key. One
// list lets the caller delete them together and leave no contribution without its goal.
std::vector<RecordKey> goalDeletion(const DataSet& set, const QString& goalSyncId) {
    std::vector<RecordKey> keys;
    for (const GoalContribution& c : set.contributions())
        if (c.goalSyncId() == goalSyncId) keys.push_back({Kind::goalContributions, c.syncId()});
    keys.push_back({Kind::goals, goalSyncId});
    return keys;
}

QStringList groupSuggestions(const DataSet& set, const QString& typed) {
    QSet<QString> seen;
    QStringList names;
    for (const Goal& g : set.goals()) {
        const auto name = g.groupName();
        if (name && !seen.contains(*name)) {
            seen.insert(*name);
            names << *name;
        }
    }
    // Compares case-sensitively by code unit, so "Zoo" comes before "art". The filter below
    // ignores case and keeps this order: typing "ca" finds both "Car" and "Vacation".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    if (typed.isEmpty()) return names;
    QStringList out;
    for (const QString& n : names)
        if (n.contains(typed, Qt::CaseInsensitive)) out << n;
    return out;
}

} // namespace elmaro
