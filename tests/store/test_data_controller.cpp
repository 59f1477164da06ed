// The writer of records against real account files: ids and stamps, dirty rows and the sync hook, the
// demo's deletes, tombstones, a write that fails, a load that fails, writes made while rows load, and a
// load that finishes after the account changed.

#include "data/local/local_db_factory.h"
#include "data/local/store_error.h"
#include "data/models/kind.h"
#include "data/store/amount_gate.h"
#include "data/store/data_controller.h"
#include "data/store/state_error.h"
#include "fake_account_database.h"
#include "fixed_clock.h"
#include "raw_sqlite.h"
#include "store_rows.h"
#include "wait.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace elmaro;
using elmaro::test::FakeAccountDatabase;
using elmaro::test::RawSqlite;
using elmaro::test::recordOf;
using elmaro::test::row;
using elmaro::test::wait;

namespace {

// Returns at once when the snapshot is already loaded. Otherwise it runs the event loop until the
// next change and looks again, since a save made during a load also changes the snapshot without
// finishing the load. The loop has no time limit of its own, so a test that expects the load to
// fail has to watch loadFailed instead.
void waitLoaded(DataController& c) {
    while (!c.state()->loaded())
        QCoro::waitFor(qCoro(&c, &DataController::changed));
}

// An account file with a controller on it.
struct Fixture {
    // The rows go into the file before the account is set, so they arrive through the controller's
    // ordinary load and not as changes of its own. The hook is in place before the load starts,
    // and the constructor returns after the load has ended, so a test begins with a loaded
    // snapshot.
    explicit Fixture(bool demo = false, std::vector<StoredRecord> rows = {}) : factory(dir.path()) {
        db = wait(demo ? factory.openDemo() : factory.open(QStringLiteral("jane")));
        if (!rows.empty()) wait(db->putAll(std::move(rows)));
        controller = std::make_unique<DataController>(account, clock);
        controller->setAfterChange([this] { ++syncsAsked; });
        account.set(db, demo);
        waitLoaded(*controller);
    }
    // Gives the snapshot that is current at the moment of the call. A write installs another one,
    // so the tests call this again after each step and do not hold on to the reference.
    const DataSet& state() const { return *controller->state(); }
    // Counts through a second connection to the file, so it sees what was committed and not what
    // the snapshot shows. The text is pasted in as the WHERE condition: "1" counts all rows,
    // tombstones included.
    qint64 onDisk(const QString& where) {
        return RawSqlite(db->path()).integer("SELECT count(*) FROM records WHERE " + where);
    }

    // Declaration order matters here. The factory's constructor reads the path of the directory,
    // so the directory has to be built first. On destruction the order is reversed: the controller
    // goes before the account and clock it was given, and the directory goes last.
    QTemporaryDir dir;
    LocalDbFactory factory;
    std::shared_ptr<LocalDb> db;
    // The clock stands still at 09:30 until a test advances it, which is why stamps can be
    // compared as the exact text 2026-03-05T09:30:00.
    std::shared_ptr<test::FixedClock> clock = std::make_shared<test::FixedClock>(2026, 3, 5, 9, 30);
    FakeAccountDatabase account;
    std::unique_ptr<DataController> controller;
    // Raised by the after-change hook. It counts finished batches and not records: deleting two
    // records in one call adds one.
    int syncsAsked = 0;
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row. The class has no fields, so
// tests share nothing and each builds the account it needs.
class TestDataController : public QObject {
    Q_OBJECT
private slots:
    void damagedFileNoticeSaysWhatWasLost_data();
    void damagedFileNoticeSaysWhatWasLost();
    void noAccountRaisesAndShowsNothing();
    void saveGivesAnIdAndUpdatesTheSameRow();
    void saveAllStampsOnceAndStoresLive();
    void serverAccountRowsAreDirty_data();
    void serverAccountRowsAreDirty();
    void syncIdOfAnotherTypeRaisesFirst();
    void everyAmountFieldPassesTheGate_data();
    void everyAmountFieldPassesTheGate();
    void amountsAreKeptToTheCent_data();
    void amountsAreKeptToTheCent();
    void deletingAMissingRecordRaisesTheRevision();
    void deleteOutsideTheDemoLeavesATombstone();
    void demoDeletePurgesInOneBatch();
    void failedWriteRestoresPriorRows_data();
    void failedWriteRestoresPriorRows();
    void failedWriteKeepsALaterRewrite();
    void failedLoadIsReported();
    void writeWhileLoadingSurvivesTheLoad();
    void loadAfterSignOutInstallsNothing();
    void replaceInstallsTheSet();
    void writeBatchIsOneSnapshotAndOneTransaction_data();
    void writeBatchIsOneSnapshotAndOneTransaction();
    void stampingChecksEveryIdFirst();
    void largeStampingAsOneRecordAtATime();
    void largeStampingRefusesItsFirstBadRecord_data();
    void largeStampingRefusesItsFirstBadRecord();
    void largeBatchIsBuiltAsideAndKeepsALaterSave_data();
    void largeBatchIsBuiltAsideAndKeepsALaterSave();
    void largeBatchThatFailsLeavesTheRowsBefore_data();
    void largeBatchThatFailsLeavesTheRowsBefore();
};

// With no account the controller counts as loaded and empty, so nothing waits for a load that will
// not come, while reads of the database and writes raise.
void TestDataController::noAccountRaisesAndShowsNothing() {
    FakeAccountDatabase account;
    DataController controller(account, std::make_shared<test::FixedClock>(2026, 3, 5));
    QVERIFY(controller.state()->loaded());
    QVERIFY_THROWS_EXCEPTION(StateError, controller.db());
    try {
        // The message is compared too, so the error is caught by hand. QFAIL leaves the test if
        // the save returns normally.
        wait(controller.save(Kind::wallets, recordOf(R"({"name":"Cash"})")));
        QFAIL("no error");
    } catch (const StateError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("No account is open."));
    }
    QVERIFY(controller.state()->wallets().isEmpty());
    QVERIFY_THROWS_EXCEPTION(StateError, wait(controller.deleteRecord(Kind::wallets, "x")));
}

void TestDataController::saveGivesAnIdAndUpdatesTheSameRow() {
    Fixture f;
    // The record has no syncId, so the save has to make one and hand it back. The 36 characters
    // are the length of a UUID written without braces: 32 hexadecimal digits and 4 hyphens.
    const QString id =
        wait(f.controller->save(Kind::wallets, recordOf(R"({"name":"Cash","future":{"k":1}})")));
    QCOMPARE(id.size(), 36);
    QCOMPARE(f.state().record(Kind::wallets, id)->data.syncIdString(), id);
    // The edit starts from the stored record, so it carries the id given by the first save. That
    // id is what makes the second save an update: the same id comes back and one row remains.
    OrderedJson edited = f.state().record(Kind::wallets, id)->data.toJson();
    edited["name"] = "Pocket";
    QCOMPARE(wait(f.controller->save(Kind::wallets, Record::fromJson(edited))), id);
    QCOMPARE(f.onDisk("kind = 'wallets'"), 1);
    // Reading back from the file shows that the field "future", which means nothing to the store,
    // survived both saves, and that the fields kept their order with id and stamp added behind
    // them.
    const auto stored = wait(f.db->loadAll());
    QCOMPARE(stored[0].data.jsonText(),
             std::string_view(R"({"name":"Pocket","future":{"k":1},"syncId":")" + id.toStdString() +
                              R"(","updatedAt":"2026-03-05T09:30:00"})"));
}

