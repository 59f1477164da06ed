// The freedesktop notification service against a real daemon (dunst, started by run_dunst_test.sh): a
// reminder due in a second shows with its text, a new plan under the same id replaces it on screen, a
// cancel closes what is shown, a moment passed during a suspend is caught at the next check, a bus
// without the service (or no bus at all) fails the set-up, and a service that never answers does not hold
// the set-up up.

#include "app/freedesktop_notifications.h"
#include "fixed_clock.h"
#include "manual_timers.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {
QString dunstctl(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("dunstctl"), args);
    if (!p.waitForFinished(30'000) || p.exitCode() != 0) qFatal("dunstctl %s failed", qPrintable(args.join(u' ')));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
int displayed() { return dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}).toInt(); }
// The history's entries, newest first, as "summary|body".
QStringList history() {
    const QJsonObject doc = QJsonDocument::fromJson(dunstctl({QStringLiteral("history")}).toUtf8()).object();
    QStringList out;
    for (const QJsonValue& group : doc.value(QStringLiteral("data")).toArray())
        for (const QJsonValue& entry : group.toArray())
            out << entry[QStringLiteral("summary")][QStringLiteral("data")].toString() + u'|' +
                       entry[QStringLiteral("body")][QStringLiteral("data")].toString();
    return out;
}

// A session bus of its own, with no service folders, so nothing can be started on it.
class PrivateBus {
public:
    PrivateBus() {
        QFile config(dir_.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly)) qFatal("cannot write the bus configuration");
        config.write("<!DOCTYPE busconfig PUBLIC '-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN' "
                     "'http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd'>\n"
                     "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                     "<policy context='default'><allow send_destination='*' eavesdrop='true'/>"
                     "<allow eavesdrop='true'/><allow own='*'/></policy></busconfig>\n");
        config.close();
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                      QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted()) qFatal("dbus-daemon did not start");
        if (!waitUntil([this] { return daemon_.canReadLine(); }, 30'000)) qFatal("dbus-daemon gave no address");
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : std::as_const(names_)) QDBusConnection::disconnectFromBus(name);
        daemon_.terminate();
        daemon_.waitForFinished();
    }
    QDBusConnection connect(const QString& name) {
        names_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

// Owns the notification service's name and takes every call, answering none.
class UnansweringService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    int calls = 0;
public slots:
    QString GetServerInformation() { return hold(); }
    QString GetCapabilities() { return hold(); }

private:
    QString hold() {
        ++calls;
        setDelayedReply(true);
        return {};
    }
};
} // namespace

class TestFreedesktopNotifications : public QObject {
    Q_OBJECT
private slots:
    void init();
    void showsReplacesAndCancels();
    void aMomentPassedInASuspendIsCaught();
    void busWithoutTheServiceFailsSetUp();
    void noBusFailsSetUp();
    void aServiceThatNeverAnswersDoesNotHoldUpSetUp();
};

void TestFreedesktopNotifications::init() {
    dunstctl({QStringLiteral("close-all")});
    QTRY_COMPARE(displayed(), 0);
}

void TestFreedesktopNotifications::showsReplacesAndCancels() {
    FreedesktopNotifications service(std::make_shared<SystemClock>(), std::make_shared<SystemTimerSource>());
    service.init();
    QSignalSpy shown(&service, &FreedesktopNotifications::shown);
    auto inASecond = [] { return QDateTime::currentDateTimeUtc().addSecs(1); };

    service.schedule(1, QStringLiteral("Elmaro"), QStringLiteral("first text"), inASecond());
    QCOMPARE(service.plannedCount(), 1);
    QTRY_COMPARE(shown.count(), 1);
    QTRY_COMPARE(displayed(), 1);
    const quint32 number = service.shownId(1);
    QVERIFY(number != 0);

    // A new plan under the same id replaces the shown one in place.
    service.schedule(1, QStringLiteral("Elmaro"), QStringLiteral("second text"), inASecond());
    QTRY_COMPARE(shown.count(), 2);
    QCOMPARE(service.shownId(1), number);
    QCOMPARE(displayed(), 1);
    dunstctl({QStringLiteral("close")}); // moves it to the history, where its text can be read
    QTRY_COMPARE(displayed(), 0);
    QCOMPARE(history(), QStringList{QStringLiteral("Elmaro|second text")});

    // Two shown and one still planned: cancelAll leaves nothing.
    service.schedule(1, QStringLiteral("Elmaro"), QStringLiteral("daily"), inASecond());
    service.schedule(2, QStringLiteral("Texts to review"), QStringLiteral("2 money messages to review"), inASecond());
    QTRY_COMPARE(shown.count(), 4);
    QTRY_COMPARE(displayed(), 2);
    service.schedule(3, QStringLiteral("Later"), QStringLiteral("in an hour"), QDateTime::currentDateTimeUtc().addSecs(3600));
    service.cancelAll();
    QCOMPARE(service.plannedCount(), 0);
    QTRY_COMPARE(displayed(), 0);
    QCOMPARE(service.shownId(1), 0u);
}

