#pragma once
// The tiles of the debts page's shown list as QML reads them, one row per debt.

#include "features/debts/debt_rules.h"
#include "features/kit/card_list_model.h"

#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elmaro {

class DebtTilesModel : public CardRows<DebtTileText> {
    Q_OBJECT
    QML_ANONYMOUS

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

    using CardRows::CardRows;

    const std::vector<DebtTileText>& tiles() const { return rows(); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace elmaro
