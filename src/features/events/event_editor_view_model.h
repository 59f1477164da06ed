#pragma once
// The event editor: its fields (start values taken once when the page opens), the start and end
// pickers, the save with its one check and the delete, which first untags the event's transactions in
// one batch and then deletes the event. The page closes through `done`.

#include "features/events/event_editor_state.h"
#include "features/navigation/editor_view_model.h"

#include <QDate>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace elmaro {

class AppServices;
class UiServices;
class DataSet;

class EventEditorViewModel : public elmaro::EditorViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The page's parameter, read once when it is complete: the event to edit, or nothing for a new one.
    Q_PROPERTY(QVariant event READ eventValue WRITE setEventValue)

    Q_PROPERTY(bool isNew READ isNew NOTIFY startedChanged)
    Q_PROPERTY(QString title READ title NOTIFY startedChanged)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    Q_PROPERTY(QString budget READ budget WRITE setBudget NOTIFY changed)
    Q_PROPERTY(QString budgetPrefix READ budgetPrefix NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    Q_PROPERTY(bool finished READ finished WRITE setFinished NOTIFY changed)
    Q_PROPERTY(QDate todayDate READ todayDate NOTIFY changed)

public:
    explicit EventEditorViewModel(QObject* parent = nullptr);
    // For tests: the page opened on this event (none: a new one).
    EventEditorViewModel(AppServices& services, UiServices& ui, std::optional<MoneyEvent> event, QObject* parent = nullptr);
    // The tasks behind the save and the delete, for tests that await them.
    [[nodiscard]] QCoro::Task<> _save() override;
    [[nodiscard]] QCoro::Task<> _delete() override;

    QVariant eventValue() const;
    void setEventValue(const QVariant& value);

    const EventEditorState& state() const { return state_; }
    bool isNew() const { return !event_.has_value(); }
    QString title() const { return isNew() ? QStringLiteral("New event") : QStringLiteral("Edit event"); }
    QString icon() const { return state_._icon; }
    void setIcon(const QString& emoji);
    QString name() const { return state_._name; }
    void setName(const QString& text);
    QString startText() const;
    QString endText() const;
    QString budget() const { return state_._budget; }
    void setBudget(const QString& text);
    QString budgetPrefix() const;
    QString note() const { return state_._note; }
    void setNote(const QString& text);
    bool finished() const { return state_._done; }
    void setFinished(bool on);
    QDate todayDate() const;

    // Ask the page for the date dialog (dateRequested); its answer comes back through pickDay, a
    // dismissed dialog as an invalid day (which clears the end date and leaves the start).
    Q_INVOKABLE void pickStart();
    Q_INVOKABLE void pickEnd();
    Q_INVOKABLE void pickDay(const QString& which, const QDate& day);
    Q_INVOKABLE void dismissDay(const QString& which) { pickDay(which, QDate()); }
    Q_INVOKABLE void deleteEvent() { startDelete(); }

    // Copies of the live transactions tagged with the event, with "eventSyncId" set to null.
    static std::vector<Record> untagged(const DataSet& set, const QString& eventSyncId);

signals:
    void dateRequested(const QString& which, const QDate& initial, const QDate& first, const QDate& last);

private:
    // The fields with the currency the budget is entered in.
    EventEditorState entered() const;
    void begin() override;

    std::optional<MoneyEvent> event_;
    EventEditorState state_;
};

} // namespace elmaro
