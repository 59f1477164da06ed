// The snapshot: grouping and order of rows, changes that share what they do not touch, typed lists in their
// orders, tombstones hidden but counted, the settings record every device agrees on, and dated lists
// derived from the previous snapshot that match a fresh build.

#include "data/models/kind.h"
#include "data/store/data_set.h"
#include "fixed_clock.h"
#include "json_text.h"
#include "store_rows.h"

#include <QTest>
#include <random>

using namespace elmaro;
using elmaro::test::row;

namespace {

// The hour is fixed at noon, so a test can place a record before or after "now" within the clock's
// own day.
std::shared_ptr<const Clock> clockAt(int y, int m, int d) {
    return std::make_shared<test::FixedClock>(y, m, d, 12);
}

// Reads the raw table, so tombstones are listed too, unlike the typed lists taken by the overload
// below.
QStringList idsOf(const RecordTable& table) {
    QStringList out;
    table.forEach([&](const StoredRecord& r) { out << r.data.syncIdString(); });
    return out;
}

// Works on a typed list of views. For a RecordTable the plain function above is chosen, because a
// non-template wins over a template on an equal match.
template <class List> QStringList idsOf(const List& views) {
    QStringList out;
    for (const auto& v : views)
        out << v.syncId();
    return out;
}

// The bytes belong to the returned array. Callers take constData() inside the same expression that
// uses it, because the pointer dies with the temporary.
QByteArray json(const QString& text) {
    return text.toUtf8();
}

} // namespace

// QTest runs the private slots in the order they are declared. A slot whose name ends in _data is
// not a test itself: it fills the table of rows for which the slot of the same name runs once per
// row.
class TestDataSet : public QObject {
    Q_OBJECT
private slots:
    void dirtyRowsFoundInTableOrder();
    void rowsGroupByKindInRowOrder();
    void withRecordsKeepsPlacesAndSharesUntouchedKinds();
    void tombstonesHiddenButCounted();
    void listOrders_data();
    void listOrders();
    void undatedSortsAsNow();
    void prefsDefaults();
    void prefsTakesLatestSettings_data();
    void prefsTakesLatestSettings();
    void pendingMessagesCountOnlyWhileSynchronised();
    void derivedListsMatchAFreshBuild_data();
    void derivedListsMatchAFreshBuild();
    void openedSnapshotListsAsOnFirstUse_data();
    void openedSnapshotListsAsOnFirstUse();
    void firstFiguresAsAPassOverEveryRow_data();
    void firstFiguresAsAPassOverEveryRow();
    void openedSnapshotKeepsEveryRow_data();
    void openedSnapshotKeepsEveryRow();
    void editedTableKeepsRowsExactly();
    void manyRemovalsKeepOrder();
    void replacingTheOnlyDatedRecord();
};

// The dirty rows of a table follow every change (replace, clean, remove) across several blocks of rows.
void TestDataSet::dirtyRowsFoundInTableOrder() {
    std::vector<StoredRecord> rows;
    // The texts are kept in their own list because two of them are used again below, to build new
    // forms of rows 305 and 10 under the same ids.
    std::vector<std::string> texts;
    for (int i = 0; i < 700; ++i)
        texts.push_back(test::quoted("{'syncId':'r" + std::to_string(i) + "'}"));
    // The last two arguments of row() are the tombstone flag and the dirty flag. With i % 300 == 5
    // the dirty rows of the 700 are 5, 305 and 605, far enough apart to test the walk across
    // blocks.
    for (int i = 0; i < 700; ++i)
        rows.push_back(row(Kind::transactions, texts[size_t(i)].c_str(), false, i % 300 == 5));
    const RecordTable table = RecordTable::fromRows(std::move(rows));
    // Row 305 was dirty. Saved without the flag, it has to drop out of the dirty walk.
    const StoredRecord cleaned = row(Kind::transactions, texts[305].c_str());
    // Row 10 was not dirty and comes back as a dirty tombstone: being deleted must not hide it
    // from the dirty walk, since a deletion is a change too.
    const StoredRecord dirtied = row(Kind::transactions, texts[10].c_str(), true, true);
    const StoredRecord added = row(Kind::transactions, test::quoted("{'syncId':'new'}").c_str(), false, true);
    // One edit mixes a replaced row, a newly dirty one, an added one and the removal of r605,
    // which was dirty and so has to leave the count as well.
    const RecordTable changed = table.with({&cleaned, &dirtied, &added}, {QStringLiteral("r605")});
    auto dirtyIds = [](const RecordTable& t) {
        QStringList ids;
        t.forEachDirty([&](const StoredRecord& r) { ids.append(r.data.syncIdString()); });
        return ids;
    };
    QCOMPARE(dirtyIds(table), QStringList({"r5", "r305", "r605"}));
    // r5 was not touched, r10 is found at its old place rather than at the end, and the new row
    // comes last. r305 was cleaned and r605 removed, so three remain.
    QCOMPARE(dirtyIds(changed), QStringList({"r5", "r10", "new"}));
    QCOMPARE(changed.dirtyCount(), size_t(3));
    // Asked a second time after the edit: the new table must not have changed the flags of the one
    // it came from.
    QCOMPARE(dirtyIds(table), QStringList({"r5", "r305", "r605"}));
}

