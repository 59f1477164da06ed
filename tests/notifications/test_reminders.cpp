// The reminders over a fake notification service and a fixed clock: the daily moment from the time text,
// the SMS reminder, the switch, the set-up tried again on every call, and the log lines.

#include "core/notifications/reminders.h"
#include "fake_notifications.h"
#include "fixed_clock.h"

#include <QTest>

using namespace elmaro;
using namespace elmaro::test;

// Each test drives Reminders through the calls the application makes (onAppOpened, onAppPaused,
// requestPermission, cancelAll) and then reads what the fake service recorded: planned entries by
// id, cancelled ids, and counts of set-up and cancelAll calls. A Rig holds the parts for one test,
// so no plan or log line carries over to the next. Failures are injected by setting a text on the
// fake, and they are expected back as log lines, not as exceptions.
class TestReminders : public QObject {
    Q_OBJECT
private slots:
    void dailyMoment_data();
    void dailyMoment();
    void disabledCancelsAndPlansNothing();
    void paused_data();
    void paused();
    void failedSetUpIsLoggedAndTriedAgain();
    void schedulingErrorsAreLogged();
    void cancelAll();
};

namespace {
// The order of the fields matters: reminders is built last, from service and clock, and its log
// function writes to log through the captured this. For the same reason a Rig must stay where it
// was built, since a copy's reminders would still write to the first one's log.
struct Rig {
    std::shared_ptr<FixedClock> clock;
    std::shared_ptr<FakeNotifications> service = std::make_shared<FakeNotifications>();
    MemoryPreferences prefs;
    QStringList log;
    Reminders reminders;

    // The default moment is 21:00 local time on 10 March 2025, so a two-hour reminder falls at
    // 23:00 the same day.
    explicit Rig(QDateTime now = QDateTime(QDate(2025, 3, 10), QTime(21, 0), Qt::LocalTime))
        : clock(std::make_shared<FixedClock>(now)),
          reminders(RemindersParts{service, clock, [this](const QString& line) { log << line; }}) {}
};
} // namespace

// The clock stands at 21:00 on the row's date. Hour and minute fall back separately, the hour to
// 20 and the minute to 0, so a bad part does not spoil a good one.
void TestReminders::dailyMoment_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QDateTime>("at");
    const QDate tomorrow(2025, 3, 11);
    auto local = [](QDate d, int h, int m) { return QDateTime(d, QTime(h, m), Qt::LocalTime); };
    QTest::newRow("07:30") << QDate(2025, 3, 10) << "07:30" << local(tomorrow, 7, 30);
    QTest::newRow("an hour alone") << QDate(2025, 3, 10) << "7" << local(tomorrow, 7, 0);
    // The unreadable hour becomes 20 while the minute 15 is kept.
    QTest::newRow("an hour that is no number") << QDate(2025, 3, 10) << "xx:15" << local(tomorrow, 20, 15);
    QTest::newRow("empty") << QDate(2025, 3, 10) << "" << local(tomorrow, 20, 0);
    QTest::newRow("out of range") << QDate(2025, 3, 10) << "25:99" << local(tomorrow, 20, 0);
    // 60 is one past the last minute, so it becomes 0 and does not carry into 07:00.
    QTest::newRow("minute out of range") << QDate(2025, 3, 10) << "06:60" << local(tomorrow, 6, 0);
    QTest::newRow("negative hour") << QDate(2025, 3, 10) << "-1:05" << local(tomorrow, 20, 5);
    QTest::newRow("31 December") << QDate(2025, 12, 31) << "08:00" << local(QDate(2026, 1, 1), 8, 0);
    // 23:00 is two hours ahead of the clock, yet the plan goes to the next day: opening the app
    // means today needs no reminder.
    QTest::newRow("a time still ahead today") << QDate(2025, 3, 10) << "23:00" << local(tomorrow, 23, 0);
}

void TestReminders::dailyMoment() {
    QFETCH(QDate, today);
    QFETCH(QString, time);
    QFETCH(QDateTime, at);
    Rig rig(QDateTime(today, QTime(21, 0), Qt::LocalTime));
    rig.reminders.onAppOpened(rig.prefs, time);
    // Opening cancels both ids, the daily one first, even when nothing was planned before.
    QCOMPARE(rig.service->cancelled, (QList<int>{Reminders::dailyId, Reminders::smsId}));
    QCOMPARE(rig.service->planned.keys(), QList<int>{Reminders::dailyId});
    const FakeNotifications::Planned daily = rig.service->planned.value(Reminders::dailyId);
    // QDateTime compares instants, so a local expectation equals a UTC value; the time spec
    // therefore needs the check of its own below.
    QCOMPARE(daily.at, at);
    QCOMPARE(daily.at.timeSpec(), Qt::UTC); // the same instant, in UTC
    QCOMPARE(daily.title, Reminders::dailyTitle);
    QCOMPARE(daily.body, Reminders::dailyText);
    QVERIFY(rig.log.isEmpty());
}

