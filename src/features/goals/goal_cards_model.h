#pragma once
// The cards of the goals page's selected tab as QML reads them, one row per goal in group order.

#include "features/goals/goal_card_text.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elmaro {

class GoalCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        SyncIdRole = Qt::UserRole + 1,
        NameRole,
        CoverRole,
        ColorHexRole,
        IconRole,
        ColorRole,
        HighPriorityRole,
        ProgressRole,
        PercentTextRole,
        SavedTextRole,
        TargetTextRole,
        LineRole,
        HeadingRole,
        GroupIndexRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void reset(std::vector<GoalCardText> cards);
    const std::vector<GoalCardText>& cards() const { return cards_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(cards_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<GoalCardText> cards_;
};

} // namespace elmaro