void TestDataSet::rowsGroupByKindInRowOrder() {
    // Five rows with one id given twice and one row with no id at all, the transactions split by a
    // wallet, so both grouping and replacement show in the result.
    const auto set = DataSet::fromRecords(
        {row(Kind::transactions, R"({"syncId":"t1"})"), row(Kind::wallets, R"({"syncId":"w1"})"),
         row(Kind::transactions, R"({"syncId":"t2"})"), row(Kind::transactions, R"({"name":"no id"})"),
         row(Kind::transactions, R"({"syncId":"t1","v":2})")},
        clockAt(2026, 3, 5));
    QVERIFY(set->loaded());
    QCOMPARE(set->revision(), 0);
    QCOMPARE(set->kinds(), QStringList({Kind::transactions, Kind::wallets}));
    // A repeated id replaces the earlier row in its place; a row without one is kept under "".
    QCOMPARE(idsOf(set->recordsOf(Kind::transactions)), QStringList({"t1", "t2", ""}));
    // The row keeps the first position of t1 but holds the text of the later one.
    QCOMPARE(set->record(Kind::transactions, "t1")->data.jsonText(),
             std::string_view(R"({"syncId":"t1","v":2})"));
    // A kind without rows gives an empty table, and a lookup in it finds nothing, so callers need
    // not ask first whether the kind exists.
    QVERIFY(set->recordsOf(Kind::goals).isEmpty());
    QVERIFY(!set->record(Kind::goals, "x"));
    // Four of the five rows remain: t1 once, t2, the row without an id, and w1.
    QCOMPARE(set->allRecords().size(), size_t(4));

    // A set that is still loading reads as empty. Adding records to it does not make it loaded, so
    // the flag passes from a set to those derived from it.
    const auto loading = DataSet::loading(clockAt(2026, 3, 5));
    QVERIFY(!loading->loaded());
    QVERIFY(loading->transactions().isEmpty());
    QVERIFY(!loading->withRecords({row(Kind::wallets, R"({"syncId":"w"})")})->loaded());
}

void TestDataSet::withRecordsKeepsPlacesAndSharesUntouchedKinds() {
    const auto before = DataSet::fromRecords({row(Kind::wallets, R"({"syncId":"a"})"),
                                              row(Kind::wallets, R"({"syncId":"b"})"),
                                              row(Kind::categories, R"({"syncId":"c"})")},
                                             clockAt(2026, 3, 5));
    // Asking for the list here builds it before the change, so that there is something for the
    // later set to share. The reference stays valid because "before" is held to the end of the
    // test.
    const auto& categoriesBefore = before->categories();
    // Holds the awkward cases of one change: "gone" is both saved and removed, and a debt is
    // removed although the set has no debts.
    const auto after = before->withRecords(
        {row(Kind::wallets, R"({"syncId":"a","v":2})"), row(Kind::wallets, R"({"syncId":"n"})"),
         row(Kind::goals, R"({"syncId":"g"})"), row(Kind::wallets, R"({"syncId":"gone"})")},
        {{Kind::wallets, "b"}, {Kind::wallets, "gone"}, {Kind::debts, "none"}});
    QCOMPARE(after->revision(), 1);
    // "a" is replaced in its place, "b" is gone and "n" follows at the end. "gone" is missing, so
    // a removal wins over a save of the same id in the same change.
    QCOMPARE(idsOf(after->recordsOf(Kind::wallets)), QStringList({"a", "n"}));
    QCOMPARE(after->record(Kind::wallets, "a")->data.jsonText(), std::string_view(R"({"syncId":"a","v":2})"));
    // Goals now has a row and comes last. Removing a debt that was not there did not bring in an
    // empty kind.
    QCOMPARE(after->kinds(), QStringList({Kind::wallets, Kind::categories, Kind::goals}));
    // The receiver is unchanged; the untouched kind, and the list built for it, are shared.
    QCOMPARE(idsOf(before->recordsOf(Kind::wallets)), QStringList({"a", "b"}));
    // Asks whether both sets hold the same table, not merely equal rows: a copy with the same
    // content would cost memory and time on each edit.
    QVERIFY(after->recordsOf(Kind::categories).sameAs(before->recordsOf(Kind::categories)));
    // Compares addresses, so a list rebuilt with the same content would fail here.
    QCOMPARE(&after->categories(), &categoriesBefore);
    // A value derived from one kind is kept while only other kinds change, and built anew for its own.
    static const char tag = 0;
    // The address of the tag is what fromKind() is given to tell one derived value from another.
    // The counter shows how often the value was really built.
    int builds = 0;
    // Each build returns a new pointer, so equal pointers below mean a kept value and different
    // ones mean a fresh build.
    const auto count = [&builds] {
        ++builds;
        return std::make_shared<const int>(builds);
    };
    const auto fromCategories = before->fromKind(Kind::categories, &tag, count);
    QCOMPARE(after->fromKind(Kind::categories, &tag, count), fromCategories);
    QCOMPARE(builds, 1);
    // Wallets changed between the two sets, so each builds its own value. That is two builds on
    // top of the one for categories, hence 3 below.
    QVERIFY(after->fromKind(Kind::wallets, &tag, count) != before->fromKind(Kind::wallets, &tag, count));
    QCOMPARE(builds, 3);
    // Removed, then stored again: at the end.
    const auto again = after->withRecords({row(Kind::wallets, R"({"syncId":"b"})")});
    QCOMPARE(idsOf(again->recordsOf(Kind::wallets)), QStringList({"a", "n", "b"}));
}

void TestDataSet::tombstonesHiddenButCounted() {
    // Three of the four rows are dirty: both tombstones and t2. Only w2 and t2 are live.
    const auto set = DataSet::fromRecords(
        {row(Kind::wallets, R"({"syncId":"w1"})", true, true),
         row(Kind::wallets, R"({"syncId":"w2"})", false, false),
         row(Kind::transactions, R"({"syncId":"t1","date":"2026-03-01T10:00:00"})", true, true),
         row(Kind::transactions, R"({"syncId":"t2","date":"2026-03-01T10:00:00"})", false, true)},
        clockAt(2026, 3, 5));
    // The typed lists and the lookup by id leave tombstones out, while recordsOf() below still
    // counts both wallets.
    QCOMPARE(idsOf(set->wallets()), QStringList({"w2"}));
    QVERIFY(!set->walletById().contains("w1"));
    QCOMPARE(idsOf(set->transactions()), QStringList({"t2"}));
    // Deleted rows count as pending while they are dirty, because the deletion itself still has to
    // be sent: w1, t1 and t2 make 3.
    QCOMPARE(set->pendingChanges(), 3);
    QCOMPARE(set->recordsOf(Kind::wallets).size(), size_t(2));
    // A removal takes the row out altogether instead of leaving a tombstone, so its pending change
    // goes with it and the count falls from 3 to 2.
    const auto removed = set->withRecords({}, {{Kind::transactions, "t2"}});
    QCOMPARE(removed->pendingChanges(), 2);
    QVERIFY(removed->transactions().isEmpty());
}

