#pragma once
// The cards of the inbox as the list view reads them: one row per shown message, with its selection.
// A new listing is laid over the old one as removals, insertions and changes of the rows that differ,
// so a save that changes one message redraws one card and the list keeps its place.

#include "data/sms/message_index.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elmaro {

class MessageListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { SyncIdRole = Qt::UserRole + 1, SelectedRole };

    struct Row {
        QString syncId;
        Record record; // what the card shows; a changed record redraws the row
    };

    using QAbstractListModel::QAbstractListModel;

    // Moves the rows to `rows` (in their order) with the fewest model signals a forward walk finds.
    void update(std::vector<Row> rows, const QSet<QString>& selection);
    // Only the selection changed.
    void select(const QSet<QString>& selection);

    const std::vector<Row>& rows() const { return rows_; }
    int count() const { return int(rows_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<Row> rows_;
    QSet<QString> selection_;
};

} // namespace elmaro
