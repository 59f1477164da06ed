/*
 * Declares the read-only list model behind the category view, with one row for each CategoryGroup.
 * Rows change only through reset(), which replaces the whole list and makes views read it again;
 * QML cannot create the model itself, only receive it.
 */
#pragma once
// The lines of the view by category as delegates read them.

#include "features/transactions/by_category_groups.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class ByCategoryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        // Starts above Qt::UserRole so that the roles do not collide with Qt's own.
        CategoryIdRole = Qt::UserRole + 1,
        TitleRole,
        EmojiRole,
        ColorRole,
        AvatarLabelRole,
        SumRole,
        SumTextRole,
        CountTextRole,
        PercentRole,
        TappableRole,
        CurrencyRole, // of the sums: the listing's
    };

    using QAbstractListModel::QAbstractListModel;

    void reset(QList<CategoryGroup> groups, bool hidden, const QString& currency);
    // The reference shows the new list after the next reset().
    const QList<CategoryGroup>& groups() const { return groups_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<CategoryGroup> groups_;
    bool hidden_ = false;
    QString currency_;
};

} // namespace elmaro
