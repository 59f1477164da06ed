// The demo seed: what it writes, clean and exactly once, dated back from the clock across month ends, with
// the balances the household is meant to show; a seed that fails writes nothing and can run again.

#include "core/utils/ids.h"
#include "data/local/demo_seed.h"
#include "data/local/local_db_factory.h"
#include "data/local/store_error.h"
#include "data/models/kind.h"
#include "data/store/data_set.h"
#include "fixed_clock.h"
#include "raw_sqlite.h"
#include "wait.h"

#include <QTemporaryDir>
#include <QTest>

using namespace elmaro;
using elmaro::test::FixedClock;
using elmaro::test::RawSqlite;
using elmaro::test::wait;

namespace {

// Builds the seed's rows in memory, without a database. The data set gets its own shared clock set
// to the same instant, so it outlives the temporary clock a caller passes and its idea of now
// agrees with the dates in the rows.
DataSet::Ptr seeded(const FixedClock& clock) {
    return DataSet::fromRecords(DemoSeed::rows(clock.now()), std::make_shared<FixedClock>(clock.now()));
}

} // namespace

// Two tests go through a real database file and DemoSeed::ensure, to check what is stored and
// when; the others read the rows through seeded(), to check their content.
class TestDemoSeed : public QObject {
    Q_OBJECT
private slots:
    void firstOpeningWritesTheWholeSeedOnce();
    void categoriesAreTheSameEverywhere();
    // Qt Test pairs a slot with its table by name: the _data slot runs first and the test then
    // runs once per row, so both must be renamed together.
    void iconsAreExactCodePoints_data();
    void iconsAreExactCodePoints();
    void datesCountBackAcrossMonthEnds_data();
    void datesCountBackAcrossMonthEnds();
    void balancesAfterSeeding();
    void numbersKeepTheirForms();
    void failedSeedWritesNothingAndRunsAgain();
};

void TestDemoSeed::firstOpeningWritesTheWholeSeedOnce() {
    // Declared first so that it is destroyed last, after the connections to the file inside it are
    // gone.
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    auto db = wait(factory.openDemo());
    FixedClock clock(2026, 3, 18, 14, 5);
    wait(DemoSeed::ensure(db, clock));
    QCOMPARE(wait(db->meta("seeded")), std::optional<QString>("1"));
    RawSqlite raw(db->path());
    const QList<QPair<QString, int>> counts = {
        {Kind::categories, 41},  {Kind::wallets, 3},  {Kind::transactions, 22},     {Kind::transfers, 2},
        {Kind::budgets, 2},      {Kind::goals, 1},    {Kind::goalContributions, 1}, {Kind::debts, 1},
        {Kind::debtPayments, 1}, {Kind::recurring, 1}};
    for (const auto& [kind, n] : counts)
        QCOMPARE(raw.integer("SELECT count(*) FROM records WHERE kind = '" + kind + "'"), n);
    // The counts above add up to 75, so a row of a kind missing from that list would show here.
    QCOMPARE(raw.integer("SELECT count(*) FROM records"), 75);
    QCOMPARE(raw.integer("SELECT count(*) FROM records WHERE dirty = 0 AND deleted = 0 AND updated_at = "
                         "'2026-03-18T14:05:00'"),
             75);
    // The pattern has no wildcard at its end, so the stamp must also be the last field of each
    // record's JSON, and equal to the updated_at column checked above.
    QCOMPARE(
        raw.integer(R"(SELECT count(*) FROM records WHERE data LIKE '%"updatedAt":"2026-03-18T14:05:00"}')"),
        75);

    // Again (also after the user deleted seeded records): nothing is written.
    raw.exec("DELETE FROM records WHERE kind = 'wallets'");
    // Taken after the deletion. Ids and stamps are compared as well as the count, because a
    // rewrite of the same rows would leave the count alone.
    const QString before = raw.text("SELECT group_concat(sync_id || updated_at) FROM records");
    // With the clock moved to 21 March, any row written again would carry a new stamp and change
    // the text.
    clock.advanceDays(3);
    wait(DemoSeed::ensure(db, clock));
    QCOMPARE(raw.text("SELECT group_concat(sync_id || updated_at) FROM records"), before);
    // The three deleted wallets stay deleted: 75 - 3 = 72.
    QCOMPARE(raw.integer("SELECT count(*) FROM records"), 72);
}

