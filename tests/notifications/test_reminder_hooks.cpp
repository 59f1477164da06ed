// The reminders as the application wires them: the shell's planning and pause hooks, the Account tab's
// permission and cancel hooks and the sign-out, over the fake notification service of the app fixture.

#include "app_fixture.h"
#include "wait_task.h"

#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

class TestReminderHooks : public QObject {
    Q_OBJECT
private slots:
    void hooksReachTheReminders();
};

void TestReminderHooks::hooksReachTheReminders() {
    AppFixture f([](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(f.restored());
    waitTask(f.app->scope().auth().signInLocal());
    QTRY_VERIFY(f.app->scope().data().state()->loaded());
    AppServices& services = f.app->services();
    FakeNotifications& service = *f.notifications;

    services.hooks().planReminders(QStringLiteral("07:30"));
    QCOMPARE(service.planned.value(Reminders::dailyId).at,
             QDateTime(QDate(2026, 12, 16), QTime(7, 30), Qt::LocalTime).toUTC());
    services.hooks().onAppPaused(4);
    QCOMPARE(service.planned.value(Reminders::smsId).body, QStringLiteral("4 money messages to review"));

    waitTask(services.accountHooks().requestReminderPermission());
    services.accountHooks().cancelReminders();
    QCOMPARE(service.cancelAllCalls, 1);
    QVERIFY(service.planned.isEmpty());

    // Signing out cancels everything.
    services.hooks().planReminders(QStringLiteral("20:00"));
    services.hooks().onAppPaused(1);
    QCOMPARE(service.planned.size(), 2);
    waitTask(f.app->scope().auth().signOut());
    QCOMPARE(service.cancelAllCalls, 2);
    QVERIFY(service.planned.isEmpty());
}

QTEST_MAIN(TestReminderHooks)
#include "test_reminder_hooks.moc"
