// Budget figures and the roll-forward of repeating budgets.

#include "core/utils/ids.h"
#include "data/finance/finance_math.h"
#include "finance_fixture.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Checks how repeating budgets roll forward into later periods and what figures a budget shows,
// with the clock fixed per test. The roll tests read the list of record changes that rollBudgets
// returns, where order matters because a later entry for the same id replaces an earlier one; its
// fields are compared as text, so a flag reads "false" and a month "4". The figure tests build
// transactions around one budget and compare limit, spending, days left and projection. The last
// test checks which categories and rows count as spending.
QString str(const RecordChange& c, const char* key) { return QString::fromStdString(c.data.field(key).textForm()); }
} // namespace

class TestBudgets : public QObject {
    Q_OBJECT
private slots:
    void rollMonthlyChain();
    void rollSkipsExistingSuccessor();
    void rollShapes_data();
    void rollShapes();
    void notRolledOnItsLastDay();
    void figuresRollover_data();
    void figuresRollover();
    void figuresDays_data();
    void figuresDays();
    void spentCountsSubtreeOnly();
};

void TestBudgets::rollMonthlyChain() {
    auto clock = std::make_shared<FixedClock>(2025, 5, 10);
    // The budget does not say whether it repeats, and it is rolled all the same: a missing
    // isRepeating counts as true.
    auto set = dataSet(clock, {{Kind::budgets, R"({"syncId":"B1","id":77,"name":"Food","amount":500,"period":"Monthly","year":2025,"month":3,"updatedAt":"x"})"}});
    const auto out = FinanceMath::rollBudgets(*set);
    // Two months have passed, and a step takes two changes: the old budget stops repeating and its
    // successor is added. March to April and April to May make four.
    QCOMPARE(out.size(), size_t(4));
    // The id follows from the predecessor's id in lower case and the new start date, so rolling
    // the same budget again names the same record instead of adding a second one. May's id builds
    // on April's in turn.
    const QString april = stableUuid(QStringLiteral("budget:b1:2025-04-01"));
    const QString may = stableUuid(QStringLiteral("budget:") + april + QStringLiteral(":2025-05-01"));
    QCOMPARE(str(out[0], "syncId"), QStringLiteral("B1"));
    QCOMPARE(str(out[0], "isRepeating"), QStringLiteral("false"));
    QCOMPARE(str(out[1], "syncId"), april);
    QCOMPARE(str(out[1], "month"), QStringLiteral("4"));
    QCOMPARE(str(out[1], "startDate"), QStringLiteral("2025-04-01"));
    QCOMPARE(str(out[1], "isRepeating"), QStringLiteral("true"));
    // The copy must not carry the old row's number or its update time, since it is a new record.
    QVERIFY(!out[1].data.has("id"));
    QVERIFY(!out[1].data.has("updatedAt"));
    QCOMPARE(str(out[1], "name"), QStringLiteral("Food")); // other keys travel along
    // April comes a second time, now closed. This entry has to follow the one that adds it; the
    // other way round April would stay repeating and be rolled again.
    QCOMPARE(str(out[2], "syncId"), april);
    QCOMPARE(str(out[2], "isRepeating"), QStringLiteral("false"));
    QCOMPARE(str(out[3], "syncId"), may);
    QCOMPARE(str(out[3], "isRepeating"), QStringLiteral("true"));
    // Saved, nothing is due any more.
    QVERIFY(FinanceMath::rollBudgets(*applied(*set, out)).empty());
}

void TestBudgets::rollSkipsExistingSuccessor() {
    auto clock = std::make_shared<FixedClock>(2025, 5, 10);
    auto set = dataSet(clock, {
        {Kind::budgets, R"({"syncId":"B1","categorySyncId":"c","amount":500,"year":2025,"month":3})"},
        {Kind::budgets, R"({"syncId":"other","categorySyncId":"c","amount":500,"year":2025,"month":4,"isRepeating":false})"},
    });
    const auto out = FinanceMath::rollBudgets(*set);
    // April already has a budget for the same category, so none is added for it and the chain goes
    // straight to May: one change closes B1 and one adds May. The April budget counts as taken
    // although it does not repeat.
    QCOMPARE(out.size(), size_t(2));
    QCOMPARE(str(out[1], "startDate"), QStringLiteral("2025-05-01"));
}

