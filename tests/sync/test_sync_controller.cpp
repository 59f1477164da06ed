// One device against scripted answers of the fake server: the guards, the request body, the counts and
// texts of a run, rejections, the merge rules, edits made while a run waits, a run that outlives its
// account, the timers and the full resynchronisation.

#include "damaged_pages.h"
#include "data/models/kind.h"
#include "fake_server.h"
#include "json_text.h"
#include "sync_client.h"
#include "wait_task.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {

const QString T = Kind::transactions;

// Takes only the data part of an answer; FakeReply::envelope adds what goes around it. A test
// whose answer must hold bytes that no JSON value can carry writes the whole body by hand instead,
// as oneBadRecordNeverStopsSync does.
FakeReply answer(const char* json) {
    return FakeReply::envelope(jsonOf(json));
}

// The plain success: no rejections, no records, not a full set. A run answered with it
// acknowledges everything it pushed and leaves "s1" as the cursor, which later requests are
// checked against.
const char* const kQuiet = "{'push':{'errors':[]},'changes':{},'full':false,'serverTime':'s1'}";

} // namespace

// Each test scripts the server's answer, drives a SyncClient and then looks at four places: the
// returned text, the controller's status, the snapshot and the file. Scripting the same route
// again replaces the answer before it, which is how a test gives its second run another one. The
// server is declared before the client, so the client is destroyed first and has a server to talk
// to for its whole life.
class TestSyncController : public QObject {
    Q_OBJECT
private slots:
    void guardsStopTheRun_data();
    void guardsStopTheRun();
    void secondCallDuringARunReturnsNone();
    void requestCarriesDirtyRowsAndCursor();
    void countsAndTexts_data();
    void countsAndTexts();
    void mergeRules_data();
    void mergeRules();
    void fullSetPurgesCleanRowsOfSyncedKindsOnly();
    void serverRecordsWithoutTextIdsAreLeftOut();
    void rowsKeptFromADamagedFileAreSent();
    void oneBadRecordNeverStopsSync_data();
    void oneBadRecordNeverStopsSync();
    void answerWithoutServerTimeKeepsTheCursor();
    void sameSecondEditStaysDirty();
    void editWhileWaitingSurvivesTheRun();
    void runThatOutlivesItsAccountDoesNothing_data();
    void runThatOutlivesItsAccountDoesNothing();
    void nothingToInstallKeepsTheSnapshot();
    void failuresSetTheStatus_data();
    void failuresSetTheStatus();
    void tricklingAnswerEndsAtTheDeadline();
    void unauthorizedCallsTheHook_data();
    void unauthorizedCallsTheHook();
    void timers();
    void debounceRunsAQuietSync_data();
    void debounceRunsAQuietSync();
    void periodicTimerRunsQuietSyncs();
    void resyncAllForgetsTheCursor();
    void lastSyncRestoredFromMeta();
};

// Force lifts one guard only, the switched-off automatic sync that stops a quiet run. The last two
// rows force a run that is not quiet and still expect no request, in the demo and when signed out.
void TestSyncController::guardsStopTheRun_data() {
    QTest::addColumn<bool>("autoOn");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("state"); // server, demo, out
    QTest::addColumn<bool>("runs");
    QTest::newRow("quiet, auto off") << false << true << false << "server" << false;
    QTest::newRow("quiet forced, auto off") << false << true << true << "server" << true;
    QTest::newRow("not quiet, auto off") << false << false << false << "server" << true;
    QTest::newRow("demo") << true << false << true << "demo" << false;
    QTest::newRow("signed out") << true << false << true << "out" << false;
}

void TestSyncController::guardsStopTheRun() {
    QFETCH(bool, autoOn);
    QFETCH(bool, quiet);
    QFETCH(bool, force);
    QFETCH(QString, state);
    QFETCH(bool, runs);
    FakeServer server;
    server.reply("POST", "/v1/sync", answer(kQuiet));
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    // Written straight to the preferences, because setAuto(true) starts a run of its own, which
    // would spoil the count of requests.
    c.prefs.setBool(SyncController::autoKey, autoOn);
    if (state == "demo") c.signIn(true);
    if (state == "out") c.account.signOut();
    const auto text = c.sync(quiet, force);
    QCOMPARE(server.requestsTo("/v1/sync").size(), runs ? 1 : 0);
    QCOMPARE(text.has_value(), runs);
    QVERIFY(!c.controller->status().running);
}

void TestSyncController::secondCallDuringARunReturnsNone() {
    FakeServer server;
    // The held answer keeps the first run open for as long as the test needs it.
    server.reply("POST", "/v1/sync", answer(kQuiet).held());
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    auto first = c.controller->syncNow();
    // Holds before any event has been processed: syncNow runs up to its first wait inside the
    // call, so a second call in the same turn already sees the run.
    QVERIFY(c.controller->status().running);
    QVERIFY(server.waitForRequests(1));
    // The second call gives up at once instead of queueing behind the first; if it waited, this
    // line would hang, as the answer is released only afterwards.
    QCOMPARE(c.sync(), std::nullopt);
    server.releaseAnswers();
    QCOMPARE(waitTask(std::move(first)), QString("Up to date."));
    QCOMPARE(server.requestsTo("/v1/sync").size(), 1);
}

