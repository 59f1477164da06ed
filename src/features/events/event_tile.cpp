#include "features/events/event_tile.h"

#include "core/utils/fmt.h"
#include "data/finance/txn_groups.h"
#include "features/budgets/budget_display.h"

#include <algorithm>

namespace elmaro {

namespace {
const QDateTime undatedStart(QDate(2000, 1, 1), QTime(0, 0));
const QString defaultEmoji = QStringLiteral("\U0001F389");
} // namespace

ConvertedSum eventSpent(const DataSet& set, const MoneyEvent& event, const Conversion& conversion) {
    return TxnGroups::of(set)->byEvent(event.syncId()).spent(conversion);
}

EventLists EventLists::of(const DataSet& set) {
    EventLists out;
    for (const MoneyEvent& e : set.events()) (e.isCompleted() ? out.finished : out.open).push_back(e);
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
    if (const auto start = event.startDate()) {
        if (const auto end = event.endDate()) parts << Fmt::shortDate(*start) + QStringLiteral(" \u2013 ") + Fmt::date(*end);
        else parts << Fmt::date(*start);
    }
    parts << QString::number(group.count) + (group.count == 1 ? QStringLiteral(" transaction") : QStringLiteral(" transactions"));
    card.line = parts.join(QStringLiteral(" \u00B7 "));
    const ConvertedSum spent = group.spent(conversion);
    card.spentText = money(conversion.total(spent));
    card.noRate = conversion.noRateNote(spent);
    const double budget = event.budget();
    if (budget > 0) {
        card.budgetShown = true;
        card.percent = spent.value / budget * 100;
        card.barColor = budgetColor(card.percent);
        card.budgetText = QStringLiteral("Budget ") + money({budget, conversion.display()});
    }
    return card;
}

} // namespace elmaro
