#pragma once
// The cards of the events page as QML reads them: the open events, then the finished ones, the first of
// which carries the "Finished" heading.

#include "features/events/event_tile.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elmaro {

class EventCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        SyncIdRole = Qt::UserRole + 1,
        EmojiRole,
        NameRole,
        FinishedRole,
        LineRole,
        SpentTextRole,
        BudgetShownRole,
        PercentRole,
        BarColorRole,
        BudgetTextRole,
        HeadingBeforeRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void reset(std::vector<EventCardText> cards);
    const std::vector<EventCardText>& cards() const { return cards_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(cards_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<EventCardText> cards_;
};

} // namespace elmaro
