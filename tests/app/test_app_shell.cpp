// The tab shell's start-up jobs and lifecycle: the tour or the biometric offer, then the reminders; a
// resume syncing, scanning and planning; a pause syncing only when changes wait; jobs that die with the
// shell; and the tabs going through the router.

#include "app_window.h"
#include "features/theme/app_look.h"
#include "features/shell/app_shell_controller.h"
#include "data/models/kind.h"
#include "wait_task.h"

#include <QSignalSpy>

#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;
using namespace std::chrono_literals;

namespace {
struct Calls {
    QStringList log;
    bool tourDone = false;
    void attach(ShellHooks& hooks) {
        hooks.tourDone = [this] { return tourDone; };
        hooks.maybeShowTour = [this] { log << QStringLiteral("tour"); };
        hooks.offerBiometrics = [this]() -> QCoro::Task<> {
            log << QStringLiteral("offer");
            co_return;
        };
        hooks.planReminders = [this](const QString& time) { log << QStringLiteral("plan ") + time; };
        hooks.onAppPaused = [this](int pending) { log << QStringLiteral("paused %1").arg(pending); };
    }
};

// A window whose restore ends signed out on the sign-in page.
AppWindow* signedOutWindow() {
    return new AppWindow({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
}

void signInDemo(AppWindow& w) {
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.app->scope().data().state()->loaded());
}

// The window's own shell has run its start-up jobs (before any hook is attached), so only the shell a
// test makes acts when the timers move on.
void startJobsOfTheWindowsShell(AppWindow& w) {
    QTRY_VERIFY(w.shown("appShell"));
    w.timers->advance(AppShellController::scanDelay);
}

void signInServer(AppWindow& w) {
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    OrderedJson data = OrderedJson::object();
    data["token"] = "token-1";
    data["me"] = FakeServer::sampleMe();
    w.server.reply("POST", QStringLiteral("/v1/auth/login"), FakeReply::envelope(data));
    waitTask(w.app->scope().auth().signIn(QStringLiteral("amina"), QStringLiteral("pw")));
    QTRY_VERIFY(w.app->scope().data().state()->loaded());
    QTRY_VERIFY(!w.server.requestsTo(QStringLiteral("/v1/sync")).isEmpty()); // the sync after a sign-in
    QTRY_VERIFY(!w.app->scope().sync().status().running);
}
} // namespace

class TestAppShell : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void startJobs_data();
    void startJobs();
    void jobsDieWithTheShell();
    void resumeAndPause();
    void tabsGoThroughTheRouter();
};

void TestAppShell::startJobs_data() {
    QTest::addColumn<bool>("tourDone");
    QTest::addColumn<int>("branch");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("first start on Home: the tour") << false << 0 << QStringList{"tour", "plan 20:00"};
    QTest::newRow("tour done: the offer") << true << 0 << QStringList{"offer", "plan 20:00"};
    QTest::newRow("moved to another tab: the offer") << false << 2 << QStringList{"offer", "plan 20:00"};
}

void TestAppShell::startJobs() {
    QFETCH(bool, tourDone);
    QFETCH(int, branch);
    QFETCH(QStringList, expected);
    std::unique_ptr<AppWindow> w(signedOutWindow());
    signInDemo(*w);
    startJobsOfTheWindowsShell(*w);
    Calls calls;
    calls.tourDone = tourDone;
    calls.attach(w->app->services().hooks());
    w->router().go(Router::branches().at(branch));
    AppShellController shell(w->app->services());
    w->timers->advance(AppShellController::startDelay - 1ms);
    QVERIFY(calls.log.isEmpty());
    w->timers->advance(1ms);
    QTRY_COMPARE(calls.log, expected);
}

void TestAppShell::jobsDieWithTheShell() {
    std::unique_ptr<AppWindow> w(signedOutWindow());
    signInDemo(*w);
    startJobsOfTheWindowsShell(*w);
    Calls calls;
    calls.attach(w->app->services().hooks());
    {
        AppShellController shell(w->app->services());
        w->timers->advance(AppShellController::startDelay - 1ms);
    }
    w->timers->advance(AppShellController::scanDelay);
    QVERIFY(calls.log.isEmpty());
}

void TestAppShell::resumeAndPause() {
    std::unique_ptr<AppWindow> w(signedOutWindow());
    signInServer(*w);
    Calls calls;
    calls.tourDone = true;
    calls.attach(w->app->services().hooks());
    AppShellController shell(w->app->services());
    w->server.clearRequests();

    // Nothing waits: no synchronisation (a run would be under way at once), but the SMS reminder still
    // hears the pending messages.
    shell.paused();
    QCOMPARE(calls.log, QStringList{"paused 0"});
    QVERIFY(!w->app->scope().sync().status().running);
    QVERIFY(w->server.requestsTo(QStringLiteral("/v1/sync")).isEmpty());

    // A change waits: the pause sends it.
    OrderedJson wallet = OrderedJson::object();
    wallet["name"] = "Cash";
    waitTask(w->app->scope().data().save(Kind::wallets, Record::fromJson(wallet)));
    shell.paused();
    QTRY_COMPARE(w->server.requestsTo(QStringLiteral("/v1/sync")).size(), 1);
    QTRY_VERIFY(!w->app->scope().sync().status().running);

    // A resume synchronises quietly and plans the reminders again (the scan reads nothing here).
    calls.log.clear();
    shell.resumed();
    QCOMPARE(calls.log, QStringList{"plan 20:00"});
    QTRY_COMPARE(w->server.requestsTo(QStringLiteral("/v1/sync")).size(), 2);
}

void TestAppShell::tabsGoThroughTheRouter() {
    std::unique_ptr<AppWindow> w(signedOutWindow());
    signInDemo(*w);
    QTRY_COMPARE(w->router().location(), QStringLiteral("/home"));
    AppShellController shell(w->app->services());
    QSignalSpy resets(&shell, &AppShellController::branchReset);
    shell.go(2);
    QCOMPARE(w->router().location(), QStringLiteral("/budgets"));
    QCOMPARE(shell.currentIndex(), 2);
    QCOMPARE(resets.size(), 0);
    shell.go(2);
    QCOMPARE(resets.size(), 1);
    QCOMPARE(resets.first().first().toInt(), 2);
    shell.go(7); // not a tab
    QCOMPARE(w->router().location(), QStringLiteral("/budgets"));
}

QTEST_MAIN(TestAppShell)
#include "test_app_shell.moc"
