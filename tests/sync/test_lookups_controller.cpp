// The lookup lists: defaults, the account's cached copy, refreshes at most every 6 hours, and server
// errors that leave the lists and the next attempt alone.

#include "core/network/http_client.h"
#include "data/local/local_db_factory.h"
#include "data/sync/lookups_controller.h"
#include "fake_account_database.h"
#include "fake_server.h"
#include "fixed_clock.h"
#include "json_text.h"
#include "short_timeouts.h"
#include "wait_task.h"

#include <QTemporaryDir>
#include <QTest>

using namespace elmaro;
using namespace elmaro::test;

class TestLookupsController : public QObject {
    Q_OBJECT
private slots:
    void refreshFetchesAtMostEverySixHours_data();
    void refreshFetchesAtMostEverySixHours();
    void cachedCopyIsReadOnOpen();
};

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
    LookupsController lookups(account, clock);
    account.set(db);
    KivoraApi api(createDio(server.baseUrl(), testClientConfig(), QString("t")));
    server.reply("GET", "/v1/settings/lookups",
                 firstFails
                     ? FakeReply::json(500, jsonOf("{'message':'x'}"))
                     : FakeReply::envelope(jsonOf("{'walletTypes':[{'name':'Cash'},{'name':'Bank'}]}")));
    waitTask(lookups.refresh(api, db));
    QCOMPARE(lookups.lastFetch().has_value(), !firstFails);
    QCOMPARE(lookups.state().walletTypes(),
             firstFails ? Lookups().walletTypes() : QStringList({"Cash", "Bank"}));
    clock->advanceSecs(hoursLater * 3600);
    server.reply("GET", "/v1/settings/lookups",
                 FakeReply::envelope(jsonOf("{'walletTypes':[{'name':'Mobile'}]}")));
    waitTask(lookups.refresh(api, db));
    QCOMPARE(server.requestsTo("/v1/settings/lookups").size(), fetches);
}

void TestLookupsController::cachedCopyIsReadOnOpen() {
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    auto db = waitTask(factory.open("jane"));
    waitTask(db->setMeta("lookups", QString::fromStdString(quoted("{'walletTypes':[{'name':'Cash'}]}"))));
    auto other = waitTask(factory.open("john"));
    waitTask(other->setMeta("lookups", QString("{not json")));
    FakeAccountDatabase account;
    LookupsController lookups(account, std::make_shared<FixedClock>(2026, 3, 5));
    account.set(db);
    QTRY_COMPARE(lookups.state().walletTypes(), QStringList({"Cash"}));
    account.set(other);
    QCOMPARE(lookups.state().walletTypes(), Lookups().walletTypes());
    account.set(nullptr);
    QCOMPARE(lookups.state().walletTypes(), Lookups().walletTypes());
}

QTEST_GUILESS_MAIN(TestLookupsController)
#include "test_lookups_controller.moc"
