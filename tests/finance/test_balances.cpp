// Balances, income and expense, spending by category, usage, trend, suggestion, goals and debts.

#include "data/finance/finance_math.h"
#include "finance_fixture.h"
#include "json_text.h"
#include "core/utils/dates.h"

#include <QSet>

#include <random>
#include <string>

using namespace elmaro;
using namespace elmaro::test;

// Checks the money arithmetic of FinanceMath against small ledgers written as JSON rows, whose
// expected figures can be added up by hand. A test builds a DataSet snapshot over a fixed clock,
// calls FinanceMath on it and compares the result; the tests share row builders but no state.
// Slots ending in _data fill the table for the slot of the same name, which Qt Test then runs once
// per table row. The last test has no hand-made figures: it compares snapshots derived step by
// step with ones built afresh from the same rows.
class TestBalances : public QObject {
    Q_OBJECT
private slots:
    void walletBalances();
    void asOfCutOff_data();
    void asOfCutOff();
    void totalBalance();
    void incomeAndExpense();
    void byCategory();
    void categoryUsage();
    void spendingTrend();
    void suggestCategory_data();
    void suggestCategory();
    void goalsAndDebts();
    void incrementalBalancesMatchAFullPass_data();
    void incrementalBalancesMatchAFullPass();
};

namespace {
// Three tests use these rows, so a changed amount moves figures in all of them. Wallet A goes 1000
// - 100 - 5 (transfer and fee) = 895, - 300 lent = 595, + 120 paid back = 715, - 40.105 spent =
// 674.895, which rounds to 674.9. Some rows must have no effect on any balance: p3 pays a debt
// that does not exist, x2 sits in the deleted wallet D and x3 names no wallet. B's opening balance
// is text and still has to count as 500.5.
std::vector<Row> ledger() {
    return {
        {Kind::wallets, R"({"syncId":"A","name":"Cash","initialBalance":1000})"},
        {Kind::wallets, R"({"syncId":"B","name":"Bank","initialBalance":"500.5"})"},
        {Kind::wallets, R"({"syncId":"U","name":"Dollars","currency":"USD","initialBalance":10})"},
        {Kind::wallets, R"({"syncId":"X","name":"Old","initialBalance":99,"isArchived":true})"},
        {Kind::wallets, R"({"syncId":"N","name":"Hidden","initialBalance":7,"includeInTotal":false})"},
        {Kind::wallets, R"({"syncId":"D","initialBalance":1})", true},
        {Kind::transfers, R"({"syncId":"t","fromWalletSyncId":"A","toWalletSyncId":"B","amount":100,"fee":5,"date":"2025-03-01T10:00:00"})"},
        {Kind::debts, R"({"syncId":"lent","type":"Lent","amount":300,"walletSyncId":"A","date":"2025-03-02T10:00:00"})"},
        {Kind::debts, R"({"syncId":"owed","amount":200,"walletSyncId":"B"})"},
        {Kind::debtPayments, R"({"syncId":"p1","debtSyncId":"lent","amount":120,"walletSyncId":"A","date":"2025-03-03T10:00:00"})"},
        {Kind::debtPayments, R"({"syncId":"p2","debtSyncId":"owed","amount":50,"walletSyncId":"B","date":"2025-03-03T10:00:00"})"},
        {Kind::debtPayments, R"({"syncId":"p3","debtSyncId":"nobody","amount":999,"walletSyncId":"B"})"},
        {Kind::transactions, R"({"syncId":"x1","amount":-40.105,"walletSyncId":"A","date":"2025-03-04T18:00:00"})"},
        {Kind::transactions, R"({"syncId":"x2","amount":-1,"walletSyncId":"D","date":"2025-03-04T18:00:00"})"},
        {Kind::transactions, R"({"syncId":"x3","amount":-1,"date":"2025-03-04T18:00:00"})"},
    };
}
} // namespace