// Switching reminders off does not itself remove a plan already made. The next opening has to
// cancel it, so the cancels must run before the switch stops the planning.
void TestReminders::disabledCancelsAndPlansNothing() {
    Rig rig;
    rig.reminders.onAppPaused(2, rig.prefs);
    QVERIFY(rig.service->planned.contains(Reminders::smsId));
    rig.prefs.setBool(Reminders::enabledKey, false);
    QVERIFY(!Reminders::enabled(rig.prefs));
    rig.reminders.onAppOpened(rig.prefs, QStringLiteral("07:30"));
    // The exact list also shows that the earlier pause recorded no cancel of its own.
    QCOMPARE(rig.service->cancelled, (QList<int>{Reminders::dailyId, Reminders::smsId}));
    QVERIFY(rig.service->planned.isEmpty());
    rig.reminders.onAppPaused(3, rig.prefs);
    QVERIFY(rig.service->planned.isEmpty());
}

// The rows cover the three branches of the text: nothing to review plans nothing, 1 takes the
// singular, more takes the plural.
void TestReminders::paused_data() {
    QTest::addColumn<int>("pending");
    QTest::addColumn<QString>("text"); // empty: nothing planned
    QTest::newRow("0") << 0 << "";
    QTest::newRow("1") << 1 << "1 money message to review";
    QTest::newRow("4") << 4 << "4 money messages to review";
}

void TestReminders::paused() {
    QFETCH(int, pending);
    QFETCH(QString, text);
    Rig rig;
    QVERIFY(Reminders::enabled(rig.prefs)); // absent means on
    rig.reminders.onAppPaused(pending, rig.prefs);
    if (text.isEmpty()) {
        QVERIFY(rig.service->planned.isEmpty());
        return;
    }
    QCOMPARE(rig.service->planned.keys(), QList<int>{Reminders::smsId});
    const FakeNotifications::Planned sms = rig.service->planned.value(Reminders::smsId);
    QCOMPARE(sms.body, text);
    QCOMPARE(sms.title, Reminders::smsTitle);
    // 7200 seconds are the two hours, counted from the fixed clock at the pause, so the comparison
    // can be exact.
    QCOMPARE(sms.at, rig.clock->now().addSecs(7200));
    // Coming back within two hours drops it.
    rig.reminders.onAppOpened(rig.prefs, QStringLiteral("20:00"));
    QVERIFY(!rig.service->planned.contains(Reminders::smsId));
}

// A failed set-up is not remembered: each call that needs the service tries it again and logs one
// line. Once it has succeeded, the result is kept.
void TestReminders::failedSetUpIsLoggedAndTriedAgain() {
    Rig rig;
    rig.service->failure = QStringLiteral("no session bus");
    rig.reminders.onAppOpened(rig.prefs, QStringLiteral("07:30"));
    rig.reminders.onAppPaused(2, rig.prefs);
    QVERIFY(!rig.reminders.requestPermission());
    rig.reminders.cancelAll(); // not ready: does nothing, tries nothing
    // Three calls needed the service, so there are three equal lines and three attempts; cancelAll
    // adds to neither.
    QCOMPARE(rig.log, QStringList(3, QStringLiteral("Reminders unavailable: no session bus")));
    QCOMPARE(rig.service->initCalls, 3);
    QCOMPARE(rig.service->cancelAllCalls, 0);
    QVERIFY(rig.service->planned.isEmpty() && rig.service->cancelled.isEmpty());

    rig.service->failure.clear();
    QVERIFY(rig.reminders.requestPermission());
    rig.reminders.onAppOpened(rig.prefs, QStringLiteral("07:30"));
    QCOMPARE(rig.service->initCalls, 4); // once ready, never again
    QVERIFY(rig.service->planned.contains(Reminders::dailyId));
    // The successful set-up and the planning after it log nothing, so the count stays at the three
    // failures.
    QCOMPARE(rig.log.size(), 3);

    // Without any service at all, the same.
    Reminders none(RemindersParts{nullptr, rig.clock, [&](const QString& line) { rig.log << line; }});
    none.onAppOpened(rig.prefs, QStringLiteral("07:30"));
    // With a null service the reason comes from Reminders and not from the fake, so just the
    // prefix is compared.
    QVERIFY(rig.log.last().startsWith(QStringLiteral("Reminders unavailable: ")));
}

// Here the set-up works and planning fails. Both calls must catch the error themselves, and the
// log wording tells which reminder was lost.
void TestReminders::schedulingErrorsAreLogged() {
    Rig rig;
    rig.service->scheduleFailure = QStringLiteral("the daemon went away");
    rig.reminders.onAppOpened(rig.prefs, QStringLiteral("07:30"));
    rig.reminders.onAppPaused(1, rig.prefs);
    QCOMPARE(rig.log, (QStringList{QStringLiteral("Could not schedule the daily reminder: the daemon went away"),
                                   QStringLiteral("Could not schedule the SMS reminder: the daemon went away")}));
}

void TestReminders::cancelAll() {
    Rig rig;
    rig.reminders.onAppOpened(rig.prefs, QStringLiteral("07:30"));
    rig.reminders.onAppPaused(2, rig.prefs);
    // A pause adds the SMS reminder beside the daily one; it does not replace it.
    QCOMPARE(rig.service->planned.size(), 2);
    rig.reminders.cancelAll();
    QVERIFY(rig.service->planned.isEmpty());
    // One cancelAll on the service clears both plans.
    QCOMPARE(rig.service->cancelAllCalls, 1);
}

QTEST_GUILESS_MAIN(TestReminders)
#include "test_reminders.moc"
