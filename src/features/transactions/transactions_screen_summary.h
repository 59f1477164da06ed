#pragma once
// The summary card of the transactions list: the balances of the selected wallet or wallets before and at
// the end of the listed range, and the reportable money in and out of the listed transactions.

#include "data/models/lookups.h"
#include "features/transactions/transactions_list_rows.h"

#include <QList>
#include <QString>
#include <optional>

namespace elmaro {

struct SummaryLine {
    QString label; // empty for a divider
    double amount = 0;
    QString tone;  // "brand", "red" or empty
    bool emphasised = false;
    QString note; // beside the amount: the currencies it left out for want of a rate
    bool divider() const { return label.isEmpty(); }
};

struct TransactionsSummary {
    std::optional<double> opening;
    double closing = 0;
    double inflow = 0;
    double outflow = 0;
    double net = 0;
    QString currency; // of every line: the chosen wallet's, else the display currency
    QList<SummaryLine> lines;

    static TransactionsSummary of(const TransactionsListing& listing, const TransactionsScreenState& state,
                                  const Lookups& lookups);
};

// The balance shown in the summary as of the end of the cut-off day (none: every record): the selected
// wallet's own, else every included wallet that is not archived converted by its currency's rate.
double listBalance(const DataSet& set, const Lookups& lookups, const std::optional<QString>& walletId,
                   const std::optional<QDate>& cutOff);

} // namespace elmaro
