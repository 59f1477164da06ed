#pragma once
// The desktop notification service (org.freedesktop.Notifications on the
// session bus). A planned notification is an in-process timer: the application must run for it to show.
// The timer checks the wall clock at least once a minute instead of trusting one long interval, so a
// suspend or a change of the clock does not make a reminder late. The daemon gives each shown notification
// its own number; ours map to it, so a new one under an id replaces the earlier one on screen.

#include "core/notifications/notification_service.h"
#include "core/utils/clock.h"
#include "core/utils/timer_source.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <chrono>
#include <memory>

namespace elmaro {

class FreedesktopNotifications : public QObject, public NotificationService {
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
    static constexpr std::chrono::milliseconds longestWait{60'000};

    FreedesktopNotifications(std::shared_ptr<const Clock> clock, std::shared_ptr<TimerSource> timers,
                             QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~FreedesktopNotifications() override;

    void init() override;
    void schedule(int id, const QString& title, const QString& body, const QDateTime& at) override;
    void cancel(int id) override;
    void cancelAll() override;

    // Notifications still waiting for their moment.
    int plannedCount() const;
    // The daemon's number of what the id shows, 0 when nothing.
    quint32 shownId(int id) const;

signals:
    // The daemon took the notification of the id (number: its own).
    void shown(int id, quint32 number);

private:
    struct Planned {
        QString title, body;
        QDateTime at; // UTC
        Timer* timer = nullptr;
        quint64 generation = 0;
    };
    void arm(int id);
    void due(int id);
    void send(int id, const Planned& planned);
    void close(quint32 number);

    std::shared_ptr<const Clock> clock_;
    std::shared_ptr<TimerSource> timers_;
    QDBusConnection bus_;
    bool ready_ = false;
    QHash<int, Planned> planned_;
    QHash<int, quint32> shown_;
    QHash<int, quint64> generations_; // of each id's latest plan or cancel; a late answer of an older one is closed
};

} // namespace elmaro
