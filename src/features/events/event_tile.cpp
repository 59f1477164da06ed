/*
 * Works out what the events page shows from one snapshot. EventLists splits and orders the events,
 * and eventCard turns one event into display texts: it takes the event's transaction group, lets
 * eventView choose the currency and has spentAs sum the group in it. eventSpent gives the same sum
 * without the card. Amounts become text through the caller's money function.
 */
#include "features/events/event_tile.h"

#include "core/utils/fmt.h"
#include "data/finance/txn_groups.h"
#include "features/budgets/budget_display.h"

#include <algorithm>

namespace elmaro {

namespace {
const QDateTime undatedStart(QDate(2000, 1, 1), QTime(0, 0));
const QString defaultEmoji = QStringLiteral("\U0001F389");
// The spending in the currency its budget is shown in: converted into the display currency; when the
// budget's currency has no rate, only its own currency's wallets, the rest left out as the budgets do.
ConvertedSum spentAs(const TxnGroup& group, const AmountView& view, const Conversion& conversion) {
    if (view.currency == conversion.display()) return group.spent(conversion);
    ConvertedSum sum;
    // Wallets in the budget's currency add their amounts unconverted. For another wallet a zero in
    // that currency goes to conversion.add, which leaves the value alone but hands it the currency
    // that lacks a rate. With 40 and 25 in the budget's currency and 100 in another, the value is
    // 65.
    for (const auto& [wallet, amount] : group.spentByWallet) {
        if (conversion.currencyOf(wallet.view()) == view.currency)
            sum.value += amount;
        else
            conversion.add(sum, Money{0, view.currency});
    }
    return sum;
}
} // namespace

AmountView eventView(const MoneyEvent& event, const Conversion& conversion) {
    return conversion.viewOf(event.walletSyncId(), event.currency());
}

ConvertedSum eventSpent(const DataSet& set, const MoneyEvent& event, const Conversion& conversion) {
    return spentAs(TxnGroups::of(set)->byEvent(event.syncId()), eventView(event, conversion), conversion);
}

EventLists EventLists::of(const DataSet& set) {
    EventLists out;
    for (const MoneyEvent& e : set.events()) (e.isCompleted() ? out.finished : out.open).push_back(e);
    // The stable sort keeps the snapshot's order among equal starts, which undated events share.
    // An event from 1999 lands below the undated ones, one from 2001 above them.
    std::stable_sort(out.open.begin(), out.open.end(), [](const MoneyEvent& a, const MoneyEvent& b) {
        return a.startDate().value_or(undatedStart) > b.startDate().value_or(undatedStart);
    });
    return out;
}

EventCardText eventCard(const DataSet& set, const MoneyEvent& event, const Conversion& conversion,
                        const std::function<QString(const Money&)>& money) {
    EventCardText card;
    card.syncId = event.syncId();
    card.emoji = event.icon().value_or(defaultEmoji);
    card.name = event.name();
    card.finished = event.isCompleted();
    const TxnGroup group = TxnGroups::of(set)->byEvent(card.syncId);
    QStringList parts;
    // The dates hang on the start: an end date without one is not shown, and the line is then just
    // the count.
    if (const auto start = event.startDate()) {
        if (const auto end = event.endDate()) parts << Fmt::shortDate(*start) + QStringLiteral(" \u2013 ") + Fmt::date(*end);
        else parts << Fmt::date(*start);
    }
    parts << QString::number(group.count) + (group.count == 1 ? QStringLiteral(" transaction") : QStringLiteral(" transactions"));
    card.line = parts.join(QStringLiteral(" \u00B7 "));
    // Spending and budget both go through this view, since the percentage below is only meaningful
    // within one currency.
    const AmountView view = eventView(event, conversion);
    const ConvertedSum spent = spentAs(group, view, conversion);
    card.spentText = money({spent.value, view.currency});
    card.noRate = conversion.noRateNote(spent);
    // An event without a budget keeps the bar hidden and the percentage at 0, and is never divided
    // by. Spending 120 of 80 gives 150.
    if (event.budget() > 0) {
        const Money budget = view.of(event.budget());
        card.budgetShown = true;
        card.percent = spent.value / budget.amount * 100;
        card.barColor = budgetColor(card.percent);
        card.budgetText = QStringLiteral("Budget ") + money(budget);
    }
    return card;
}

} // namespace elmaro