void TestBalances::walletBalances() {
    auto clock = std::make_shared<FixedClock>(2025, 3, 30);
    // Without a cut-off date the undated debt "owed" counts as well. It has no type and is taken
    // as money borrowed: its 200 goes into B, and the payment of 50 comes out again.
    const auto b = FinanceMath::walletBalances(*dataSet(clock, ledger()));
    // QCOMPARE forgives a double only a relative difference of about 1e-12, so the raw sum 674.895
    // would fail here. The balance has to come back rounded to cents.
    QCOMPARE(b.value("A"), 674.9);
    QCOMPARE(b.value("B"), 500.5 + 100 + 200 - 50);
    QCOMPARE(b.value("X"), 99.0); // archived wallets have balances too
    QVERIFY(!b.contains("D"));
    // These are A, B, U, X and N. A balance kept under the id of the deleted wallet, or under an
    // empty id for x3, would show up as a sixth entry.
    QCOMPARE(b.size(), 5);
}

void TestBalances::asOfCutOff_data() {
    QTest::addColumn<QDate>("asOf");
    QTest::addColumn<double>("a");
    // The opening balance has no date and survives any cut-off, so a day before the first movement
    // gives 1000, not 0.
    QTest::newRow("before everything") << QDate(2025, 2, 28) << 1000.0;
    QTest::newRow("transfer day") << QDate(2025, 3, 1) << 895.0;
    // The cut-off covers its whole day. Cutting at midnight would leave out x1, spent at 18:00,
    // and give 715 instead.
    QTest::newRow("expense at 18:00 counts on its day") << QDate(2025, 3, 4) << 674.9;
}

void TestBalances::asOfCutOff() {
    QFETCH(QDate, asOf);
    QFETCH(double, a);
    auto clock = std::make_shared<FixedClock>(2025, 3, 30);
    QCOMPARE(FinanceMath::walletBalances(*dataSet(clock, ledger()), asOf).value("A"), a);
}

void TestBalances::totalBalance() {
    auto clock = std::make_shared<FixedClock>(2025, 3, 30);
    auto set = dataSet(clock, ledger());
    // KES is the base currency and a dollar is worth 130 of it, so the 10 in wallet U enters the
    // total as 1300.
    const Lookups lookups = Lookups::fromJson(OrderedJson::parse(R"({"currencies":[{"code":"KES","rate":1,"base":true},{"code":"USD","rate":130}]})"));
    const double a = 674.9, b = 500.5 + 100 + 200 - 50;
    // 674.9 + 750.5 + 1300 = 2725.4. The archived X (99) and the wallet N, marked as not included
    // (7), stay out of the total although walletBalances reports both.
    QCOMPARE(FinanceMath::totalBalance(*set, lookups), a + b + 1300);
    // Asked for a single wallet, the total stays in that wallet's own currency: 10 dollars, not
    // 1300 KES. An id that no wallet has gives 0 and no error, as the next line checks.
    QCOMPARE(FinanceMath::totalBalance(*set, lookups, std::nullopt, QStringLiteral("U")), 10.0);
    QCOMPARE(FinanceMath::totalBalance(*set, lookups, std::nullopt, QStringLiteral("nope")), 0.0);
}

void TestBalances::incomeAndExpense() {
    auto clock = std::make_shared<FixedClock>(2025, 3, 30);
    // The rows sit on the edges of March: the first second of the month, its last second, and the
    // first second of April, which must fall outside. Row 2 is also later than the clock's 30
    // March and counts all the same, since the range decides and not the present time.
    auto set = dataSet(clock, {
        {Kind::categories, R"({"syncId":"T","name":"Move","type":"Transfer"})"},
        {Kind::transactions, R"({"syncId":"1","amount":-10,"walletSyncId":"A","date":"2025-03-01T00:00:00"})"},
        {Kind::transactions, R"({"syncId":"2","amount":-20,"walletSyncId":"B","date":"2025-03-31T23:59:59","categorySyncId":"gone"})"},
        {Kind::transactions, R"({"syncId":"3","amount":-40,"date":"2025-03-05T00:00:00","categorySyncId":"T"})"},
        {Kind::transactions, R"({"syncId":"4","amount":500,"walletSyncId":"A","date":"2025-03-05T00:00:00"})"},
        {Kind::transactions, R"({"syncId":"5","amount":0,"date":"2025-03-05T00:00:00"})"},
        {Kind::transactions, R"({"syncId":"6","amount":900,"date":"2025-04-01T00:00:00"})"},
        {Kind::transactions, R"({"syncId":"7","amount":-5,"date":"2025-03-06T00:00:00"})", true},
    });
    const Range march = Range::month(QDate(2025, 3, 1));
    // 10 + 20. The 40 of row 3 is under a category of type Transfer and is no expense, the deleted
    // row 7 is ignored, and row 2 counts although its category does not exist.
    QCOMPARE(FinanceMath::expense(*set, march), 30.0);
    QCOMPARE(FinanceMath::income(*set, march), 500.0);
    QCOMPARE(FinanceMath::expense(*set, march, QStringLiteral("A")), 10.0);
    // Rows 1 to 5. inRange filters by date and deletion alone, so the transfer-type row and the
    // zero amount, which add nothing to income or expense, are listed here.
    QCOMPARE(FinanceMath::inRange(*set, march).size(), 5);
    QCOMPARE(FinanceMath::inRange(*set, march).first().syncId(), QStringLiteral("2")); // newest first
}

