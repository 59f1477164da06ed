// The lookup lists: defaults, the account's cached copy (a corrupt one reported), refreshes at most
// every 6 hours, and server errors that leave the lists and the next attempt alone.

#include "core/errors/error_reporter.h"
#include "core/network/http_client.h"
#include "data/local/local_db_factory.h"
#include "data/sync/lookups_controller.h"
#include "fake_account_database.h"
#include "fake_server.h"
#include "fixed_clock.h"
#include "json_text.h"
#include "short_timeouts.h"
#include "wait_task.h"
#include "wait_until.h"

#include <QTemporaryDir>
#include <QTest>

using namespace elmaro;
using namespace elmaro::test;

// Qt Test pairs a slot with the one of the same name plus _data, which fills its table, so
// renaming one means renaming both. Rows share nothing: each run builds its own server, folder,
// clock and controller.
class TestLookupsController : public QObject {
    Q_OBJECT
private slots:
    void refreshFetchesAtMostEverySixHours_data();
    void refreshFetchesAtMostEverySixHours();
    void cachedCopyIsReadOnOpen_data();
    void cachedCopyIsReadOnOpen();
};

// The rows sit on both sides of the limit: 5 hours are 18,000 seconds and still live off the first
// fetch, 6 hours are 21,600 and fetch again, so the limit itself counts as expired. After a
// failure no time has to pass.
void TestLookupsController::refreshFetchesAtMostEverySixHours_data() {
    QTest::addColumn<bool>("firstFails");
    QTest::addColumn<int>("hoursLater");
    QTest::addColumn<int>("fetches");
    QTest::newRow("twice within 6 hours") << false << 5 << 1;
    QTest::newRow("after 6 hours") << false << 6 << 2;
    QTest::newRow("after a failed fetch") << true << 0 << 2;
}

void TestLookupsController::refreshFetchesAtMostEverySixHours() {
    QFETCH(bool, firstFails);
    QFETCH(int, hoursLater);
    QFETCH(int, fetches);
    FakeServer server;
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    auto db = waitTask(factory.open("jane"));
    FakeAccountDatabase account;
    auto clock = std::make_shared<FixedClock>(2026, 3, 5);
    ErrorReporter reporter(testClientConfig());
    LookupsController lookups(account, clock, reporter);
    account.set(db);
    KivoraApi api(createDio(server.baseUrl(), testClientConfig(), QString("t")));
    server.reply("GET", "/v1/settings/lookups",
                 firstFails
                     ? FakeReply::json(500, jsonOf("{'message':'x'}"))
                     : FakeReply::envelope(jsonOf("{'walletTypes':[{'name':'Cash'},{'name':'Bank'}]}")));
    waitTask(lookups.refresh(api, db));
    // A failed fetch leaves no fetch time behind, which lets the second refresh go out although
    // the clock has not moved. The lists then stay at their defaults.
    QCOMPARE(lookups.lastFetch().has_value(), !firstFails);
    QCOMPARE(lookups.state().walletTypes(),
             firstFails ? Lookups().walletTypes() : QStringList({"Cash", "Bank"}));
    clock->advanceSecs(hoursLater * 3600);
    // Replaces the first scripted answer, so the second refresh gets a good one in the failure row
    // too. Only the number of requests is compared afterwards.
    server.reply("GET", "/v1/settings/lookups",
                 FakeReply::envelope(jsonOf("{'walletTypes':[{'name':'Mobile'}]}")));
    waitTask(lookups.refresh(api, db));
    QCOMPARE(server.requestsTo("/v1/settings/lookups").size(), fetches);
}

void TestLookupsController::cachedCopyIsReadOnOpen_data() {
    QTest::addColumn<QString>("cached"); // empty: no copy
    QTest::addColumn<QStringList>("walletTypes");
    QTest::addColumn<bool>("reported");
    const QStringList defaults = Lookups().walletTypes();
    QTest::newRow("a copy") << QString::fromStdString(quoted("{'walletTypes':[{'name':'Cash'}]}"))
                            << QStringList{"Cash"} << false;
    QTest::newRow("no copy") << QString() << defaults << false;
    // Only text that does not parse is reported. The row after this one parses but is no map, and
    // ends at the defaults without a report.
    QTest::newRow("not JSON") << QString("{not json") << defaults << true;
    QTest::newRow("JSON but no map") << QString("[1,2]") << defaults << false;
}

void TestLookupsController::cachedCopyIsReadOnOpen() {
    QFETCH(QString, cached);
    QFETCH(QStringList, walletTypes);
    QFETCH(bool, reported);
    FakeServer server;
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    auto db = waitTask(factory.open("jane"));
    // The copy must be in the database before account.set hands it over, because that is what
    // makes the controller read it.
    if (!cached.isEmpty()) waitTask(db->setMeta("lookups", cached));
    ErrorReporter reporter(testClientConfig());
    // With an address and a token the reporter sends to the same fake server, where the report can
    // be read back below.
    reporter.setBaseUrl(server.baseUrl());
    reporter.setToken(QString("t"));
    FakeAccountDatabase account;
    LookupsController lookups(account, std::make_shared<FixedClock>(2026, 3, 5), reporter);
    account.set(db);
    // The controller reads the cached copy once it sees the file, on a later turn of the event loop: wait for
    // what that read gives rather than for a read of our own.
    QVERIFY(waitUntil([&] {
        return lookups.state().walletTypes() == walletTypes && reporter.sentCount() == (reported ? 1 : 0);
    }));
    QCOMPARE(lookups.state().walletTypes(), walletTypes);
    QCOMPARE(reporter.sentCount(), reported ? 1 : 0);
    if (!reported) return;
    // Waits until the report has arrived, since at(0) needs a request in the list. This test calls
    // no refresh, so the report is expected first.
    QVERIFY(server.waitForRequests(1));
    const SeenRequest log = server.requests().at(0);
    QCOMPARE(log.path, QString("/v1/logs"));
    QVERIFY(log.json()["severity"] == OrderedJson("critical"));
    QVERIFY2(QString::fromStdString(log.json()["action"].get<std::string>()).contains("parse error"),
             log.body.constData());
}

QTEST_GUILESS_MAIN(TestLookupsController)
#include "test_lookups_controller.moc"
