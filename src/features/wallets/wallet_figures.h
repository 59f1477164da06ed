#pragma once
// What the wallets list and a wallet's page show, computed from one snapshot: the balances once, the
// converted total from that same map, the groups and rows with their texts, and one wallet's figures.
// Pure functions of their arguments, so the pages rebuild them on every change and benchmarks time them.

#include "data/models/lookups.h"
#include "data/store/data_set.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace elmaro {

struct WalletRow {
    QString syncId, name, subtitle, emoji, color;
    double balance = 0;
    QString balanceText;
    bool negative = false;
};

struct WalletGroup {
    QString title;
    QList<WalletRow> rows;
};

struct WalletListFigures {
    double total = 0; // in the display currency: each included wallet converted by the lookups' rates
    QString totalText;
    QString noRate;   // beside the total: the currencies it left out for want of a rate
    QList<WalletGroup> groups; // only the groups that hold wallets
    bool empty = true;         // no wallets at all

    // `display` is the display currency; `hidden` the hide-amounts switch, which hides every amount.
    static WalletListFigures of(const DataSet& set, const Lookups& lookups, const QString& display, bool hidden);
};

struct WalletDetailFigures {
    bool found = false;
    QString name, type, emoji, color, currency;
    double balance = 0;
    QString balanceText;
    bool negative = false;
    std::optional<double> availableCredit; // only when the credit limit is above 0
    QString availableCreditText;
    double monthIn = 0, monthOut = 0;

    static WalletDetailFigures of(const DataSet& set, const QString& walletId, bool hidden);
    // The limit plus a negative balance, or the limit alone; none unless the limit is above 0.
    static std::optional<double> availableCreditOf(double limit, double balance);
};

// What deleting a wallet removes, in the order of the one deleteAll: its live transactions, the live
// transfers from or to it, then the wallet.
struct WalletDeletion {
    std::vector<RecordKey> keys;
    int transactions = 0, transfers = 0;

    static WalletDeletion of(const DataSet& set, const QString& walletId);
};

// The row's subtitle: the type, then " · " and the currency unless it is "KES".
QString walletSubtitle(const QString& type, const QString& currency);

} // namespace elmaro