void TestBalances::byCategory() {
    auto clock = std::make_shared<FixedClock>(2025, 3, 30);
    auto set = dataSet(clock, {
        {Kind::categories, R"({"syncId":"tr","name":"Transport"})"},
        {Kind::categories, R"({"syncId":"fu","name":"Fuel","parentSyncId":"tr"})"},
        {Kind::categories, R"({"syncId":"fo","name":"Food"})"},
        {Kind::transactions, R"({"syncId":"1","amount":-30,"date":"2025-03-01T00:00:00","categorySyncId":"fu"})"},
        {Kind::transactions, R"({"syncId":"2","amount":-10,"date":"2025-03-02T00:00:00","categorySyncId":"tr"})"},
        {Kind::transactions, R"({"syncId":"3","amount":-50,"date":"2025-03-03T00:00:00","categorySyncId":"fo"})"},
        {Kind::transactions, R"({"syncId":"4","amount":-10,"date":"2025-03-04T00:00:00","categorySyncId":"gone"})"},
        {Kind::transactions, R"({"syncId":"5","amount":70,"date":"2025-03-04T00:00:00","categorySyncId":"fo"})"},
        {Kind::transactions, R"({"syncId":"6","amount":-5,"date":"2025-03-05T00:00:00"})"},
        {Kind::transactions, R"({"syncId":"7","amount":-2,"date":"2025-03-06T00:00:00","categorySyncId":"fu"})"},
    });
    // Spending is gathered under the top category: Fuel has Transport as its parent and goes into
    // Transport's slice. Slices come largest first, Food 50, Transport 42 and the uncategorised
    // 15; the 70 received under Food belongs to income and must not reduce its 50.
    const auto slices = FinanceMath::byCategory(*set, Range::month(QDate(2025, 3, 1)));
    QCOMPARE(slices.size(), 3);
    QCOMPARE(slices[0].category->name(), QStringLiteral("Food"));
    QCOMPARE(slices[1].category->name(), QStringLiteral("Transport"));
    // 30 + 2 from Fuel and 10 booked on Transport itself.
    QCOMPARE(slices[1].amount, 42.0);
    QCOMPARE(slices[1].count, 3);
    // Spending booked directly on the parent gets a child row of its own, so that the children, 32
    // and 10, add up to the slice's 42.
    QCOMPARE(slices[1].children.size(), 2);
    QCOMPARE(slices[1].children[0].first->name(), QStringLiteral("Fuel"));
    QCOMPARE(slices[1].children[0].second, 32.0);
    QCOMPARE(slices[1].children[1].first->name(), QStringLiteral("Transport"));
    // An unknown category and none are one slice with one row.
    QVERIFY(!slices[2].category);
    QCOMPARE(slices[2].amount, 15.0);
    QCOMPARE(slices[2].count, 2);
    QCOMPARE(slices[2].children.size(), 1);
    double percents = 0;
    for (const auto& s : slices) percents += s.percent;
    // The shares are taken of 107, the sum of the slices: about 46.7, 39.3 and 14.0. Leaving out
    // the slice without a category would change all of them.
    QCOMPARE(percents, 100.0);
    // The last argument switches to income, where Food's 70 is the one slice. A month without rows
    // gives an empty list, so no share is divided by a zero total.
    QCOMPARE(FinanceMath::byCategory(*set, Range::month(QDate(2025, 3, 1)), true).size(), 1);
    QVERIFY(FinanceMath::byCategory(*set, Range::month(QDate(2025, 5, 1))).isEmpty());
}

