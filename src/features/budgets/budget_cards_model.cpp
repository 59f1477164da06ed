/*
 * Serves budget cards to QML: roleNames gives a view the names its delegates bind to, and data
 * answers the same roles with fields of the row's BudgetCardText, unchanged. A new role has to be
 * added to the enum, the switch and the name table together.
 */
#include "features/budgets/budget_cards_model.h"

namespace elmaro {

QVariant BudgetCardsModel::data(const QModelIndex& index, int role) const {
    const BudgetCardText* row = rowAt(index);
    if (!row) return {};
    const BudgetCardText& c = *row;
    switch (role) {
    case SyncIdRole: return c.syncId;
    case EmojiRole: return c.emoji;
    case ColorHexRole: return c.colorHex;
    case TitleRole: return c.title;
    case SubtitleRole: return c.subtitle;
    case AmountRole: return c.amount;
    case LeftTextRole: return c.leftText;
    case OverspentRole: return c.overspent;
    case PercentRole: return c.percent;
    case BarColorRole: return c.barColor;
    case SpentTextRole: return c.spentText;
    case PaceTextRole: return c.paceText;
    case MarkerRole: return c.marker;
    case NoRateRole: return c.noRate;
    default: return {};
    }
}

QHash<int, QByteArray> BudgetCardsModel::roleNames() const {
    // A role left out here has no name for a delegate to bind to; one left out of the switch reads
    // as an invalid QVariant.
    return {{SyncIdRole, "syncId"},     {EmojiRole, "emoji"},         {ColorHexRole, "colorHex"},
            {TitleRole, "title"},       {SubtitleRole, "subtitle"},   {AmountRole, "amount"},
            {LeftTextRole, "leftText"}, {OverspentRole, "overspent"}, {PercentRole, "percent"},
            {BarColorRole, "barColor"}, {SpentTextRole, "spentText"}, {PaceTextRole, "paceText"},
            {MarkerRole, "marker"},     {NoRateRole, "noRate"}};
}

} // namespace elmaro