void TestDataSet::listOrders_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("order");
    // "first" leads with sort order 0. Bank and Cash tie at 1 and go by lower-cased name; compared
    // as written, the capital C would come before the small b. The archived wallet is last in
    // spite of its -5.
    QTest::newRow("wallets: lower-cased names, archived last")
        << Kind::wallets
        << QStringList{R"({"syncId":"cash","name":"Cash","sortOrder":1})",
                       R"({"syncId":"old","name":"Aaa","sortOrder":-5,"isArchived":true})",
                       R"({"syncId":"bank","name":"bank","sortOrder":1})",
                       R"({"syncId":"first","sortOrder":0,"name":"zed"})"}
        << QStringList{"first", "bank", "cash", "old"};
    // The same tie as for the wallets with the opposite result: here a capital letter sorts before
    // a small one, so "Cash" comes before "bank".
    QTest::newRow("categories: names compared as they are")
        << Kind::categories
        << QStringList{R"({"syncId":"bank","name":"bank","sortOrder":2})",
                       R"({"syncId":"cash","name":"Cash","sortOrder":2})",
                       R"({"syncId":"top","name":"zzz","sortOrder":1})"}
        << QStringList{"top", "cash", "bank"};
    // Mixes three ways of writing a date. A date without a time counts from the start of its day,
    // so "20260210" comes after 08:00 of the same day in a list that runs newest first.
    QTest::newRow("transactions: newest first")
        << Kind::transactions
        << QStringList{R"({"syncId":"mid","date":"2026-02-10T08:00:00"})",
                       R"({"syncId":"new","date":"2026-03-01"})", R"({"syncId":"day","date":"20260210"})",
                       R"({"syncId":"old","date":"2025-12-31T23:59:59"})"}
        << QStringList{"new", "mid", "day", "old"};
    // The record without a name sorts as "person", which falls between "amy" and "zoe".
    QTest::newRow("people: lower-cased names, default Person")
        << Kind::people
        << QStringList{R"({"syncId":"z","name":"zoe"})", R"({"syncId":"d"})",
                       R"({"syncId":"a","name":"Amy"})"}
        << QStringList{"a", "d", "z"};
    QTest::newRow("messages: received newest first")
        << Kind::pendingMessages
        << QStringList{R"({"syncId":"a","receivedAt":"2026-01-01T00:00:00"})",
                       R"({"syncId":"b","receivedAt":"2026-02-01T00:00:00"})"}
        << QStringList{"b", "a"};
    // Ids that are in no sorted order show that this list is not sorted: it comes out as the rows
    // went in.
    QTest::newRow("budgets: snapshot order")
        << Kind::budgets << QStringList{R"({"syncId":"2"})", R"({"syncId":"1"})", R"({"syncId":"3"})"}
        << QStringList{"2", "1", "3"};
}

void TestDataSet::listOrders() {
    QFETCH(QString, kind);
    QFETCH(QStringList, records);
    QFETCH(QStringList, order);
    std::vector<StoredRecord> rows;
    for (const QString& r : records)
        rows.push_back(row(kind, json(r).constData()));
    const auto set = DataSet::fromRecords(std::move(rows), clockAt(2026, 3, 5));
    QStringList got;
    // One comparison per kind used in the data rows. A row for a kind not listed here would leave
    // the result empty and fail against its expected order, so a new kind needs its line here.
    if (kind == Kind::wallets) got = idsOf(set->wallets());
    if (kind == Kind::categories) got = idsOf(set->categories());
    if (kind == Kind::transactions) got = idsOf(set->transactions());
    if (kind == Kind::people) got = idsOf(set->people());
    if (kind == Kind::pendingMessages) got = idsOf(set->messages());
    if (kind == Kind::budgets) got = idsOf(set->budgets());
    QCOMPARE(got, order);
}

void TestDataSet::undatedSortsAsNow() {
    // In Nairobi (no daylight saving) the test clock stands at 2026-03-05 12:00 local.
    const auto set =
        DataSet::fromRecords({row(Kind::transactions, R"({"syncId":"past","date":"2026-03-05T11:00:00"})"),
                              row(Kind::transactions, R"({"syncId":"undated"})"),
                              row(Kind::transactions, R"({"syncId":"unreadable","date":"soon"})"),
                              row(Kind::transactions, R"({"syncId":"future","date":"2026-03-05T13:00:00"})")},
                             clockAt(2026, 3, 5));
    // Only the two ends are checked: the two rows in the middle share the time "now", and their
    // order is not what this test is about.
    const QStringList ids = idsOf(set->transactions());
    QCOMPARE(ids.first(), QStringLiteral("future"));
    QCOMPARE(ids.last(), QStringLiteral("past"));
    // Taken out again although it was listed under "now".
    const auto later =
        set->withRecords({row(Kind::transactions, R"({"syncId":"undated","date":"2020-01-01"})")});
    // "undated" now has a date in 2020 and moves behind "past", while "unreadable" keeps its place
    // at now. A second entry for "undated" would show here as a fifth id.
    QCOMPARE(idsOf(later->transactions()), QStringList({"future", "unreadable", "past", "undated"}));
}

void TestDataSet::prefsDefaults() {
    // The only settings row is a tombstone. Its USD must not be used, so the set falls back to the
    // defaults: an empty id and KES.
    const auto set = DataSet::fromRecords(
        {row(Kind::settings, R"({"syncId":"s","baseCurrency":"USD"})", true)}, clockAt(2026, 3, 5));
    QCOMPARE(set->prefs().syncId(), QString(""));
    QCOMPARE(set->prefs().baseCurrency(), QStringLiteral("KES"));
    // A set without any rows gives the same default record, so prefs() can be read with no
    // settings stored.
    QCOMPARE(DataSet::empty(clockAt(2026, 3, 5))->prefs().syncId(), QString(""));
}

