#pragma once
// The live debt payments grouped by debt in one pass: per debt the sum paid (rounded to cents, added in
// the order of DataSet::debtPayments, so it equals FinanceMath::debtPaid) and the positions of its payments,
// newest first. Built once and kept with the snapshot's payments, so the debts page, its tiles and a debt's
// page read their figures from the same pass.

#include "data/models/views.h"
#include "data/store/data_set.h"

#include <QHash>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

namespace elmaro {

class DebtSums {
public:
    using Ptr = std::shared_ptr<const DebtSums>;

    struct Entry {
        double paid = 0;
        std::vector<std::size_t> payments; // positions in DataSet::debtPayments
    };

    // The sums of the snapshot's payments, built on first use.
    static Ptr of(const DataSet& set);
    // Built anew, for the benchmarks and for tests.
    static DebtSums build(const DataSet& set);

    double paid(const QString& debtSyncId) const;
    // The amount less what was paid, rounded to cents, never below 0.
    double remaining(const Debt& debt) const;
    // The positions of the debt's payments in DataSet::debtPayments, newest first.
    const std::vector<std::size_t>& payments(const QString& debtSyncId) const;

private:
    QHash<QString, Entry> byDebt_;
};

} // namespace elmaro
