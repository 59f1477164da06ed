// Posting recurring items: one occurrence, the automatic catch-up of every due one, and skipping.

#include "core/utils/dates.h"
#include "core/utils/ids.h"
#include "data/finance/finance_math.h"
#include "data/models/kind.h"

namespace elmaro {

namespace {

// An item without a next due date counts as due today, so posting or skipping it advances from the
// current day.
QDate dueOf(const Recurring& item, const Clock& clock) {
    if (auto due = item.nextDueDate()) return due->date();
    return clock.today();
}

// The stored number as it is (an integer stays one); other forms through the tolerant reader.
OrderedJson amountOf(const Recurring& item) {
    const JsonField f = item.data().field("amount");
    if (f.type == JsonField::Type::Int) return f.integer;
    return item.amount();
}

OrderedJson textOrNull(const std::optional<QString>& text) {
    if (!text) return nullptr;
    return text->toStdString();
}

} // namespace

std::vector<RecordChange> FinanceMath::postOccurrence(const Recurring& item, const Clock& clock,
                                                      const std::optional<QDateTime>& postedOn) {
    // The empty result is also a signal: dueRecurring stops its catch-up for the item when it gets
    // one.
    if (!item.isActive() || !item.walletSyncId() || !item.categorySyncId()) return {};
    const QDate due = dueOf(item, clock);
    // postedOn changes only the transaction's date and lastPostedOn; the id and the next due date
    // still follow from the due day.
    const QDateTime posted = postedOn ? *postedOn : QDateTime(due, QTime(0, 0), Qt::LocalTime);

    OrderedJson txn = OrderedJson::object();
    // The id depends only on the item and the due day, so posting the same occurrence again gives
    // the same syncId. dueRecurring relies on this to recognise one that is already stored.
    txn["syncId"] = stableUuid(QStringLiteral("recurring:") + item.syncId().toLower() + QLatin1Char(':') + dayString(due))
                        .toStdString();
    txn["amount"] = amountOf(item);
    txn["date"] = isoString(posted).toStdString();
    txn["categorySyncId"] = textOrNull(item.categorySyncId());
    txn["walletSyncId"] = textOrNull(item.walletSyncId());
    txn["eventSyncId"] = textOrNull(item.eventSyncId());
    txn["recurringSyncId"] = item.syncId().toStdString();
    txn["note"] = item.note().value_or(item.name()).toStdString();
    txn["excludeFromReport"] = false;

    const QDate next = nextDate(due, item.frequency(), item.interval());
    const auto end = item.endDate();
    // The end day itself still counts: with an end of 31 March, a next date of 31 March keeps the
    // item active and 1 April ends it.
    const bool ended = end && next > end->date();
    OrderedJson advanced = item.data().toJson();
    advanced["nextDueDate"] = dayString(next).toStdString();
    advanced["lastPostedOn"] = dayString(posted).toStdString();
    advanced["isActive"] = !ended;
    // dueRecurring reads these by position, the transaction first and the advanced item second.
    return {{Kind::transactions, Record::fromJson(txn)}, {Kind::recurring, Record::fromJson(advanced)}};
}

std::vector<RecordChange> FinanceMath::dueRecurring(const DataSet& set) {
    const Clock& clock = set.clock();
    const QDate today = clock.today();
    const RecordTable stored = set.recordsOf(Kind::transactions);
    std::vector<RecordChange> out;
    for (const Recurring& item : set.recurring()) {
        if (!item.isActive() || !item.autoCreate()) continue;
        Recurring cur = item;
        bool moved = false;
        // The cap bounds the work per item: a daily item 500 days behind gets 400 steps now, and
        // the rest follow in a later call from the advanced due date.
        for (int step = 0; step < 400; ++step) {
            const auto due = cur.nextDueDate();
            if (!due || due->date() > today) break;
            if (!cur.isActive()) break;
            // Needed beside the isActive test, because skipOccurrence moves the due date without
            // touching isActive.
            if (auto end = cur.endDate(); end && end->date() < due->date()) break;
            auto changes = postOccurrence(cur, clock);
            if (changes.empty()) break;
            // An occurrence already stored is not put out again, yet the item still moves past it.
            if (!stored.find(changes[0].data.syncId())) out.push_back(changes[0]);
            cur = Recurring(changes[1].data);
            moved = true;
        }
        // Only the final state is put out: three missed months give up to three transactions but
        // one recurring change.
        if (moved) out.push_back({Kind::recurring, cur.data()});
    }
    return out;
}

Record FinanceMath::skipOccurrence(const Recurring& item, const Clock& clock) {
    OrderedJson copy = item.data().toJson();
    copy["nextDueDate"] = dayString(nextDate(dueOf(item, clock), item.frequency(), item.interval())).toStdString();
    return Record::fromJson(copy);
}

} // namespace elmaro