void TestDataSet::prefsTakesLatestSettings_data() {
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("currency");
    // This row and the next hold the same two times in opposite positions, so neither "first wins"
    // nor "last wins" could pass both.
    QTest::newRow("later one first")
        << QStringList{R"({"syncId":"a","updatedAt":"2026-03-02T10:00:00","baseCurrency":"USD"})",
                       R"({"syncId":"b","updatedAt":"2026-03-01T10:00:00","baseCurrency":"EUR"})"}
        << "USD";
    QTest::newRow("later one last")
        << QStringList{R"({"syncId":"a","updatedAt":"2026-03-01T10:00:00","baseCurrency":"USD"})",
                       R"({"syncId":"b","updatedAt":"2026-03-02T10:00:00","baseCurrency":"EUR"})"}
        << "EUR";
    // With equal times the greater id decides, so "b" wins although it comes first. Devices that
    // hold the rows in different orders thus still agree.
    QTest::newRow("same time: greater id")
        << QStringList{R"({"syncId":"b","updatedAt":"2026-03-01T10:00:00","baseCurrency":"EUR"})",
                       R"({"syncId":"a","updatedAt":"2026-03-01T10:00:00","baseCurrency":"USD"})"}
        << "EUR";
    // The record with no time has the greater id and still loses, even to a time in 1999: the id
    // is compared only when the times do not decide.
    QTest::newRow("unreadable time loses")
        << QStringList{R"({"syncId":"z","baseCurrency":"EUR"})",
                       R"({"syncId":"a","updatedAt":"1999-01-01T00:00:00","baseCurrency":"USD"})"}
        << "USD";
}

void TestDataSet::prefsTakesLatestSettings() {
    QFETCH(QStringList, records);
    QFETCH(QString, currency);
    std::vector<StoredRecord> rows;
    for (const QString& r : records)
        rows.push_back(row(Kind::settings, json(r).constData()));
    QCOMPARE(DataSet::fromRecords(std::move(rows), clockAt(2026, 3, 5))->prefs().baseCurrency(), currency);
}

void TestDataSet::pendingMessagesCountOnlyWhileSynchronised() {
    // Three rows are dirty, two of them messages. No settings record is stored, so messages are
    // not synchronised and do not count as changes to send.
    const auto off =
        DataSet::fromRecords({row(Kind::pendingMessages, R"({"syncId":"m1"})", false, true),
                              row(Kind::pendingMessages, R"({"syncId":"m2","status":"Posted"})", false, true),
                              row(Kind::wallets, R"({"syncId":"w"})", false, true)},
                             clockAt(2026, 3, 5));
    // Only the wallet counts as a change to send.
    QCOMPARE(off->pendingChanges(), 1);
    // A different figure, which does not look at the dirty flag's meaning for sync: m1 has no
    // status and counts as pending, m2 is already posted.
    QCOMPARE(off->pendingMessageCount(), 1);
    // The settings row is not dirty itself, so the rise from 1 to 3 comes from the two messages
    // alone.
    const auto on = off->withRecords({row(Kind::settings, R"({"syncId":"s","syncSmsMessages":true})")});
    QCOMPARE(on->pendingChanges(), 3);
}

void TestDataSet::derivedListsMatchAFreshBuild_data() {
    // The seed is part of the data row, so a failing case can be run again with the same random
    // numbers.
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("most"); // changes per step at most
    QTest::addColumn<bool>("oneDate");
    QTest::newRow("a few records a step") << 7 << 60 << 40 << false;
    // An untagging or a bulk edit: most blocks of the list touched in one edit.
    QTest::newRow("edits over every block") << 11 << 8 << 2500 << false;
    // Many records saved on one date: one block of the list grows past twice its size and is cut.
    QTest::newRow("a burst on one date") << 3 << 4 << 1500 << true;
}

void TestDataSet::derivedListsMatchAFreshBuild() {
    // Random saves, deletions and removals on top of a list that was read after most steps must give the
    // same list as a snapshot built from scratch out of the same rows: the same records under each date,
    // each with the facts of its own record.
    QFETCH(int, seed);
    QFETCH(int, steps);
    QFETCH(int, most);
    QFETCH(bool, oneDate);
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::vector<StoredRecord> rows;
    // Spreads the rows over months 1 to 9 and days 10 to 19: row 10 gets 2026-02-10. The pattern
    // repeats after 90 rows, so some 33 rows share each date and the list has many ties.
    for (int i = 0; i < 3000; ++i) {
        const std::string text = "{\"syncId\":\"t" + std::to_string(i) + "\",\"date\":\"2026-0" +
                                 std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) +
                                 "T10:00:00\",\"amount\":" + std::to_string(i) + ",\"note\":\"Note " +
                                 std::to_string(i) + "\",\"personSyncId\":\"p" + std::to_string(i % 7) + "\"}";
        rows.push_back(row(Kind::transactions, text.c_str()));
    }
    // The list is read once before the first edit, so that the later sets have a list to derive
    // theirs from instead of building it anew.
    auto set = DataSet::fromRecords(rows, clockAt(2026, 3, 5));
    (void)set->transactions().size();
    for (int step = 0; step < steps; ++step) {
        std::vector<StoredRecord> upserts;
        std::vector<RecordKey> removed;
        for (int k = 0; k < 1 + int(rng() % unsigned(most)); ++k) {
            // Ids run to 3499 while the set starts with 0 to 2999, so some saves add new rows and
            // some removals name rows that are not there.
            const int id = int(rng() % 3500);
            const std::string date = oneDate ? std::string("2026-05-05T05:00:00")
                                             : "2026-0" + std::to_string(1 + rng() % 9) + "-0" +
                                                   std::to_string(1 + rng() % 9) + "T0" + std::to_string(rng() % 10) +
                                                   ":00:00";
            // The amount, note and person differ from those of the starting rows, so facts left
            // over from an earlier form of a record would not match below.
            const std::string text = "{\"syncId\":\"t" + std::to_string(id) + "\",\"date\":\"" + date +
                                     "\",\"amount\":-1,\"note\":\"Step " + std::to_string(step) +
                                     "\",\"personSyncId\":\"q" + std::to_string(k % 5) + "\"}";
            // Picks evenly between a live save, a dirty tombstone and a removal. An id can come up
            // more than once in a step, even as both saved and removed.
            switch (rng() % 3) {
            case 0:
                upserts.push_back(row(Kind::transactions, text.c_str()));
                break;
            case 1:
                upserts.push_back(row(Kind::transactions, text.c_str(), true, true));
                break;
            default:
                removed.push_back({Kind::transactions, "t" + QString::number(id)});
            }
        }
        // The previous set is let go here, so the derived set must stand on its own or keep alive
        // what it shares.
        set = set->withRecords(std::move(upserts), std::move(removed));
        if (step % 3 != 2) (void)set->transactions().size(); // some steps stack up before the list is read
    }
    // Built from the rows the derived set ended with, so a difference below lies in the list and
    // not in the stored rows.
    const auto fresh = DataSet::fromRecords(set->allRecords(), clockAt(2026, 3, 5));
    const auto& derived = set->transactions();
    const auto& built = fresh->transactions();
    QCOMPARE(derived.size(), built.size());
    // Groups the ids by date, because rows of one date may stand in a different order in a derived
    // list than in a fresh one.
    QMultiMap<qint64, QString> a, b;
    for (size_t i = 0; i < derived.size(); ++i) {
        // The derived list must still run newest first, equal dates allowed, also where blocks of
        // it were changed or cut.
        if (i > 0) QVERIFY(derived.item(i - 1).facts.dateKey >= derived.item(i).facts.dateKey);
        const TxnFacts& f = derived.item(i).facts;
        // Works the facts out again from the record at this position. This catches facts that
        // ended up beside the wrong record, which a comparison of ids alone would miss.
        const TxnFacts own = TxnFacts::of(derived[i].data(), 0);
        QCOMPARE(f.dateKey, own.dateKey);
        QCOMPARE(f.amount, own.amount);
        const Record& record = derived[i].data();
        QCOMPARE(f.noteText(record), own.noteText(record));
        QCOMPARE(f.hashOf(TxnFacts::Tag::Person, record), own.hashOf(TxnFacts::Tag::Person, record));
        a.insert(derived.item(i).facts.dateKey, derived[i].syncId());
        b.insert(built.item(i).facts.dateKey, built[i].syncId());
    }
    QCOMPARE(QStringList(a.values()).size(), QStringList(b.values()).size());
    QCOMPARE(a.uniqueKeys(), b.uniqueKeys());
    for (auto key : a.uniqueKeys()) {
        // Sorted first, because the order within one date is left open here. What counts is that
        // the same ids stand under it.
        QStringList x = a.values(key), y = b.values(key);
        x.sort();
        y.sort();
        QCOMPARE(x, y);
    }
}