void TestSyncController::requestCarriesDirtyRowsAndCursor() {
    FakeServer server;
    server.reply("POST", "/v1/sync", answer(kQuiet));
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    // The record's own updatedAt is overwritten with the time of the save, which the request shows
    // below as 09:30:00 instead of "old".
    c.save(T, "{'syncId':'t1','amount':-5,'updatedAt':'old'}");
    c.save(Kind::wallets, "{'syncId':'w1','name':'Cash'}");
    c.save(T, "{'syncId':'t2','amount':-7}");
    c.clock->advanceSecs(60);
    // Removed a minute after its save and before any sync, so t2 goes out as a tombstone stamped
    // 09:31:00. It counts as sent: w1, t1 and t2 make the 3 in the text.
    c.remove(T, "t2");
    QCOMPARE(c.sync(), QString("Synced: 3 sent, 0 received."));
    const OrderedJson body = server.requestsTo("/v1/sync").at(0).json();
    // The key is there with a null value on a first run, not left out. OrderedJson keeps insertion
    // order, so begin() really tells which key was written first.
    QVERIFY(body.at("since").is_null());
    QCOMPARE(body.begin().key(), std::string("since"));
    // Kinds in their synchronised order, rows in snapshot order; a tombstone carries its deletion time.
    QCOMPARE(body.at("changes").begin().key(), std::string("wallets"));
    const OrderedJson& txns = body.at("changes").at("transactions");
    QCOMPARE(txns.size(), size_t(2));
    QVERIFY(txns[0].at("updatedAt") == OrderedJson("2026-03-05T09:30:00"));
    QVERIFY(!txns[0].contains("deleted"));
    QVERIFY(txns[1].at("updatedAt") == OrderedJson("2026-03-05T09:31:00"));
    QVERIFY(txns[1].at("deleted") == OrderedJson(true));
    // Acknowledged: clean rows, the tombstone gone, the cursor kept.
    QVERIFY(!c.row(T, "t1")->dirty);
    QVERIFY(!c.row(T, "t2"));
    QCOMPARE(c.state().pendingChanges(), 0);
    // What is left is t1 and w1; the acknowledged tombstone has gone from the file as well as from
    // the snapshot.
    QCOMPARE(c.onDisk().size(), size_t(2));
    QCOMPARE(c.meta("sync_cursor"), QString("s1"));

    QCOMPARE(c.sync(), QString("Up to date."));
    // With nothing dirty the request still goes out, with the stored cursor and an empty map of
    // changes.
    QVERIFY(server.requestsTo("/v1/sync").at(1).json() == jsonOf("{'since':'s1','changes':{}}"));
}

// The sent count is the pushed rows less those of them that were rejected, and "Up to date."
// stands for nothing sent and nothing received. The issues count every entry of the error list,
// known id or not. In the row with rejections beyond the push, five entries name one pushed id
// twice: 5 issues, 1 row still dirty, 1 - 1 = 0 sent.
void TestSyncController::countsAndTexts_data() {
    QTest::addColumn<QStringList>("pushed");
    QTest::addColumn<QString>("answerJson");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("issues");
    QTest::addColumn<int>("stillDirty");
    QTest::newRow("2 pushed, 1 rejected") << QStringList{"a", "b"}
                                          << "{'push':{'errors':[{'entity':'transactions','syncId':'a',"
                                             "'message':'bad','name':'Lunch'}]},'serverTime':'s'}"
                                          << "Synced: 1 sent, 0 received." << 1 << 1;
    QTest::newRow("1 pushed, 1 rejected") << QStringList{"a"}
                                          << "{'push':{'errors':[{'entity':'transactions','syncId':'a',"
                                             "'message':'bad'}]}}"
                                          << "Up to date." << 1 << 1;
    // Both the keys of the answer and the ids in it are matched without regard to case: "ABC"
    // rejects the pushed "abc", which therefore stays dirty.
    QTest::newRow("rejection ignores case") << QStringList{"abc"}
                                            << "{'PUSH':{'Errors':[{'ENTITY':'transactions','SyncId':'ABC',"
                                               "'message':'no'}]}}"
                                            << "Up to date." << 1 << 1;
    // Rejections of ids this run never pushed (and repeats) do not make the sent count negative.
    QTest::newRow("rejections beyond the push") << QStringList{"a"}
                                                << "{'push':{'errors':[{'syncId':'x'},{'syncId':'y'},"
                                                   "{'syncId':'a'},{'syncId':'a'},{'syncId':null}]}}"
                                                << "Up to date." << 5 << 1;
    // Six entries make 3 received, so the figure is not the length of the list, which holds a
    // repeated id, a deletion, an empty id and a bare number.
    QTest::newRow("nothing pushed, 3 received")
        << QStringList{}
        << "{'changes':{'transactions':[{'syncId':'r1'},{'syncId':'r2'},{'syncId':'r1'},"
           "{'syncId':'r3','deleted':true},{'syncId':''},5]}}"
        << "Synced: 0 sent, 3 received." << 0 << 0;
}

void TestSyncController::countsAndTexts() {
    QFETCH(QStringList, pushed);
    QFETCH(QString, answerJson);
    QFETCH(QString, text);
    QFETCH(int, issues);
    QFETCH(int, stillDirty);
    FakeServer server;
    server.reply("POST", "/v1/sync", answer(answerJson.toUtf8().constData()));
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    for (const QString& id : pushed)
        c.save(T, quoted("{'syncId':'" + id.toStdString() + "','name':'n'}").c_str());
    QCOMPARE(c.sync(), text);
    QCOMPARE(c.controller->status().issues.size(), issues);
    QCOMPARE(c.state().pendingChanges(), stillDirty);
    // Only the first row's answer names the rejected record, so the whole issue is compared there:
    // kind, id, message and name. The other rows check the counts alone.
    if (issues > 0 && pushed.size() > 0 && answerJson.contains("Lunch")) {
        const SyncIssue issue = c.controller->status().issues.at(0);
        QCOMPARE(issue, (SyncIssue{"transactions", "a", "bad", QString("Lunch")}));
    }
}

