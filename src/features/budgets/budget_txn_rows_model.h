/*
 * Keeps one vector of finished rows as a flat, read-only list that is replaced whole through
 * reset().
 */
#pragma once
// The listed transactions of a budget's page as QML reads them: the first rows of the counted selection.

#include "features/budgets/budget_detail.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elmaro {

class BudgetTxnRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        // Custom roles start above Qt::UserRole, clear of the ones Qt keeps for itself;
        // roleNames() must name each of them.
        SyncIdRole = Qt::UserRole + 1,
        EmojiRole,
        ColorHexRole,
        AvatarLabelRole,
        TitleRole,
        SubtitleRole,
        AmountRole,
        CurrencyRole
    };

    using QAbstractListModel::QAbstractListModel;

    void reset(std::vector<BudgetTxnRow> rows);
    const std::vector<BudgetTxnRow>& rows() const { return rows_; }

    // A valid parent is a row, and rows have no children here, so it counts 0.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<BudgetTxnRow> rows_;
};

} // namespace elmaro