void TestBalances::categoryUsage() {
    // The window reaches back 90 days to the second: from 30 June 12:00 that is 1 April 12:00. The
    // hour of the clock matters here, because rows 2 and 3 lie on and just before that edge.
    auto clock = std::make_shared<FixedClock>(2025, 6, 30, 12, 0, 0);
    auto set = dataSet(clock, {
        {Kind::transactions, R"({"syncId":"1","amount":-1,"date":"2025-07-10T00:00:00","categorySyncId":"a"})"},
        {Kind::transactions, R"({"syncId":"2","amount":-1,"date":"2025-04-01T12:00:00","categorySyncId":"a"})"},
        {Kind::transactions, R"({"syncId":"3","amount":-1,"date":"2025-04-01T11:59:59","categorySyncId":"b"})"},
        {Kind::transactions, R"({"syncId":"4","amount":-1,"date":"2025-05-01T00:00:00"})"},
    });
    const auto usage = FinanceMath::categoryUsage(*set);
    // Row 2, exactly on the edge, counts, and so does row 1, dated after the clock: the window has
    // a start but no end. Row 3 is one second too old, so "b" has no entry at all, not an entry of
    // 0.
    QCOMPARE(usage.value("a"), 2);
    QVERIFY(!usage.contains("b"));
    // Row 4 has no category and must not create an entry under an empty key.
    QCOMPARE(usage.size(), 1);
}

void TestBalances::spendingTrend() {
    auto clock = std::make_shared<FixedClock>(2025, 3, 30, 8, 0, 0);
    auto set = dataSet(clock, {
        {Kind::transactions, R"({"syncId":"1","amount":-30,"date":"2025-03-30T07:00:00"})"},
        {Kind::transactions, R"({"syncId":"2","amount":-10,"date":"2025-03-01T00:00:00"})"},
        {Kind::transactions, R"({"syncId":"3","amount":-90,"date":"2025-02-01T09:00:00"})"},
        {Kind::transactions, R"({"syncId":"4","amount":-60,"date":"2024-12-31T09:00:00"})"},
        {Kind::transactions, R"({"syncId":"5","amount":-1000,"date":"2024-11-30T09:00:00"})"},
    });
    // Any day picks its month, here March. The points are running totals by day of the month, and
    // the average is taken over the three months before, December to February, so November's 1000
    // must not appear.
    const auto trend = FinanceMath::spendingTrend(*set, QDate(2025, 3, 15));
    QCOMPARE(trend.size(), 31);
    // Day 1 has 10 spent in March. The average is February's 90 on its first day, divided by three
    // months although December and January had nothing by then: 90 / 3 = 30.
    QCOMPARE(trend[0], (TrendPoint{1, 10.0, 30.0}));
    // Index 29 is 30 March, the clock's today: 10 + 30 = 40, the running total and not the day's
    // own 30.
    QCOMPARE(trend[29].actual, std::optional<double>(40.0));
    // 31 March is still to come, so it has no actual value; a 0 or a repeated 40 would draw the
    // line on into the future.
    QVERIFY(!trend[30].actual);
    QCOMPARE(trend[30].average, 50.0); // a 31st from December, none from February or January
}

void TestBalances::suggestCategory_data() {
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("income");
    QTest::addColumn<QString>("expected"); // empty: none
    QTest::newRow("too short") << "ta" << false << "";
    // The note is trimmed and compared without regard to case. Food has both lunch and java as
    // keywords while Restaurants has neither, so this result can only come from earlier
    // transactions, which therefore go before keywords.
    QTest::newRow("history by first word") << "  Lunch at Java" << false << "Restaurants";
    // No earlier note begins with "took", so the keywords decide. They are split at commas or
    // semicolons, trimmed and compared without regard to case, which lets " TAXI" style entries
    // match.
    QTest::newRow("keyword anywhere") << "took a taxi home" << false << "Taxi";
    QTest::newRow("income keyword") << "July salary" << true << "Salary";
    QTest::newRow("income ignores expense keywords") << "taxi refund" << true << "";
    // Both the history and the keyword lead to Gym, which is archived; neither way may suggest it.
    QTest::newRow("archived history gives nothing") << "gym monthly" << false << "";
}