// What decides is whether the local row is still dirty once the rejections have been applied. A
// row pushed and accepted in this run counts as clean by the time the answer's records are merged,
// so the server's version replaces it; a rejected one keeps the local version and stays dirty for
// the next run.
void TestSyncController::mergeRules_data() {
    QTest::addColumn<QString>("local"); // none, clean, dirty, rejected, tombstone
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("expected"); // none, or the amount the row ends with
    QTest::addColumn<bool>("dirtyAfter");
    QTest::newRow("new record stored") << "none"
                                       << "{'syncId':'x','amount':2}"
                                       << "2" << false;
    QTest::newRow("deletion of unknown stores nothing") << "none"
                                                        << "{'syncId':'x','deleted':true}"
                                                        << "none" << false;
    QTest::newRow("clean record replaced") << "clean"
                                           << "{'syncId':'x','amount':2}"
                                           << "2" << false;
    QTest::newRow("clean record deleted") << "clean"
                                          << "{'syncId':'x','deleted':true}"
                                          << "none" << false;
    QTest::newRow("acknowledged record replaced") << "dirty"
                                                  << "{'syncId':'x','amount':2}"
                                                  << "2" << false;
    QTest::newRow("rejected dirty record kept") << "rejected"
                                                << "{'syncId':'x','amount':2}"
                                                << "1" << true;
    QTest::newRow("acknowledged tombstone revived") << "tombstone"
                                                    << "{'syncId':'x','amount':2}"
                                                    << "2" << false;
}

void TestSyncController::mergeRules() {
    QFETCH(QString, local);
    QFETCH(QString, incoming);
    QFETCH(QString, expected);
    QFETCH(bool, dirtyAfter);
    FakeServer server;
    // The rejection carries no entity, and the id alone is enough to keep the row dirty.
    const std::string errors = local == "rejected" ? "[{'syncId':'x','message':'no'}]" : "[]";
    const std::string text = "{'push':{'errors':" + errors + "},'changes':{'transactions':[" +
                             incoming.toStdString() + "]},'serverTime':'s2'}";
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    if (local != "none") {
        c.save(T, "{'syncId':'x','amount':1}");
        // A clean row needs a run of its own first: the quiet answer acknowledges x, and the
        // answer under test is scripted only after that.
        if (local == "clean") {
            server.reply("POST", "/v1/sync", answer(kQuiet));
            c.sync();
        }
        // Not synced in between, so the tombstone is itself pushed and acknowledged by the run
        // under test, and the incoming record then stores a live row again.
        if (local == "tombstone") c.remove(T, "x");
    }
    server.reply("POST", "/v1/sync", answer(text.c_str()));
    c.sync();
    const auto row = c.row(T, "x");
    if (expected == "none") {
        QVERIFY(!row);
    } else {
        QVERIFY(row);
        QCOMPARE(QString::fromStdString(row->data.field("amount").textForm()), expected);
        QCOMPARE(row->dirty, dirtyAfter);
        QVERIFY(!row->deleted);
    }
    // The file holds what the snapshot shows.
    bool found = false;
    // Checks both directions: a row that should exist must be in the file with the snapshot's text
    // and dirty flag, and a row that should be gone must not be found there either.
    for (const StoredRecord& r : c.onDisk())
        if (r.data.syncIdString() == "x") {
            found = true;
            QCOMPARE(r.dirty, dirtyAfter);
            QCOMPARE(r.data.jsonText(), row->data.jsonText());
        }
    QCOMPARE(found, expected != "none");
}

void TestSyncController::serverRecordsWithoutTextIdsAreLeftOut() {
    // An id that is not text would be stored under its text form and come back as another key: those
    // records are left out and counted, the rest of the answer is merged.
    FakeServer server;
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    QSignalSpy notices(c.controller.get(), &SyncController::notice);
    server.reply("POST", "/v1/sync",
                 answer("{'push':{'errors':[]},'changes':{'transactions':[{'syncId':{},'amount':1},"
                        "{'syncId':'a','amount':2},{'syncId':7,'amount':3},{'syncId':['b'],'amount':4},"
                        "{'syncId':null,'amount':5}]},'full':true,'serverTime':'s2'}"));
    // Of the five records one is merged and three are reported: the ids {}, 7 and ['b']. The
    // record with a null id is dropped as well but not counted in the notice.
    const std::optional<QString> text = c.sync();
    QCOMPARE(text.value_or(QStringLiteral("none")), QStringLiteral("Synced: 0 sent, 1 received."));
    QCOMPARE(c.state().recordsOf(T).size(), size_t(1));
    QVERIFY(c.row(T, "a"));
    QCOMPARE(c.onDisk().size(), size_t(1));
    // The cursor moves on although records were left out, so the next run does not ask for them
    // again.
    QCOMPARE(c.meta(QStringLiteral("sync_cursor")), std::optional<QString>("s2"));
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().at(0).toString(),
             QStringLiteral("3 records from the server could not be read and were left out."));
}

