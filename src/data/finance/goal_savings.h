#pragma once
// The live contributions grouped by goal in one pass: per goal syncId the sum of the amounts (withdrawals
// negative), the number of entries and where they stand in the snapshot's list. Built once and kept with the snapshot's contributions, so every card
// of the goals page and the detail page read their saved figures from the same pass.

#include "data/store/data_set.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace elmaro {

struct GoalSum {
    double sum = 0; // unrounded
    int count = 0;
};

class GoalSavings {
public:
    using Ptr = std::shared_ptr<const GoalSavings>;

    // The groups of the snapshot's contributions, built on first use.
    static Ptr of(const DataSet& set);
    // Built anew, for the benchmarks' floor and for tests.
    static GoalSavings build(const DataSet& set);

    // The saved amount of a goal rounded to cents: 0 for a goal without entries.
    double saved(const QString& goalSyncId) const;
    int count(const QString& goalSyncId) const { return sums_.value(goalSyncId).count; }
    // Positions in the snapshot's contributions() of the goal's entries, newest first.
    const std::vector<std::uint32_t>& entries(const QString& goalSyncId) const;

private:
    QHash<QString, GoalSum> sums_;
    QHash<QString, std::vector<std::uint32_t>> entries_;
};

} // namespace elmaro
