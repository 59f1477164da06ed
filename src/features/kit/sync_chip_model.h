#pragma once
// The synchronisation chip's view model. The shell feeds it the sign-in, sync and data-set state through
// setInput (or the writable properties); a tap asks for a synchronisation through syncRequested.

#include "core/utils/clock.h"
#include "features/kit/sync_chip_input.h"
#include "features/kit/sync_chip_view.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class SyncChipModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int signIn READ signIn WRITE setSignIn NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded WRITE setLoaded NOTIFY changed)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY changed)
    Q_PROPERTY(bool offline READ offline WRITE setOffline NOTIFY changed)
    Q_PROPERTY(bool failed READ failed WRITE setFailed NOTIFY changed)
    Q_PROPERTY(int pendingChanges READ pendingChanges WRITE setPendingChanges NOTIFY changed)
    Q_PROPERTY(QDateTime lastSyncedAt READ lastSyncedAt WRITE setLastSyncedAt NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(bool spinning READ spinning NOTIFY changed)
    Q_PROPERTY(bool tappable READ tappable NOTIFY changed)

public:
    explicit SyncChipModel(QObject* parent = nullptr);
    // The clock must outlive the model; without one the system clock is used.
    void setClock(const Clock* clock);

    const SyncChipInput& input() const { return input_; }
    void setInput(const SyncChipInput& input);
    const SyncChipView& view() const { return view_; }

    int signIn() const { return static_cast<int>(input_.signIn); }
    bool loaded() const { return input_.loaded; }
    bool running() const { return input_.running; }
    bool offline() const { return input_.offline; }
    bool failed() const { return input_.failed; }
    int pendingChanges() const { return input_.pendingChanges; }
    QDateTime lastSyncedAt() const { return input_.lastSyncedAt; }
    void setSignIn(int kind);
    void setLoaded(bool on);
    void setRunning(bool on);
    void setOffline(bool on);
    void setFailed(bool on);
    void setPendingChanges(int n);
    void setLastSyncedAt(const QDateTime& moment);

    bool shown() const { return view_.state != SyncChipView::Case::hidden; }
    QString text() const { return view_.text; }
    QColor color() const { return QColor::fromRgba(view_.color); }
    QString icon() const { return view_.icon; }
    bool spinning() const { return view_.spinning; }
    bool tappable() const { return view_.tappable; }

    // Recomputes the view, e.g. so that "Synced 3 min ago" moves on.
    Q_INVOKABLE void refresh();
    // A tap on the chip: emits syncRequested unless the chip is hidden or shows the demo.
    Q_INVOKABLE void tap();

signals:
    void changed();
    void syncRequested();

private:
    template <class T> void set(T SyncChipInput::*field, T value);

    SystemClock systemClock_;
    const Clock* clock_ = &systemClock_;
    SyncChipInput input_;
    SyncChipView view_;
};

} // namespace elmaro