// The unsynced rows kept from a damaged file go out with the first sync, which asks for everything again
// (the cursor stays with the damaged file) and brings back what the server has of the rows lost.
void TestSyncController::rowsKeptFromADamagedFileAreSent() {
    constexpr int count = 2000;
    QTemporaryDir dir;
    {
        // The inner scope lets go of the database before its pages are overwritten and the client
        // opens the same folder.
        LocalDbFactory files(dir.path());
        auto db = waitTask(files.open(QStringLiteral("jane")));
        std::vector<StoredRecord> rows;
        for (int i = 0; i < count; ++i) {
            const std::string json = quoted("{'syncId':'t" + std::to_string(i) + "','amount':-" + std::to_string(i) +
                                            ",'note':'" + std::string(80, 'n') + "'}");
            // Every tenth row is stored clean, t10 among them, so 200 of the 2,000 are synced and
            // 1,800 are not. The 80-character note makes the rows fill enough pages for some to be
            // damaged while others survive.
            rows.push_back({T, *Record::parse(json), QStringLiteral("2026-03-05T09:00:00"), false, i % 10 != 0});
        }
        waitTask(db->putAll(std::move(rows)));
        waitTask(db->setMeta(QStringLiteral("sync_cursor"), QStringLiteral("c-7")));
    }
    const int lost = overwriteRecordPages(QDir(dir.path()).filePath(LocalDbFactory::fileName("jane")), {10, 30});
    FakeServer server;
    SyncClient c(server.baseUrl(), SyncClient::startClock(), dir.path());
    QCOMPARE(int(c.state().recordsOf(T).size()), count - lost);
    const int unsynced = c.state().pendingChanges();
    // At most all lost rows were unsynced ones, which leaves at least 1,800 - lost. The bound of
    // 1,600 - lost stays below that and still shows that most of the surviving changes were kept.
    QVERIFY(unsynced > count * 8 / 10 - lost);
    // The set is full and names only t10: the pushed rows stay because they were just
    // acknowledged, and t10 must be there afterwards whether or not its page was among the damaged
    // ones.
    server.reply("POST", "/v1/sync",
                 answer("{'push':{'errors':[]},'changes':{'transactions':[{'syncId':'t10','amount':-10}]},"
                        "'full':true,'serverTime':'s1'}"));
    QCOMPARE(c.sync(), QStringLiteral("Synced: %1 sent, 1 received.").arg(unsynced));
    const OrderedJson body = server.requestsTo("/v1/sync").at(0).json();
    // The earlier file held the cursor "c-7"; sending it here would ask only for newer changes,
    // and the lost rows would not come back.
    QVERIFY(body.at("since").is_null());
    QCOMPARE(int(body.at("changes").at("transactions").size()), unsynced);
    QCOMPARE(c.state().pendingChanges(), 0);
    QVERIFY(c.row(T, "t10"));
}

// A record that cannot be read whole is set aside: the rest of its answer merges, the pushed rows are
// acknowledged, the cursor moves, the user hears of it once, and the next run is clean. A full set keeps
// the local row of a record set aside, which is never written half-read.
void TestSyncController::oneBadRecordNeverStopsSync_data() {
    QTest::addColumn<QByteArray>("badRecord");  // the text of a record in the transactions' list, or none
    QTest::addColumn<QByteArray>("otherKinds"); // more lists in "changes"
    QTest::addColumn<int>("leftOut");
    QTest::addColumn<bool>("full"); // a full set, where the bad record's id can be read
    QTest::newRow("number beyond a double")
        << jsonText("{'syncId':'p','amount':1e400}") << QByteArray() << 1 << true;
    QTest::newRow("400-digit integer")
        << jsonText("{'syncId':'p','amount':") + QByteArray(400, '4') + "}" << QByteArray() << 1 << true;
    // The damage sits in a nested amount of a deletion. The whole record is set aside, its
    // deletion included, so the local row stays.
    QTest::newRow("deep inside, on a deletion")
        << jsonText("{'syncId':'p','deleted':true,'splits':[{'amount':-2e999}]}") << QByteArray() << 1
        << true;
    // The byte e9 opens a three-byte sequence in UTF-8, but a quote follows it, so the text is
    // invalid.
    QTest::newRow("a byte that is not UTF-8")
        << QByteArray("{\"syncId\":\"p\",\"note\":\"caf\xe9\"}") << QByteArray() << 1 << true;
    QTest::newRow("a key that is not UTF-8")
        << QByteArray("{\"syncId\":\"p\",\"n\xff\":1}") << QByteArray() << 1 << true;
    QTest::newRow("a value nested 5,000 deep")
        << jsonText("{'syncId':'p','splits':") + QByteArray(5000, '[') + QByteArray(5000, ']') + "}"
        << QByteArray() << 1 << true;
    QTest::newRow("amount above the largest")
        << jsonText("{'syncId':'p','amount':-1e15}") << QByteArray() << 1 << true;
    QTest::newRow("amount above the largest, as text")
        << jsonText("{'syncId':'p','amount':'1000000000000'}") << QByteArray() << 1 << true;
    // Records of unknown kinds are counted one by one: two gadgets and one widget make 3.
    QTest::newRow("unknown kinds") << QByteArray()
                                   << jsonText(
                                          ",'gadgets':[{'syncId':'p','n':1},{'syncId':'q'}],'widgets':[{}]")
                                   << 3 << false;
    // Here the set is not full. With an unreadable id nothing would tie the record to the local p,
    // and a full set purges clean rows that it does not name.
    QTest::newRow("id that is not a text")
        << jsonText("{'syncId':{'p':1},'amount':3}") << QByteArray() << 1 << false;
}