void TestDataController::saveAllStampsOnceAndStoresLive() {
    Fixture f;
    // One batch with five spellings of a record: a deletion mark with an old stamp, no stamp, odd
    // spacing, a stamp in the middle, and a stamp holding an escape.
    wait(f.controller->saveAll(
        {{Kind::transactions, recordOf(R"({"syncId":"a","deleted":true,"updatedAt":"old"})")},
         {Kind::transactions, recordOf(R"({"syncId":"b"})")},
         {Kind::transactions, recordOf(R"({ "n":1.50, "syncId":"c" } )")},
         {Kind::transactions, recordOf(R"({ "n":1.50, "syncId":"d", "updatedAt":"old" ,"x":[1]})")},
         {Kind::transactions, recordOf(R"({"syncId":"e","updatedAt":"ol\u0064","n":1.50})")}}));
    // Saving a record makes it live again, so for "a" the deletion mark is taken out of the text
    // and the old stamp gives way to the new one.
    const auto a = f.state().record(Kind::transactions, "a");
    const auto b = f.state().record(Kind::transactions, "b");
    QCOMPARE(a->data.jsonText(), std::string_view(R"({"syncId":"a","updatedAt":"2026-03-05T09:30:00"})"));
    // Without a stamp or a deletion mark, the record keeps its text as written, the stamp added last.
    QCOMPARE(b->data.jsonText(), std::string_view(R"({"syncId":"b","updatedAt":"2026-03-05T09:30:00"})"));
    // The stamp goes in directly before the closing brace, after the space that stood there. The
    // amount remains 1.50, where parsing and writing it anew could have shortened it to 1.5.
    QCOMPARE(f.state().record(Kind::transactions, "c")->data.jsonText(),
             std::string_view(R"({ "n":1.50, "syncId":"c" ,"updatedAt":"2026-03-05T09:30:00"})"));
    // A stamp already there is replaced where it stands, the rest of the text as written, escaped or not.
    QCOMPARE(f.state().record(Kind::transactions, "d")->data.jsonText(),
             std::string_view(R"({ "n":1.50, "syncId":"d", "updatedAt":"2026-03-05T09:30:00" ,"x":[1]})"));
    // The old stamp was written with an escape, so its length in the text differs from the length
    // of its value. The replacement has to cover the whole spelling, or the rest of it would be
    // left behind.
    QCOMPARE(f.state().record(Kind::transactions, "e")->data.jsonText(),
             std::string_view(R"({"syncId":"e","updatedAt":"2026-03-05T09:30:00","n":1.50})"));
    QCOMPARE(a->updatedAt.toString(), b->updatedAt.toString());
    QVERIFY(!a->deleted);
    // All five count as live on disk, including "a", which came in marked as deleted.
    QCOMPARE(f.onDisk("deleted = 0"), 5);
    QCOMPARE(f.state().transactions().size(), size_t(5));
}

// The demo has no server to send changes to, so the same two saves are expected to give different
// marks in the two accounts.
void TestDataController::serverAccountRowsAreDirty_data() {
    QTest::addColumn<bool>("demo");
    QTest::newRow("server account") << false;
    QTest::newRow("demo") << true;
}