// An account's snapshot as an open makes it comes with its transactions' list, built beside the tables: it
// must be the list a snapshot builds on first use, record for record and fact for fact, tombstones and
// undated rows included; where two rows share an id (which no account file holds) the later one counts.
void TestDataSet::openedSnapshotListsAsOnFirstUse_data() {
    QTest::addColumn<int>("transactions");
    QTest::addColumn<bool>("idTwice");
    QTest::addColumn<bool>("factsRead"); // half the rows' facts read beside them, as a load does
    QTest::newRow("a large account") << 5000 << false << false;
    QTest::newRow("facts read beside the rows") << 5000 << false << true;
    QTest::newRow("an id given twice") << 5000 << true << true;
    QTest::newRow("too few to list first") << 300 << false << true;
}

void TestDataSet::openedSnapshotListsAsOnFirstUse() {
    QFETCH(int, transactions);
    QFETCH(bool, idTwice);
    QFETCH(bool, factsRead);
    std::vector<StoredRecord> rows;
    // A wallet before the transactions and a category after them shift the positions: transaction
    // i is row i + 1, so facts filed by transaction number instead of row number would show up as
    // wrong.
    rows.push_back(row(Kind::wallets, R"({"syncId":"w1","name":"Cash"})"));
    for (int i = 0; i < transactions; ++i) {
        // With 5000 rows the last one takes the id t17 as well. Row 17 is dated 2026-09-17 and the
        // last one 2026-05-19, so an entry left from the earlier row would stand at another place
        // in the list.
        const std::string id = "t" + std::to_string(idTwice && i == transactions - 1 ? 17 : i);
        // Rows 0, 11, 22 and so on have no date and sort as now.
        const std::string date = i % 11 == 0 ? "" : ",\"date\":\"2026-0" + std::to_string(1 + i % 9) + "-1" +
                                                         std::to_string(i % 10) + "T10:00:00\"";
        const std::string text = "{\"syncId\":\"" + id + "\"" + date + ",\"amount\":" + std::to_string(i) +
                                 ",\"walletSyncId\":\"w1\",\"note\":\"Note " + std::to_string(i) + "\"}";
        // Every thirteenth row is a tombstone. Row 143 is both deleted and undated, as 143 is 11
        // times 13.
        rows.push_back(row(Kind::transactions, text.c_str(), i % 13 == 0));
    }
    rows.push_back(row(Kind::categories, R"({"syncId":"c1","name":"Food"})"));
    // A copy, because the load takes its rows by move and the same rows are needed again for the
    // set built the other way.
    StoredRows loaded(rows.begin(), rows.end());
    std::shared_ptr<TxnFactsReading> facts;
    if (factsRead) {
        // Read for every other row it wants; the list reads the rest itself.
        facts = std::make_shared<TxnFactsReading>(*clockAt(2026, 3, 5));
        // Told the number of rows of every kind, since facts are filed under a row's position
        // among them all.
        facts->expect(rows.size());
        // Only even positions are read, and of these only the rows the reading wants by kind and
        // tombstone flag. The list thus has to combine facts it is given with those it reads
        // itself.
        for (size_t i = 0; i < rows.size(); i += 2)
            if (facts->wants(rows[i].kind, rows[i].deleted)) facts->read(i, rows[i].data);
    }
    // When no facts were read the pointer is null, and the list is built from the rows alone.
    const auto opened = DataSet::fromLoaded(std::move(loaded), clockAt(2026, 3, 5), facts);
    const auto built = DataSet::fromRecords(rows, clockAt(2026, 3, 5));
    const auto& a = opened->transactions();
    const auto& b = built->transactions();
    QCOMPARE(a.size(), b.size());
    // Guards against both lists losing the same rows: the length must also equal the number of
    // live rows in the table.
    QCOMPARE(a.size(), opened->recordsOf(Kind::transactions).liveCount());
    // Compared position by position, so rows of one date must come in the same order too, which is
    // stricter than the test of derived lists above.
    for (size_t i = 0; i < a.size(); ++i) {
        QCOMPARE(a[i].data().jsonText(), b[i].data().jsonText());
        QCOMPARE(a.item(i).facts.dateKey, b.item(i).facts.dateKey);
        QCOMPARE(a.item(i).facts.amount, b.item(i).facts.amount);
        QCOMPARE(a.item(i).facts.walletId().view(), b.item(i).facts.walletId().view());
        QCOMPARE(a.item(i).facts.noteText(a[i].data()), b.item(i).facts.noteText(b[i].data()));
    }
    if (idTwice) {
        // The table must agree with the list: t17 holds the amount of the last row, 4999, and not
        // 17.
        const std::optional<StoredRecord> kept = opened->record(Kind::transactions, QStringLiteral("t17"));
        QVERIFY(kept);
        QCOMPARE(kept->data.field("amount").toInteger(0), transactions - 1);
    }
}

