// Several devices against the fake server's record store: convergence after interleaved edits and
// deletes, a server that misbehaves in the middle of a run, and a process that dies while a run waits.

#include "data/models/kind.h"
#include "fake_server.h"
#include "json_text.h"
#include "sync_client.h"
#include "sync_server_store.h"
#include "wait_task.h"

#include <QTest>
#include <map>

using namespace elmaro;
using namespace elmaro::test;

namespace {

const QString T = Kind::transactions;

// Live records of a kind by id, as their map text.
std::map<QString, std::string> liveOf(const SyncClient& c, const QString& kind) {
    // The map sorts by syncId, so two devices compare equal whatever order their stores hold the
    // rows in. Values are compared as text, so a difference in spelling alone would also fail.
    std::map<QString, std::string> out;
    c.state().recordsOf(kind).forEach([&](const StoredRecord& r) {
        if (!r.deleted) out[r.data.syncIdString()] = std::string(r.data.jsonText());
    });
    return out;
}

} // namespace

// Each test builds its own server, store and clock, so nothing carries over from one to the next.
class TestSyncReliability : public QObject {
    Q_OBJECT
private slots:
    void twoClientsConverge();
    void dirtyRowIsNotOverwrittenByTheOtherDevice();
    void misbehavingServerLeavesRowsDirty_data();
    void misbehavingServerLeavesRowsDirty();
    void killedDuringARunLosesNothing();
};

void TestSyncReliability::twoClientsConverge() {
    FakeServer server;
    SyncServerStore store(server);
    auto clock = SyncClient::startClock();
    SyncClient a(server.baseUrl(), clock), b(server.baseUrl(), clock);
    a.save(T, "{'syncId':'x','amount':1}");
    a.save(T, "{'syncId':'y','amount':2}");
    QCOMPARE(a.sync(), QString("Synced: 2 sent, 0 received."));
    QCOMPARE(b.sync(), QString("Synced: 0 sent, 2 received."));

    // Both clients hold this same clock, so the second round of edits comes five seconds later for
    // both devices.
    clock->advanceSecs(5);
    a.save(T, "{'syncId':'x','amount':10}");
    b.remove(T, "y");
    b.save(T, "{'syncId':'z','amount':3}");
    a.save(T, "{'syncId':'w','amount':4}");
    // Deleting a synced row keeps it locally, marked deleted, because the deletion still has to be
    // sent.
    QVERIFY(b.row(T, "y")->deleted);
    b.sync();
    // The tombstone goes only now that the server has it.
    QVERIFY(!b.row(T, "y"));
    a.sync();
    // w has already reached the server but not b, which last synced before a sent it. Its deletion
    // therefore has to travel as a change of its own.
    a.remove(T, "w");
    a.sync();
    b.sync();
    a.sync();

    QCOMPARE(liveOf(a, T), liveOf(b, T));
    // Four ids were used: x, y, z and w. b deleted y and a deleted w, which leaves two.
    QCOMPARE(liveOf(a, T).size(), size_t(2)); // x (edited) and z
    QCOMPARE(a.row(T, "x")->data.field("amount").textForm(), std::string("10"));
    QCOMPARE(a.state().pendingChanges(), 0);
    QCOMPARE(b.state().pendingChanges(), 0);
    // liveOf skips tombstones, so these counts are what show that y and w have left each device's
    // storage too.
    QCOMPARE(a.onDisk().size(), size_t(2));
    QCOMPARE(b.onDisk().size(), size_t(2));
    QCOMPARE(store.liveCount(T), 2);
}

void TestSyncReliability::dirtyRowIsNotOverwrittenByTheOtherDevice() {
    FakeServer server;
    SyncServerStore store(server);
    auto clock = SyncClient::startClock();
    SyncClient a(server.baseUrl(), clock), b(server.baseUrl(), clock);
    a.save(T, "{'syncId':'x','amount':1}");
    a.sync();
    b.sync();
    a.save(T, "{'syncId':'x','amount':2}");
    a.sync();
    // b's own edit is rejected this time, so it stays dirty while a's version arrives.
    b.save(T, "{'syncId':'x','amount':3}");
    store.setRejecter([](const QString&, const OrderedJson&) { return std::optional<QString>("busy"); });
    // The server holds amount 2 from a, while b's push of 3 is refused. The run must neither take
    // 2 over the unsent edit nor clear its dirty mark.
    b.sync();
    QCOMPARE(b.row(T, "x")->data.field("amount").textForm(), std::string("3"));
    QVERIFY(b.row(T, "x")->dirty);
    store.setRejecter({});
    // With the rejecter cleared, the kept edit goes out and a then picks up 3 in place of its own
    // 2.
    b.sync();
    a.sync();
    QCOMPARE(a.row(T, "x")->data.field("amount").textForm(), std::string("3"));
    QCOMPARE(liveOf(a, T), liveOf(b, T));
}