void TestDataController::serverAccountRowsAreDirty() {
    QFETCH(bool, demo);
    Fixture f(demo);
    // Loading has already moved the revision, so the test measures from here. Two separate saves
    // raise it by two, in the demo as well.
    const qint64 revision = f.state().revision();
    wait(f.controller->save(Kind::wallets, recordOf(R"({"name":"A"})")));
    wait(f.controller->save(Kind::wallets, recordOf(R"({"name":"B"})")));
    QCOMPARE(f.state().revision(), revision + 2);
    // Snapshot, file and hook have to agree: two dirty rows and two requests for a server account,
    // none of either for the demo.
    QCOMPARE(f.state().pendingChanges(), demo ? 0 : 2);
    QCOMPARE(f.onDisk("dirty = 1"), demo ? 0 : 2);
    QCOMPARE(f.syncsAsked, demo ? 0 : 2);
}

void TestDataController::syncIdOfAnotherTypeRaisesFirst() {
    Fixture f;
    const qint64 revision = f.state().revision();
    // The valid record stands first on purpose. If ids were checked one by one while writing, "ok"
    // would already be stored when 42, a number where text is required, is found.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             wait(f.controller->saveAll({{Kind::wallets, recordOf(R"({"syncId":"ok"})")},
                                                         {Kind::wallets, recordOf(R"({"syncId":42})")}})));
    // An unchanged revision shows that the batch was refused before a snapshot was installed, not
    // installed and then taken back.
    QCOMPARE(f.state().revision(), revision);
    QCOMPARE(f.onDisk("1"), 0);
}

// Every field that holds money, of every kind: above the largest amount the whole batch is refused
// before anything is shown or written, whoever saves it, and the refusal names the record and the field.
void TestDataController::everyAmountFieldPassesTheGate_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    // A field that is missing from this list is not covered by the test, so a new money field
    // needs its pair here. A kind with two amounts appears twice, because the gate has to look at
    // both.
    const std::pair<QString, const char*> fields[] = {
        {Kind::transactions, "amount"},
        {Kind::transfers, "amount"},
        {Kind::transfers, "fee"},
        {Kind::budgets, "amount"},
        {Kind::recurring, "amount"},
        {Kind::goals, "targetAmount"},
        {Kind::goalContributions, "amount"},
        {Kind::debts, "amount"},
        {Kind::debts, "budgetedRepayment"},
        {Kind::debtPayments, "amount"},
        {Kind::events, "budget"},
        {Kind::wallets, "initialBalance"},
        {Kind::wallets, "creditLimit"},
        {Kind::contactRules, "minAmount"},
        {Kind::contactRules, "maxAmount"},
    };
    // The row name joins the two, for instance "wallets.creditLimit", so a failure names the field
    // at once.
    for (const auto& [kind, field] : fields)
        QTest::addRow("%s.%s", qPrintable(kind), field) << kind << QString::fromLatin1(field);
}

void TestDataController::everyAmountFieldPassesTheGate() {
    QFETCH(QString, kind);
    QFETCH(QString, field);
    Fixture f;
    const qint64 revision = f.state().revision();
    // The value is put in as raw JSON. Text values therefore bring their own quotes, while 1e15,
    // true and [1] go in as they are.
    const auto withField = [&](const char* id, const char* value) {
        return recordOf(qPrintable(QStringLiteral(R"({"syncId":"%1","%2":%3})").arg(id, field, value)));
    };
    // The limit is 999999999999.99 in either direction. 1000000000000 lies one cent above it, and
    // -999999999999.995 half a cent beyond it on the negative side. The last four are not numbers
    // at all: two texts, a boolean and an array.
    const char* refused[] = {
        "1e15", "1000000000000", "-999999999999.995", "99999999999999999", "\"NaN\"", "\"abc\"", "true",
        "[1]"};
    for (const char* value : refused) {
        try {
            // The good record comes before the bad one, so a gate that checked and wrote record by
            // record would leave "fine" behind. The message has to name "bad", not merely the
            // batch.
            wait(f.controller->saveAll({{kind, withField("fine", "12")}, {kind, withField("bad", value)}}));
            QFAIL(qPrintable(QStringLiteral("%1 was saved").arg(value)));
        } catch (const AmountRefused& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("syncId \"bad\"")), e.what());
            QVERIFY2(QString::fromUtf8(e.what()).contains(u'"' + field + u'"'), e.what());
        }
        // Nothing has changed after a refusal, which also lets the next value start from the same
        // empty account.
        QCOMPARE(f.state().revision(), revision);
        QCOMPARE(f.onDisk("1"), 0);
    }
    // The largest amount itself, null and an absent field pass.
    wait(f.controller->saveAll({{kind, withField("top", "-999999999999.99")},
                                {kind, withField("none", "null")},
                                {kind, recordOf(R"({"syncId":"bare"})")}}));
    QCOMPARE(f.onDisk("1"), 3);
    // The limit with a minus sign is accepted, so it applies to the size of the amount and belongs
    // to the allowed range.
    QCOMPARE(f.state().record(kind, "top")->data.field(field.toStdString()).number, -999999999999.99);
}

// The first column is raw JSON, the second the text form after saving. Halves are rounded away
// from zero: 12.345 becomes 12.35 and -1.005 becomes -1.01. The second case is the hard one,
// because the nearest double to 1.005 lies slightly below it, and rounding that binary value would
// give 1.00.
void TestDataController::amountsAreKeptToTheCent_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("half a cent up") << "12.345"
                                    << "12.35";
    QTest::newRow("half a cent down, away from zero") << "-1.005"
                                                      << "-1.01";
    QTest::newRow("binary noise") << "0.30000000000000004"
                                  << "0.3";
    // An amount that rounds to nothing, and a negative zero, both end as plain 0.0 without a sign.
    QTest::newRow("below a cent") << "0.001"
                                  << "0.0";
    QTest::newRow("negative zero") << "-0.0"
                                   << "0.0";
    // An amount already within two decimals is not rewritten, so 1200 does not turn into 1200.0.
    QTest::newRow("a whole number stays as written") << "1200"
                                                     << "1200";
    QTest::newRow("cents stay as written") << "-250.75"
                                           << "-250.75";
    QTest::newRow("a number written as text") << "\"12.345\""
                                              << "12.35";
}

