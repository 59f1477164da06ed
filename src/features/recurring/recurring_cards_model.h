#pragma once
// The cards of the bills page's selected tab as QML reads them, one row per item.

#include "features/kit/card_list_model.h"
#include "features/recurring/recurring_lists.h"

#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elmaro {

class RecurringCardsModel : public CardRows<RecurringCardText> {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        SyncIdRole = Qt::UserRole + 1,
        EmojiRole,
        ColorHexRole,
        NameRole,
        SubtitleRole,
        AmountRole,
        CurrencyRole,
        ChipTextRole,
        ChipToneRole, // "muted", "soon" or "overdue"
        ActiveRole,
        PostLabelRole,
        PostIconRole,
    };

    using CardRows::CardRows;

    const std::vector<RecurringCardText>& cards() const { return rows(); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace elmaro