void TestBalances::suggestCategory() {
    QFETCH(QString, note);
    QFETCH(bool, income);
    QFETCH(QString, expected);
    auto clock = std::make_shared<FixedClock>(2025, 3, 30);
    // Row 4 is income booked under Food with a lunch note, newer than the two notes that begin
    // with the word lunch. It must not turn the answer for an expense towards Food.
    auto set = dataSet(clock, {
        {Kind::categories, R"({"syncId":"r","name":"Restaurants","sortOrder":1,"keywords":"hotel"})"},
        {Kind::categories, R"({"syncId":"f","name":"Food","sortOrder":2,"keywords":"lunch; java"})"},
        {Kind::categories, R"({"syncId":"x","name":"Taxi","sortOrder":3,"keywords":" x , TAXI,boda"})"},
        {Kind::categories, R"({"syncId":"s","name":"Salary","type":"Income","keywords":"salary"})"},
        {Kind::categories, R"({"syncId":"g","name":"Gym","isArchived":true,"keywords":"gym"})"},
        {Kind::transactions, R"({"syncId":"1","amount":-5,"date":"2025-03-01T00:00:00","categorySyncId":"f","note":"lunch"})"},
        {Kind::transactions, R"({"syncId":"2","amount":-5,"date":"2025-03-02T00:00:00","categorySyncId":"r","note":"Lunch with Ann"})"},
        {Kind::transactions, R"({"syncId":"3","amount":-5,"date":"2025-03-03T00:00:00","categorySyncId":"r","note":"lunchbox"})"},
        {Kind::transactions, R"({"syncId":"4","amount":50,"date":"2025-03-03T00:00:00","categorySyncId":"f","note":"lunch money back"})"},
        {Kind::transactions, R"({"syncId":"5","amount":-5,"date":"2025-03-04T00:00:00","categorySyncId":"g","note":"gym"})"},
    });
    const auto got = FinanceMath::suggestCategory(*set, note, income);
    QCOMPARE(got ? got->name() : QString(), expected);
}

void TestBalances::goalsAndDebts() {
    auto clock = std::make_shared<FixedClock>(2025, 3, 30);
    auto set = dataSet(clock, {
        {Kind::goals, R"({"syncId":"g","targetAmount":1000})"},
        {Kind::goals, R"({"syncId":"z","targetAmount":0,"isCompleted":true})"},
        {Kind::goalContributions, R"({"syncId":"c1","goalSyncId":"g","amount":800.005})"},
        {Kind::goalContributions, R"({"syncId":"c2","goalSyncId":"g","amount":-100})"},
        {Kind::goalContributions, R"({"syncId":"c3","goalSyncId":"g","amount":500})", true},
        {Kind::debts, R"({"syncId":"d","amount":300})"},
        {Kind::debtPayments, R"({"syncId":"p1","debtSyncId":"d","amount":200})"},
        {Kind::debtPayments, R"({"syncId":"p2","debtSyncId":"d","amount":150.5})"},
    });
    const Goal g = *set->goalById().constFind("g");
    // 800.005 - 100 = 700.005, rounded to 700.01. A negative contribution is a withdrawal, and the
    // deleted 500 does not count.
    QCOMPARE(FinanceMath::goalSaved(*set, g), 700.01);
    // The percentage is worked out from the rounded sum: 700.01 / 1000 gives 70.001, where the raw
    // sum would give 70.0005.
    QCOMPARE(FinanceMath::goalProgress(*set, g), 70.001);
    // A target of 0 cannot be divided by; being completed is what makes this goal 100 percent.
    QCOMPARE(FinanceMath::goalProgress(*set, *set->goalById().constFind("z")), 100.0);
    const Debt d = *set->debtById().constFind("d");
    // Paid reports all 350.5 even beyond the debt of 300, while remaining stops at 0 instead of
    // going to -50.5.
    QCOMPARE(FinanceMath::debtPaid(*set, d), 350.5);
    QCOMPARE(FinanceMath::debtRemaining(*set, d), 0.0);
}

