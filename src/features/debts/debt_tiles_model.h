#pragma once
// The tiles of the debts page's shown list as QML reads them, one row per debt.

#include "features/debts/debt_rules.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elmaro {

class DebtTilesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        SyncIdRole = Qt::UserRole + 1,
        InitialsRole,
        NameRole,
        LineRole,
        OverdueRole,
        LentRole,
        RemainingTextRole,
        OfTextRole,
        PercentRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void reset(std::vector<DebtTileText> tiles);
    const std::vector<DebtTileText>& tiles() const { return tiles_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(tiles_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<DebtTileText> tiles_;
};

} // namespace elmaro
