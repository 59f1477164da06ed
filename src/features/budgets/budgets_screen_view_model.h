#pragma once
// The budgets page: the Running and Finished tabs with their counts, the summary of the current budgets,
// the cards of the chosen tab and the empty views, rebuilt on every new snapshot, display currency and
// hide-amounts switch. Each page rolls repeating budgets into their new periods once, in a task queued
// right after it is created; pulling the list runs a synchronisation and shows nothing of its message.

#include "features/budgets/budget_cards_model.h"
#include "features/budgets/budgets_screen_state.h"
#include "features/kit/sync_chip_model.h"
#include "features/navigation/page_view_model.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;
class UiServices;

class BudgetsScreenViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showFinished READ showFinished NOTIFY changed)
    // {value, label} of the two tabs.
    Q_PROPERTY(QVariantList segments READ segments NOTIFY changed)
    Q_PROPERTY(elmaro::BudgetCardsModel* cards READ cards CONSTANT)
    Q_PROPERTY(bool summaryShown READ summaryShown NOTIFY changed)
    Q_PROPERTY(double summaryPercent READ summaryPercent NOTIFY changed)
    Q_PROPERTY(QColor summaryColor READ summaryColor NOTIFY changed)
    Q_PROPERTY(QString summaryPercentText READ summaryPercentText NOTIFY changed)
    Q_PROPERTY(QString canSpendText READ canSpendText NOTIFY changed)
    Q_PROPERTY(bool canSpendNegative READ canSpendNegative NOTIFY changed)
    // {label, value} rows under the amount you can spend.
    Q_PROPERTY(QVariantList summaryRows READ summaryRows NOTIFY changed)
    // What the summary's totals left out for want of a rate; empty when nothing.
    Q_PROPERTY(QString summaryNoRate READ summaryNoRate NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(QString emptyAction READ emptyAction NOTIFY changed)
    Q_PROPERTY(elmaro::SyncChipModel* chip READ chip CONSTANT)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    explicit BudgetsScreenViewModel(QObject* parent = nullptr);
    ~BudgetsScreenViewModel() override;

    bool showFinished() const { return showFinished_; }
    QVariantList segments() const;
    BudgetCardsModel* cards() const { return cards_; }
    const BudgetLists& lists() const { return lists_; }
    bool summaryShown() const { return lists_.summary.current > 0; }
    double summaryPercent() const { return lists_.summary.percent; }
    QColor summaryColor() const;
    QString summaryPercentText() const;
    QString canSpendText() const;
    bool canSpendNegative() const { return lists_.summary.canSpend < 0; }
    QVariantList summaryRows() const;
    QString summaryNoRate() const { return lists_.summary.noRate; }
    bool empty() const { return cards_->rowCount() == 0; }
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString emptyAction() const;
    SyncChipModel* chip() const { return chip_; }
    bool refreshing() const { return refreshing_; }

    Q_INVOKABLE void choose(bool finished);
    Q_INVOKABLE void openCard(int row);
    Q_INVOKABLE void create();
    // The pull past the top.
    Q_INVOKABLE void refresh();

    // The tasks behind the roll-forward and the pull, for tests that await them.
    [[nodiscard]] QCoro::Task<> _rollForward();
    [[nodiscard]] QCoro::Task<> _refresh();

    static inline const QString emptyRunningTitle = QStringLiteral("No budgets yet");
    static inline const QString emptyRunningMessage =
        QStringLiteral("Set a spending limit for a category - or for everything - and watch it fill up as you spend.");
    static inline const QString emptyFinishedTitle = QStringLiteral("No finished budgets");

signals:
    void changed();
    void refreshingChanged();

private:
    void begin() override;
    void rebuild() override;
    QString money(const Money& amount, bool compact = false) const;

    bool showFinished_ = false;
    bool refreshing_ = false;
    BudgetLists lists_;
    BudgetCardsModel* cards_ = nullptr;
    SyncChipModel* chip_ = nullptr;
};

} // namespace elmaro
