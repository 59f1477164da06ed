#pragma once
// The cards of the events page as QML reads them: the open events, then the finished ones, the first of
// which carries the "Finished" heading.

#include "features/events/event_tile.h"
#include "features/kit/card_list_model.h"

#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elmaro {

class EventCardsModel : public CardRows<EventCardText> {
    Q_OBJECT
    QML_ANONYMOUS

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
        NoRateRole,
    };

    using CardRows::CardRows;

    const std::vector<EventCardText>& cards() const { return rows(); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace elmaro
