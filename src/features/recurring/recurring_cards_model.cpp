/*
 * Hands the bill cards to QML: data picks one field of a row's RecurringCardText by role, and
 * roleNames gives the names under which delegates read those fields.
 */
#include "features/recurring/recurring_cards_model.h"

namespace elmaro {

namespace {
// The muted tone leaves the switch for the last return, which also covers a value outside the
// enumerators.
QString toneName(DueTone tone) {
    switch (tone) {
    case DueTone::Overdue: return QStringLiteral("overdue");
    case DueTone::Soon: return QStringLiteral("soon");
    case DueTone::Muted: break;
    }
    return QStringLiteral("muted");
}
} // namespace

QVariant RecurringCardsModel::data(const QModelIndex& index, int role) const {
    const RecurringCardText* row = rowAt(index);
    // An index without a row gives an invalid QVariant, as an unknown role does.
    if (!row) return {};
    const RecurringCardText& c = *row;
    switch (role) {
    case SyncIdRole: return c.syncId;
    case EmojiRole: return c.emoji;
    case ColorHexRole: return c.colorHex;
    case NameRole: return c.name;
    case SubtitleRole: return c.subtitle;
    case AmountRole: return c.amount.amount;
    case CurrencyRole: return c.amount.currency;
    case ChipTextRole: return c.chip.text;
    case ChipToneRole: return toneName(c.chip.tone);
    case ActiveRole: return c.active;
    case PostLabelRole: return c.postLabel;
    case PostIconRole: return c.postIcon;
    default: return {};
    }
}

// A new role needs an entry here and a case in data, or delegates cannot read it by name.
QHash<int, QByteArray> RecurringCardsModel::roleNames() const {
    return {{SyncIdRole, "syncId"},     {EmojiRole, "emoji"},       {ColorHexRole, "colorHex"},
            {NameRole, "name"},         {SubtitleRole, "subtitle"}, {AmountRole, "amount"}, {CurrencyRole, "currency"},
            {ChipTextRole, "chipText"}, {ChipToneRole, "chipTone"}, {ActiveRole, "active"},
            {PostLabelRole, "postLabel"}, {PostIconRole, "postIcon"}};
}

} // namespace elmaro
