#pragma once
// One goal's page: its cover with the name, the saved amount and the ring, the saved and still-needed
// tiles, the facts and the history, rebuilt on every new snapshot, display currency and hide-amounts
// switch; "Goal deleted" once the goal is gone. "Change cover" saves the sheet's choice at once; the
// add-money sheet and the history's delete go through the page (sheetRequested, confirm).

#include "features/navigation/page_view_model.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;
class UiServices;

class GoalDetailViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString goalId READ goalId WRITE setGoalId NOTIFY changed)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString cover READ cover NOTIFY changed)
    Q_PROPERTY(QString colorHex READ colorHex NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QColor goalColor READ goalColor NOTIFY changed)
    Q_PROPERTY(QString savedLine READ savedLine NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(double saved READ saved NOTIFY changed)
    Q_PROPERTY(double stillNeeded READ stillNeeded NOTIFY changed)
    // What saved, stillNeeded and the history's amounts are in.
    Q_PROPERTY(QString currency READ currency NOTIFY changed)
    Q_PROPERTY(bool canWithdraw READ canWithdraw NOTIFY changed)
    // {icon, title, subtitle} rows of the facts card.
    Q_PROPERTY(QVariantList facts READ facts NOTIFY changed)
    // {syncId, amount, positive, subtitle}, newest first.
    Q_PROPERTY(QVariantList history READ history NOTIFY changed)

public:
    explicit GoalDetailViewModel(QObject* parent = nullptr);
    // For tests: the page of this goal, started at once.
    GoalDetailViewModel(AppServices& services, UiServices& ui, const QString& goalId, QObject* parent = nullptr);

    QString goalId() const { return goalId_; }
    void setGoalId(const QString& id);
    bool found() const { return found_; }
    QString name() const { return name_; }
    QString cover() const { return cover_; }
    QString colorHex() const { return colorHex_; }
    QString icon() const { return icon_; }
    QColor goalColor() const { return color_; }
    QString savedLine() const { return savedLine_; }
    double progress() const { return progress_; }
    QString percentText() const;
    double saved() const { return saved_ * factor_; }
    QString currency() const { return currency_; }
    double stillNeeded() const { return stillNeeded_; }
    bool canWithdraw() const { return saved_ > 0; }
    QVariantList facts() const { return facts_; }
    QVariantList history() const { return history_; }

    Q_INVOKABLE void edit();
    // "Change cover": asks the page for the cover sheet (coverRequested); its choice comes to coverChosen.
    Q_INVOKABLE void changeCover();
    Q_INVOKABLE void coverChosen(const QString& value);
    Q_INVOKABLE void add();
    Q_INVOKABLE void withdraw();
    Q_INVOKABLE void finishSheet(bool withdraw, const QString& amount, const QString& note);
    Q_INVOKABLE void deleteEntry(const QString& syncId);

    [[nodiscard]] QCoro::Task<> _coverChosen(QString value);
    [[nodiscard]] QCoro::Task<> _finishSheet(bool withdraw, QString amount, QString note);
    [[nodiscard]] QCoro::Task<> _deleteEntry(QString syncId);

signals:
    void changed();
    void coverRequested(const QString& current);
    void sheetRequested(const QString& title, const QString& action, bool withdraw);

private:
    void rebuild() override;

    QString goalId_;
    bool found_ = false;
    QString name_, cover_, colorHex_, icon_, savedLine_;
    QColor color_;
    double progress_ = 0, saved_ = 0, stillNeeded_ = 0;
    double factor_ = 1; // of the goal's stored amounts into currency_
    QString currency_;
    QVariantList facts_, history_;
};

} // namespace elmaro