void TestDataController::amountsAreKeptToTheCent() {
    QFETCH(QString, value);
    QFETCH(QString, stored);
    Fixture f;
    const QString json = QStringLiteral(R"({"syncId":"t","amount":%1,"note":"kept"})").arg(value);
    // Both records have the id "t". They do not replace each other because a record is found by
    // kind and id together.
    wait(f.controller->saveAll(
        {{Kind::transactions, recordOf(qPrintable(json))}, {Kind::transfers, recordOf(qPrintable(json))}}));
    for (const QString& kind : {Kind::transactions, Kind::transfers}) {
        const Record r = f.state().record(kind, "t")->data;
        // The amount is rewritten inside the record while its neighbour "note" has to come through
        // untouched.
        QCOMPARE(QString::fromStdString(r.field("amount").textForm()), stored);
        QCOMPARE(r.field("note").text, std::string("kept"));
    }
}

// Deleting an id that does not exist is no error. The revision still rises by one, but no row and
// no tombstone is written for it.
void TestDataController::deletingAMissingRecordRaisesTheRevision() {
    Fixture f;
    const qint64 revision = f.state().revision();
    wait(f.controller->deleteRecord(Kind::transactions, "nowhere"));
    QCOMPARE(f.state().revision(), revision + 1);
    QCOMPARE(f.onDisk("1"), 0);
}

void TestDataController::deleteOutsideTheDemoLeavesATombstone() {
    Fixture f(false, {row(Kind::transactions,
                          R"({"syncId":"t","date":"2026-03-01T10:00:00","updatedAt":"2026-03-01T10:00:00"})"),
                      row(Kind::wallets, R"({"syncId":"w"})")});
    // Moving the clock makes the time of the deletion, 09:31, differ from the 09:30 at which the
    // account was opened, so the stamp checked below can come from the deletion alone.
    f.clock->advanceSecs(60);
    wait(f.controller->deleteAll({{Kind::transactions, "t"}, {Kind::wallets, "w"}}));
    QVERIFY(f.state().transactions().isEmpty());
    QVERIFY(!f.state().walletById().contains("w"));
    QCOMPARE(f.state().pendingChanges(), 2);
    // A tombstone is missing from the lists and from walletById() but is still found by record(),
    // which is how its flags can be checked.
    const auto t = f.state().record(Kind::transactions, "t");
    QVERIFY(t->deleted && t->dirty);
    QCOMPARE(t->updatedAt.toString(), QStringLiteral("2026-03-05T09:31:00"));
    // The deletion stamps the row and leaves the record's own text alone, so the old updatedAt is
    // still inside it and differs from the row's stamp.
    QCOMPARE(
        t->data.jsonText(),
        std::string_view(R"({"syncId":"t","date":"2026-03-01T10:00:00","updatedAt":"2026-03-01T10:00:00"})"));
    QCOMPARE(f.onDisk("deleted = 1 AND dirty = 1"), 2);
    // Two records were deleted in one batch, so the hook ran once.
    QCOMPARE(f.syncsAsked, 1);
}

// In the demo a deletion removes the row itself. Three rows less two leaves one, and record()
// finds nothing where a server account would still show a tombstone.
void TestDataController::demoDeletePurgesInOneBatch() {
    Fixture f(true, {row(Kind::transactions, R"({"syncId":"t"})"), row(Kind::wallets, R"({"syncId":"w"})"),
                     row(Kind::wallets, R"({"syncId":"keep"})")});
    wait(f.controller->deleteAll({{Kind::transactions, "t"}, {Kind::wallets, "w"}}));
    QCOMPARE(f.onDisk("1"), 1);
    QVERIFY(!f.state().record(Kind::wallets, "w"));
    QCOMPARE(f.syncsAsked, 0);

    // One batch: when the engine refuses the second deletion, the first is not applied either, and the
    // snapshot shows both records again.
    wait(f.controller->saveAll({{Kind::transactions, recordOf(R"({"syncId":"t2"})")}}));
    // A trigger is stored in the file, so it also fires for the controller's own connection. ABORT
    // undoes just the statement that failed, not the transaction around it, so "t2", which is
    // listed first, stays on disk only if the batch as a whole is rolled back.
    RawSqlite(f.db->path())
        .exec("CREATE TRIGGER refuse BEFORE DELETE ON records WHEN OLD.sync_id = 'keep' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QVERIFY_THROWS_EXCEPTION(
        StoreError, wait(f.controller->deleteAll({{Kind::transactions, "t2"}, {Kind::wallets, "keep"}})));
    // The two rows are "keep" and "t2".
    QCOMPARE(f.onDisk("1"), 2);
    QVERIFY(f.state().record(Kind::transactions, "t2"));
    QVERIFY(f.state().record(Kind::wallets, "keep"));
}

void TestDataController::failedWriteRestoresPriorRows_data() {
    QTest::addColumn<bool>("deleting");
    QTest::newRow("save") << false;
    QTest::newRow("delete") << true;
}

