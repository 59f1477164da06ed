#include "features/recurring/recurring_tile.h"

#include "core/utils/fmt.h"
#include "data/finance/finance_math.h"
#include "data/models/kind.h"
#include "data/store/data_controller.h"

#include <cmath>

namespace elmaro {

namespace {
const std::string_view restoredKeys[] = {"nextDueDate", "lastPostedOn", "isActive"};

bool liveIn(const DataSet& set, const QString& kind, const QString& id) {
    const auto stored = set.record(kind, id);
    return stored && !stored->deleted;
}

// The item's wallet's currency ("KES" when it has none), or no code when the wallet is gone.
QString currencyOf(const DataSet& set, const Recurring& item) {
    if (const auto id = item.walletSyncId()) {
        const auto& byId = set.walletById();
        if (const auto it = byId.constFind(*id); it != byId.constEnd()) return it->currency();
    }
    return QString();
}
} // namespace

Posting RecurringTile::_post(const DataSet& set, const Recurring& item, const Clock& clock) {
    Posting out;
    if (!item.walletSyncId() || !item.categorySyncId()) {
        out.toast = QStringLiteral("Give it a wallet and a category first.");
        return out;
    }
    const QDate today = clock.today();
    const QDate due = item.nextDueDate() ? item.nextDueDate()->date() : today;
    std::optional<QDateTime> postedOn;
    if (due > today) postedOn = clock.now();
    std::vector<RecordChange> changes = FinanceMath::postOccurrence(item, clock, postedOn);
    if (changes.empty()) return out;
    const QString txnId = QString::fromUtf8(changes[0].data.syncId().data(), qsizetype(changes[0].data.syncId().size()));
    const bool live = liveIn(set, Kind::transactions, txnId);
    if (live) changes.erase(changes.begin());
    out.changes = std::move(changes);
    out.snackText = item.name() + QStringLiteral(" recorded \u00B7 ") + Fmt::money(std::abs(item.amount()), currencyOf(set, item));
    out.undo = PostingUndo{item.syncId(), txnId, !live, item.data()};
    return out;
}

Skipping RecurringTile::_skip(const Recurring& item, const Clock& clock) {
    const QDate from = item.nextDueDate() ? item.nextDueDate()->date() : clock.today();
    const QDate next = FinanceMath::nextDate(from, item.frequency(), item.interval());
    return {FinanceMath::skipOccurrence(item, clock),
            QStringLiteral("Skipped. Next: ") + Fmt::date(QDateTime(next, QTime(0, 0)))};
}

std::optional<Record> RecurringTile::restoredItem(const DataSet& now, const PostingUndo& undo) {
    const auto stored = now.record(Kind::recurring, undo.itemId);
    if (!stored || stored->deleted) return std::nullopt;
    OrderedJson map = stored->data.toJson();
    const OrderedJson before = undo.before.toJson();
    for (std::string_view key : restoredKeys) {
        const std::string k(key);
        if (before.contains(k)) map[k] = before[k];
        else map.erase(k);
    }
    return Record::fromJson(map);
}

QCoro::Task<> RecurringTile::undo(DataController& data, PostingUndo undo) {
    if (undo.wroteTxn) {
        auto deleting = data.deleteRecord(Kind::transactions, undo.txnId);
        co_await deleting;
    }
    if (auto restored = restoredItem(*data.state(), undo)) {
        auto saving = data.save(Kind::recurring, *restored);
        co_await saving;
    }
}

} // namespace elmaro
