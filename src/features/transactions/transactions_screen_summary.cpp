/*
 * Builds the summary card from balances worked out over the data set and from flows already summed
 * in the listing. The balances depend on wallet and date alone, while a category filter or a
 * search narrows the flows, so opening plus net need not equal the ending balance. Figures are
 * settled first, then the notes on missing rates, then the lines in display order.
 */
#include "features/transactions/transactions_screen_summary.h"

#include "core/utils/number_text.h"
#include "data/finance/conversion.h"
#include "data/finance/finance_math.h"

namespace elmaro {

double listBalance(const DataSet& set, const Lookups& lookups, const std::optional<QString>& walletId,
                   const std::optional<QDate>& cutOff) {
    return FinanceMath::totalBalance(set, lookups, cutOff, walletId);
}

TransactionsSummary TransactionsSummary::of(const TransactionsListing& listing, const TransactionsScreenState& state,
                                            const Lookups& lookups) {
    const DataSet& set = *listing.set;
    // One reading of the clock serves both the range and the comparison with its end, so the two
    // cannot disagree around midnight.
    const QDateTime now = set.clock().now();
    const Range range = state.range(now.date());
    TransactionsSummary s;
    if (state.listsAllTime()) {
        s.closing = listBalance(set, lookups, state.walletId, std::nullopt);
    } else {
        // The calendar day before the range, and its last day unless that lies ahead of now.
        s.opening = listBalance(set, lookups, state.walletId, range.start().date().addDays(-1));
        // Without a cut-off, as for the current month, records dated later than today count in the
        // closing balance too.
        const std::optional<QDate> end =
            now < range.end() ? std::nullopt : std::optional<QDate>(range.end().date());
        s.closing = listBalance(set, lookups, state.walletId, end);
    }
    s.inflow = listing.inflow;
    s.outflow = listing.outflow;
    s.net = roundCents(s.inflow - s.outflow);
    s.currency = listing.currency;
    QString balanceNote;
    if (!state.walletId) {
        const Conversion conversion(set, lookups, listing.currency);
        std::uint32_t unrated = 0;
        // These are the wallets the total covers; adding 0.0 brings in no money and serves only to
        // learn which currencies lack a rate.
        for (const Wallet& w : set.wallets())
            if (w.includeInTotal() && !w.isArchived()) {
                ConvertedSum probe;
                conversion.add(probe, w.data().syncId(), 0.0);
                unrated |= probe.unrated;
            }
        balanceNote = conversion.noRateNote(unrated);
    }
    const QString flowNote = listing.noRateNote(listing.unrated);
    auto line = [&s](QString label, double amount, QString tone = {}, bool emphasised = false, QString note = {}) {
        SummaryLine l;
        l.label = std::move(label);
        l.amount = amount;
        l.tone = std::move(tone);
        l.emphasised = emphasised;
        l.note = std::move(note);
        s.lines.append(std::move(l));
    };
    const QString brand = QStringLiteral("brand"), red = QStringLiteral("red");
    // Tests for presence, not value: an opening balance of 0 still gets its line.
    if (s.opening) line(QStringLiteral("Opening balance"), *s.opening, {}, false, balanceNote);
    line(s.opening ? QStringLiteral("Ending balance") : QStringLiteral("Balance"), s.closing, {}, false, balanceNote);
    line({}, 0);
    line(QStringLiteral("Inflow"), s.inflow, brand, false, flowNote);
    // Outflow is held as a positive sum and shown negative; zero is handled apart because negating
    // it would give -0.0.
    line(QStringLiteral("Outflow"), s.outflow == 0 ? 0.0 : -s.outflow, red, false, flowNote);
    line({}, 0);
    line(QStringLiteral("Net"), s.net, s.net >= 0 ? brand : red, true, flowNote);
    return s;
}

} // namespace elmaro