void TestDataController::failedWriteRestoresPriorRows() {
    QFETCH(bool, deleting);
    // The seeded wallet is clean and live. Those flags have to come back along with its text,
    // whether the failed write was a save or a deletion.
    Fixture f(false, {row(Kind::wallets, R"({"syncId":"w","name":"Cash"})")});
    const int syncs = f.syncsAsked;
    // This second connection holds the lock until the ROLLBACK further down, so the controller's
    // write fails in the engine after the snapshot has already been given the new rows.
    RawSqlite lock(f.db->path());
    lock.exec("BEGIN EXCLUSIVE"); // the engine now refuses every write of the account
    QVERIFY_THROWS_EXCEPTION(
        StoreError,
        wait(deleting ? f.controller->deleteRecord(Kind::wallets, "w")
                      : f.controller->saveAll({{Kind::wallets, recordOf(R"({"syncId":"w","name":"Bank"})")},
                                               {Kind::wallets, recordOf(R"({"syncId":"n"})")}})));
    lock.exec("ROLLBACK");
    const auto w = f.state().record(Kind::wallets, "w");
    QCOMPARE(w->data.jsonText(), std::string_view(R"({"syncId":"w","name":"Cash"})"));
    QVERIFY(!w->deleted && !w->dirty);
    // "n" had no row before the batch, so restoring it means taking it out of the snapshot again.
    QVERIFY(!f.state().record(Kind::wallets, "n"));
    QCOMPARE(f.state().wallets().size(), 1);
    // A write that failed leaves nothing to send, so the hook must not run for it.
    QCOMPARE(f.syncsAsked, syncs);
}

// Two writes to the same wallet overlap and the first fails. Putting "Cash" back at that point
// would wipe out "Bank", so a row may be restored only while it is still the one the failed write
// installed.
void TestDataController::failedWriteKeepsALaterRewrite() {
    Fixture f(false, {row(Kind::wallets, R"({"syncId":"w","name":"Cash"})")});
    RawSqlite(f.db->path())
        .exec(R"(CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.data LIKE '%"boom"%' )"
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Both writes are on their way before the first one fails.
    auto failing = f.controller->save(Kind::wallets, recordOf(R"({"syncId":"w","name":"boom"})"));
    // Started without returning to the event loop, so the failure of the first save cannot have
    // been handled yet when this one replaces the row.
    auto later = f.controller->save(Kind::wallets, recordOf(R"({"syncId":"w","name":"Bank"})"));
    QVERIFY_THROWS_EXCEPTION(StoreError, wait(std::move(failing)));
    wait(std::move(later));
    QCOMPARE(f.state().wallets().first().name(), QStringLiteral("Bank"));
    QCOMPARE(f.onDisk(R"(data LIKE '%"Bank"%')"), 1);
}

void TestDataController::failedLoadIsReported() {
    // The fixture's own controller has loaded by now. It supplies the file, and a second
    // controller opens that file once it is broken.
    Fixture f;
    // A row that cannot be read is only left out, and a damaged file replaced: a table that is gone is a
    // failure the store cannot mend.
    RawSqlite(f.db->path()).exec("DROP TABLE records");
    FakeAccountDatabase account;
    DataController controller(account, f.clock);
    // The spy is attached before the account is set, because setting it starts the load. The
    // minute is an upper bound: wait() returns as soon as the signal comes.
    QSignalSpy failed(&controller, &DataController::loadFailed);
    account.set(f.db);
    QVERIFY(failed.wait(60000));
    // A failed load leaves the snapshot unloaded, so an account that could not be read is not
    // mistaken for an empty one.
    QVERIFY(!controller.state()->loaded());
}

// The result of a load arrives through the event loop. Nothing runs that loop between setting the
// account and calling saveAll, so the save is certain to come before the loaded rows are
// installed.
void TestDataController::writeWhileLoadingSurvivesTheLoad() {
    Fixture f(false, {row(Kind::wallets, R"({"syncId":"old"})")});
    FakeAccountDatabase account;
    DataController controller(account, f.clock);
    account.set(f.db);
    QVERIFY(!controller.state()->loaded());
    auto saving = controller.saveAll({{Kind::wallets, recordOf(R"({"syncId":"new"})")}});
    QVERIFY(controller.state()->record(Kind::wallets, "new")); // installed before the first wait
    // The save puts its row into the snapshot but does not mark it as loaded: the rows on disk are
    // still to come.
    QVERIFY(!controller.state()->loaded());
    wait(std::move(saving));
    waitLoaded(controller);
    // The load has to merge with what is there. Replacing the snapshot by the rows read could lose
    // "new", and keeping the snapshot as it was would lose "old".
    QVERIFY(controller.state()->record(Kind::wallets, "old"));
    QVERIFY(controller.state()->record(Kind::wallets, "new"));
    QCOMPARE(f.onDisk("1"), 2);
}

void TestDataController::loadAfterSignOutInstallsNothing() {
    Fixture f(false, {row(Kind::wallets, R"({"syncId":"w"})")});
    FakeAccountDatabase account;
    DataController controller(account, f.clock);
    // The account is taken away again before the event loop has run, so the load is still under
    // way when its account is gone.
    account.set(f.db);
    account.set(nullptr);
    // The worker runs jobs in order: once this answers, the load has been read and handed back.
    wait(f.db->meta("me"));
    // Delivers what is still queued for this thread. Without it the checks below could pass merely
    // because the late result had not arrived yet.
    QCoreApplication::processEvents();
    // The state is the same as for a controller that had no account from the start: loaded and
    // empty, without the wallet "w".
    QVERIFY(controller.state()->loaded());
    QVERIFY(controller.state()->wallets().isEmpty());
}

void TestDataController::replaceInstallsTheSet() {
    Fixture f;
    QSignalSpy changed(f.controller.get(), &DataController::changed);
    const auto set = DataSet::fromRecords({row(Kind::goals, R"({"syncId":"g"})")}, f.clock);
    // These compare the set itself: the controller installs and returns the very set it was given,
    // and announces it once.
    QCOMPARE(f.controller->replace(set), set);
    QCOMPARE(f.controller->state(), set);
    QCOMPARE(changed.count(), 1);
}

void TestDataController::writeBatchIsOneSnapshotAndOneTransaction_data() {
    QTest::addColumn<bool>("demo");
    QTest::newRow("server account") << false;
    QTest::newRow("demo") << true;
}

void TestDataController::writeBatchIsOneSnapshotAndOneTransaction() {
    QFETCH(bool, demo);
    Fixture f(demo, {row(Kind::wallets, R"({"syncId":"w"})"), row(Kind::wallets, R"({"syncId":"both"})"),
                     row(Kind::transactions, R"({"syncId":"t","amount":1})")});
    const QString now = QStringLiteral("2026-03-05T09:30:00");
    QSignalSpy snapshots(f.controller.get(), &DataController::changed);
    // The wallet "both" is deleted and saved in the same batch, and the save wins because
    // deletions are applied first. The goal "nowhere" does not exist, and the new goal comes in
    // with a deletion mark and no id.
    wait(f.controller->writeBatch(
        {{Kind::wallets, "w"}, {Kind::wallets, "both"}, {Kind::goals, "nowhere"}},
        DataController::stampChanges({{Kind::transactions, recordOf(R"({"syncId":"t","amount":5})")},
                                      {Kind::wallets, recordOf(R"({"syncId":"both","name":"Kept"})")},
                                      {Kind::goals, recordOf(R"({"name":"Car","deleted":true})")}},
                                     now, !demo)));
    // Three deletions and three saves give one change signal, so no listener sees the account with
    // half of the batch applied.
    QCOMPARE(snapshots.count(), 1);
    QVERIFY(!f.state().walletById().contains("w"));
    QCOMPARE(f.state().walletById().value("both", Wallet(Record())).name(), QStringLiteral("Kept"));
    QCOMPARE(f.state().transactions().first().amount(), 5.0);
    QCOMPARE(f.state().goals().size(), 1);
    QVERIFY(!f.state().goals().first().data().has("deleted"));
    // In the demo the row of "w" is gone, so the wallets can be counted as they are. A server
    // account keeps its tombstone, which has to be left out to arrive at the same single wallet.
    QCOMPARE(f.onDisk(demo ? "kind = 'wallets'" : "kind = 'wallets' AND deleted = 0"), 1);
    // The four dirty rows are the tombstone of "w", the transaction "t", the wallet "both" and the
    // new goal. A row written for "nowhere" would make it five.
    QCOMPARE(f.onDisk("dirty = 1"), demo ? 0 : 4);

    // One transaction: when the engine refuses the new goal, the deletion before it is not written
    // either, and the snapshot shows the wallet again.
    RawSqlite(f.db->path())
        .exec(R"(CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.data LIKE '%"boom"%' )"
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QVERIFY_THROWS_EXCEPTION(
        StoreError, wait(f.controller->writeBatch(
                        {{Kind::wallets, "both"}},
                        DataController::stampChanges({{Kind::goals, recordOf(R"({"name":"boom"})")}}, now, !demo))));
    QVERIFY(f.state().walletById().contains("both"));
    QCOMPARE(f.state().goals().size(), 1);
    QCOMPARE(f.onDisk("kind = 'wallets' AND deleted = 0"), 1);
}

void TestDataController::stampingChecksEveryIdFirst() {
    // Stamping is a static function and takes the time and the dirty mark as arguments, so no
    // account is needed here. The valid id in front does not save the batch from the numeric one
    // behind it.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             DataController::stampChanges({{Kind::wallets, recordOf(R"({"syncId":"a"})")},
                                                           {Kind::wallets, recordOf(R"({"syncId":7})")}},
                                                          QStringLiteral("2026-03-05T09:30:00"), true));
}

