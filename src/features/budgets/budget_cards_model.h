#pragma once
// The cards of the budgets page's selected tab as QML reads them, one row per budget.

#include "features/budgets/budgets_screen_state.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elmaro {

class BudgetCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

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
    };

    using QAbstractListModel::QAbstractListModel;

    void reset(std::vector<BudgetCardText> cards);
    const std::vector<BudgetCardText>& cards() const { return cards_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(cards_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<BudgetCardText> cards_;
};

} // namespace elmaro
