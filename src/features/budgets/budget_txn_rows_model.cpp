/*
 * Serves the budget's transaction rows to QML by role and swaps them as a whole.
 */
#include "features/budgets/budget_txn_rows_model.h"

namespace elmaro {

void BudgetTxnRowsModel::reset(std::vector<BudgetTxnRow> rows) {
    // The sizes are compared before the move overwrites rows_, and the signal waits until the
    // reset has ended, so a listener reads the new count.
    const bool counted = rows.size() != rows_.size();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (counted) emit countChanged();
}

QVariant BudgetTxnRowsModel::data(const QModelIndex& index, int role) const {
    // The negative check comes before the cast, which would turn -1 into a huge size.
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= rows_.size()) return {};
    const BudgetTxnRow& r = rows_[size_t(index.row())];
    switch (role) {
    case SyncIdRole: return r.syncId;
    case EmojiRole: return r.emoji;
    case ColorHexRole: return r.colorHex;
    case AvatarLabelRole: return r.avatarLabel;
    case TitleRole: return r.title;
    case SubtitleRole: return r.subtitle;
    // One Money value is split over two roles, the number here and its currency below.
    case AmountRole: return r.amount.amount;
    case CurrencyRole: return r.amount.currency;
    default: return {};
    }
}

QHash<int, QByteArray> BudgetTxnRowsModel::roleNames() const {
    return {{SyncIdRole, "syncId"}, {EmojiRole, "emoji"},       {ColorHexRole, "colorHex"}, {AvatarLabelRole, "avatarLabel"},
            {TitleRole, "title"},   {SubtitleRole, "subtitle"}, {AmountRole, "amount"},
            {CurrencyRole, "currency"}};
}

} // namespace elmaro
