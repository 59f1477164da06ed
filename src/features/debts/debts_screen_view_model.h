#pragma once
// The debts page: the two summary totals (every open debt of each side, whatever is shown), the side
// they choose, the Open and Settled tabs with their counts, the tiles of the shown list and its empty
// view, rebuilt on every new snapshot, display currency and hide-amounts switch. The side and the tab
// start on "You owe" and Open each time the page opens.

#include "features/debts/debt_tiles_model.h"
#include "features/navigation/page_view_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;
class UiServices;

class DebtsScreenViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool lentSide READ lentSide NOTIFY changed)
    Q_PROPERTY(bool showSettled READ showSettled NOTIFY changed)
    Q_PROPERTY(QString youOweText READ youOweText NOTIFY changed)
    Q_PROPERTY(QString owedToYouText READ owedToYouText NOTIFY changed)
    Q_PROPERTY(QString youOweNoRate READ youOweNoRate NOTIFY changed)
    Q_PROPERTY(QString owedToYouNoRate READ owedToYouNoRate NOTIFY changed)
    // {value, label} of the two tabs.
    Q_PROPERTY(QVariantList segments READ segments NOTIFY changed)
    Q_PROPERTY(elmaro::DebtTilesModel* tiles READ tiles CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(QString createLabel READ createLabel NOTIFY changed)

public:
    explicit DebtsScreenViewModel(QObject* parent = nullptr);

    bool lentSide() const { return lentSide_; }
    bool showSettled() const { return showSettled_; }
    const DebtLists& lists() const { return lists_; }
    QString youOweText() const;
    QString owedToYouText() const;
    QString youOweNoRate() const { return lists_.youOweNoRate; }
    QString owedToYouNoRate() const { return lists_.owedToYouNoRate; }
    QVariantList segments() const;
    DebtTilesModel* tiles() const { return tiles_; }
    bool empty() const { return tiles_->rowCount() == 0; }
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString createLabel() const { return lentSide_ ? QStringLiteral("I lent money") : QStringLiteral("I borrowed"); }

    Q_INVOKABLE void chooseSide(bool lent);
    Q_INVOKABLE void chooseTab(bool settled);
    Q_INVOKABLE void openTile(int row);
    Q_INVOKABLE void create();

signals:
    void changed();

private:
    void rebuild() override;
    QString money(const Money& amount, bool compact = false) const;

    bool lentSide_ = false;
    bool showSettled_ = false;
    DebtLists lists_;
    DebtTilesModel* tiles_ = nullptr;
};

} // namespace elmaro
