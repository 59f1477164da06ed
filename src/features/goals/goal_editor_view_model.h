#pragma once
// The goal editor: its form (start values taken once when the page opens), what the page shows of it
// (redrawn on every new snapshot and the lookups), the cover sheet's choice, the deadline picker (a
// dismissed picker clears the deadline), the group suggestions, the save with its checks (a new goal and
// its starting amount in one batch) and the delete of the goal with its history, after which every page
// above the tab shell closes. The page closes through `done` after a save.

#include "data/models/goal.h"
#include "features/goals/goal_editor_state.h"
#include "features/navigation/editor_view_model.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;
class UiServices;

class GoalEditorViewModel : public elmaro::EditorViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant goal READ goalValue WRITE setGoalValue)
    Q_PROPERTY(bool isNew READ isNew NOTIFY startedChanged)
    Q_PROPERTY(QString title READ title NOTIFY startedChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString target READ target WRITE setTarget NOTIFY changed)
    Q_PROPERTY(QString initial READ initial WRITE setInitial NOTIFY changed)
    Q_PROPERTY(QString group READ group WRITE setGroup NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY changed)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QString cover READ cover NOTIFY changed)
    Q_PROPERTY(QString coverLabel READ coverLabel NOTIFY changed)
    Q_PROPERTY(bool completed READ completed WRITE setCompleted NOTIFY changed)
    Q_PROPERTY(QString amountPrefix READ amountPrefix NOTIFY changed)
    Q_PROPERTY(QString deadlineText READ deadlineText NOTIFY changed)
    Q_PROPERTY(QVariantList priorityItems READ priorityItems NOTIFY changed)
    Q_PROPERTY(int priorityIndex READ priorityIndex NOTIFY changed)
    Q_PROPERTY(QVariantList walletItems READ walletItems NOTIFY changed)
    Q_PROPERTY(int walletIndex READ walletIndex NOTIFY changed)
    Q_PROPERTY(QStringList groupSuggestions READ groupSuggestions NOTIFY changed)

public:
    explicit GoalEditorViewModel(QObject* parent = nullptr);
    // For tests: the page opened on this goal (none: a new one).
    GoalEditorViewModel(AppServices& services, UiServices& ui, std::optional<Goal> goal, QObject* parent = nullptr);
    // The tasks behind the save and the delete, for tests that await them.
    [[nodiscard]] QCoro::Task<> _save() override;
    [[nodiscard]] QCoro::Task<> _delete() override;

    QVariant goalValue() const;
    void setGoalValue(const QVariant& value);

    const GoalEditorState& state() const { return state_; }
    bool isNew() const { return !goal_.has_value(); }
    QString title() const { return isNew() ? QStringLiteral("New goal") : QStringLiteral("Edit goal"); }
    QString name() const { return state_._name; }
    void setName(const QString& v);
    QString target() const { return state_._target; }
    void setTarget(const QString& v);
    QString initial() const { return state_._initial; }
    void setInitial(const QString& v);
    QString group() const { return state_._group; }
    void setGroup(const QString& v);
    QString note() const { return state_._note; }
    void setNote(const QString& v);
    QString icon() const { return state_._icon; }
    void setIcon(const QString& v);
    QString color() const { return state_._color; }
    void setColor(const QString& v);
    QString cover() const { return state_._cover.value_or(QString()); }
    QString coverLabel() const;
    bool completed() const { return state_._completed; }
    void setCompleted(bool on);
    QString amountPrefix() const;
    QString deadlineText() const;
    QVariantList priorityItems() const;
    int priorityIndex() const;
    QVariantList walletItems() const;
    int walletIndex() const;
    QStringList groupSuggestions() const;

    // The sheet's value: the empty text (Remove) clears the cover.
    Q_INVOKABLE void coverChosen(const QString& value);
    // Asks the page for the date dialog (dateRequested); its answer comes to pickDeadline or clearDeadline.
    Q_INVOKABLE void pickDate();
    Q_INVOKABLE void pickDeadline(const QDate& day);
    Q_INVOKABLE void clearDeadline();
    Q_INVOKABLE void pickPriority(const QString& value);
    // A wallet's syncId, or empty for "—".
    Q_INVOKABLE void pickWallet(const QString& syncId);
    Q_INVOKABLE void deleteGoal() { startDelete(); }

signals:
    void dateRequested(const QDate& initial, const QDate& first, const QDate& last);

private:
    // The fields with the currency the target is entered in.
    GoalEditorState entered() const;
    void begin() override;
    void setText(QString GoalEditorState::*field, const QString& v);

    std::optional<Goal> goal_;
    GoalEditorState state_;
};

} // namespace elmaro
