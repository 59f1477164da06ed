#pragma once
// The events page: the cards of the open and the finished events (or the empty view), rebuilt on every
// new snapshot, display currency and hide-amounts switch; a card opens the transactions tagged with its
// event, its edit button or a long press (a right click) the editor.

#include "features/events/event_cards_model.h"
#include "features/events/event_tile.h"
#include "features/navigation/page_view_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;
class UiServices;

class EventsScreenViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(elmaro::EventCardsModel* cards READ cards CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    explicit EventsScreenViewModel(QObject* parent = nullptr);

    EventCardsModel* cards() const { return cards_; }
    bool empty() const { return cards_->rowCount() == 0; }

    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void edit(int row);
    Q_INVOKABLE void create();

    static inline const QString emptyTitle = QStringLiteral("No events");
    static inline const QString emptyMessage =
        QStringLiteral("Create one for a trip, a wedding or a project and tag its transactions to see the total.");

signals:
    void changed();

private:
    void rebuild() override;
    const MoneyEvent* eventAt(int row) const;

    QList<MoneyEvent> shown_;
    EventCardsModel* cards_ = nullptr;
};

} // namespace elmaro