void TestSyncController::oneBadRecordNeverStopsSync() {
    QFETCH(QByteArray, badRecord);
    QFETCH(QByteArray, otherKinds);
    QFETCH(int, leftOut);
    QFETCH(bool, full);
    FakeServer server;
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    QSignalSpy notices(c.controller.get(), &SyncController::notice);
    // This first run makes p clean. A dirty row would be kept by a purge in any case and would
    // prove nothing about the record set aside.
    c.save(T, "{'syncId':'p','amount':1}");
    server.reply("POST", "/v1/sync", answer(kQuiet));
    QCOMPARE(c.sync(), QString("Synced: 1 sent, 0 received."));
    const QByteArray kept = c.row(T, "p")->data.textBytes();
    c.save(T, "{'syncId':'d','amount':-4}");

    // Put together as bytes, because several of the bad records could not pass through a parsed
    // JSON value. The good record a stands before the bad one.
    const QByteArray list = jsonText("[{'syncId':'a','amount':2}") + (badRecord.isEmpty() ? "" : "," + badRecord) + "]";
    const QByteArray body = jsonText("{'success':true,'data':{'push':{'errors':[]},'changes':{'transactions':") +
                            list + otherKinds + jsonText("},'full':") + (full ? "true" : "false") +
                            jsonText(",'serverTime':'s2'}}");
    server.reply("POST", "/v1/sync", FakeReply::text(200, body, "application/json"));
    QCOMPARE(c.sync(), QString("Synced: 1 sent, 1 received."));
    QCOMPARE(c.row(T, "a")->data.field("amount").toInteger(0), 2);
    // The answer does not list d, yet in a full set it still stays: a row pushed in this run is
    // not purged for being absent. SyncServerStore likewise leaves pushed records out of its
    // answer.
    QVERIFY(!c.row(T, "d")->dirty);
    QCOMPARE(c.row(T, "p")->data.textBytes(), kept);
    // The three rows are a, d and p.
    QCOMPARE(c.onDisk().size(), size_t(3));
    for (const StoredRecord& r : c.onDisk())
        if (r.data.syncIdString() == "p") QCOMPARE(r.data.textBytes(), kept);
    QCOMPARE(c.meta(QStringLiteral("sync_cursor")), std::optional<QString>("s2"));
    QVERIFY(!c.controller->status().lastError);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().at(0).toString(), SyncController::unreadableMessage(leftOut));

    server.reply("POST", "/v1/sync", answer("{'push':{'errors':[]},'changes':{},'serverTime':'s3'}"));
    QCOMPARE(c.sync(), QString("Up to date."));
    // The third request, counted from 0. It starts from the new cursor and pushes nothing, so the
    // set-aside record left neither a dirty row nor an old cursor behind.
    QVERIFY(server.requestsTo("/v1/sync").at(2).json() == jsonOf("{'since':'s2','changes':{}}"));
    QCOMPARE(notices.count(), 1);
}

void TestSyncController::fullSetPurgesCleanRowsOfSyncedKindsOnly() {
    FakeServer server;
    server.reply("POST", "/v1/sync", answer(kQuiet));
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    c.save(T, "{'syncId':'kept'}");
    c.save(T, "{'syncId':'gone'}");
    // Pending messages are not a synchronised kind, so their absence from a full set says nothing
    // about them, and a purge of them would lose local data.
    c.save(Kind::pendingMessages, "{'syncId':'m1'}");
    c.sync();
    c.save(T, "{'syncId':'dirty'}");
    server.reply("POST", "/v1/sync",
                 answer("{'push':{'errors':[{'syncId':'dirty'}]},"
                        "'changes':{'transactions':[{'syncId':'kept'}]},'full':true}"));
    c.sync();
    QVERIFY(c.row(T, "kept"));
    QVERIFY(!c.row(T, "gone"));
    QVERIFY(c.row(T, "dirty"));
    QVERIFY(c.row(Kind::pendingMessages, "m1"));
    QCOMPARE(c.onDisk().size(), size_t(3));
}

void TestSyncController::answerWithoutServerTimeKeepsTheCursor() {
    FakeServer server;
    server.reply("POST", "/v1/sync", answer(kQuiet));
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    c.sync();
    server.reply("POST", "/v1/sync", answer("{'changes':{}}"));
    c.sync();
    // A run without a serverTime still counts as a sync and has its time kept, but the cursor
    // stays at the last one received; clearing it would make the next run fetch everything.
    QCOMPARE(c.meta("sync_cursor"), QString("s1"));
    QCOMPARE(c.meta("sync_last"), QString("2026-03-05T09:30:00.000"));
}

// The server's clock and ours step in whole seconds: an edit within the second of the push is still new.
void TestSyncController::sameSecondEditStaysDirty() {
    FakeServer server;
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    c.save(T, "{'syncId':'t1','amount':-5}");
    // The handler runs after the request was built and before its answer arrives, so the edit
    // falls into the middle of the run. The clock stands still, which gives both versions the same
    // updatedAt: only a comparison finer than that time can tell that -6 was not what the server
    // acknowledged.
    server.on("POST", "/v1/sync", [&](const SeenRequest&) {
        auto edit = c.data->save(T, Record::fromJson(jsonOf("{'syncId':'t1','amount':-6}")));
        Q_UNUSED(edit)
        return answer(kQuiet);
    });
    QCOMPARE(c.sync(), QString("Synced: 1 sent, 0 received."));
    QVERIFY(c.row(T, "t1")->dirty);
    QCOMPARE(c.row(T, "t1")->data.field("amount").textForm(), std::string("-6"));
    server.reply("POST", "/v1/sync", answer(kQuiet));
    c.sync();
    // The second run sends the newer amount, and only its acknowledgement makes the row clean.
    QVERIFY(server.requestsTo("/v1/sync").at(1).json()["changes"]["transactions"][0]["amount"] ==
            OrderedJson(-6));
    QVERIFY(!c.row(T, "t1")->dirty);
}

// Edits saved while the answer is on its way win over the answer, in memory and on disk.
void TestSyncController::editWhileWaitingSurvivesTheRun() {
    FakeServer server;
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    server.reply("POST", "/v1/sync", answer(kQuiet));
    // Each id names what the answer would do to the row: del is deleted, upd is updated to 5, and
    // full is missing from the full set. All three are clean at first, so without the edit to 9
    // each rule would apply.
    c.save(T, "{'syncId':'del','amount':1}");
    c.save(T, "{'syncId':'full','amount':1}");
    c.save(T, "{'syncId':'upd','amount':1}");
    c.sync();
    server.on("POST", "/v1/sync", [&](const SeenRequest&) {
        for (const char* id : {"del", "full", "upd"}) {
            auto edit = c.data->save(
                T,
                Record::fromJson(jsonOf(quoted(std::string("{'syncId':'") + id + "','amount':9}").c_str())));
            Q_UNUSED(edit)
        }
        return answer("{'changes':{'transactions':[{'syncId':'del','deleted':true},"
                      "{'syncId':'upd','amount':5}]},'full':true}");
    });
    c.sync();
    for (const char* id : {"del", "full", "upd"}) {
        const auto row = c.row(T, id);
        QVERIFY2(row, id);
        QCOMPARE(row->data.field("amount").textForm(), std::string("9"));
        QVERIFY(row->dirty);
    }
    const auto disk = c.onDisk();
    QCOMPARE(disk.size(), size_t(3));
    // The edits must also win in the file; a merge written there from the older snapshot would
    // bring the server's values back at the next start.
    for (const StoredRecord& r : disk) {
        QVERIFY(r.dirty);
        QCOMPARE(r.data.field("amount").textForm(), std::string("9"));
    }
}

