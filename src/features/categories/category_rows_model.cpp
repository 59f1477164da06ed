/*
 * Serves category rows to a QML view, one role per displayed value. reset() swaps the row list and
 * the selected id inside a single model reset, so a view rereads everything and never sees new
 * rows with the old selection; data() then derives each value from the stored row on request.
 */
#include "features/categories/category_rows_model.h"

namespace elmaro {

void CategoryRowsModel::reset(QList<CategoryRow> rows, const QString& selectedId) {
    const int before = int(rows_.size());
    beginResetModel();
    rows_ = std::move(rows);
    selectedId_ = selectedId;
    endResetModel();
    // Sent after the reset has ended, so a listener reads the new size. A reorder or a new
    // selection of equal length sends nothing.
    if (before != rows_.size()) emit countChanged();
}

QVariant CategoryRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const CategoryRow& r = rows_[index.row()];
    const Category& c = r.category;
    switch (role) {
    case SyncIdRole: return c.syncId();
    case NameRole: return c.name();
    case EmojiRole: return c.icon().value_or(QString());
    case ColorRole: return c.color().value_or(QString());
    case CountRole: return r.count;
    case CountTextRole: return countText(r.count);
    case SubtitleRole: return subtitle(r.count);
    case ChildRole: return r.child;
    case GroupEndRole: return r.groupEnd;
    case ArchivedRole: return c.isArchived();
    case SelectedRole: return !selectedId_.isEmpty() && c.syncId() == selectedId_;
    default: return {};
    }
}

QHash<int, QByteArray> CategoryRowsModel::roleNames() const {
    return {{SyncIdRole, "syncId"},     {NameRole, "name"},         {EmojiRole, "emoji"},
            {ColorRole, "colorHex"},    {CountRole, "usage"},       {CountTextRole, "countText"},
            {SubtitleRole, "subtitle"}, {ChildRole, "child"},       {GroupEndRole, "groupEnd"},
            {ArchivedRole, "archived"}, {SelectedRole, "selected"}};
}

} // namespace elmaro