void TestDemoSeed::categoriesAreTheSameEverywhere() {
    const auto a = seeded(FixedClock(2026, 3, 18));
    const auto b = seeded(FixedClock(2027, 1, 2));
    QCOMPARE(a->recordsOf(Kind::categories).size(), size_t(41));
    QStringList idsA, idsB;
    for (const Category& c : a->categories())
        idsA << c.syncId();
    for (const Category& c : b->categories())
        idsB << c.syncId();
    QCOMPARE(idsA, idsB);
    // The id is derived from the fixed prefix and the category's name, not from the clock or
    // chance, so renaming a seeded category changes its id.
    QCOMPARE(idsA.first(), stableUuid(QStringLiteral("demo:category:Food & Beverage")));
    // The last of the 41 categories has index 40 and sort order (40 + 1) * 10 = 410.
    QCOMPARE(a->categories().at(40).sortOrder(), 410);
    // Children name their parent; top-level categories have null.
    const Category& groceries = a->categories().at(3);
    QCOMPARE(groceries.name(), QStringLiteral("Groceries"));
    QCOMPARE(groceries.parentSyncId(), std::optional<QString>(idsA.first()));
    QCOMPARE(a->categories().first().data().field("parentSyncId").type, JsonField::Type::Null);
    QCOMPARE(a->categories().at(31).data().field("keywords").type, JsonField::Type::Null);
    // The wallets' ids are new on every seeding.
    QVERIFY(a->wallets().first().syncId() != b->wallets().first().syncId());
}

// The row column counts from one, and the test subtracts one for the index. Icons are listed as
// code points because one visible symbol may need several: the family is three emoji held together
// by two U+200D joiners, and U+FE0F asks for the emoji form of the character before it.
void TestDemoSeed::iconsAreExactCodePoints_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<uint>>("icon");
    QTest::newRow("selector") << 1 << "Food & Beverage" << QList<uint>{0x1F37D, 0xFE0F};
    QTest::newRow("accented name") << 3 << "Caf\u00E9" << QList<uint>{0x2615};
    QTest::newRow("joined family") << 23 << "Family"
                                   << QList<uint>{0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467};
    QTest::newRow("travel") << 30 << "Travel" << QList<uint>{0x2708, 0xFE0F};
    QTest::newRow("joined freelancer") << 35 << "Freelance" << QList<uint>{0x1F9D1, 0x200D, 0x1F4BB};
    QTest::newRow("scales") << 41 << "Adjust Balance" << QList<uint>{0x2696, 0xFE0F};
}

void TestDemoSeed::iconsAreExactCodePoints() {
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QList<uint>, icon);
    const auto set = seeded(FixedClock(2026, 3, 18));
    const Category& c = set->categories().at(row - 1);
    QCOMPARE(c.name(), name);
    QCOMPARE(c.icon()->toUcs4(), icon);
}

// Expected dates are fixed distances from today: the salary 25 days back, the second transfer 54,
// the newest transaction one. From 3 March 2026, 25 days back is 6 February. Rent falls on the 5th
// of the next month, and the deadline on the 1st of the month four ahead, so October gives
// February of the next year.
void TestDemoSeed::datesCountBackAcrossMonthEnds_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("firstSalary");
    QTest::addColumn<QString>("secondTransfer");
    QTest::addColumn<QString>("newest");
    QTest::addColumn<QString>("rentDue");
    QTest::addColumn<QString>("deadline");
    QTest::newRow("early in March") << QDate(2026, 3, 3) << "2026-02-06T12:00:00"
                                    << "2026-01-08T09:00:00"
                                    << "2026-03-02T12:00:00"
                                    << "2026-04-05"
                                    << "2026-07-01";
    QTest::newRow("new year") << QDate(2027, 1, 1) << "2026-12-07T12:00:00"
                              << "2026-11-08T09:00:00"
                              << "2026-12-31T12:00:00"
                              << "2027-02-05"
                              << "2027-05-01";
    QTest::newRow("late in the year") << QDate(2026, 10, 20) << "2026-09-25T12:00:00"
                                      << "2026-08-27T09:00:00"
                                      << "2026-10-19T12:00:00"
                                      << "2026-11-05"
                                      << "2027-02-01";
}