void TestBudgets::rollShapes_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("nextStart");
    QTest::addColumn<QString>("nextEnd"); // "" when the key is null
    QTest::addColumn<QString>("nextMonth");
    // A week runs from its own start day, not from Monday: 19 to 25 March is followed by 26 March.
    // The end stays null, as it follows from the period.
    QTest::newRow("weekly from a Wednesday")
        << QByteArray(R"({"syncId":"W","period":"Weekly","startDate":"2025-03-19","endDate":"2025-03-25"})")
        << QDate(2025, 3, 27) << "2025-03-26" << "" << "3";
    // The length is kept, both ends included: 20 to 29 March is ten days, and so is 30 March to 8
    // April. The month is that of the new start.
    QTest::newRow("custom of ten days")
        << QByteArray(R"({"syncId":"C","period":"Custom","startDate":"2025-03-20","endDate":"2025-03-29"})")
        << QDate(2025, 3, 31) << "2025-03-30" << "2025-04-08" << "3";
    // Month 0 under a monthly period means the whole year, so the next start is 1 January and the
    // month stays 0.
    QTest::newRow("whole year")
        << QByteArray(R"({"syncId":"Y","period":"Monthly","year":2024,"month":0})") << QDate(2025, 2, 1)
        << "2025-01-01" << "none" << "0";
    // A yearly budget ignores its month: the 6 neither moves the start to June nor survives in the
    // copy.
    QTest::newRow("yearly") << QByteArray(R"({"syncId":"Y2","period":"Yearly","year":2024,"month":6})")
                            << QDate(2025, 2, 1) << "2025-01-01" << "none" << "0";
}

void TestBudgets::rollShapes() {
    QFETCH(QByteArray, json);
    QFETCH(QDate, today);
    QFETCH(QString, nextStart);
    QFETCH(QString, nextEnd);
    QFETCH(QString, nextMonth);
    auto clock = std::make_shared<FixedClock>(today.year(), today.month(), today.day());
    // The row keeps a bare pointer into json, which must stay alive until dataSet has parsed it.
    std::vector<Row> rows{{Kind::budgets, json.constData()}};
    const auto out = FinanceMath::rollBudgets(*dataSet(clock, rows));
    QCOMPARE(out.size(), size_t(2));
    QCOMPARE(str(out[1], "startDate"), nextStart);
    QCOMPARE(str(out[1], "month"), nextMonth);
    // "none" leaves the end unchecked. An empty text still asks for the key to be present, holding
    // null.
    if (nextEnd != QLatin1String("none")) {
        QCOMPARE(str(out[1], "endDate"), nextEnd);
        QVERIFY(out[1].data.has("endDate"));
    }
    // The rolled budget's period holds today.
    QVERIFY(FinanceMath::budgetRange(Budget(out[1].data), *clock).contains(clock->now()));
}

void TestBudgets::notRolledOnItsLastDay() {
    // At 23:00 on 31 March the period is not over yet, since it lasts to the end of its last day.
    auto clock = std::make_shared<FixedClock>(2025, 3, 31, 23, 0, 0);
    auto set = dataSet(clock, {{Kind::budgets, R"({"syncId":"B","year":2025,"month":3})"}});
    QVERIFY(FinanceMath::rollBudgets(*set).empty());
    // The snapshot shares this clock, so the same set sees 1 April without being rebuilt.
    clock->advanceDays(1);
    QCOMPARE(FinanceMath::rollBudgets(*set).size(), size_t(2));
}

void TestBudgets::figuresRollover_data() {
    QTest::addColumn<double>("spentBefore");
    QTest::addColumn<double>("limit");
    // What March left over is added to April's limit: 1000 - 700 = 300, so 1300. There is no March
    // budget; the left-over is reckoned from this budget's own amount.
    QTest::newRow("700 spent carries 300") << 700.0 << 1300.0;
    // 1000 - 1200 is below zero, and the shortfall is not taken off the new limit.
    QTest::newRow("overspent carries nothing") << 1200.0 << 1000.0;
}

void TestBudgets::figuresRollover() {
    QFETCH(double, spentBefore);
    QFETCH(double, limit);
    auto clock = std::make_shared<FixedClock>(2025, 4, 10);
    // Kept in a variable because the row below stores a pointer into it; a temporary would be gone
    // before the text is parsed.
    const QByteArray before = QStringLiteral(R"({"syncId":"t1","amount":-%1,"date":"2025-03-15T10:00:00","categorySyncId":"food"})")
                                  .arg(spentBefore).toUtf8();
    auto set = dataSet(clock, {
        {Kind::categories, R"({"syncId":"food","name":"Food"})"},
        {Kind::transactions, before.constData()},
        {Kind::transactions, R"({"syncId":"t2","amount":-100.255,"date":"2025-04-02T10:00:00","categorySyncId":"food"})"},
        {Kind::budgets, R"({"syncId":"B","categorySyncId":"food","amount":1000,"year":2025,"month":4,"rollover":true})"},
    });
    const auto f = FinanceMath::budgetFigures(*set, set->budgets().first());
    QCOMPARE(f.limit, limit);
    // March's spending changes the limit, not the spent sum: this is April's 100.255 rounded to
    // cents.
    QCOMPARE(f.spent, 100.26);
}

