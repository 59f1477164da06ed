#include "features/recurring/recurring_lists.h"

#include "core/utils/fmt.h"

#include <algorithm>
#include <cmath>

namespace elmaro {

namespace {
const QDateTime undatedDue(QDate(2100, 1, 1), QTime(0, 0));

QDateTime dueKey(const Recurring& item) { return item.nextDueDate().value_or(undatedDue); }
} // namespace

QString frequencyLabel(const Recurring& item) {
    const QString f = item.frequency();
    const QString unit = f == QLatin1String("Daily")    ? QStringLiteral("day")
                         : f == QLatin1String("Weekly") ? QStringLiteral("week")
                         : f == QLatin1String("Yearly") ? QStringLiteral("year")
                                                        : QStringLiteral("month");
    const int interval = item.interval();
    if (interval > 1) return QStringLiteral("Every %1 %2s").arg(interval).arg(unit);
    return QStringLiteral("Every ") + unit;
}

bool byDue(const Recurring& a, const Recurring& b) { return dueKey(a) < dueKey(b); }

RecurringLists RecurringLists::of(const DataSet& set, const QDate& today, const Conversion& conversion) {
    RecurringLists out;
    for (const Recurring& item : set.recurring()) {
        if (!item.isActive()) out.tabs[PausedTab].push_back(item);
        else out.tabs[item.isBill() ? BillsTab : RecurringTabIndex].push_back(item);
    }
    std::stable_sort(out.tabs[BillsTab].begin(), out.tabs[BillsTab].end(), byDue);
    std::stable_sort(out.tabs[RecurringTabIndex].begin(), out.tabs[RecurringTabIndex].end(), byDue);
    std::stable_sort(out.tabs[PausedTab].begin(), out.tabs[PausedTab].end(),
                     [](const Recurring& a, const Recurring& b) { return a.name() < b.name(); });
    const QDate lastDay = today.addDays(7);
    ConvertedSum total;
    for (const Recurring& bill : out.tabs[BillsTab]) {
        const auto due = bill.nextDueDate();
        if (!due || due->date() > lastDay) continue;
        ++out.dueThisWeek;
        conversion.add(
            total, Money{std::abs(bill.amount()), amountCurrencyOf(set, bill.walletSyncId(), std::nullopt)});
    }
    out.dueThisWeekTotal = conversion.total(total);
    out.dueThisWeekNoRate = conversion.noRateNote(total);
    return out;
}

QString dueThisWeekLine(int count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" bill due this week") : QStringLiteral(" bills due this week"));
}

DueChip dueChip(const Recurring& item, const Clock& clock) {
    if (!item.isActive()) return {QStringLiteral("Paused"), DueTone::Muted};
    const auto due = item.nextDueDate();
    if (!due) return {QStringLiteral("No date"), DueTone::Muted};
    const QDate today = clock.today();
    const QDate day = due->date();
    if (day < today) return {QStringLiteral("Overdue \u00B7 ") + Fmt::date(*due), DueTone::Overdue};
    const DueTone tone = day <= today.addDays(item.remindDaysBefore()) ? DueTone::Soon : DueTone::Muted;
    return {Fmt::untilDay(*due, clock), tone};
}

RecurringCardText recurringCard(const DataSet& set, const Recurring& item, const Clock& clock) {
    RecurringCardText card;
    card.syncId = item.syncId();
    if (const auto id = item.categorySyncId()) {
        const auto& byId = set.categoryById();
        if (const auto it = byId.constFind(*id); it != byId.constEnd()) {
            card.emoji = it->icon().value_or(QString());
            card.colorHex = it->color().value_or(QString());
        }
    }
    card.name = item.name();
    QStringList parts{frequencyLabel(item)};
    if (const auto id = item.walletSyncId()) {
        const auto& byId = set.walletById();
        if (const auto it = byId.constFind(*id); it != byId.constEnd()) parts << it->name();
    }
    if (item.autoCreate()) parts << QStringLiteral("auto");
    card.subtitle = parts.join(QStringLiteral(" \u00B7 "));
    card.amount = {item.amount(), amountCurrencyOf(set, item.walletSyncId(), std::nullopt)};
    card.chip = dueChip(item, clock);
    card.active = item.isActive();
    const bool out = item.amount() < 0;
    card.postLabel = out ? QStringLiteral("Mark paid") : QStringLiteral("Received");
    card.postIcon = out ? QStringLiteral("check") : QStringLiteral("download");
    return card;
}

} // namespace elmaro