namespace {
// Records of every form a batch stamps: an edited copy with its stamp, one with an id and no stamp, one
// without an id, a tombstone's copy, and amounts the gate rewrites (more than two decimals, a text).
std::vector<RecordChange> changesOfEveryForm(int n) {
    // The form follows from the remainder of i divided by 5, and i is also part of the id and of
    // most amounts, so a row that ended up at the wrong index would show. At i = 1 the amount is
    // 1.125, which the gate turns into 1.13.
    std::vector<RecordChange> changes;
    for (int i = 0; i < n; ++i) {
        const std::string id = "\"syncId\":\"s" + std::to_string(i) + "\",";
        std::string text;
        switch (i % 5) {
        case 0:
            text =
                "{" + id + "\"amount\":-" + std::to_string(i) + ".5,\"updatedAt\":\"2020-01-01T00:00:00\"}";
            break;
        case 1:
            text = "{" + id + "\"amount\":" + std::to_string(i) + ".125,\"note\":\"n\"}";
            break;
        case 2:
            // The one form without an id: stamping has to make one. Of 20000 records, 4000 are of
            // this form.
            text = "{\"amount\":" + std::to_string(i) + "}";
            break;
        case 3:
            text = "{" + id + "\"amount\":\"" + std::to_string(i) + ".10\",\"deleted\":true}";
            break;
        default:
            text = "{" + id + "\"name\":\"w\",\"initialBalance\":0.005}";
        }
        // The default form has an initialBalance, which is an amount of wallets, so the kind has
        // to change together with the text or the gate would not look at that field.
        changes.push_back({i % 5 == 4 ? Kind::wallets : Kind::transactions, recordOf(text.c_str())});
    }
    return changes;
}
} // namespace