// Signing the same account in again uses the same database, so comparing accounts or files is not
// enough to notice it: the run has to know that its own sign-in has ended.
void TestSyncController::runThatOutlivesItsAccountDoesNothing_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("signed out") << "out";
    QTest::newRow("same account signed in again") << "again";
    QTest::newRow("demo") << "demo";
}

void TestSyncController::runThatOutlivesItsAccountDoesNothing() {
    QFETCH(QString, then);
    FakeServer server;
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    c.save(T, "{'syncId':'t1'}");
    // The account changes while the request is at the server, so the answer finds the run's
    // account gone. The new record and the cursor "s9" must then go nowhere.
    server.on("POST", "/v1/sync", [&](const SeenRequest&) {
        if (then == "out") c.account.signOut();
        if (then == "again") c.account.signIn(c.db);
        if (then == "demo") c.account.signIn(c.db, true);
        return answer("{'changes':{'transactions':[{'syncId':'new'}]},'serverTime':'s9'}");
    });
    QSignalSpy changes(c.controller.get(), &SyncController::statusChanged);
    QCOMPARE(c.sync(), std::nullopt);
    QVERIFY(!c.controller->status().running);
    QVERIFY(!c.controller->status().lastError);
    QVERIFY(!c.controller->status().lastSyncedAt);
    QCOMPARE(c.meta("sync_cursor"), std::nullopt);
    // Still the one row t1, and still dirty: its push was not acknowledged locally, so the next
    // run sends it again.
    const auto disk = c.onDisk();
    QCOMPARE(disk.size(), size_t(1));
    QVERIFY(disk[0].dirty);
    // After a sign-in the rows are loaded afresh, so the snapshot is read only once that is done.
    // Signed out, there is no snapshot to look at.
    if (then != "out") {
        c.waitLoaded();
        QVERIFY(!c.row(T, "new"));
        QVERIFY(c.row(T, "t1")->dirty);
    }
}

void TestSyncController::nothingToInstallKeepsTheSnapshot() {
    FakeServer server;
    server.reply("POST", "/v1/sync", answer(kQuiet));
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    const DataSet* before = c.data->state().get();
    QCOMPARE(c.sync(), QString("Up to date."));
    // Compares addresses, not contents: a new DataSet with equal rows would fail here too. A run
    // that changes nothing must leave the installed one in place.
    QCOMPARE(c.data->state().get(), before);
}

// Being quiet empties only the returned text; the status keeps the error either way. A time-out
// counts as offline, a 500 does not, and the server's own "Broken" is not shown. For an unreadable
// answer the status says more than the returned text.
void TestSyncController::failuresSetTheStatus_data() {
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("text");
    const QString timeout = "The server took too long to respond. Please try again.";
    QTest::newRow("time-out") << answer(kQuiet).held() << false << timeout << true << timeout;
    QTest::newRow("time-out, quiet") << answer(kQuiet).held() << true << timeout << true << QString();
    const QString down = "The server ran into a problem (500). Please try again shortly.";
    QTest::newRow("server error") << FakeReply::json(500, jsonOf("{'message':'Broken'}")) << false << down
                                  << false << down;
    QTest::newRow("not JSON") << FakeReply::text(200, "{not json") << false
                              << "Sync failed: The synchronisation answer could not be read." << false
                              << "Sync failed.";
}

void TestSyncController::failuresSetTheStatus() {
    QFETCH(FakeReply, reply);
    QFETCH(bool, quiet);
    QFETCH(QString, error);
    QFETCH(bool, offline);
    QFETCH(QString, text);
    FakeServer server;
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    c.save(T, "{'syncId':'t1'}");
    server.reply("POST", "/v1/sync", reply);
    // A held answer ends only by the client's time limit, so that run has to be driven past it;
    // the other replies end by themselves.
    const bool late = reply.misbehaviour == FakeReply::Misbehaviour::hold;
    const auto result = late ? c.syncPastTimeout(server, quiet, true) : c.sync(quiet, true);
    QCOMPARE(result.value_or(QString()), text);
    QCOMPARE(c.controller->status().lastError, std::optional<QString>(error));
    QCOMPARE(c.controller->status().offline, offline);
    QVERIFY(!c.controller->status().running);
    // A failed run acknowledges nothing, so the pushed row goes out again with the next one.
    QVERIFY(c.row(T, "t1")->dirty);
}

