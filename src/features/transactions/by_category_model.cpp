/*
 * Serves the category groups to QML as a flat list. reset() swaps the groups, the hidden flag and
 * the currency in one model reset, so a view never sees new rows with an old currency; data() then
 * answers each role from the row's group and those two shared values, under the names given by
 * roleNames().
 */
#include "features/transactions/by_category_model.h"

#include "features/kit/money.h"

namespace elmaro {

void ByCategoryModel::reset(QList<CategoryGroup> groups, bool hidden, const QString& currency) {
    beginResetModel();
    groups_ = std::move(groups);
    hidden_ = hidden;
    currency_ = currency;
    endResetModel();
}

// The list is flat, so a valid parent, which is a row, has no children.
int ByCategoryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(groups_.size()); }

QVariant ByCategoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= groups_.size()) return {};
    const CategoryGroup& g = groups_[index.row()];
    switch (role) {
    case CategoryIdRole: return g.categoryId;
    case TitleRole: return g.title;
    case EmojiRole: return g.emoji;
    case ColorRole: return g.color;
    // The label is empty for a group that is not known, while TitleRole still gives its title.
    case AvatarLabelRole: return g.known ? g.title : QString();
    case SumRole: return g.sum;
    case SumTextRole: return money(currency_, hidden_, g.sum, {.signedForm = true});
    case CountTextRole: return QString::number(g.count) + QStringLiteral("\u00D7");
    case PercentRole: return g.percent;
    // A group without a category id cannot be tapped.
    case TappableRole: return !g.categoryId.isEmpty();
    case CurrencyRole: return currency_;
    default: return {};
    }
}

QHash<int, QByteArray> ByCategoryModel::roleNames() const {
    return {{CategoryIdRole, "categoryId"}, {TitleRole, "title"},         {EmojiRole, "emoji"},
            {ColorRole, "colorHex"},        {AvatarLabelRole, "avatarLabel"}, {SumRole, "sum"},
            {SumTextRole, "sumText"},       {CountTextRole, "countText"}, {PercentRole, "percent"},
            {TappableRole, "tappable"},     {CurrencyRole, "currency"}};
}

} // namespace elmaro
