#include "features/debts/debt_tiles_model.h"

namespace elmaro {

void DebtTilesModel::reset(std::vector<DebtTileText> tiles) {
    const bool counted = tiles.size() != tiles_.size();
    beginResetModel();
    tiles_ = std::move(tiles);
    endResetModel();
    if (counted) emit countChanged();
}

QVariant DebtTilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= tiles_.size()) return {};
    const DebtTileText& t = tiles_[size_t(index.row())];
    switch (role) {
    case SyncIdRole: return t.syncId;
    case InitialsRole: return t.initials;
    case NameRole: return t.name;
    case LineRole: return t.line;
    case OverdueRole: return t.overdue;
    case LentRole: return t.lent;
    case RemainingTextRole: return t.remainingText;
    case OfTextRole: return t.ofText;
    case PercentRole: return t.percent;
    default: return {};
    }
}

QHash<int, QByteArray> DebtTilesModel::roleNames() const {
    return {{SyncIdRole, "syncId"},   {InitialsRole, "initials"},         {NameRole, "name"},
            {LineRole, "line"},       {OverdueRole, "overdue"},           {LentRole, "lent"},
            {RemainingTextRole, "remainingText"}, {OfTextRole, "ofText"}, {PercentRole, "percent"}};
}

} // namespace elmaro