// The fault and applied columns are handed to the store's failNext, while offline is the status
// expected afterwards. It is true where no complete answer arrives and false where one does, even
// if that answer is an error or unreadable.
void TestSyncReliability::misbehavingServerLeavesRowsDirty_data() {
    QTest::addColumn<FakeReply>("fault");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<bool>("offline");
    const FakeReply ok = FakeReply::envelope(OrderedJson::object());
    // The client's time-out passes once the request is out; the answer never comes, or its rest never does.
    QTest::newRow("time-out") << ok.held() << true << true;
    QTest::newRow("stalled answer") << ok.stalled(60000) << true << true;
    QTest::newRow("dropped before answer") << ok.dropped() << true << true;
    QTest::newRow("dropped mid-answer") << ok.droppedMidAnswer() << true << true;
    QTest::newRow("500") << FakeReply::json(500, jsonOf("{'message':'Down'}")) << false << false;
    QTest::newRow("malformed JSON") << FakeReply::text(200, "{'push':") << true << false;
    QTest::newRow("401") << FakeReply::json(401, jsonOf("{'message':'expired'}")) << false << false;
}

void TestSyncReliability::misbehavingServerLeavesRowsDirty() {
    QFETCH(FakeReply, fault);
    QFETCH(bool, applied);
    QFETCH(bool, offline);
    FakeServer server;
    SyncServerStore store(server);
    auto clock = SyncClient::startClock();
    SyncClient other(server.baseUrl(), clock);
    other.save(T, "{'syncId':'remote'}");
    other.sync();
    SyncClient c(server.baseUrl(), clock);
    c.sync();
    c.save(T, "{'syncId':'a','amount':1}");
    c.save(T, "{'syncId':'b','amount':2}");
    // Deleting a row that came from the other device makes the third pending change, beside the
    // new a and b.
    c.remove(T, "remote");
    other.save(T, "{'syncId':'incoming'}");
    other.sync();

    // Comparing the address is stricter than comparing contents: a failed run must not even swap
    // in an equal DataSet.
    const DataSet* before = c.data->state().get();
    const auto cursor = c.meta("sync_cursor");
    // The last argument is chosen by the row's name, so renaming "dropped before answer" in the
    // data method alone would change it from 2 to 1.
    store.failNext(fault, applied, QByteArray(QTest::currentDataTag()) == "dropped before answer" ? 2 : 1);
    // A held or stalled answer does not end by itself, so those rows need the call that carries
    // the client past its time-out.
    const bool late = fault.misbehaviour == FakeReply::Misbehaviour::hold ||
                      fault.misbehaviour == FakeReply::Misbehaviour::stallAfterHeaders;
    QVERIFY((late ? c.syncPastTimeout(server) : c.sync()).has_value());
    QCOMPARE(c.data->state().get(), before);
    QCOMPARE(c.state().pendingChanges(), 3);
    QCOMPARE(c.meta("sync_cursor"), cursor);
    // The disk must agree with memory: a, b and the tombstone of remote stay dirty after the
    // failed run.
    for (const StoredRecord& r : c.onDisk())
        QCOMPARE(r.dirty, r.data.syncIdString() != "incoming" && r.data.syncIdString() != "x");
    QVERIFY(c.controller->status().lastError);
    QCOMPARE(c.controller->status().offline, offline);

    // The same client recovers without a restart. It sends a, b and the deletion of remote again,
    // even in rows where applied was true, and receives incoming.
    QCOMPARE(c.sync(), QString("Synced: 3 sent, 1 received."));
    QCOMPARE(c.state().pendingChanges(), 0);
    QVERIFY(c.row(T, "incoming"));
    QVERIFY(!c.row(T, "remote"));
    QVERIFY(store.record(T, "a")->at("amount") == OrderedJson(1));
    // The server keeps the deleted record with its flag set, although the client has dropped its
    // row.
    QVERIFY(store.record(T, "remote")->at("deleted") == OrderedJson(true));
}

void TestSyncReliability::killedDuringARunLosesNothing() {
    FakeServer server;
    SyncServerStore store(server);
    auto clock = SyncClient::startClock();
    QTemporaryDir dir;
    {
        // Leaving this block destroys the client, which stands in for the process dying. The
        // directory is declared outside it, so the next client opens the same files.
        SyncClient c(server.baseUrl(), clock, dir.path());
        c.save(T, "{'syncId':'a'}");
        c.remove(T, "a");
        c.save(T, "{'syncId':'b'}");
        // The answer never comes: the process dies while the run waits for it.
        store.failNext(FakeReply::envelope(OrderedJson::object()).held(), true);
        auto run = c.controller->syncNow();
        // Waiting for the request to arrive places the death between sending and answering.
        QVERIFY(server.waitForRequests(1));
        Q_UNUSED(run)
    }
    SyncClient fresh(server.baseUrl(), clock, dir.path());
    // Both changes come back from disk before any new sync: the tombstone of a, which was deleted
    // before it was ever sent, and the new b.
    QCOMPARE(fresh.state().pendingChanges(), 2);
    QCOMPARE(fresh.sync(), QString("Synced: 2 sent, 0 received."));
    QCOMPARE(fresh.state().pendingChanges(), 0);
    QVERIFY(!fresh.row(T, "a"));
    QCOMPARE(fresh.onDisk().size(), size_t(1));
    QVERIFY(store.record(T, "a")->at("deleted") == OrderedJson(true));
}

QTEST_GUILESS_MAIN(TestSyncReliability)
#include "test_sync_reliability.moc"