void TestFreedesktopNotifications::aMomentPassedInASuspendIsCaught() {
    auto clock = std::make_shared<FixedClock>(2025, 3, 10, 12, 0);
    auto timers = std::make_shared<ManualTimers>();
    FreedesktopNotifications service(clock, timers);
    service.init();
    QSignalSpy shown(&service, &FreedesktopNotifications::shown);
    service.schedule(1, QStringLiteral("Elmaro"), QStringLiteral("after the suspend"), clock->now().addSecs(7200).toUTC());
    // The machine sleeps through the moment: its timers stood still while the clock went on.
    timers->advance(std::chrono::minutes(1));
    QCOMPARE(shown.count(), 0);
    clock->advanceSecs(3 * 3600);
    timers->advance(FreedesktopNotifications::longestWait);
    QTRY_COMPARE(shown.count(), 1);
    QTRY_COMPARE(displayed(), 1);
    service.cancel(1);
    QTRY_COMPARE(displayed(), 0);
}

void TestFreedesktopNotifications::busWithoutTheServiceFailsSetUp() {
    PrivateBus bus;
    const QDBusConnection empty = bus.connect(QStringLiteral("empty-bus"));
    QVERIFY(empty.isConnected());
    FreedesktopNotifications service(std::make_shared<SystemClock>(), std::make_shared<SystemTimerSource>(), empty);
    QVERIFY_THROWS_EXCEPTION(NotificationError, service.init());
    QVERIFY_THROWS_EXCEPTION(NotificationError,
                             service.schedule(1, QStringLiteral("t"), QStringLiteral("b"), QDateTime::currentDateTimeUtc()));
}

void TestFreedesktopNotifications::noBusFailsSetUp() {
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/elmaro-bus"), QStringLiteral("no-bus"));
    FreedesktopNotifications service(std::make_shared<SystemClock>(), std::make_shared<SystemTimerSource>(), none);
    try {
        service.init();
        QFAIL("set-up without a bus succeeded");
    } catch (const NotificationError& e) {
        QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("no session bus"));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

void TestFreedesktopNotifications::aServiceThatNeverAnswersDoesNotHoldUpSetUp() {
    // The set-up runs on the window's thread: a daemon that is hung (or slow to start) must not stop it
    // there until a call times out. The name is owned, so the set-up succeeds, and nothing asked of the
    // service is waited for.
    PrivateBus bus;
    QDBusConnection owner = bus.connect(QStringLiteral("hung-owner"));
    UnansweringService hung;
    QVERIFY(owner.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &hung, QDBusConnection::ExportAllSlots));
    QVERIFY(owner.registerService(FreedesktopNotifications::serviceName));
    const QDBusConnection client = bus.connect(QStringLiteral("hung-client"));
    QTRY_VERIFY(client.interface()->isServiceRegistered(FreedesktopNotifications::serviceName).value());

    auto clock = std::make_shared<FixedClock>(2025, 3, 10, 12, 0);
    auto timers = std::make_shared<ManualTimers>();
    FreedesktopNotifications service(clock, timers, client);
    service.init();
    QCOMPARE(hung.calls, 0);
    service.schedule(1, QStringLiteral("Elmaro"), QStringLiteral("later"), clock->now().addSecs(3600).toUTC());
    QCOMPARE(service.plannedCount(), 1);
    service.cancelAll();
    QCOMPARE(service.plannedCount(), 0);
}

QTEST_GUILESS_MAIN(TestFreedesktopNotifications)
#include "test_freedesktop_notifications.moc"
