#pragma once
// Income and expense of consecutive calendar months from one walk over the per-snapshot transaction facts
// of their whole span, with the totals of a run of those months summed on the way in the same order as
// FinanceMath::income and FinanceMath::expense sum a range, so the two agree to the bit.

#include "data/finance/conversion.h"
#include "data/store/data_set.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace elmaro {

struct MonthTotals {
    struct Month {
        QDate first;        // the 1st of the month
        double income = 0;  // rounded to cents
        double expense = 0; // a positive sum, rounded to cents
    };
    std::vector<Month> months;  // oldest first
    double income = 0;          // over the months [from, to] asked for, rounded to cents
    double expense = 0;

    // `count` months from the month of `firstMonth`; the totals over months `from` to `to` (indexes, both
    // included). Only reportable transactions count, of one wallet when `walletSyncId` is given, in its own
    // currency; over every wallet, converted by `conversion` when one is given.
    static MonthTotals of(const DataSet& set, const QDate& firstMonth, int count, int from, int to,
                          const std::optional<QString>& walletSyncId = std::nullopt,
                          const Conversion* conversion = nullptr);
};

} // namespace elmaro
