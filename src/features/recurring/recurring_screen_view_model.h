#pragma once
// The bills and recurring page: the Bills, Recurring and Paused tabs with their counts, the due-this-week
// banner, the cards of the chosen tab with their actions, the empty views and the add button, rebuilt on
// every new snapshot, display currency and hide-amounts switch. Each opening records the due automatic
// items once, in a step queued after the page stands, unless the account is still being read.
// A card counts as shown while its page is open, so a posting that moves its item to Paused still
// offers its Undo.

#include "features/navigation/page_view_model.h"
#include "features/recurring/recurring_cards_model.h"
#include "features/recurring/recurring_lists.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;
class UiServices;

class RecurringScreenViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tab READ tab NOTIFY changed)
    // {value, label} of the three tabs.
    Q_PROPERTY(QVariantList segments READ segments NOTIFY changed)
    Q_PROPERTY(elmaro::RecurringCardsModel* cards READ cards CONSTANT)
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY changed)
    Q_PROPERTY(QString bannerLine READ bannerLine NOTIFY changed)
    Q_PROPERTY(QString bannerTotal READ bannerTotal NOTIFY changed)
    Q_PROPERTY(QString bannerNoRate READ bannerNoRate NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyIcon READ emptyIcon NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(QString addLabel READ addLabel NOTIFY changed)

public:
    explicit RecurringScreenViewModel(QObject* parent = nullptr);
    ~RecurringScreenViewModel() override;

    int tab() const { return tab_; }
    QVariantList segments() const;
    RecurringCardsModel* cards() const { return cards_; }
    const RecurringLists& lists() const { return lists_; }
    bool bannerShown() const { return lists_.dueThisWeek > 0; }
    QString bannerLine() const { return dueThisWeekLine(lists_.dueThisWeek); }
    QString bannerTotal() const;
    QString bannerNoRate() const { return lists_.dueThisWeekNoRate; }
    bool empty() const { return cards_->rowCount() == 0; }
    QString emptyIcon() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString addLabel() const;

    Q_INVOKABLE void choose(int tab);
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void add();
    // RecurringTile::_post and _skip of a card.
    Q_INVOKABLE void post(int row);
    Q_INVOKABLE void skip(int row);

    // The tasks behind the automatic posting and the card actions, for tests that await them.
    [[nodiscard]] QCoro::Task<> _autoPost();
    [[nodiscard]] QCoro::Task<> _post(Recurring item);
    [[nodiscard]] QCoro::Task<> _skip(Recurring item);

signals:
    void changed();

private:
    void begin() override;
    void rebuild() override;
    const Recurring* itemAt(int row) const;

    int tab_ = BillsTab;
    RecurringLists lists_;
    RecurringCardsModel* cards_ = nullptr;
};

} // namespace elmaro
