/*
 * Turns one data snapshot into the display values of the wallets list and of a single wallet's
 * page, and into the keys a wallet's deletion needs. The list's total is summed from the same
 * balance map that fills the rows, so the two cannot disagree. Amounts become text through
 * money(), which gets the hidden switch each time. Nothing is kept between calls: each result is
 * built from the arguments alone.
 */
#include "features/wallets/wallet_figures.h"

#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/finance/conversion.h"
#include "data/finance/finance_math.h"
#include "features/kit/money.h"

namespace elmaro {

QString walletSubtitle(const QString& type, const QString& currency) {
    if (currency == Fmt::defaultCurrency) return type;
    return type + QStringLiteral(" \u00B7 ") + currency;
}

WalletListFigures WalletListFigures::of(const DataSet& set, const Lookups& lookups, const QString& display,
                                        bool hidden) {
    WalletListFigures out;
    const auto balances = FinanceMath::walletBalances(set);
    WalletGroup included{QStringLiteral("Included in total"), {}};
    WalletGroup excluded{QStringLiteral("Not included in total"), {}};
    WalletGroup archived{QStringLiteral("Archived"), {}};
    const Conversion conversion(set, lookups, display);
    ConvertedSum total;
    for (const Wallet& w : set.wallets()) {
        WalletRow row;
        row.syncId = w.syncId();
        row.name = w.name();
        const QString currency = w.currency();
        row.subtitle = walletSubtitle(w.type(), currency);
        row.emoji = w.displayIcon();
        row.color = w.color().value_or(QString());
        // A wallet without an entry in the balance map counts as 0, so it still gets a row.
        row.balance = balances.value(row.syncId, 0.0);
        row.negative = row.balance < 0;
        // In the display currency through money(); in its own currency otherwise, hidden alike.
        row.balanceText = money(currency, hidden, row.balance);
        // Archived is tested first, so an archived wallet stays out of the total even when its
        // include switch is on.
        if (w.isArchived()) {
            archived.rows.append(std::move(row));
        } else if (w.includeInTotal()) {
            conversion.add(total, w.data().syncId(), row.balance);
            included.rows.append(std::move(row));
        } else {
            excluded.rows.append(std::move(row));
        }
    }
    // Rounded once, after the unrounded balances have been added, so cent roundings do not pile up
    // wallet by wallet.
    out.total = roundCents(total.value);
    out.noRate = conversion.noRateNote(total.unrated);
    out.totalText = money(display, hidden, out.total);
    out.empty = set.wallets().isEmpty();
    // This order is the order of the groups on the page. Moving the rows out is fine because the
    // three groups are not read again.
    for (WalletGroup* g : {&included, &excluded, &archived})
        if (!g->rows.isEmpty()) out.groups.append(std::move(*g));
    return out;
}

// With a limit of 1000, a balance of -250 leaves 750 and a balance of 250 leaves 1000, since money
// in the wallet does not raise the limit. A balance of -1200 gives -200: the result is not cut off
// at 0.
std::optional<double> WalletDetailFigures::availableCreditOf(double limit, double balance) {
    if (!(limit > 0)) return std::nullopt;
    return roundCents(balance < 0 ? limit + balance : limit);
}

WalletDetailFigures WalletDetailFigures::of(const DataSet& set, const QString& walletId, bool hidden) {
    WalletDetailFigures out;
    const auto found = set.walletById().constFind(walletId);
    // An unknown id returns the defaults, with found still false.
    if (found == set.walletById().constEnd()) return out;
    const Wallet& w = *found;
    out.found = true;
    out.name = w.name();
    out.type = w.type();
    out.emoji = w.displayIcon();
    out.color = w.color().value_or(QString());
    out.currency = w.currency();
    out.balance = FinanceMath::walletBalances(set).value(walletId, 0.0);
    out.negative = out.balance < 0;
    out.balanceText = money(out.currency, hidden, out.balance);
    out.availableCredit = availableCreditOf(w.creditLimit(), out.balance);
    if (out.availableCredit) out.availableCreditText = money(out.currency, hidden, *out.availableCredit);
    // The month comes from the snapshot's clock, so a fixed clock gives repeatable figures.
    const Range month = Range::month(set.clock().today());
    out.monthIn = FinanceMath::income(set, month, walletId);
    out.monthOut = FinanceMath::expense(set, month, walletId);
    return out;
}

WalletDeletion WalletDeletion::of(const DataSet& set, const QString& walletId) {
    WalletDeletion out;
    const QByteArray bytes = walletId.toUtf8();
    // The view points into bytes, which must therefore outlive both loops.
    const std::string_view id(bytes.constData(), size_t(bytes.size()));
    for (auto it = set.transactions().begin(); it != set.transactions().end(); ++it)
        if (it.item().facts.walletId() == id) out.keys.push_back({QStringLiteral("transactions"), it->syncId()});
    // Read before transfers are added, because the transfer count is the growth from here: 3
    // transactions and 2 transfers make 5 keys, and 5 - 3 = 2.
    out.transactions = int(out.keys.size());
    for (auto it = set.transfers().begin(); it != set.transfers().end(); ++it) {
        const TransferFacts& f = it.item().facts;
        // One test for both ends, so a transfer naming the wallet twice is still listed once.
        if (f.fromWalletId == id || f.toWalletId == id) out.keys.push_back({QStringLiteral("transfers"), it->syncId()});
    }
    out.transfers = int(out.keys.size()) - out.transactions;
    // Added after both counts are taken, so the wallet itself is in neither.
    out.keys.push_back({QStringLiteral("wallets"), walletId});
    return out;
}

} // namespace elmaro
