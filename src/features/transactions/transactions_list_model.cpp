/*
 * Answers a list view's questions about one listing of transactions, reading the value for a row
 * and role from the listing and its snapshot at the moment it is asked for. A reset swaps in a
 * listing together with the settings that format it. The day role gives a row's section key as
 * text, and dayHeader turns that key back into the day's group to build the section's header. Row
 * amounts are written in the currency of the row, day totals in the one given to the reset.
 */
#include "features/transactions/transactions_list_model.h"

#include "core/utils/dates.h"
#include "data/models/kind.h"
#include "features/kit/money.h"

#include <QLocale>
#include <algorithm>

namespace elmaro {

void TransactionsListModel::reset(TransactionsListing listing, bool hidden, const QString& currency,
                                  const QDate& today) {
    // All four fields change within one reset, so a view rereading its rows never pairs the new
    // listing with the old currency or hidden flag.
    beginResetModel();
    listing_ = std::move(listing);
    hidden_ = hidden;
    currency_ = currency;
    today_ = today;
    endResetModel();
}

int TransactionsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : listing_.size();
}

QVariant TransactionsListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= listing_.size()) return {};
    const int row = index.row();
    const auto& item = listing_.item(row);
    const Txn& txn = item.view;
    const DataSet& set = *listing_.set;
    // Null both for a row without a category and for an id the snapshot doesn't hold, so every
    // role using it needs its own fallback.
    auto category = [&]() -> const Category* {
        if (item.facts.categoryId().empty()) return nullptr;
        const auto& byId = set.categoryById();
        const auto it = byId.constFind(QString::fromUtf8(item.facts.categoryId().view()));
        return it == byId.constEnd() ? nullptr : &*it;
    };
    switch (role) {
    case SyncIdRole: return txn.syncId();
    case TitleRole: {
        const Category* c = category();
        return c ? c->name() : QStringLiteral("Uncategorised");
    }
    case SubtitleRole: {
        QStringList parts;
        const auto note = txn.note();
        if (note) parts << *note;
        if (const auto personId = txn.personSyncId()) {
            const auto it = set.personById().constFind(*personId);
            if (it != set.personById().constEnd()) parts << QStringLiteral("with ") + it->name();
        }
        // The wallet only stands in for a missing note: a note "Lunch" with Ana reads "Lunch ·
        // with Ana", and without the note "with Ana · Cash".
        if (!note) {
            const auto it = set.walletById().constFind(QString::fromUtf8(item.facts.walletId().view()));
            // A missing wallet adds nothing rather than an empty part after the separator.
            if (it != set.walletById().constEnd()) parts << it->name();
        }
        return parts.join(QStringLiteral(" \u00B7 "));
    }
    case AmountRole: return item.facts.amount;
    case AmountTextRole: return money(listing_.currencyOf(row), hidden_, item.facts.amount, {.signedForm = true});
    case CurrencyRole: return listing_.currencyOf(row);
    case EmojiRole: {
        const Category* c = category();
        return c ? c->icon().value_or(QString()) : QString();
    }
    case ColorRole: {
        const Category* c = category();
        return c ? c->color().value_or(QString()) : QString();
    }
    case AvatarLabelRole: {
        const Category* c = category();
        return c ? c->name() : QString();
    }
    case RecurringRole: return txn.recurringSyncId().has_value();
    case ExcludedRole: return item.facts.excludeFromReport();
    case NotSyncedRole: {
        const auto stored = set.record(Kind::transactions, txn.syncId());
        // A row with no stored record counts as synced.
        return stored && stored->dirty;
    }
    case DayRole: {
        const DayGroup* g = listing_.dayOf(row);
        // Days since 1970-01-01, so 1970-01-10 gives "9" and earlier days are negative; dayHeader
        // must count from the same date.
        return g ? QString::number(QDate(1970, 1, 1).daysTo(g->day)) : QString();
    }
    case DayIndexRole: {
        const DayGroup* g = listing_.dayOf(row);
        // The group points into the days array, so the subtraction gives its position.
        return g ? int(g - listing_.days.data()) : 0;
    }
    case LastInDayRole: {
        const DayGroup* g = listing_.dayOf(row);
        // A day with first 5 and count 3 ends at row 7.
        return g && row == g->first + g->count - 1;
    }
    default: return {};
    }
}

QHash<int, QByteArray> TransactionsListModel::roleNames() const {
    return {{SyncIdRole, "syncId"},         {TitleRole, "title"},         {SubtitleRole, "subtitle"},
            {AmountRole, "amount"},         {AmountTextRole, "amountText"}, {EmojiRole, "emoji"},
            {ColorRole, "colorHex"},        {AvatarLabelRole, "avatarLabel"}, {RecurringRole, "recurring"},
            {ExcludedRole, "excluded"},     {NotSyncedRole, "notSynced"}, {DayRole, "day"},
            {DayIndexRole, "dayIndex"},     {LastInDayRole, "lastInDay"}, {CurrencyRole, "currency"}};
}

QVariantMap TransactionsListModel::dayHeader(const QString& section) const {
    bool ok = false;
    const qint64 n = section.toLongLong(&ok);
    if (!ok) return {};
    const QDate day = QDate(1970, 1, 1).addDays(n);
    // Days run newest first, hence the reversed comparison. The search stops at the first day not
    // later than the wanted one: among the 12th, 10th and 9th, the 11th lands on the 10th, which
    // the equality check then rejects.
    const auto it = std::lower_bound(listing_.days.begin(), listing_.days.end(), day,
                                     [](const DayGroup& g, const QDate& d) { return g.day > d; });
    if (it == listing_.days.end() || it->day != day) return {};
    // A fixed locale keeps month names English whatever the system's language.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return {{QStringLiteral("day"), QStringLiteral("%1").arg(day.day(), 2, 10, QLatin1Char('0'))},
            {QStringLiteral("name"), dayName(day, today_)},
            {QStringLiteral("month"), locale.toString(day, QStringLiteral("MMMM yyyy"))},
            {QStringLiteral("total"), it->total},
            {QStringLiteral("totalText"), money(currency_, hidden_, it->total, {.signedForm = true})},
            {QStringLiteral("currency"), currency_},
            {QStringLiteral("noRate"), listing_.noRateNote(it->unrated)},
            {QStringLiteral("index"), int(it - listing_.days.begin())}};
}

} // namespace elmaro