void TestDataController::largeStampingAsOneRecordAtATime() {
    // A batch large enough to be stamped in parts gives each record what stamping it alone gives.
    const QString now = QStringLiteral("2026-03-05T09:30:00");
    const std::vector<RecordChange> changes = changesOfEveryForm(20000);
    // The list is passed on unchanged and used again below, where each of its records is stamped
    // alone for comparison. Row i has to belong to change i, so parts stamped separately must be
    // joined in the order of the input.
    const std::vector<StoredRecord> rows = DataController::stampChanges(changes, now, true);
    QCOMPARE(rows.size(), changes.size());
    QSet<QString> ids;
    for (size_t i = 0; i < changes.size(); ++i) {
        const StoredRecord alone = DataController::stampChanges({changes[i]}, now, true).front();
        QCOMPARE(rows[i].kind.text(), alone.kind.text());
        QCOMPARE(rows[i].updatedAt.toString(), now);
        QVERIFY(rows[i].dirty && !rows[i].deleted);
        OrderedJson a = rows[i].data.toJson(), b = alone.data.toJson();
        // A record without an id gets a new one of its own.
        QVERIFY(!rows[i].data.syncIdString().isEmpty());
        ids.insert(rows[i].data.syncIdString());
        // Both runs make up their own id for this form, so the ids differ by nature and are
        // removed before the rest is compared.
        if (i % 5 == 2) a.erase("syncId"), b.erase("syncId");
        QCOMPARE(QString::fromStdString(a.dump()), QString::fromStdString(b.dump()));
    }
    // As many different ids as records: no id was made twice, not even in two different parts.
    QCOMPARE(ids.size(), qsizetype(changes.size()));
}

void TestDataController::largeStampingRefusesItsFirstBadRecord_data() {
    QTest::addColumn<int>("amountAt");
    QTest::addColumn<int>("idAt");
    // The numbers are the places of the two bad records among 20000. The lower one decides which
    // error is expected: amount at 6000 against id at 15000 means the amount is refused, while in
    // the other two rows the id comes first.
    QTest::newRow("an amount early, an id late") << 6000 << 15000;
    QTest::newRow("an id early, an amount late") << 1500 << 19000;
    QTest::newRow("both in one part") << 12000 << 11000;
}

void TestDataController::largeStampingRefusesItsFirstBadRecord() {
    // Stamped in parts, a batch with two bad records is refused for the first of them, as it would be
    // stamped in one pass.
    QFETCH(int, amountAt);
    QFETCH(int, idAt);
    std::vector<RecordChange> changes = changesOfEveryForm(20000);
    changes[size_t(amountAt)].data = recordOf(R"({"syncId":"too large","amount":1e15})");
    changes[size_t(idAt)].data = recordOf(R"({"syncId":7,"amount":1})");
    // Kept as a function because the second branch stamps twice, once for the type of the error
    // and once to tell the two errors apart.
    const auto stamping = [&] {
        return DataController::stampChanges(changes, QStringLiteral("2026-03-05T09:30:00"), true);
    };
    if (amountAt < idAt) {
        try {
            stamping();
            QFAIL("the batch was stamped");
        } catch (const AmountRefused& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(QLatin1String("too large")));
        }
    } else {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, stamping());
        // The refusal of an amount is caught first. If it also counted as an invalid_argument, the
        // check above would accept it, and this one would still notice that the wrong record was
        // named.
        try {
            stamping();
        } catch (const AmountRefused&) {
            QFAIL("the later record was the one refused");
        } catch (const std::invalid_argument&) {
        }
    }
}

void TestDataController::largeBatchIsBuiltAsideAndKeepsALaterSave_data() {
    QTest::addColumn<bool>("demo");
    QTest::newRow("server account") << false;
    QTest::newRow("demo") << true;
}

void TestDataController::largeBatchIsBuiltAsideAndKeepsALaterSave() {
    // An import's snapshot is built off the interface thread; a save made while it is built is not lost
    // when it arrives, and neither are the imported rows.
    QFETCH(bool, demo);
    Fixture f(demo, {row(Kind::transactions, R"({"syncId":"old","amount":1})")});
    std::vector<RecordChange> changes;
    // The amounts run from -1 for "t0" to -5000 for "t4999", all within the gate's limit.
    for (int i = 0; i < 5000; ++i) {
        OrderedJson t = OrderedJson::object();
        t["syncId"] = "t" + std::to_string(i);
        t["amount"] = -1.0 - i;
        changes.push_back({Kind::transactions, Record::fromJson(t)});
    }
    auto writing = f.controller->writeBatch(
        {{Kind::transactions, "old"}}, DataController::stampChanges(std::move(changes), QStringLiteral("2026-03-05T09:30:00"), !demo));
    // Right after the call the snapshot still shows just "old". A small save shows its row before
    // the first wait, but a batch of this size does not, and that opens the gap in which the next
    // save is made.
    QCOMPARE(f.state().transactions().size(), size_t(1));
    wait(f.controller->save(Kind::wallets, recordOf(R"({"syncId":"late","name":"Late"})")));
    wait(std::move(writing));
    // 5000 and not 5001, because "old" was deleted by the same batch.
    QCOMPARE(f.state().transactions().size(), size_t(5000));
    // The demo has removed the row, while a server account still finds it as a tombstone. Both are
    // accepted here.
    QVERIFY(!f.state().record(Kind::transactions, "old") || f.state().record(Kind::transactions, "old")->deleted);
    QVERIFY(f.state().walletById().contains("late"));
    QCOMPARE(f.onDisk("kind = 'transactions' AND deleted = 0"), 5000);
    QCOMPARE(f.onDisk("kind = 'wallets'"), 1);
}

