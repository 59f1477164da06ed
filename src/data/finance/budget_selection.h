#pragma once
// The transactions a budget's period counts, as positions into the snapshot's newest-first list: the
// range's span of the per-snapshot facts, walked with the same test that sums the budget's spent amount,
// so a page that lists them shows exactly what the figures count.

#include "data/finance/conversion.h"
#include "data/finance/range.h"
#include "data/models/budget.h"
#include "data/store/data_set.h"

#include <cstdint>
#include <vector>

namespace elmaro {

struct BudgetSelection {
    std::vector<std::uint32_t> positions; // into DataSet::transactions(), newest first
    std::vector<double> spending; // each one's negated amount in the figures' currency; 0 when left out
    double spent = 0;             // their sum, rounded to cents
};

// Counted and converted as FinanceMath::budgetFigures counts with the same conversion.
BudgetSelection budgetSelection(const DataSet& set, const Budget& budget, const Range& range,
                                const Conversion* conversion = nullptr);

} // namespace elmaro
