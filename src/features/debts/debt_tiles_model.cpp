/*
 * Hands finished tile texts to QML by role. The values are worked out before the rows are set, so
 * reading a role does no lookup or formatting.
 */
#include "features/debts/debt_tiles_model.h"

namespace elmaro {

QVariant DebtTilesModel::data(const QModelIndex& index, int role) const {
    const DebtTileText* row = rowAt(index);
    if (!row) return {};
    const DebtTileText& t = *row;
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

// QML finds the values by these names, so they must match the delegates; a new role needs an entry
// here and a case in data.
QHash<int, QByteArray> DebtTilesModel::roleNames() const {
    return {{SyncIdRole, "syncId"},   {InitialsRole, "initials"},         {NameRole, "name"},
            {LineRole, "line"},       {OverdueRole, "overdue"},           {LentRole, "lent"},
            {RemainingTextRole, "remainingText"}, {OfTextRole, "ofText"}, {PercentRole, "percent"}};
}

} // namespace elmaro
