/*
 * Turns the goals page's cards into list rows for QML. A view asks data for one role of one row;
 * rowAt supplies the card and the switch picks the field, with no formatting or lookup here, since
 * the texts are already written in the card. roleNames publishes the names that delegates bind to,
 * so a new field needs its enum value, its case and its name together.
 */
#include "features/goals/goal_cards_model.h"

namespace elmaro {

QVariant GoalCardsModel::data(const QModelIndex& index, int role) const {
    const GoalCardText* row = rowAt(index);
    // A row that rowAt does not find answers with an invalid QVariant, as an unknown role does.
    if (!row) return {};
    const GoalCardText& c = *row;
    switch (role) {
    case SyncIdRole: return c.syncId;
    case NameRole: return c.name;
    case CoverRole: return c.cover;
    case ColorHexRole: return c.colorHex;
    case IconRole: return c.icon;
    case ColorRole: return c.color;
    case HighPriorityRole: return c.highPriority;
    case ProgressRole: return c.progress;
    case PercentTextRole: return c.percentText;
    case SavedTextRole: return c.savedText;
    case TargetTextRole: return c.targetText;
    case LineRole: return c.line;
    case HeadingRole: return c.heading;
    case GroupIndexRole: return c.groupIndex;
    default: return {};
    }
}

QHash<int, QByteArray> GoalCardsModel::roleNames() const {
    return {{SyncIdRole, "syncId"},         {NameRole, "name"},
            {CoverRole, "cover"},           {ColorHexRole, "colorHex"},
            {IconRole, "icon"},             {ColorRole, "goalColor"},
            {HighPriorityRole, "highPriority"}, {ProgressRole, "progress"},
            {PercentTextRole, "percentText"}, {SavedTextRole, "savedText"},
            {TargetTextRole, "targetText"}, {LineRole, "line"},
            {HeadingRole, "heading"},       {GroupIndexRole, "groupIndex"}};
}

} // namespace elmaro