namespace {
// A transaction or transfer of the random account below; the wallet ids include one written with an
// escape ("w\u0033" is "w3"), one no wallet has and none at all.
std::string movedRow(std::mt19937& rng, bool transfer, int id) {
    // The doubled backslash leaves an escape for the JSON parser to resolve. Rows written that way
    // must land in the same wallet as those that say "w3" plainly.
    static const char* wallets[] = {"w0", "w1", "w2", "w\\u0033", "w4", "gone", ""};
    auto wallet = [&] {
        const char* w = wallets[rng() % 7];
        return *w ? std::string(",'walletSyncId':'") + w + "'" : std::string();
    };
    // Cents mostly; now and then a large sum, a tenth of a cent, or an amount written as text.
    std::string amount;
    // Doubles near 10 to the 12th lie about 0.0001 apart, so mixing such sums with 0.001 exposes
    // sums that depend on the order of adding, or that keep a trace of a row after it was taken
    // out.
    switch (rng() % 8) {
    case 0: amount = std::to_string(rng() % 1000000) + "000000.5"; break;
    case 1: amount = "0.001"; break;
    case 2: amount = "'" + std::to_string(rng() % 5000) + ".25'"; break;
    default: amount = std::string(rng() % 2 ? "-" : "") + std::to_string(rng() % 100000) + "." + std::to_string(10 + rng() % 90);
    }
    const std::string date = "'2026-0" + std::to_string(1 + rng() % 9) + "-1" + std::to_string(rng() % 10) + "T10:00:00'";
    if (!transfer)
        return quoted("{'syncId':'t" + std::to_string(id) + "','amount':" + amount + ",'date':" + date + wallet() + "}");
    // Both ends are drawn independently: a transfer may go from a wallet to itself, or have an
    // unknown or empty end. Unlike a transaction, which leaves the key out, it writes the empty id
    // as text.
    const char* from = wallets[rng() % 7];
    const char* to = wallets[rng() % 7];
    return quoted("{'syncId':'r" + std::to_string(id) + "','amount':" + amount + ",'fee':0." + std::to_string(rng() % 10) +
                  ",'date':" + date + ",'fromWalletSyncId':'" + from + "','toWalletSyncId':'" + to + "'}");
}
} // namespace

