#pragma once
// The goals page: the Active and Reached tabs with their counts, the banner of the active goals (on both
// tabs), the cards of the chosen tab in their groups and the empty views, rebuilt on every new snapshot,
// display currency and hide-amounts switch. A card's plus opens the add-money sheet (sheetRequested,
// answered by finishSheet); its toast shows only while the page is still there.

#include "features/goals/goal_cards_model.h"
#include "features/goals/goal_rules.h"
#include "features/navigation/page_view_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;
class UiServices;

class GoalsScreenViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showReached READ showReached NOTIFY changed)
    Q_PROPERTY(QVariantList segments READ segments NOTIFY changed)
    Q_PROPERTY(elmaro::GoalCardsModel* cards READ cards CONSTANT)
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY changed)
    Q_PROPERTY(QString savedTotalText READ savedTotalText NOTIFY changed)
    Q_PROPERTY(QString totalsNoRate READ totalsNoRate NOTIFY changed)
    Q_PROPERTY(double percent READ percent NOTIFY changed)
    Q_PROPERTY(QString acrossText READ acrossText NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)

public:
    explicit GoalsScreenViewModel(QObject* parent = nullptr);

    bool showReached() const { return showReached_; }
    QVariantList segments() const;
    GoalCardsModel* cards() const { return cards_; }
    const GoalLists& lists() const { return lists_; }
    bool bannerShown() const { return !lists_.active.empty(); }
    QString savedTotalText() const;
    QString totalsNoRate() const { return lists_.noRate; }
    double percent() const { return lists_.percent; }
    QString acrossText() const;
    bool empty() const { return cards_->rowCount() == 0; }
    QString emptyTitle() const;
    QString emptyMessage() const;

    Q_INVOKABLE void choose(bool reached);
    Q_INVOKABLE void openCard(int row);
    Q_INVOKABLE void create();
    // The card's plus: asks the page for the sheet.
    Q_INVOKABLE void addTo(int row);
    // The sheet's button; a dismissed sheet calls nothing.
    Q_INVOKABLE void finishSheet(const QString& goalId, bool withdraw, const QString& amount, const QString& note);

    [[nodiscard]] QCoro::Task<> _finishSheet(QString goalId, bool withdraw, QString amount, QString note);

    static inline const QString emptyActiveTitle = QStringLiteral("No goals yet");
    static inline const QString emptyActiveMessage =
        QStringLiteral("An emergency fund, a laptop, a trip\u2026 set a target and add to it as you save.");
    static inline const QString emptyReachedTitle = QStringLiteral("No goals reached yet");

signals:
    void changed();
    void sheetRequested(const QString& goalId, const QString& title, const QString& action, bool withdraw);

private:
    void rebuild() override;
    QString money(const Money& amount, bool compact = false) const;

    bool showReached_ = false;
    GoalLists lists_;
    GoalCardsModel* cards_ = nullptr;
};

} // namespace elmaro
