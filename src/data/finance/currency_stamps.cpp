#include "data/finance/currency_stamps.h"

#include "data/finance/conversion.h"
#include "data/models/kind.h"

namespace elmaro {

namespace {
template <class View>
void stamp(std::vector<RecordChange>& out, const DataSet& set, const QString& kind,
           const QList<View>& records) {
    for (const View& r : records) {
        if (const auto entered = r.currency(); entered && !entered->isEmpty()) continue;
        OrderedJson copy = r.data().toJson();
        copy["currency"] = amountCurrencyOf(set, r.walletSyncId(), std::nullopt).toStdString();
        out.push_back({kind, Record::fromJson(copy)});
    }
}
} // namespace

std::vector<RecordChange> currencyStamps(const DataSet& set) {
    std::vector<RecordChange> out;
    stamp(out, set, Kind::budgets, set.budgets());
    stamp(out, set, Kind::goals, set.goals());
    stamp(out, set, Kind::debts, set.debts());
    stamp(out, set, Kind::events, set.events());
    return out;
}

QString currencyStampsKey(const QString& account) {
    // Renamed when events joined, so an account stamped before is looked at again; a record that names its
    // currency is never stamped twice.
    return QStringLiteral("amountCurrencyStamps/") + account;
}

} // namespace elmaro
