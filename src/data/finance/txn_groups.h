#pragma once
// The live transactions grouped by event, by recurring item and by person in one pass over the snapshot's
// facts: per id the count (any sign), the spending (the negated amounts below zero, unrounded, per wallet)
// and the newest transaction. Built once and kept with the snapshot's transactions, so every tile of a page
// reads its figures from the same pass. Ids are matched by the hash of their text.

#include "data/finance/conversion.h"
#include "data/store/data_set.h"

#include <QString>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace elmaro {

struct TxnGroup {
    int count = 0;
    // Position of the newest transaction in DataSet::transactions; meaningful when count > 0.
    std::size_t newest = 0;
    std::vector<std::pair<FactId, double>> spentByWallet; // in each wallet's own currency

    // The spending over its wallets, each converted into the display currency.
    ConvertedSum spent(const Conversion& conversion) const {
        ConvertedSum sum;
        for (const auto& [wallet, amount] : spentByWallet)
            conversion.add(sum, wallet, amount);
        return sum;
    }
};

class TxnGroups {
public:
    using Ptr = std::shared_ptr<const TxnGroups>;

    // The groups of the snapshot's transactions, built on first use.
    static Ptr of(const DataSet& set);
    // Built anew, for the benchmarks' floor and for tests.
    static TxnGroups build(const DataSet& set);

    TxnGroup byEvent(const QString& eventSyncId) const { return find(events_, eventSyncId); }
    TxnGroup byRecurring(const QString& recurringSyncId) const { return find(recurring_, recurringSyncId); }
    TxnGroup byPerson(const QString& personSyncId) const { return find(people_, personSyncId); }

private:
    using Table = std::unordered_map<std::size_t, TxnGroup>;
    static TxnGroup find(const Table& table, const QString& id);
    Table events_;
    Table recurring_;
    Table people_;
};

} // namespace elmaro