// The money moved per wallet and the count of pending messages, which an open of a large account (and a
// large batch's snapshot) builds in parts on a few threads beside everything else: each must equal one
// plain pass over the rows, for wallet ids the id pool holds and for those it does not (too long, written
// with an escape), tombstones left out.
void TestDataSet::firstFiguresAsAPassOverEveryRow_data() {
    QTest::addColumn<int>("transactions");
    QTest::addColumn<int>("transfers");
    QTest::addColumn<bool>("opened"); // else made from records, then the rows added as one large batch
    QTest::addColumn<bool>("over");   // the batch saves every row again over an earlier form of it
    QTest::newRow("a large account opened") << 60000 << 3000 << true << false;
    QTest::newRow("a small account opened") << 300 << 20 << true << false;
    QTest::newRow("a large batch after a few rows") << 60000 << 3000 << false << false;
    QTest::newRow("a large batch over every row") << 60000 << 3000 << false << true;
}

void TestDataSet::firstFiguresAsAPassOverEveryRow() {
    QFETCH(int, transactions);
    QFETCH(int, transfers);
    QFETCH(bool, opened);
    QFETCH(bool, over);
    const std::string longId(80, 'L');
    const std::vector<std::string> wallets{"w0", "w1", "w2", "w\\u0033", longId, ""};
    std::mt19937 rng(9);
    // Leaves the field out altogether for the empty entry, instead of writing an empty id.
    const auto walletField = [&](const char* key) {
        const std::string& w = wallets[rng() % wallets.size()];
        return w.empty() ? std::string() : ",\"" + std::string(key) + "\":\"" + w + "\"";
    };
    // About two in three amounts are negative. The digits after the point are not padded, so a
    // drawn 5 reads as .5 and not .05; that is fine, as the expected sums are read from the same
    // text.
    const auto amount = [&] {
        return std::string(rng() % 3 ? "-" : "") + std::to_string(rng() % 100000) + "." +
               std::to_string(rng() % 100);
    };
    // "moves" holds the final form of the rows, from which the expected figures are worked out.
    // "rows" is what the set is first made from.
    std::vector<StoredRecord> rows, moves;
    rows.push_back(row(Kind::wallets, "{\"syncId\":\"w1\",\"name\":\"Cash\"}"));
    for (int i = 0; i < transactions; ++i) {
        const std::string text = "{\"syncId\":\"t" + std::to_string(i) + "\",\"amount\":" + amount() +
                                 walletField("walletSyncId") + ",\"date\":\"2026-02-1" +
                                 std::to_string(i % 10) + "T10:00:00\"}";
        moves.push_back(row(Kind::transactions, text.c_str(), i % 17 == 0));
    }
    // The two wallets are drawn separately, so a transfer can have the same wallet on both sides,
    // or lack one or both.
    for (int i = 0; i < transfers; ++i) {
        const std::string text = "{\"syncId\":\"r" + std::to_string(i) + "\",\"amount\":" + amount() +
                                 ",\"fee\":0." + std::to_string(rng() % 10) +
                                 walletField("fromWalletSyncId") + walletField("toWalletSyncId") +
                                 ",\"date\":\"2026-02-0" + std::to_string(1 + i % 9) + "T10:00:00\"}";
        moves.push_back(row(Kind::transfers, text.c_str(), i % 19 == 0));
    }
    // Only "Pending" in exactly this spelling, or no status, counts below; the lower-case form is
    // there to show that case matters.
    const char* statuses[] = {"Pending", "Done", "pending", ""};
    int pending = 0;
    for (int i = 0; i < transfers; ++i) {
        const char* status = statuses[rng() % 4];
        const std::string text = "{\"syncId\":\"m" + std::to_string(i) + "\"" +
                                 (*status ? ",\"status\":\"" + std::string(status) + "\"" : std::string()) +
                                 ",\"receivedAt\":\"2026-02-0" + std::to_string(1 + i % 9) + "T10:00:00\"}";
        const bool deleted = i % 23 == 0;
        // A message without a status is pending.
        pending += !deleted && (std::string(status) == "Pending" || !*status) ? 1 : 0;
        moves.push_back(row(Kind::pendingMessages, text.c_str(), deleted));
    }
    // The plain pass the set's figures are held against: one loop over the rows in order, with
    // tombstones and messages skipped.
    WalletSums byTransactions, byTransfers;
    for (const StoredRecord& r : moves) {
        if (r.kind == Kind::pendingMessages) continue;
        if (r.deleted) continue;
        if (r.kind == Kind::transactions) {
            const TxnFacts f = TxnFacts::of(r.data, 0);
            byTransactions.add(f.walletId().view(), WalletSums::unitsOf(f.amount));
        } else {
            // The receiving wallet gains the amount and the sending one pays the amount and the
            // fee: 10 with a fee of 0.3 gives +10 and -10.3. Amount and fee are turned into units
            // separately before they are added.
            const TransferFacts f = TransferFacts::of(r.data, 0);
            byTransfers.add(f.toWalletId.view(), WalletSums::unitsOf(f.amount));
            byTransfers.add(f.fromWalletId.view(),
                            -(WalletSums::unitsOf(f.amount) + WalletSums::unitsOf(f.fee)));
        }
    }
    DataSet::Ptr set;
    if (opened) {
        // The transactions, transfers and messages follow the one wallet, as one load.
        rows.insert(rows.end(), moves.begin(), moves.end());
        set = DataSet::fromLoaded(StoredRows(rows.begin(), rows.end()), clockAt(2026, 3, 5));
    } else {
        // A few rows read before the batch, whose sums the batch's snapshot derives its own from; or every
        // row in an earlier form, each taken out of the sums and its new form put in.
        const size_t first = over ? 0 : 100;
        if (over) {
            // Gives each row an earlier form under the same id. The batch must take the old amount
            // out of the old wallet before the new one goes in, or the sums would hold both.
            for (size_t i = 0; i < moves.size(); ++i) {
                OrderedJson earlier = moves[i].data.toJson();
                if (moves[i].kind != Kind::pendingMessages) {
                    // The old amounts run from 0 to 87 in steps of 7.25, so row 14 had 7.25. Half
                    // of them sat in w9, which no final row names, so nothing may remain there
                    // afterwards.
                    earlier["amount"] = 7.25 * double(i % 13);
                    earlier[moves[i].kind == Kind::transactions ? "walletSyncId" : "toWalletSyncId"] =
                        i % 2 ? "w2" : "w9";
                }
                // The tombstone flag follows 11 here and 17, 19 or 23 in the final form, so the
                // batch both deletes live rows and brings deleted ones back.
                rows.push_back({moves[i].kind, Record::fromJson(earlier), moves[i].updatedAt, i % 11 == 0,
                                moves[i].dirty});
            }
        } else {
            // Takes the first 100 moves, and the batch below starts right after them. This needs
            // at least 100 moves, which the data rows give.
            rows.insert(rows.end(), moves.begin(), moves.begin() + 100);
        }
        // Reading both sums right after this makes the set hold them, so the batch's set carries
        // them over instead of counting afresh.
        set = DataSet::fromRecords(rows, clockAt(2026, 3, 5));
        (void)set->transactionsByWallet();
        (void)set->transfersByWallet();
        // In the case "over every row" the batch starts at 0 and replaces each of the earlier
        // forms; otherwise it adds the rows from 100 on.
        set = set->withRecords(std::vector<StoredRecord>(moves.begin() + first, moves.end()));
        set->buildFirstFigures();
        // The sums came carried over from the set before; the lists are built all the same, so the window
        // thread sorts none of them at its first look.
        QVERIFY(set->movesListed());
    }
    // Makes sure the comparison below means something: the plain, the long and the escaped id must
    // each have money moved, or a set that lost them could still pass.
    QVERIFY(byTransactions.of("w1") != 0 && byTransactions.of(longId) != 0 && byTransfers.of("w3") != 0);
    QVERIFY(set->transactionsByWallet() == byTransactions);
    QVERIFY(set->transfersByWallet() == byTransfers);
    // For the same reason some messages have to be pending, or a count stuck at 0 would pass.
    QVERIFY(pending > 0);
    QCOMPARE(set->pendingMessageCount(), pending);
}