// An answer whose bytes keep trickling in never passes the limit between bytes; the run's overall deadline
// ends it with the time-out message, and the next run goes ahead instead of being skipped as running.
void TestSyncController::tricklingAnswerEndsAtTheDeadline() {
    FakeServer server;
    // The server gets timers of its own, apart from the client's, so the test decides separately
    // when a byte is sent and when the client's limits move on.
    auto serverTimers = std::make_shared<ManualTimers>();
    server.setTimers(serverTimers);
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    // The client's timers are moved a long way below and would reach the debounce of the save and
    // the periodic sync; with the automatic sync off, neither adds a run.
    c.prefs.setBool(SyncController::autoKey, false);
    c.save(T, "{'syncId':'t1'}");
    const Timeouts& limits = c.account.config.timeouts;
    const std::chrono::milliseconds step = std::chrono::seconds(30);
    // The test means something only under these limits: a byte every 30 seconds must satisfy the
    // limit between bytes, and the overall limit must be the longer one.
    QVERIFY(step < limits.syncReceive && limits.syncOverall > limits.syncReceive);
    server.reply("POST", "/v1/sync", answer(kQuiet).trickled(int(step.count())));

    bool done = false;
    std::optional<QString> result;
    // The coroutine uses the lambda's captures after it has been suspended, so the lambda has to
    // be a named local that outlives it, not a temporary.
    auto watch = [&](QCoro::Task<std::optional<QString>> run) -> QCoro::Task<> {
        result = co_await run;
        done = true;
    };
    auto running = watch(c.controller->syncNow());
    QVERIFY(server.waitForRequests(1));
    QVERIFY(elmaro::test::waitUntil([&] { return c.timers->runs(limits.syncReceive); }));
    // In each round the byte goes first and the client's time follows once a timer start shows
    // that it arrived. The other way round, two steps could add up without a byte between them and
    // the limit between bytes would end the run. The last round is the one that reaches the
    // overall limit.
    for (std::chrono::milliseconds at{0}; at < limits.syncOverall; at += step) {
        QVERIFY2(!done && c.controller->status().running, QByteArray::number(qint64(at.count())));
        const quint64 before = c.timers->starts();
        serverTimers->advance(step);
        QVERIFY(elmaro::test::waitUntil([&] { return c.timers->starts() > before; })); // the byte came in
        c.timers->advance(step);
    }
    QVERIFY(elmaro::test::waitUntil([&] { return done; }));
    const QString timeout = "The server took too long to respond. Please try again.";
    QCOMPARE(result, std::optional<QString>(timeout));
    QVERIFY(!c.controller->status().running);
    QCOMPARE(c.controller->status().lastError, std::optional<QString>(timeout));

    // The deadline must also clear the running state, or this call would return none without a
    // request. Its success then removes the error from the status.
    server.reply("POST", "/v1/sync", answer(kQuiet));
    QVERIFY(c.sync().has_value());
    QCOMPARE(server.requestsTo("/v1/sync").size(), 2);
    QVERIFY(!c.controller->status().lastError);
}

// The rows with and without a server message expect the same wording, so the message of a 401 is
// not what the user reads. Quiet runs return no text but call the hook all the same.
void TestSyncController::unauthorizedCallsTheHook_data() {
    QTest::addColumn<bool>("signsOut"); // the hook signs the account out, as the application's does
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QByteArray>("body");
    const QByteArray worded = "{'message':'Token expired'}";
    const QByteArray bare = "{}";
    QTest::newRow("asked, signed out") << true << false << worded;
    QTest::newRow("asked, signed out, no server message") << true << false << bare;
    QTest::newRow("asked, still signed in") << false << false << worded;
    QTest::newRow("quiet, signed out") << true << true << worded;
    QTest::newRow("quiet, still signed in") << false << true << bare;
}

void TestSyncController::unauthorizedCallsTheHook() {
    QFETCH(bool, signsOut);
    QFETCH(bool, quiet);
    QFETCH(QByteArray, body);
    FakeServer server;
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    c.save(T, "{'syncId':'t1'}");
    c.account.signOutOnUnauthorized = signsOut;
    server.reply("POST", "/v1/sync", FakeReply::json(401, jsonOf(body.constData())));
    const QString expired = "Your session has expired. Please sign in again.";
    QCOMPARE(c.sync(quiet, true), quiet ? std::nullopt : std::optional<QString>(expired));
    // Exactly once for a run, whether it was quiet or asked for.
    QCOMPARE(c.account.unauthorized, 1);
    // A sign-out resets the status; otherwise the failure stands in it.
    QCOMPARE(c.controller->status().lastError, signsOut ? std::nullopt : std::optional<QString>(expired));
    QVERIFY(!c.controller->status().running);
    // Even when the hook signs the account out, the unsent change stays in the file for the next
    // sign-in.
    QCOMPARE(c.onDisk().size(), size_t(1));
    QVERIFY(c.onDisk().at(0).dirty);
}

// The periodic timer repeats every 180,000 ms (3 minutes) from the sign-in on; the debounce is a
// single shot of 3,000 ms, started by a saved change.
void TestSyncController::timers() {
    FakeServer server;
    server.reply("POST", "/v1/sync", answer(kQuiet));
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    QVERIFY(c.controller->autoTimer().isActive());
    QVERIFY(!c.controller->autoTimer().isSingleShot());
    QCOMPARE(c.controller->autoTimer().interval().count(), 180000);
    c.save(T, "{'syncId':'t1'}");
    QVERIFY(c.controller->soonTimer().isActive());
    QVERIFY(c.controller->soonTimer().isSingleShot());
    QCOMPARE(c.controller->soonTimer().interval().count(), 3000);

    waitTask(c.controller->setAuto(false));
    QCOMPARE(c.prefs.getBool("sync_auto"), false);
    QVERIFY(!c.controller->autoTimer().isActive());
    QVERIFY(!c.controller->soonTimer().isActive());
    // With the automatic sync off, an explicit request for a debounce is ignored too. The hour
    // that follows is longer than both intervals, so a timer left running would show up as a
    // request.
    c.controller->scheduleSoon();
    QVERIFY(!c.controller->soonTimer().isActive());
    c.timers->advance(std::chrono::hours(1));
    QVERIFY(server.requestsTo("/v1/sync").isEmpty());

    waitTask(c.controller->setAuto(true));
    QVERIFY(c.controller->autoTimer().isActive());
    // Switching on does not wait for the first period: the run has begun by the time setAuto
    // returns.
    QVERIFY(c.controller->status().running); // started at once
    QVERIFY(server.waitForRequests(1));
    QTRY_VERIFY(!c.controller->status().running);

    c.account.signOut();
    QVERIFY(!c.controller->autoTimer().isActive());
}

