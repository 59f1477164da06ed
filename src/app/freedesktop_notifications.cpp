/*
 * Keeps each planned notification as a single-shot timer and hands it to the desktop over D-Bus
 * when its moment comes. The path is schedule, arm, due, send: due either arms the timer again or
 * takes the plan out and sends it. The daemon's number arrives later, so a generation counter per
 * id tells whether the answer still belongs to the latest plan. init has to succeed before
 * schedule is called.
 */
#include "app/freedesktop_notifications.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDebug>
#include <QVariantMap>
#include <algorithm>

namespace elmaro {

namespace {
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
constexpr int callTimeoutMs = 5000;
} // namespace

FreedesktopNotifications::FreedesktopNotifications(std::shared_ptr<const Clock> clock, std::shared_ptr<TimerSource> timers,
                                                   QDBusConnection bus, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), timers_(std::move(timers)), bus_(std::move(bus)) {}

FreedesktopNotifications::~FreedesktopNotifications() = default;

// A failed call throws with ready_ still false, so it can be tried again; after a success, further
// calls return at once.
void FreedesktopNotifications::init() {
    if (ready_) return;
    if (!bus_.isConnected()) throw NotificationError(QStringLiteral("no session bus"));
    QDBusConnectionInterface* names = bus_.interface();
    const bool running = names && names->isServiceRegistered(serviceName).value();
    // A service that is not running still counts when the bus can start it on demand, as the first
    // Notify then launches it.
    if (!running) {
        const QDBusReply<QStringList> activatable = names ? names->activatableServiceNames() : QDBusReply<QStringList>();
        if (!activatable.isValid() || !activatable.value().contains(serviceName))
            throw NotificationError(QStringLiteral("no notification service on the session bus"));
    }
    // Only the bus itself is asked, which answers at once. The service may still have to be started, or may
    // hang: waiting for its own answer here would hold the window up to the call's timeout, so what it makes
    // of each notification is heard asynchronously, when it is sent.
    ready_ = true;
}

void FreedesktopNotifications::schedule(int id, const QString& title, const QString& body, const QDateTime& at) {
    if (!ready_) throw NotificationError(QStringLiteral("the notification service is not set up"));
    if (!at.isValid()) throw NotificationError(QStringLiteral("no valid moment"));
    Planned& p = planned_[id];
    p.title = title;
    p.body = body;
    p.at = at.toUTC();
    // The new number outdates a Notify still under way for this id. Sent as generation 1 and
    // planned again as 2, the answer carrying 1 no longer matches and its notification is closed.
    p.generation = ++generations_[id];
    // An id that is still waiting keeps its timer and connection, so planning it again does not
    // lead to two due calls.
    if (!p.timer) {
        p.timer = timers_->create(this);
        p.timer->setSingleShot(true);
        connect(p.timer, &Timer::timeout, this, [this, id] { due(id); });
    }
    arm(id);
}

void FreedesktopNotifications::arm(int id) {
    Planned& p = planned_[id];
    // A moment 150 seconds ahead is reached in waits of 60, 60 and 30 seconds; one already past
    // gives a wait of 0.
    const qint64 left = clock_->now().toUTC().msecsTo(p.at);
    p.timer->setInterval(std::chrono::milliseconds(std::clamp<qint64>(left, 0, longestWait.count())));
    p.timer->start();
}

void FreedesktopNotifications::due(int id) {
    auto it = planned_.find(id);
    if (it == planned_.end()) return;
    if (clock_->now().toUTC() < it->at) {
        arm(id);
        return;
    }
    // Copied because the erase destroys the entry that send still needs. The timer is deleted
    // later, since this code runs inside its own timeout signal.
    const Planned planned = *it;
    planned.timer->deleteLater();
    planned_.erase(it);
    send(id, planned);
}

void FreedesktopNotifications::send(int id, const Planned& planned) {
    QDBusMessage notify = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("elmaro"));
    // The number last shown under this id makes the daemon replace that notification, while 0 asks
    // for a new one. The final -1 leaves the display time to the daemon.
    notify << QCoreApplication::applicationName() << shown_.value(id, 0) << QString() << planned.title << planned.body
           << QStringList() << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(notify, callTimeoutMs), this);
    // Taken by value: the plan is a local of due and is gone when the answer comes.
    const quint64 generation = planned.generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id, generation](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<quint32> reply = *call;
        // The plan has already been erased, so a failed send is logged and not repeated.
        if (reply.isError()) {
            qDebug().noquote() << QStringLiteral("Could not show a reminder: ") + reply.error().message();
            return;
        }
        const quint32 number = reply.value();
        if (generations_.value(id) != generation) {
            // Cancelled or planned anew while the daemon answered: what it showed goes.
            close(number);
            return;
        }
        shown_.insert(id, number);
        emit shown(id, number);
    });
}

void FreedesktopNotifications::close(quint32 number) {
    if (number == 0) return;
    QDBusMessage closing = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName,
                                                          QStringLiteral("CloseNotification"));
    closing << number;
    bus_.asyncCall(closing, callTimeoutMs);
}

void FreedesktopNotifications::cancel(int id) {
    // Raised even when nothing is planned or shown: a Notify awaiting its answer is in neither
    // hash, and this is what gets it closed.
    ++generations_[id];
    if (auto it = planned_.find(id); it != planned_.end()) {
        it->timer->stop();
        it->timer->deleteLater();
        planned_.erase(it);
    }
    if (const quint32 number = shown_.take(id)) close(number);
}

// The ids are collected first because cancel removes entries from both hashes. An id that is shown
// and also planned anew is cancelled once.
void FreedesktopNotifications::cancelAll() {
    QList<int> ids = planned_.keys();
    for (int id : shown_.keys())
        if (!ids.contains(id)) ids.append(id);
    for (int id : ids) cancel(id);
}

int FreedesktopNotifications::plannedCount() const { return int(planned_.size()); }

quint32 FreedesktopNotifications::shownId(int id) const { return shown_.value(id, 0); }

} // namespace elmaro
