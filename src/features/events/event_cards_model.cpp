/*
 * Serves an event card to QML field by field. A delegate asks for a property by name, roleNames
 * ties that name to a role number, and data returns the matching field of the EventCardText in the
 * row. The texts arrive ready made, so nothing is formatted here, and a new role needs an entry in
 * both functions.
 */
#include "features/events/event_cards_model.h"

namespace elmaro {

QVariant EventCardsModel::data(const QModelIndex& index, int role) const {
    const EventCardText* row = rowAt(index);
    // An index without a row gives an invalid QVariant, which QML sees as undefined.
    if (!row) return {};
    const EventCardText& c = *row;
    switch (role) {
    case SyncIdRole: return c.syncId;
    case EmojiRole: return c.emoji;
    case NameRole: return c.name;
    case FinishedRole: return c.finished;
    case LineRole: return c.line;
    case SpentTextRole: return c.spentText;
    case BudgetShownRole: return c.budgetShown;
    case PercentRole: return c.percent;
    case BarColorRole: return c.barColor;
    case BudgetTextRole: return c.budgetText;
    case HeadingBeforeRole: return c.headingBefore;
    case NoRateRole: return c.noRate;
    default: return {};
    }
}

QHash<int, QByteArray> EventCardsModel::roleNames() const {
    return {{SyncIdRole, "syncId"},         {EmojiRole, "emoji"},           {NameRole, "name"},
            {FinishedRole, "finished"},     {LineRole, "line"},             {SpentTextRole, "spentText"},
            {BudgetShownRole, "budgetShown"}, {PercentRole, "percent"},     {BarColorRole, "barColor"},
            {BudgetTextRole, "budgetText"}, {HeadingBeforeRole, "headingBefore"},
            {NoRateRole, "noRate"}};
}

} // namespace elmaro