void TestSyncController::debounceRunsAQuietSync_data() {
    // A script of steps: "save" a row, "run" a sync the user asked for (its answer held until "answer"),
    // "+N" moves the timers on N milliseconds; after each step the number of sync requests so far.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("requests");
    // The debounce fires at exactly 3,000 ms: 2,999 gives no request, one more gives the first.
    QTest::newRow("3 seconds after a change") << QStringList{"save", "+2999", "+1"} << QList<int>{0, 0, 1};
    // The second save at 1 ms starts the wait anew, so at 3,000 ms only 2,999 have passed since
    // the last change. The request comes at 3,001.
    QTest::newRow("a burst costs one run after the last change")
        << QStringList{"save", "+1", "save", "+2999", "+1"} << QList<int>{0, 0, 0, 0, 1};
    // The debounce ends at 3,000 ms while the first run is still open and starts over instead of
    // being lost. The answer comes at 5,999 ms, so the second request goes out at 6,000.
    QTest::newRow("a change during a run waits another debounce")
        << QStringList{"run", "save", "+3000", "+2999", "answer", "+1"} << QList<int>{1, 1, 1, 1, 1, 2};
    // Here two debounces, at 3,000 and 6,000 ms, meet the open run, and the third, at 9,000, sends
    // the change.
    QTest::newRow("the run under way outlasts the debounce")
        << QStringList{"run", "save", "+3000", "+3000", "answer", "+3000"} << QList<int>{1, 1, 1, 1, 1, 2};
}

void TestSyncController::debounceRunsAQuietSync() {
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, requests);
    FakeServer server;
    server.reply("POST", "/v1/sync", answer(kQuiet));
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    // Keeps the task of a "run" step alive until the later "answer" step takes its result.
    std::optional<QCoro::Task<std::optional<QString>>> asked;
    int saved = 0;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString& step = steps.at(i);
        if (step == "save") {
            c.save(T, quoted("{'syncId':'t" + std::to_string(++saved) + "'}").c_str());
        } else if (step == "run") {
            // Must come before syncNow, so that the answer is held from the start and the saves of
            // the next steps fall into the run.
            server.holdAnswers();
            asked = c.controller->syncNow();
            QVERIFY(server.waitForRequests(1));
        } else if (step == "answer") {
            server.releaseAnswers();
            // The run began before any save, so it had nothing to send, and the changes made
            // meanwhile do not count in its text.
            QCOMPARE(waitTask(std::move(*asked)), QString("Up to date."));
        } else {
            c.timers->advance(std::chrono::milliseconds(step.mid(1).toInt()));
        }
        // A timer step may have started a run, which has to end before the next step. While
        // answers are held the run cannot end, and waiting here would only use up the time limit.
        if (!server.holdingAnswers()) QTRY_VERIFY(!c.controller->status().running);
        QVERIFY2(server.requestsTo("/v1/sync").size() == requests.at(i), qPrintable(QString::number(i)));
    }
    // The quiet run sent every change at once.
    QCOMPARE(c.state().pendingChanges(), 0);
    // All saved rows go in one request, both of them in the burst row, since an unanswered or
    // absent run has acknowledged none before.
    const OrderedJson last = server.requestsTo("/v1/sync").last().json();
    QCOMPARE(last["changes"]["transactions"].size(), size_t(saved));
}

void TestSyncController::periodicTimerRunsQuietSyncs() {
    FakeServer server;
    server.reply("POST", "/v1/sync", answer(kQuiet));
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    for (int run = 1; run <= 2; ++run) {
        // One millisecond short of the 3 minutes nothing is sent, and the next one starts the run.
        // The second round shows that the timer repeats from where it fired, not from the end of
        // the run.
        c.timers->advance(std::chrono::milliseconds(179999));
        QCOMPARE(server.requestsTo("/v1/sync").size(), run - 1);
        c.timers->advance(std::chrono::milliseconds(1));
        QVERIFY(c.controller->status().running);
        QTRY_VERIFY(!c.controller->status().running);
        QCOMPARE(server.requestsTo("/v1/sync").size(), run);
    }
    // Signed out, the period stops.
    c.account.signOut();
    c.timers->advance(std::chrono::hours(1));
    QCOMPARE(server.requestsTo("/v1/sync").size(), 2);
}

void TestSyncController::resyncAllForgetsTheCursor() {
    FakeServer server;
    server.reply("POST", "/v1/sync", answer(kQuiet));
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    c.sync();
    // The plain sync before this left the cursor "s1", so the null in the second request shows
    // that resyncAll dropped it.
    QCOMPARE(waitTask(c.controller->resyncAll()), QString("Up to date."));
    QVERIFY(server.requestsTo("/v1/sync").at(1).json().at("since").is_null());
    c.signIn(true);
    // The demo guard holds for a full resynchronisation as well: no text, and still two requests.
    QCOMPARE(waitTask(c.controller->resyncAll()), std::nullopt);
    QCOMPARE(server.requestsTo("/v1/sync").size(), 2);
}

void TestSyncController::lastSyncRestoredFromMeta() {
    FakeServer server;
    SyncClient c(server.baseUrl(), SyncClient::startClock());
    // The client has already loaded this account once, so the time written here is read only by
    // the second sign-in.
    waitTask(c.db->setMeta("sync_last", QString("2026-03-01T08:00:00.250")));
    c.signIn();
    QTRY_VERIFY(c.controller->status().lastSyncedAt.has_value());
    // The stored text names no time zone and is read as local time, with its 250 milliseconds
    // kept.
    QCOMPARE(*c.controller->status().lastSyncedAt,
             QDateTime(QDate(2026, 3, 1), QTime(8, 0, 0, 250), Qt::LocalTime));
}

// A main with an event loop but no GUI. The .moc file has to be included below because the class
// with Q_OBJECT stands in this source file, not in a header.
QTEST_GUILESS_MAIN(TestSyncController)
#include "test_sync_controller.moc"
