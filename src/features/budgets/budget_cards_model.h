#pragma once
// The cards of the budgets page's selected tab as QML reads them, one row per budget.

#include "features/budgets/budgets_screen_state.h"
#include "features/kit/card_list_model.h"

#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elmaro {

class BudgetCardsModel : public CardRows<BudgetCardText> {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        SyncIdRole = Qt::UserRole + 1,
        EmojiRole,
        ColorHexRole,
        TitleRole,
        SubtitleRole,
        AmountRole,
        LeftTextRole,
        OverspentRole,
        PercentRole,
        BarColorRole,
        SpentTextRole,
        PaceTextRole,
        MarkerRole,
        NoRateRole,
    };

    using CardRows::CardRows;

    const std::vector<BudgetCardText>& cards() const { return rows(); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace elmaro