void TestBudgets::figuresDays_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("daysLeft");
    QTest::addColumn<double>("projected");
    QTest::addColumn<bool>("current");
    // April has 30 days; 300 spent on 2 April counts for the whole period.
    QTest::newRow("before the period") << QDate(2025, 3, 20) << 30 << 0.0 << false;
    // The projection is spent / days elapsed * days in the period, today included: 300 / 1 * 30 =
    // 9000.
    QTest::newRow("first day") << QDate(2025, 4, 1) << 30 << 9000.0 << true;
    // 300 / 3 * 30 = 3000. Today counts among the days left as well, 30 - 3 + 1 = 28.
    QTest::newRow("third day") << QDate(2025, 4, 3) << 28 << 3000.0 << true;
    QTest::newRow("last day") << QDate(2025, 4, 30) << 1 << 300.0 << true;
    // Once the period is over nothing is projected any more; the figure is what was spent.
    QTest::newRow("after") << QDate(2025, 5, 2) << 0 << 300.0 << false;
}

void TestBudgets::figuresDays() {
    QFETCH(QDate, today);
    QFETCH(int, daysLeft);
    QFETCH(double, projected);
    QFETCH(bool, current);
    auto clock = std::make_shared<FixedClock>(today.year(), today.month(), today.day());
    auto set = dataSet(clock, {
        {Kind::transactions, R"({"syncId":"t","amount":-300,"date":"2025-04-02T10:00:00"})"},
        {Kind::budgets, R"({"syncId":"B","amount":600,"year":2025,"month":4})"},
    });
    const auto f = FinanceMath::budgetFigures(*set, set->budgets().first());
    QCOMPARE(f.daysLeft, daysLeft);
    QCOMPARE(f.projected, projected);
    QCOMPARE(f.isCurrent(), current);
    QCOMPARE(f.spent, 300.0);
    // The 300 here is what remains of the limit, 600 - 300, and not the equal sum spent. With no
    // days left the expected value would divide by zero, so that case is left out.
    if (daysLeft > 0) QCOMPARE(f.perDayLeft(), 300.0 / daysLeft);
}

void TestBudgets::spentCountsSubtreeOnly() {
    auto clock = std::make_shared<FixedClock>(2025, 4, 10);
    auto set = dataSet(clock, {
        {Kind::categories, R"({"syncId":"A","name":"A","parentSyncId":"B"})"},
        {Kind::categories, R"({"syncId":"B","name":"B","parentSyncId":"A"})"},
        {Kind::categories, R"({"syncId":"C","name":"C","parentSyncId":"A"})"},
        {Kind::categories, R"({"syncId":"T","name":"Move","type":"Transfer"})"},
        {Kind::transactions, R"({"syncId":"1","amount":-10,"date":"2025-04-01T00:00:00","categorySyncId":"C"})"},
        {Kind::transactions, R"({"syncId":"2","amount":-20,"date":"2025-04-30T23:59:59","categorySyncId":"B"})"},
        {Kind::transactions, R"({"syncId":"3","amount":-40,"date":"2025-04-05T00:00:00","categorySyncId":"T"})"},
        {Kind::transactions, R"({"syncId":"4","amount":-80,"date":"2025-04-05T00:00:00","excludeFromReport":"1"})"},
        {Kind::transactions, R"({"syncId":"5","amount":-160,"date":"2025-05-01T00:00:00","categorySyncId":"C"})"},
        {Kind::transactions, R"({"syncId":"6","amount":-320,"date":"2025-04-05T00:00:00","categorySyncId":"gone"})"},
    });
    // A cycle ends the walk.
    QCOMPARE(FinanceMath::withChildren(*set, QStringLiteral("A")), (QStringList{"A", "C", "B"}));
    const Range april = Range::month(QDate(2025, 4, 1));
    // 10 under C and 20 under B, the latter in April's last second. Row 5 falls on 1 May and is
    // out.
    QCOMPARE(FinanceMath::categorySpent(*set, QStringLiteral("A"), april, std::nullopt), 30.0);
    // Without a category all spending counts: 10 + 20 + 320, the last under a category that does
    // not exist. The transfer of 40 and the 80 excluded from reports, whose flag is the text "1",
    // stay out.
    QCOMPARE(FinanceMath::categorySpent(*set, std::nullopt, april, std::nullopt), 350.0);
    // Asking for the transfer category by name does not turn its 40 into spending.
    QCOMPARE(FinanceMath::categorySpent(*set, QStringLiteral("T"), april, std::nullopt), 0.0);
}

QTEST_GUILESS_MAIN(TestBudgets)
#include "test_budgets.moc"
