#include "features/recurring/recurring_editor_state.h"

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/finance/txn_groups.h"

#include <cmath>

namespace elmaro {

namespace {
OrderedJson textOrNull(const QString& text) {
    if (text.isEmpty()) return nullptr;
    return text.toStdString();
}
} // namespace

QString recordedLine(const DataSet& set, const QString& recurringSyncId) {
    const TxnGroup group = TxnGroups::of(set)->byRecurring(recurringSyncId);
    if (group.count == 0) return {};
    const QDateTime last = set.transactions()[group.newest].date(set.clock());
    return QStringLiteral("%1 recorded \u00B7 last ").arg(group.count) + Fmt::date(last);
}

QString remindLabel(int days) {
    if (days == 0) return QStringLiteral("On the day");
    if (days == 1) return QStringLiteral("1 day before");
    return QStringLiteral("%1 days before").arg(days);
}

RecurringEditorState RecurringEditorState::forNew(bool isBill, const DataSet& set, const Clock& clock) {
    RecurringEditorState s;
    s._wallet = set.prefs().defaultWalletSyncId();
    s._next = clock.today();
    s._bill = isBill;
    s._auto = !isBill;
    return s;
}

RecurringEditorState RecurringEditorState::forItem(const Recurring& item, const DataSet& set, const Clock& clock) {
    RecurringEditorState s;
    s._amount = plainAmount(std::abs(item.amount()));
    s._category = item.categorySyncId();
    s._name = item.name();
    s._wallet = item.walletSyncId();
    if (!s._wallet) s._wallet = set.prefs().defaultWalletSyncId();
    s._interval = QString::number(item.interval());
    s._frequency = item.frequency();
    s._next = item.nextDueDate() ? item.nextDueDate()->date() : clock.today();
    if (const auto end = item.endDate()) s._end = end->date();
    s._bill = item.isBill();
    s._remind = item.remindDaysBefore();
    s._auto = item.autoCreate();
    s._active = item.isActive();
    s._note = item.note().value_or(QString());
    return s;
}

std::variant<QString, Record> RecurringEditorState::saved(const std::optional<Record>& existing,
                                                         const DataSet& set) const {
    const auto amount = Fmt::evaluate(_amount);
    if (!amount || *amount == 0) return QStringLiteral("Enter the amount.");
    if (!withinLargestAmount(*amount)) return largestAmountMessage();
    std::optional<Category> category;
    if (_category) {
        const auto& byId = set.categoryById();
        if (const auto it = byId.constFind(*_category); it != byId.constEnd()) category = *it;
    }
    if (!category) return QStringLiteral("Pick a category.");
    if (!_wallet) return QStringLiteral("Pick a wallet.");

    OrderedJson map = existing ? existing->toJson() : OrderedJson::object();
    const QString name = _name.trimmed();
    map["name"] = (name.isEmpty() ? category->name() : name).toStdString();
    const double magnitude = std::abs(*amount);
    map["amount"] = category->isIncome() ? magnitude : -magnitude;
    map["categorySyncId"] = category->syncId().toStdString();
    map["walletSyncId"] = _wallet->toStdString();
    map["frequency"] = _frequency.toStdString();
    const QByteArray interval = _interval.toUtf8();
    map["interval"] = parseInteger(std::string_view(interval.constData(), size_t(interval.size()))).value_or(1);
    if (!map.contains("startDate") || map["startDate"].is_null()) map["startDate"] = dayString(_next).toStdString();
    map["nextDueDate"] = dayString(_next).toStdString();
    map["endDate"] = _end ? OrderedJson(dayString(*_end).toStdString()) : OrderedJson(nullptr);
    map["autoCreate"] = _auto;
    map["isBill"] = _bill;
    map["remindDaysBefore"] = _remind;
    map["isActive"] = _active;
    map["note"] = textOrNull(_note.trimmed());
    return Record::fromJson(map);
}

} // namespace elmaro