// An open hands back the pages of its rows as the tables take them: every row of every kind must still come
// through whole (its kind, stamp and flags exactly as read), however the kinds are mixed through the rows.
void TestDataSet::openedSnapshotKeepsEveryRow_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("otherEvery"); // a row of another kind every so many
    QTest::newRow("transactions the most, others among them") << 60000 << 7;
    QTest::newRow("transactions a third") << 60000 << 3;
    QTest::newRow("another kind the most") << 60000 << 1;
    QTest::newRow("too few for a block of its own") << 2000 << 5;
}

void TestDataSet::openedSnapshotKeepsEveryRow() {
    QFETCH(int, rows);
    QFETCH(int, otherEvery);
    const QStringList others{Kind::people, QStringLiteral("attachments"), Kind::wallets};
    std::vector<StoredRecord> all;
    for (int i = 0; i < rows; ++i) {
        // A step of 1 would leave no transactions at all, so it is read as three rows in four
        // being of another kind. Otherwise each row whose number divides by the step is.
        const bool other = otherEvery == 1 ? i % 4 != 0 : i % otherEvery == 0;
        // The other kinds take turns: with a step of 7, rows 0, 7 and 14 are a person, an
        // attachment and a wallet.
        const QString kind = other ? others[(i / otherEvery) % others.size()] : Kind::transactions;
        const std::string text = "{\"syncId\":\"r" + std::to_string(i) + "\",\"amount\":" + std::to_string(i) + "}";
        // Each fifth stamp has a fraction and a zone, as in 2026-03-01T10:00:05.5Z, and the rest
        // have neither. The text must come back as written, not in one common form.
        const QString stamp = i % 5 == 0 ? QStringLiteral("2026-03-01T10:00:%1.5Z").arg(i % 60, 2, 10, QLatin1Char('0'))
                                         : QStringLiteral("2026-03-01T10:00:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
        // The flags follow 13 and 17, so rows with either, both (row 221) or neither occur.
        all.push_back(row(kind, text.c_str(), i % 13 == 0, i % 17 == 0, stamp));
    }
    // The load gets a copy, because "all" is what the rows are compared with afterwards.
    StoredRows loaded(all.begin(), all.end());
    const auto opened = DataSet::fromLoaded(std::move(loaded), clockAt(2026, 3, 5), nullptr);
    size_t seen = 0;
    for (const QString& kind : opened->kinds()) {
        opened->recordsOf(kind).forEach([&](const StoredRecord& r) {
            ++seen;
            // The number in the id is the row's position in "all", so each row finds its original
            // whatever table it ended up in.
            const int i = r.data.syncIdString().mid(1).toInt();
            const StoredRecord& was = all[size_t(i)];
            QCOMPARE(r.kind.text(), was.kind.text());
            // The row must also stand in the table of its own kind.
            QCOMPARE(r.kind.text(), kind);
            QCOMPARE(r.data.jsonText(), was.data.jsonText());
            QCOMPARE(r.updatedAt.toString(), was.updatedAt.toString());
            QCOMPARE(r.deleted, was.deleted);
            QCOMPARE(r.dirty, was.dirty);
        });
    }
    // The loop checks just the rows it meets, so a lost row would pass unnoticed without this
    // count.
    QCOMPARE(seen, all.size());
    const auto built = DataSet::fromRecords(all, clockAt(2026, 3, 5));
    QCOMPARE(opened->kinds(), built->kinds());
    // None of these rows has a date, so they all sort as now and the lists agree only if equal
    // times are put in the same order both ways.
    QCOMPARE(idsOf(opened->transactions()), idsOf(built->transactions()));
}

// A table changed by an edit and a removal: the new one holds the rows as given, stamps and kinds that are
// not the app's own included, and the old one is as it was.
void TestDataSet::editedTableKeepsRowsExactly() {
    const QString oddKind = QStringLiteral("attachments");
    const QString oddStamp = QStringLiteral("2026-03-01T10:00:00.123+03:00");
    std::vector<StoredRecord> rows;
    std::vector<std::string> texts;
    for (int i = 0; i < 600; ++i) texts.push_back("{\"syncId\":\"r" + std::to_string(i) + "\"}");
    // One table with two kinds and two forms of stamp, changing at different steps (2 and 3), so
    // the pairs of kind and stamp vary.
    for (int i = 0; i < 600; ++i)
        rows.push_back(row(i % 2 ? oddKind : Kind::transactions, texts[size_t(i)].c_str(), false, false,
                           i % 3 ? oddStamp : QStringLiteral("2026-03-01T10:00:00")));
    // The rows are copied in, as they serve below as the record of what both tables should hold.
    const RecordTable table = RecordTable::fromRows(rows);
    // r3 gets a new text, a new flag and a stamp that is no time at all and has a letter outside
    // ASCII. It must be kept as plain text.
    const StoredRecord edited = row(oddKind, R"({"syncId":"r3","v":2})", false, true, QStringLiteral("later \u00e9"));
    const RecordTable changed = table.with({&edited}, {QStringLiteral("r301")});
    // The edit replaces r3 in place and takes r301 out: 600 less 1.
    QCOMPARE(changed.size(), size_t(599));
    QVERIFY(!changed.find(QStringLiteral("r301")));
    const StoredRecord* now = changed.find(QStringLiteral("r3"));
    QVERIFY(now);
    QCOMPARE(now->kind.text(), oddKind);
    QCOMPARE(now->updatedAt.toString(), QStringLiteral("later \u00e9"));
    QCOMPARE(now->data.jsonText(), std::string_view(R"({"syncId":"r3","v":2})"));
    // Goes over both tables with the same check, since the edit may have moved rows in the new one
    // and must not have altered the old one.
    for (const RecordTable* t : {&table, &changed}) {
        t->forEach([&](const StoredRecord& r) {
            const int i = r.data.syncIdString().mid(1).toInt();
            // r3 differs in the new table by design and was checked above. The return leaves the
            // visit of this one row, not the test.
            if (t == &changed && i == 3) return;
            QCOMPARE(r.kind.text(), rows[size_t(i)].kind.text());
            QCOMPARE(r.updatedAt.toString(), rows[size_t(i)].updatedAt.toString());
            QCOMPARE(r.data.jsonText(), rows[size_t(i)].data.jsonText());
        });
    }
    QCOMPARE(table.size(), size_t(600));
    // Row 3 had the plain stamp, as 3 divides by 3, so the old table must not show the edited one.
    QCOMPARE(table.find(QStringLiteral("r3"))->updatedAt.toString(), QStringLiteral("2026-03-01T10:00:00"));
    QVERIFY(table.find(QStringLiteral("r301")));
    QCOMPARE(idsOf(changed).size(), 599);
}

void TestDataSet::manyRemovalsKeepOrder() {
    std::vector<StoredRecord> rows;
    for (int i = 0; i < 5000; ++i)
        rows.push_back(row(Kind::people, ("{\"syncId\":\"p" + std::to_string(i) + "\"}").c_str()));
    auto set = DataSet::fromRecords(std::move(rows), clockAt(2026, 3, 5));
    std::vector<RecordKey> removed;
    // Keeps each fifth person and removes the other 4000 in one change, so hardly a stretch of the
    // table stays untouched.
    for (int i = 0; i < 5000; ++i)
        if (i % 5 != 0) removed.push_back({Kind::people, "p" + QString::number(i)});
    // p10 is one of those kept and is saved again in the same change, so its place has to hold
    // while the rows around it go.
    set = set->withRecords({row(Kind::people, R"({"syncId":"p10","v":2})")}, std::move(removed));
    const QStringList ids = idsOf(set->recordsOf(Kind::people));
    QCOMPARE(ids.size(), 1000);
    // The new form of p10 still stands third, after p0 and p5.
    QCOMPARE(ids.mid(0, 3), QStringList({"p0", "p5", "p10"}));
    QCOMPARE(set->record(Kind::people, "p10")->data.jsonText(), std::string_view(R"({"syncId":"p10","v":2})"));
    QVERIFY(!set->record(Kind::people, "p11"));
    // The lookup by id must shrink with the table and hold no removed person.
    QCOMPARE(set->personById().size(), 1000);
}

// The only row of a dated kind saved again: its list is emptied and refilled in one edit.
void TestDataSet::replacingTheOnlyDatedRecord() {
    auto set = DataSet::fromRecords({row(Kind::pendingMessages, R"({"syncId":"m","receivedAt":"2024-03-18T10:00:00"})")},
                                    clockAt(2026, 3, 5));
    // Reading the list here builds it, so the save that follows has to change an existing list
    // rather than start from none.
    QCOMPARE(set->messages().size(), std::size_t(1));
    set = set->withRecords({row(Kind::pendingMessages, R"({"syncId":"m","receivedAt":"2024-03-18T12:00:00","v":2})")});
    QCOMPARE(set->messages().size(), std::size_t(1));
    QCOMPARE(set->messages().first().data().jsonText(),
             std::string_view(R"({"syncId":"m","receivedAt":"2024-03-18T12:00:00","v":2})"));
    // Adding a newer message after that shows that the refilled list still takes entries in order:
    // "n" is a day later and comes first.
    set = set->withRecords({row(Kind::pendingMessages, R"({"syncId":"n","receivedAt":"2024-03-19T12:00:00"})")});
    QCOMPARE(idsOf(set->messages()), QStringList({"n", "m"}));
}

// Starts the tests with a core application and no GUI, so they run without a display. The moc
// output is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestDataSet)
#include "test_data_set.moc"
