#include "features/goals/goal_cards_model.h"

namespace elmaro {

void GoalCardsModel::reset(std::vector<GoalCardText> cards) {
    const bool counted = cards.size() != cards_.size();
    beginResetModel();
    cards_ = std::move(cards);
    endResetModel();
    if (counted) emit countChanged();
}

QVariant GoalCardsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= cards_.size()) return {};
    const GoalCardText& c = cards_[size_t(index.row())];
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
