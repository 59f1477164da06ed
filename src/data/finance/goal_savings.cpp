#include "data/finance/goal_savings.h"

#include "core/utils/number_text.h"
#include "data/models/kind.h"

#include <cmath>

namespace elmaro {

namespace {
const char savingsTag = 0;
} // namespace

GoalSavings GoalSavings::build(const DataSet& set) {
    GoalSavings out;
    for (const GoalContribution& c : set.contributions()) {
        const auto id = c.goalSyncId();
        if (!id) continue;
        GoalSum& s = out.sums_[*id];
        s.sum += c.amount();
        ++s.count;
    }
    return out;
}

GoalSavings::Ptr GoalSavings::of(const DataSet& set) {
    return std::static_pointer_cast<const GoalSavings>(set.fromKind(
        Kind::goalContributions, &savingsTag, [&set] { return std::make_shared<const GoalSavings>(build(set)); }));
}

double GoalSavings::saved(const QString& goalSyncId) const {
    const auto it = sums_.constFind(goalSyncId);
    if (it == sums_.constEnd()) return 0;
    return roundCents(it->sum);
}

} // namespace elmaro
