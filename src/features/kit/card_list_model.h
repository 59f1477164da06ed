#pragma once
// A page's list of cards as QML reads it: one row per card text, replaced whole on each new snapshot, with
// `count` following the rows. Each page's model names its roles and reads them from its row type.

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elmaro {

class CardListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

signals:
    void countChanged();
};

template <class Row> class CardRows : public CardListModel {
public:
    using CardListModel::CardListModel;

    void reset(std::vector<Row> rows) {
        const bool counted = rows.size() != rows_.size();
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        if (counted) emit countChanged();
    }
    const std::vector<Row>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }

protected:
    // The row at the index; null for an index outside the list.
    const Row* rowAt(const QModelIndex& index) const {
        if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= rows_.size()) return nullptr;
        return &rows_[size_t(index.row())];
    }

private:
    std::vector<Row> rows_;
};

} // namespace elmaro
