#pragma once
// The rows of a category list as QML reads them: the category's look, its counts in the forms the two
// pages show, its place in the tree, and whether it is the current choice.

#include "features/categories/category_tree.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class CategoryRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        SyncIdRole = Qt::UserRole + 1,
        NameRole,
        EmojiRole,
        ColorRole,
        CountRole,
        CountTextRole, // the picker's "n×", empty at 0
        SubtitleRole,  // the screen's "n transaction(s)", empty at 0
        ChildRole,
        GroupEndRole,
        ArchivedRole,
        SelectedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void reset(QList<CategoryRow> rows, const QString& selectedId = {});
    const QList<CategoryRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString countText(int n) { return n >= 1 ? QString::number(n) + QStringLiteral("×") : QString(); }
    static QString subtitle(int n) {
        if (n < 1) return {};
        return QString::number(n) + QStringLiteral(" transaction") + (n == 1 ? QString() : QStringLiteral("s"));
    }

signals:
    void countChanged();

private:
    QList<CategoryRow> rows_;
    QString selectedId_;
};

} // namespace elmaro