void TestBalances::incrementalBalancesMatchAFullPass_data() {
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed : {1u, 2u, 3u, 42u, 2026u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// Saves, deletions (tombstones and purged rows) and a sync's large batches, each applied to the snapshot the
// balances were last read from: the sums a snapshot derives from its predecessor's must equal a pass over
// every row, and so must the balances and the total.
void TestBalances::incrementalBalancesMatchAFullPass() {
    QFETCH(unsigned, seed);
    std::mt19937 rng(seed);
    auto clock = std::make_shared<FixedClock>(2026, 10, 1);
    std::vector<StoredRecord> rows;
    // A deleted row sets both closing flags of the record.
    auto stored = [](const QString& kind, const std::string& json, bool deleted = false) {
        return StoredRecord{kind, record(json.c_str()), QStringLiteral("2026-01-01T00:00:00"), deleted, deleted};
    };
    for (int w = 0; w < 5; ++w)
        rows.push_back(stored(Kind::wallets, quoted("{'syncId':'w" + std::to_string(w) + "','initialBalance':" +
                                                    std::to_string(w * 100) + ".5,'currency':'" + (w == 4 ? "USD" : "KES") + "'}")));
    rows.push_back(stored(Kind::debts, quoted("{'syncId':'d','type':'Lent','amount':300,'walletSyncId':'w1'}")));
    rows.push_back(stored(Kind::debtPayments, quoted("{'syncId':'p','debtSyncId':'d','amount':120.4,'walletSyncId':'w1'}")));
    // Ids count up from 0, and the loop below draws from the same names, so most later saves
    // replace a row and have to take its old amount out of the sums.
    for (int i = 0; i < 600; ++i) rows.push_back(stored(Kind::transactions, movedRow(rng, false, i)));
    for (int i = 0; i < 60; ++i) rows.push_back(stored(Kind::transfers, movedRow(rng, true, i)));
    const Lookups lookups = Lookups::fromJson(jsonOf("{'currencies':[{'code':'KES','rate':1,'base':true},{'code':'USD','rate':130}]}"));

    // The balances are read once before the loop, so that the first change already has a
    // predecessor with sums to derive from.
    DataSet::Ptr set = DataSet::fromRecords(rows, clock);
    (void)FinanceMath::walletBalances(*set);
    for (int step = 0; step < 120; ++step) {
        std::vector<StoredRecord> upserts;
        std::vector<RecordKey> removed;
        // Steps 39, 79 and 119 bring 400 changes at once. Step 39 is also one of those left
        // unread, so its batch is first checked through the snapshot of step 40.
        const bool sync = step % 40 == 39;
        for (int k = 0, n = sync ? 400 : 1 + int(rng() % 3); k < n; ++k) {
            const bool transfer = rng() % 5 == 0;
            const QString kind = transfer ? Kind::transfers : Kind::transactions;
            // The ranges exceed the 60 transfers and 600 transactions at the start: some saves add
            // a row, and some removals name a row that is not there. An id may also come twice in
            // a batch.
            const int id = int(rng() % (transfer ? 80 : 700));
            switch (rng() % 6) {
            case 0: upserts.push_back(stored(kind, movedRow(rng, transfer, id), true)); break; // a tombstone
            case 1: removed.push_back({kind, QString::fromStdString((transfer ? "r" : "t") + std::to_string(id))}); break;
            default: upserts.push_back(stored(kind, movedRow(rng, transfer, id)));
            }
        }
        set = set->withRecords(std::move(upserts), std::move(removed));
        if (step % 4 == 3) continue; // some snapshots are never read: the next derives from them all the same
        // Built from the rows of the snapshot under test, so it has no predecessor and sums
        // everything anew. However a batch with a repeated id was resolved, both sides hold the
        // same rows.
        const auto fresh = DataSet::fromRecords(set->allRecords(), clock);
        QVERIFY(set->transactionsByWallet() == fresh->transactionsByWallet());
        QVERIFY(set->transfersByWallet() == fresh->transfersByWallet());
        const auto balances = FinanceMath::walletBalances(*set);
        QCOMPARE(balances, FinanceMath::walletBalances(*fresh));
        QCOMPARE(balances, FinanceMath::walletBalances(*set, QDate(2100, 1, 1))); // a cut after all
        // A cut inside the history: the balances of an account holding only the transactions and transfers
        // up to it (its debts still cut by their dates).
        const QDate cut(2026, 1 + int(rng() % 9), 1 + int(rng() % 28));
        // The last second of the day, matching a cut-off that includes its whole day: with a cut
        // on 15 March, a row of 15 March 10:00 stays and one of 16 March goes.
        const std::int64_t last = dateSortKey(QDateTime(cut, QTime(23, 59, 59)));
        QSet<QString> later;
        for (auto it = fresh->transactions().begin(); it != fresh->transactions().end(); ++it)
            if (it.item().facts.dateKey > last) later.insert(Kind::transactions + it->syncId());
        for (auto it = fresh->transfers().begin(); it != fresh->transfers().end(); ++it)
            if (it.item().facts.dateKey > last) later.insert(Kind::transfers + it->syncId());
        // Starts from all records and takes out the later ones by kind and id together, so
        // wallets, debts and payments remain.
        std::vector<StoredRecord> upToCut;
        for (const StoredRecord& row : set->allRecords())
            if (!later.contains(row.kind.text() + row.data.syncIdString())) upToCut.push_back(row);
        QCOMPARE(FinanceMath::walletBalances(*set, cut), FinanceMath::walletBalances(*DataSet::fromRecords(upToCut, clock), cut));
        // Wallet w4 is in dollars, so the total also checks the conversion over derived balances.
        QCOMPARE(FinanceMath::totalBalance(*set, lookups), FinanceMath::totalBalance(*fresh, lookups));
    }
}

// Runs without a display. The class is declared in a .cpp file, so the moc output has to be
// included after it for the slots to be found.
QTEST_GUILESS_MAIN(TestBalances)
#include "test_balances.moc"