void TestDemoSeed::datesCountBackAcrossMonthEnds() {
    QFETCH(QDate, today);
    QFETCH(QString, firstSalary);
    QFETCH(QString, secondTransfer);
    QFETCH(QString, newest);
    QFETCH(QString, rentDue);
    QFETCH(QString, deadline);
    // The clock stands at 08:00, yet the expected times are 12:00 and 09:00: only the day is
    // counted back from the clock, the hour is the seed's own.
    const auto set = seeded(FixedClock(QDateTime(today, QTime(8, 0), Qt::LocalTime)));
    QCOMPARE(set->transactions().size(), size_t(22));
    QCOMPARE(QString::fromStdString(set->transactions().first().data().field("date").text), newest);
    QCOMPARE(set->transactions().first().note(), std::optional<QString>("Matatu fare"));
    // Holds all transactions, not just salaries. These raw rows begin with the salary, whereas
    // transactions() above begins with the newest.
    const auto salaries = set->recordsOf(Kind::transactions).rows();
    QCOMPARE(QString::fromStdString(salaries.front().data.field("date").text), firstSalary);
    QCOMPARE(QString::fromStdString(set->recordsOf(Kind::transfers).rows().back().data.field("date").text),
             secondTransfer);
    QCOMPARE(QString::fromStdString(set->recurring().first().data().field("nextDueDate").text), rentDue);
    QCOMPARE(QString::fromStdString(set->goals().first().data().field("deadline").text), deadline);
    QCOMPARE(set->budgets().first().data().field("month").integer, today.month());
    // The month is padded to two digits, so March gives 2026-03-01.
    QCOMPARE(QString::fromStdString(set->budgets().first().data().field("startDate").text),
             QStringLiteral("%1-%2-01").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0')));
}

// Works the balances out from the records themselves: opening balance, plus signed transactions,
// plus or minus transfers.
void TestDemoSeed::balancesAfterSeeding() {
    const auto set = seeded(FixedClock(2026, 3, 18));
    QHash<QString, double> balance;
    for (const Wallet& w : set->wallets())
        balance[w.syncId()] = w.initialBalance();
    for (const Txn& t : set->transactions())
        balance[*t.walletSyncId()] += t.amount();
    for (const Transfer& t : set->transfers()) {
        // The sender pays the fee on top of the amount, while the receiver gets the amount alone,
        // so a fee lowers the household's total.
        balance[*t.fromWalletSyncId()] -= t.amount() + t.fee();
        balance[*t.toWalletSyncId()] += t.amount();
    }
    // Wallet ids differ on every seeding, so the expected figures can only be looked up by name.
    QHash<QString, double> byName;
    for (const Wallet& w : set->wallets())
        byName[w.name()] = balance[w.syncId()];
    QCOMPARE(byName.value("Cash"), 1740.0);
    QCOMPARE(byName.value("M-Pesa"), 13800.0);
    QCOMPARE(byName.value("Equity Bank"), 60800.0);
}

// Whole and fractional JSON numbers are told apart by type, since comparing values alone would not
// distinguish 57000 from 57000.0.
void TestDemoSeed::numbersKeepTheirForms() {
    const auto set = seeded(FixedClock(2026, 3, 18));
    QCOMPARE(set->wallets().first().data().field("initialBalance").type, JsonField::Type::Int);
    QCOMPARE(set->transfers().first().data().field("amount").type, JsonField::Type::Int);
    QCOMPARE(set->recurring().first().data().field("amount").integer, -20000);
    const JsonField salary = set->recordsOf(Kind::transactions).rows().front().data.field("amount");
    QCOMPARE(salary.type, JsonField::Type::Double);
    QCOMPARE(salary.number, 57000.0);
}

void TestDemoSeed::failedSeedWritesNothingAndRunsAgain() {
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    auto db = wait(factory.openDemo());
    RawSqlite raw(db->path());
    // The last row of the seed is refused: neither the rows before it nor the "seeded" mark may stay.
    raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.kind = 'recurring' BEGIN SELECT "
             "RAISE(ABORT, 'refused'); END");
    FixedClock clock(2026, 3, 18);
    QVERIFY_THROWS_EXCEPTION(StoreError, wait(DemoSeed::ensure(db, clock)));
    // RAISE(ABORT) undoes only the statement that failed, so an empty table shows that the seed
    // rolled back its earlier inserts too.
    QCOMPARE(raw.integer("SELECT count(*) FROM records"), 0);
    // Were the mark left behind, the next ensure would take the empty database for a seeded one.
    QCOMPARE(wait(db->meta("seeded")), std::nullopt);
    raw.exec("DROP TRIGGER refuse");
    wait(DemoSeed::ensure(db, clock));
    // The second call follows a success and must add nothing, so the count below stays at 41.
    wait(DemoSeed::ensure(db, clock));
    QCOMPARE(raw.integer("SELECT count(*) FROM records WHERE kind = 'categories'"), 41);
}

QTEST_GUILESS_MAIN(TestDemoSeed)
#include "test_demo_seed.moc"
