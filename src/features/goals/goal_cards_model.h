#pragma once
// The cards of the goals page's selected tab as QML reads them, one row per goal in group order.

#include "features/goals/goal_card_text.h"
#include "features/kit/card_list_model.h"

#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elmaro {

class GoalCardsModel : public CardRows<GoalCardText> {
    Q_OBJECT
    QML_ANONYMOUS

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

    using CardRows::CardRows;

    const std::vector<GoalCardText>& cards() const { return rows(); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace elmaro
