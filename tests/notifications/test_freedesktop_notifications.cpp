// The freedesktop notification service against a real daemon (dunst, started by run_dunst_test.sh): a
// reminder due in a second shows with its text, a new plan under the same id replaces it on screen, a
// cancel closes what is shown, a moment passed during a suspend is caught at the next check, and a bus
// without the service (or no bus at all) fails the set-up.

#include "app/freedesktop_notifications.h"
#include "fixed_clock.h"
#include "manual_timers.h"

#include <QDBusConnection>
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
} // namespace

class TestFreedesktopNotifications : public QObject {
    Q_OBJECT
private slots:
    void init();
    void showsReplacesAndCancels();
    void aMomentPassedInASuspendIsCaught();
    void busWithoutTheServiceFailsSetUp();
    void noBusFailsSetUp();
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
    // A bus of its own with no service folders, so nothing can be started on it either.
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("bus.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("<!DOCTYPE busconfig PUBLIC '-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN' "
                 "'http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd'>\n"
                 "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                 "<policy context='default'><allow send_destination='*' eavesdrop='true'/>"
                 "<allow eavesdrop='true'/><allow own='*'/></policy></busconfig>\n");
    config.close();
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                              QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QVERIFY(bus.waitForStarted());
    QTRY_VERIFY(bus.canReadLine());
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    {
        const QDBusConnection empty = QDBusConnection::connectToBus(address, QStringLiteral("empty-bus"));
        QVERIFY(empty.isConnected());
        FreedesktopNotifications service(std::make_shared<SystemClock>(), std::make_shared<SystemTimerSource>(), empty);
        QVERIFY_THROWS_EXCEPTION(NotificationError, service.init());
        QVERIFY_THROWS_EXCEPTION(NotificationError,
                                 service.schedule(1, QStringLiteral("t"), QStringLiteral("b"), QDateTime::currentDateTimeUtc()));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("empty-bus"));
    bus.terminate();
    QVERIFY(bus.waitForFinished());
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

QTEST_GUILESS_MAIN(TestFreedesktopNotifications)
#include "test_freedesktop_notifications.moc"