void TestDataController::largeBatchThatFailsLeavesTheRowsBefore_data() {
    QTest::addColumn<bool>("demo");
    QTest::newRow("server account") << false;
    QTest::newRow("demo") << true;
}

void TestDataController::largeBatchThatFailsLeavesTheRowsBefore() {
    // A batch built off the interface thread that the engine refuses: the rows it changed, removed or
    // added are as they were before it, in the snapshot and on disk.
    QFETCH(bool, demo);
    // The batch touches rows in three ways: it changes "t7" from 1 to -8, removes the wallet
    // "gone" and adds the other 4999 transactions.
    Fixture f(demo, {row(Kind::transactions, R"({"syncId":"t7","amount":1})"),
                     row(Kind::wallets, R"({"syncId":"gone","name":"Gone"})")});
    std::vector<RecordChange> changes;
    for (int i = 0; i < 5000; ++i) {
        OrderedJson t = OrderedJson::object();
        t["syncId"] = "t" + std::to_string(i);
        t["amount"] = -1.0 - i;
        // Just the last record sets off the trigger, so the rest of the batch consists of rows the
        // engine would have accepted and has to give up again.
        if (i == 4999) t["note"] = "boom";
        changes.push_back({Kind::transactions, Record::fromJson(t)});
    }
    RawSqlite(f.db->path())
        .exec(R"(CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.data LIKE '%"boom"%' )"
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QVERIFY_THROWS_EXCEPTION(
        StoreError, wait(f.controller->writeBatch(
                        {{Kind::wallets, "gone"}},
                        DataController::stampChanges(std::move(changes), QStringLiteral("2026-03-05T09:30:00"), !demo))));
    QCOMPARE(f.state().transactions().size(), size_t(1));
    // The old amount of "t7" is back. A value of -8 would mean that the failed batch had left its
    // own version in the snapshot.
    QCOMPARE(f.state().transactions().first().amount(), 1.0);
    QCOMPARE(f.state().walletById().value("gone", Wallet(Record())).name(), QStringLiteral("Gone"));
    QCOMPARE(f.onDisk("kind = 'transactions'"), 1);
    QCOMPARE(f.onDisk("kind = 'wallets' AND deleted = 0"), 1);
}

// The notice of a damaged file names the copy kept aside, and says plainly whether changes not yet synced
// were lost, may have been (when the file no longer lists its rows), or were not; it never promises that
// everything comes down again.
void TestDataController::damagedFileNoticeSaysWhatWasLost_data() {
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("lost"); // -1: not known
    QTest::addColumn<int>("lostUnsynced");
    QTest::addColumn<QString>("says");
    // The first two rows differ in number alone: "All 40 of its records" against "Its 1 record".
    QTest::newRow("all kept") << 40 << 0 << 0 << "All 40 of its records were recovered.";
    QTest::newRow("the only one kept") << 1 << 0 << 0 << "Its 1 record was recovered.";
    QTest::newRow("some lost, all synced")
        << 38 << 2 << 0 << "38 records were recovered from it; 2 could not be read. None of them held changes not "
                           "yet synced: they come back with the next sync.";
    // Of the 10 records lost, 4 held unsynced changes and are gone for good. The other 6 are on
    // the server, so the notice may say that they come back.
    QTest::newRow("some lost, some unsynced")
        << 30 << 10 << 4 << "30 records were recovered from it; 10 could not be read. 4 of them held changes not "
                            "yet synced, which are lost; the others come back with the next sync.";
    QTest::newRow("one lost, unsynced")
        << 0 << 1 << 1 << "0 records were recovered from it; 1 could not be read. It held changes not yet synced, "
                          "which are lost.";
    // With both counts unknown the notice gives no figure for the loss and says "may be lost" in
    // place of a plain yes or no.
    QTest::newRow("not known")
        << 1 << -1 << -1 << "1 record was recovered from it; others could not be read. Changes made on this device "
                            "and not yet synced may be lost. Records already synced come back with the next sync.";
}

void TestDataController::damagedFileNoticeSaysWhatWasLost() {
    QFETCH(int, kept);
    QFETCH(int, lost);
    QFETCH(int, lostUnsynced);
    QFETCH(QString, says);
    const QString aside = QStringLiteral("/home/amina/Documents/kivora_u-1.db.damaged-1");
    // A table column holds a plain int, so -1 stands for a missing count and becomes an empty
    // optional. Zero stays a real count, because "none lost" and "not known" lead to different
    // sentences.
    const auto known = [](int n) { return n < 0 ? std::nullopt : std::optional<int>(n); };
    const QString notice = DataController::damagedFileNotice(aside, kept, known(lost), known(lostUnsynced));
    // The whole text is compared, so a change of wording in the notice has to be made in the table
    // as well.
    QCOMPARE(notice, QStringLiteral("The data file on this device was damaged and was kept aside as ") + aside +
                         QStringLiteral(". ") + says);
    QVERIFY(!notice.contains(QStringLiteral("downloaded")));
}

// Supplies main() with a QCoreApplication and no graphical platform. The event loop that signals
// and waiting coroutines need comes with it. The include after it is required because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDataController)
#include "test_data_controller.moc"
