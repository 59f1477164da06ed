// The composition root end to end: a sign-in through the loopback server, then a change saved on this
// device reaches the server's record store and a change made elsewhere comes back, through the real
// synchronisation wiring.

#include "app/app_scope.h"
#include "features/kit/sync_chip_feed.h"
#include "data/models/kind.h"
#include "fake_server.h"
#include "fixed_clock.h"
#include "manual_timers.h"
#include "memory_secure_store.h"
#include "sync_server_store.h"
#include "wait_task.h"

#include <QTemporaryDir>
#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

class TestAppScope : public QObject {
    Q_OBJECT
private slots:
    void changesTravelBothWays();
};

void TestAppScope::changesTravelBothWays() {
    FakeServer server;
    SyncServerStore records(server);
    MemoryPreferences prefs;
    MemorySecureStore store;
    QTemporaryDir dir;
    auto timers = std::make_shared<ManualTimers>();
    AppScopeParts parts{prefs, store, std::make_shared<FixedClock>(2026, 12, 15), dir.filePath(QStringLiteral("docs")),
                        server.baseUrl(), DeviceIdentity(QStringLiteral("dev-1"))};
    parts.timers = timers;
    AppScope scope(std::move(parts));
    SyncChipModel chip;
    QStringList toasts;
    SyncChipFeed feed(scope.auth(), scope.sync(), scope.data(), chip, [&](const QString& t) { toasts << t; });
    QTRY_VERIFY(!std::holds_alternative<AuthRestoring>(scope.auth().state()));
    QCOMPARE(chip.signIn(), int(SyncChipInput::SignIn::none));

    OrderedJson data = OrderedJson::object();
    data["token"] = "token-1";
    data["me"] = FakeServer::sampleMe();
    server.reply("POST", QStringLiteral("/v1/auth/login"), FakeReply::envelope(data));
    waitTask(scope.auth().signIn(QStringLiteral("amina"), QStringLiteral("pw")));
    QVERIFY(std::holds_alternative<SignedIn>(scope.auth().state()));
    QVERIFY(!scope.data().state()->loaded()); // the rows are still being read when the sync is asked for
    // The run after the sign-in waits for the rows instead of being skipped.
    QTRY_COMPARE(server.requestsTo(QStringLiteral("/v1/sync")).size(), 1);
    QTRY_VERIFY(scope.data().state()->loaded());
    QTRY_VERIFY(!scope.sync().status().running);

    // Saved here: dirty at once, then sent by the debounced run and acknowledged.
    OrderedJson wallet = OrderedJson::object();
    wallet["name"] = "M-Pesa";
    const QString id = waitTask(scope.data().save(Kind::wallets, Record::fromJson(wallet)));
    QCOMPARE(scope.data().state()->pendingChanges(), 1);
    QCOMPARE(chip.signIn(), int(SyncChipInput::SignIn::server));
    QCOMPARE(chip.pendingChanges(), 1);
    timers->advance(SyncController::soonDelay - std::chrono::milliseconds(1));
    QVERIFY(!scope.sync().status().running);
    timers->advance(std::chrono::milliseconds(1));
    QVERIFY(scope.sync().status().running);
    QTRY_VERIFY(records.record(Kind::wallets, id).has_value());
    QTRY_COMPARE(scope.data().state()->pendingChanges(), 0);
    QTRY_COMPARE(chip.pendingChanges(), 0);

    // Made on another device: arrives with the next run.
    OrderedJson other = OrderedJson::object();
    other["syncId"] = "from-elsewhere";
    other["name"] = "Bank";
    other["updatedAt"] = "2026-12-15T11:00:00";
    records.put(Kind::wallets, other);
    QTRY_VERIFY(!scope.sync().status().running); // a run is never entered twice
    const auto message = waitTask(scope.sync().syncNow());
    QCOMPARE(message.value_or(QString()), QStringLiteral("Synced: 0 sent, 1 received."));
    QVERIFY(scope.data().state()->walletById().contains(QStringLiteral("from-elsewhere")));

    // A tap on the chip runs a synchronisation and toasts its message.
    QTRY_VERIFY(chip.tappable());
    chip.tap();
    QTRY_COMPARE(toasts, QStringList{QStringLiteral("Up to date.")});
}

QTEST_GUILESS_MAIN(TestAppScope)
#include "test_app_scope.moc"
