// The home dashboard's figures and texts from one snapshot, with the clock pinned on Wednesday
// 16 December 2026 at noon: the header's count, the featured wallet, the account-number line, the
// comparison with the usual pace, last month, the upcoming rows, top spending, the budget rows and the
// insight.

#include "core/utils/fmt.h"
#include "data/finance/finance_math.h"
#include "features/budgets/budget_display.h"
#include "features/home/home_figures.h"
#include "home_sets.h"

using namespace elmaro;
using namespace elmaro::test;
using namespace elmaro::home;

// Checks the dashboard's calculations without any page: most tests turn "kind|json" rows into a
// snapshot with homeSet, pass it to a function of the home namespace and compare the numbers and
// texts that come back. The pinned clock travels inside the snapshot, and the due dates in the
// tables are set around it, so moving the clock moves the edges they test. Most tests are a table
// and a body, the table naming the case and the expected text. The optional types are declared as
// meta types because table columns carry them.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
std::shared_ptr<FixedClock> wednesday() { return std::make_shared<FixedClock>(2026, 12, 16); }
QString plainMoney(double v) { return Fmt::money(v); }

// Builds a month of chart points in which only the given day holds values. Earlier days have an
// actual of 0, later days have none, and the average is 0 on every other day, so a function that
// reads the wrong day gives a visibly different answer. pointsAt(5, 300, 200) has 0 on days 1 to
// 4, 300 against 200 on day 5, and no actual from day 6.
QList<TrendPoint> pointsAt(int day, std::optional<double> actual, double average, int days = 31) {
    QList<TrendPoint> out;
    for (int d = 1; d <= days; ++d) {
        TrendPoint p;
        p.day = d;
        if (d <= day) p.actual = d == day ? actual : std::optional<double>(0.0);
        p.average = d == day ? average : 0.0;
        out << p;
    }
    return out;
}
} // namespace

class TestHomeFigures : public QObject {
    Q_OBJECT
private slots:
    void billsDue_data();
    void billsDue();
    void headerWithoutUser();
    void featuredWallet_data();
    void featuredWallet();
    void totalFromTheBalances();
    void accountLine_data();
    void accountLine();
    void comparison_data();
    void comparison();
    void chartAxes();
    void januaryLastMonth();
    void upcoming_data();
    void upcoming();
    void topSpending_data();
    void topSpending();
    void budgetRows_data();
    void budgetRows();
    void insight_data();
    void insight();
};

void TestHomeFigures::billsDue_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("line");
    const QString r = QStringLiteral("recurring|");
    QTest::newRow("none") << QStringList{} << 0 << "Here's your money at a glance.";
    QTest::newRow("one bill") << QStringList{r + "{'syncId':'a','isBill':true,'nextDueDate':'2026-12-18'}"} << 1
                              << "You have 1 bill due this week.";
    // Both lie before now, the second by four hours; overdue items have no lower limit and still
    // count. Neither row sets isBill, so the count does not depend on it.
    QTest::newRow("two, overdue since last month") << QStringList{
        r + "{'syncId':'a','nextDueDate':'2026-11-20'}", r + "{'syncId':'b','nextDueDate':'2026-12-16T08:00:00'}"}
        << 2 << "You have 2 bills due this week.";
    QTest::newRow("paused or without a date") << QStringList{
        r + "{'syncId':'a','isActive':false,'nextDueDate':'2026-12-17'}", r + "{'syncId':'b'}"}
        << 0 << "Here's your money at a glance.";
    // Now is 16 December at 12:00, so the limit is 23 December at 12:00 and belongs to the week;
    // the next row is one second beyond it.
    QTest::newRow("at now plus 7 days") << QStringList{r + "{'syncId':'a','nextDueDate':'2026-12-23T12:00:00'}"} << 1
                                        << "You have 1 bill due this week.";
    QTest::newRow("at now plus 7 days and 1 second")
        << QStringList{r + "{'syncId':'a','nextDueDate':'2026-12-23T12:00:01'}"} << 0
        << "Here's your money at a glance.";
}

void TestHomeFigures::billsDue() {
    QFETCH(QStringList, items);
    QFETCH(int, count);
    QFETCH(QString, line);
    const auto set = homeSet(wednesday(), items);
    // No time is passed in: the figures take now from the snapshot's clock.
    const PageFigures f = PageFigures::of(*set, Lookups(), std::nullopt);
    QCOMPARE(f.billsDue, count);
    QCOMPARE(billsLine(f.billsDue), line);
}

void TestHomeFigures::headerWithoutUser() {
    const auto set = homeSet(wednesday(), {});
    // No user at all gives the name "there", while a user with an empty name, below, gives an
    // empty one. The avatar then differs too: "T" against "?".
    const PageFigures none = PageFigures::of(*set, Lookups(), std::nullopt);
    QCOMPARE(none.name, QStringLiteral("there"));
    QCOMPARE(avatarText(none.name, none.displayName), QStringLiteral("T"));
    QCOMPARE(greetingLine(QStringLiteral("Good afternoon"), none.name), QStringLiteral("Good afternoon, there \U0001F44B"));
    Me blank;
    const PageFigures empty = PageFigures::of(*set, Lookups(), blank);
    QCOMPARE(empty.name, QString());
    QCOMPARE(avatarText(empty.name, empty.displayName), QStringLiteral("?"));
    Me amina;
    amina.displayName = QStringLiteral("amina wanjiru");
    const PageFigures named = PageFigures::of(*set, Lookups(), amina);
    // The greeting uses the first word with a capital letter; the avatar takes the initials of
    // both words of the full display name.
    QCOMPARE(named.name, QStringLiteral("Amina"));
    QCOMPARE(avatarText(named.name, named.displayName), QStringLiteral("AW"));
    QCOMPARE(smsTitle(1), QStringLiteral("1 money message to review"));
    QCOMPARE(smsTitle(3), QStringLiteral("3 money messages to review"));
    // With nothing to review the title falls back to a plain name and not to "0 money messages".
    QCOMPARE(smsTitle(0), QStringLiteral("SMS inbox"));
}

void TestHomeFigures::featuredWallet_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("featured");
    const QString w = QStringLiteral("wallets|");
    QTest::newRow("highest balance") << QStringList{w + "{'syncId':'a','name':'A','initialBalance':100}",
                                                    w + "{'syncId':'b','name':'B','initialBalance':300}"}
                                     << "b";
    // Bank is listed first, but Cash has the lower sortOrder, so the order of the wallets decides
    // and not the order of the records.
    QTest::newRow("a tie goes to the first in order")
        << QStringList{w + "{'syncId':'b','name':'Bank','initialBalance':300,'sortOrder':2}",
                       w + "{'syncId':'a','name':'Cash','initialBalance':300,'sortOrder':1}"}
        << "a";
    // B and C hold more than A, but one is left out of the total and the other is archived, so
    // neither may be featured.
    QTest::newRow("only wallets in the total")
        << QStringList{w + "{'syncId':'a','name':'A','initialBalance':100}",
                       w + "{'syncId':'b','name':'B','initialBalance':900,'includeInTotal':false}",
                       w + "{'syncId':'c','name':'C','initialBalance':800,'isArchived':true}"}
        << "a";
    // B has no initialBalance and counts as 0, which is above -50.
    QTest::newRow("a negative balance loses to a wallet at 0")
        << QStringList{w + "{'syncId':'a','name':'A','initialBalance':-50}", w + "{'syncId':'b','name':'B'}"} << "b";
    QTest::newRow("every wallet left out") << QStringList{w + "{'syncId':'b','name':'B','includeInTotal':false}",
                                                          w + "{'syncId':'c','name':'C','isArchived':true}"}
                                           << "";
}

void TestHomeFigures::featuredWallet() {
    QFETCH(QStringList, rows);
    QFETCH(QString, featured);
    const auto set = homeSet(wednesday(), rows);
    const auto balances = FinanceMath::walletBalances(*set);
    // The namespace has to be written out: inside this class the plain name means the test method.
    // The same holds for accountLine, budgetRows and insight below.
    const auto found = home::featuredWallet(*set, balances);
    QCOMPARE(found ? found->syncId() : QString(), featured);
    // A wallet without an entry in the map is ordered as 0.
    QHash<QString, double> partial = balances;
    if (found) {
        // Takes the winner's own entry out of the map. In the row with a single wallet in the
        // total, skipping wallets without an entry would find nothing, so this shows that such a
        // wallet stays in the running.
        partial.remove(found->syncId());
        const auto without = home::featuredWallet(*set, partial);
        QVERIFY(without.has_value());
    }
}

void TestHomeFigures::totalFromTheBalances() {
    const auto set = homeSet(wednesday(), {
        QStringLiteral("wallets|{'syncId':'a','name':'A','initialBalance':100}"),
        QStringLiteral("wallets|{'syncId':'b','name':'B','initialBalance':50,'includeInTotal':false}"),
        QStringLiteral("wallets|{'syncId':'c','name':'C','initialBalance':70,'isArchived':true}"),
        QStringLiteral("transactions|{'syncId':'t','amount':-30.25,'date':'2026-12-02T10:00:00','walletSyncId':'a'}"),
    });
    const PageFigures f = PageFigures::of(*set, Lookups(), std::nullopt);
    // The page adds up its total from balances it already has; it must agree with the general
    // calculation.
    QCOMPARE(f.total, FinanceMath::totalBalance(*set, Lookups()));
    // 100 - 30.25 from wallet A alone; B is left out of the total and C is archived. The expense
    // below is given as a positive amount.
    QCOMPARE(f.total, 69.75);
    QCOMPARE(f.expense, 30.25);
}

void TestHomeFigures::accountLine_data() {
    QTest::addColumn<std::optional<QString>>("number");
    QTest::addColumn<QString>("line");
    QTest::newRow("none") << std::optional<QString>() << "";
    // A number shorter than four characters is shown whole, without padding.
    QTest::newRow("two characters") << std::optional<QString>(QStringLiteral("42")) << "\u2022\u2022\u2022\u2022 42";
    QTest::newRow("four") << std::optional<QString>(QStringLiteral("1234")) << "\u2022\u2022\u2022\u2022 1234";
    QTest::newRow("ten") << std::optional<QString>(QStringLiteral("0123456789")) << "\u2022\u2022\u2022\u2022 6789";
}

void TestHomeFigures::accountLine() {
    QFETCH(std::optional<QString>, number);
    QFETCH(QString, line);
    QCOMPARE(home::accountLine(number), line);
}

void TestHomeFigures::comparison_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<std::optional<double>>("actual");
    QTest::addColumn<double>("average");
    QTest::addColumn<QString>("text"); // empty for no comparison
    QTest::addColumn<bool>("up");
    QTest::newRow("the 1st with an average of 0") << 1 << std::optional<double>(0.0) << 0.0 << "" << false;
    // An average of 0 allows no percentage, however much was spent, so there is no comparison and
    // no division by 0.
    QTest::newRow("spent with no history") << 16 << std::optional<double>(500.0) << 0.0 << "" << false;
    // (1126 - 1000) / 1000 is 12.6%, shown as 13; the next row's -12.4% is shown as 12, its sign
    // carried by the arrow.
    QTest::newRow("12.6 % above") << 16 << std::optional<double>(1126.0) << 1000.0 << "\u25B2 13% vs usual" << true;
    QTest::newRow("12.4 % below") << 16 << std::optional<double>(876.0) << 1000.0 << "\u25BC 12% vs usual" << false;
    // No difference takes the downward arrow, as only a value above 0 counts as up.
    QTest::newRow("exactly usual") << 16 << std::optional<double>(1000.0) << 1000.0 << "\u25BC 0% vs usual" << false;
    // (0 - 400) / 400 is -100%.
    QTest::newRow("no actual counts 0") << 16 << std::optional<double>() << 400.0 << "\u25BC 100% vs usual" << false;
}

void TestHomeFigures::comparison() {
    QFETCH(int, day);
    QFETCH(std::optional<double>, actual);
    QFETCH(double, average);
    QFETCH(QString, text);
    QFETCH(bool, up);
    const auto difference = usualDifference(pointsAt(day, actual, average), day);
    QCOMPARE(difference ? comparisonText(*difference) : QString(), text);
    // Also covers the rows without a comparison, where up has to be false.
    QCOMPARE(difference && *difference > 0, up);
}

void TestHomeFigures::chartAxes() {
    // Nothing spent on the 1st: the value axis runs to 1.15.
    QCOMPARE(trendTop(pointsAt(1, 0.0, 0.0)), 1.15);
    // The larger of the two lines plus 15%: 300 x 1.15. With nothing spent, above, the same factor
    // is applied to 1, so the axis never has a height of 0.
    QCOMPARE(trendTop(pointsAt(5, 300.0, 200.0)), 345.0);
    // A label every seven days from the 1st, and the last day as well.
    QCOMPARE(trendLabelDays(31), (std::vector<int>{1, 8, 15, 22, 29, 31}));
    QCOMPARE(trendLabelDays(28), (std::vector<int>{1, 8, 15, 22, 28}));
    // The 29th is both a seventh-day step and the last day, and must appear only once.
    QCOMPARE(trendLabelDays(29), (std::vector<int>{1, 8, 15, 22, 29}));
    // This month's line ends today; the average runs to the last day.
    const auto set = homeSet(wednesday(), {
        QStringLiteral("transactions|{'syncId':'t','amount':-90,'date':'2026-11-03T10:00:00'}"),
        QStringLiteral("transactions|{'syncId':'u','amount':-40,'date':'2026-12-02T10:00:00'}"),
    });
    const ReportFigures r = reportFigures(*set, set->clock().now());
    QCOMPARE(r.points.size(), 31);
    // The list counts from 0, so index 15 is the 16th, today, and index 16 is tomorrow.
    QVERIFY(r.points[15].actual.has_value());
    QVERIFY(!r.points[16].actual.has_value());
    // A third of November's 90, the only earlier spending in the set. The lines are running sums,
    // so the 30 reached on the 3rd still stands on the last day.
    QCOMPARE(r.points[30].average, 30.0);
    // Today's running 40 against the usual 30, about 33.3% above.
    QCOMPARE(*r.difference, (40.0 - 30.0) / 30.0 * 100.0);
}

void TestHomeFigures::januaryLastMonth() {
    // The month before January lies in the year before, so the step has to change both.
    const Range last = lastMonth(QDate(2027, 1, 10));
    QCOMPARE(last.start(), QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::LocalTime));
    QCOMPARE(last.end(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), Qt::LocalTime));
    auto clock = std::make_shared<FixedClock>(2027, 1, 10);
    // The expense at 23:00 on 31 December is inside the range and the one at 23:00 on 30 November
    // outside; counting both would give 85.5.
    const auto set = homeSet(clock, {
        QStringLiteral("transactions|{'syncId':'a','amount':250,'date':'2026-12-20T10:00:00'}"),
        QStringLiteral("transactions|{'syncId':'b','amount':-75.5,'date':'2026-12-31T23:00:00'}"),
        QStringLiteral("transactions|{'syncId':'c','amount':-10,'date':'2026-11-30T23:00:00'}"),
    });
    const ReportFigures r = reportFigures(*set, clock->now());
    QCOMPARE(r.incomeLast, 250.0);
    QCOMPARE(r.expenseLast, 75.5);
}

void TestHomeFigures::upcoming_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("subtitles");
    const QString r = QStringLiteral("recurring|");
    // An overdue row gives the date itself, where later ones count the days.
    QTest::newRow("yesterday") << QStringList{r + "{'syncId':'a','name':'Rent','nextDueDate':'2026-12-15'}"}
                               << QStringList{"Rent"} << QStringList{"Overdue \u00B7 15 Dec 2026"};
    // Listed in the wrong order on purpose: the rows come back by due date. Power is due at 20:00,
    // eight hours from now, and reads "today".
    QTest::newRow("today and tomorrow")
        << QStringList{r + "{'syncId':'a','name':'Water','nextDueDate':'2026-12-17'}",
                       r + "{'syncId':'b','name':'Power','nextDueDate':'2026-12-16T20:00:00'}"}
        << QStringList{"Power", "Water"} << QStringList{"Due today", "Due tomorrow"};
    // The limit is now plus 14 days, 30 December at 12:00, which is included. Midnight on the 31st
    // is twelve hours later and is left out.
    QTest::newRow("14 days in, 15 days out and paused")
        << QStringList{r + "{'syncId':'a','name':'In','nextDueDate':'2026-12-30T12:00:00'}",
                       r + "{'syncId':'b','name':'Out','nextDueDate':'2026-12-31'}",
                       r + "{'syncId':'c','name':'Paused','isActive':false,'nextDueDate':'2026-12-17'}"}
        << QStringList{"In"} << QStringList{"Due in 14 days"};
    // E, nine days away, is within the 14 days and is dropped only by the limit of four. B1 and B2
    // share a date and keep the order of their records, which needs a stable sort.
    QTest::newRow("five due, four show, ties keep their order")
        << QStringList{r + "{'syncId':'a','name':'E','nextDueDate':'2026-12-25'}",
                       r + "{'syncId':'b','name':'B1','nextDueDate':'2026-12-18'}",
                       r + "{'syncId':'c','name':'B2','nextDueDate':'2026-12-18'}",
                       r + "{'syncId':'d','name':'A','nextDueDate':'2026-12-17'}",
                       r + "{'syncId':'e','name':'D','nextDueDate':'2026-12-20'}"}
        << QStringList{"A", "B1", "B2", "D"}
        << QStringList{"Due tomorrow", "Due in 2 days", "Due in 2 days", "Due in 4 days"};
}

void TestHomeFigures::upcoming() {
    QFETCH(QStringList, items);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, subtitles);
    const auto set = homeSet(wednesday(), items);
    QStringList gotTitles, gotSubtitles;
    for (const UpcomingRow& row : upcomingRows(*set, set->clock().now())) {
        gotTitles << row.title;
        gotSubtitles << row.subtitle;
        // The flag and the text are worked out for the same row and must agree.
        QCOMPARE(row.overdue, row.subtitle.startsWith(QStringLiteral("Overdue")));
        QCOMPARE(row.emoji, QStringLiteral("\U0001F501"));
    }
    QCOMPARE(gotTitles, titles);
    QCOMPARE(gotSubtitles, subtitles);
}

void TestHomeFigures::topSpending_data() {
    QTest::addColumn<bool>("month");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("percents");
    // All three expenses fall in December, 400 together. Snacks counts under Food, which makes 200
    // + 100 = 300 or 75%; the 100 without a category becomes Other.
    QTest::newRow("month: a child under its parent, then Other") << true << 1 << QStringList{"Food", "Other"}
                                                                 << QStringList{"75%", "25%"};
    // Wednesday with a Sunday first weekday: Sunday 13 at 00:00 to Saturday 19 at 23:59:59.
    QTest::newRow("a Sunday week") << false << 7 << QStringList{"Food"} << QStringList{"100%"};
    // Monday first: the Sunday 13 falls in the week before.
    QTest::newRow("a Monday week") << false << 1 << QStringList{"Food"} << QStringList{"100%"};
}

void TestHomeFigures::topSpending() {
    QFETCH(bool, month);
    QFETCH(int, firstDay);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, percents);
    // 7 stands for Sunday and 1 for Monday.
    const QString settings = QStringLiteral("settings|{'syncId':'s','firstDayOfWeek':%1}").arg(firstDay);
    const auto set = homeSet(wednesday(), {
        settings,
        QStringLiteral("categories|{'syncId':'food','name':'Food','icon':'🍔','type':'Expense'}"),
        QStringLiteral("categories|{'syncId':'snacks','name':'Snacks','parentSyncId':'food','type':'Expense'}"),
        QStringLiteral("transactions|{'syncId':'a','amount':-100,'date':'2026-12-12T23:00:00'}"),
        QStringLiteral("transactions|{'syncId':'b','amount':-200,'date':'2026-12-13T00:00:00','categorySyncId':'snacks'}"),
        QStringLiteral("transactions|{'syncId':'c','amount':-100,'date':'2026-12-19T23:59:59','categorySyncId':'food'}"),
    });
    const Range week = topRange(*set, set->clock().now(), false);
    if (firstDay == 7) {
        QCOMPARE(week.start(), QDateTime(QDate(2026, 12, 13), QTime(0, 0), Qt::LocalTime));
        QCOMPARE(week.end(), QDateTime(QDate(2026, 12, 19), QTime(23, 59, 59), Qt::LocalTime));
    }
    QStringList gotTitles, gotPercents;
    for (const TopRow& row : topRows(*set, set->clock().now(), month)) {
        gotTitles << row.title;
        gotPercents << percentText(row.percent);
        // Other gathers spending without a category, so it has no id to lead to.
        QCOMPARE(row.categoryId.has_value(), row.title != QStringLiteral("Other"));
    }
    QCOMPARE(gotTitles, titles);
    QCOMPARE(gotPercents, percents);
    // The month row also has a first day of 1, so month has to be ruled out here; its Food amount
    // is 300.
    if (!month && firstDay == 1) {
        // Only the food spending of Monday 14 onwards counts.
        QCOMPARE(topRows(*set, set->clock().now(), false).front().amount, 100.0);
    }
}

void TestHomeFigures::budgetRows_data() {
    QTest::addColumn<QStringList>("budgets");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QList<QColor>>("colours");
    const QString b = QStringLiteral("budgets|");
    const QColor green = QColor::fromRgba(0xFF16C172), orange = QColor::fromRgba(0xFFDD7F0E),
                 red = QColor::fromRgba(0xFFEF6F6C);
    // The body adds 340 of spending on food and 260 without a category. 340 of 400 is 85%, which
    // is already orange.
    QTest::newRow("85 %") << QStringList{b + "{'syncId':'a','name':'Food','amount':400,'period':'Monthly','year':2026,'month':12,'categorySyncId':'food'}"}
                          << QStringList{"Food"} << QStringList{"KES 60 left"} << QList<QColor>{orange};
    // Exactly at the limit is red, yet the text still says 0 left and not "Over". Without a name
    // of its own, the budget takes its category's.
    QTest::newRow("100 %") << QStringList{b + "{'syncId':'a','amount':340,'period':'Monthly','year':2026,'month':12,'categorySyncId':'food'}"}
                           << QStringList{"Groceries"} << QStringList{"KES 0 left"} << QList<QColor>{red};
    // A budget without a category counts all spending: 340 + 260 = 600 against 500.
    QTest::newRow("120 %, total budget") << QStringList{b + "{'syncId':'a','amount':500,'period':'Monthly','year':2026,'month':12}"}
                                         << QStringList{"Total budget"} << QStringList{"Over KES 100"}
                                         << QList<QColor>{red};
    // No percentage can be taken of a limit of 0, so Zero stays green and comes after Half,
    // although it is over by the whole 600. The custom budget ended on the 15th, the day before
    // the clock. Half stands at 340 of 680, 50%.
    QTest::newRow("limit 0 sorts last; ended is left out")
        << QStringList{b + "{'syncId':'z','name':'Zero','amount':0,'period':'Monthly','year':2026,'month':12}",
                       b + "{'syncId':'e','name':'Ended','amount':100,'period':'Custom','startDate':'2026-12-01','endDate':'2026-12-15'}",
                       b + "{'syncId':'a','name':'Half','amount':680,'period':'Monthly','year':2026,'month':12,'categorySyncId':'food'}"}
        << QStringList{"Half", "Zero"} << QStringList{"KES 340 left", "Over KES 600"}
        << QList<QColor>{green, green};
}

void TestHomeFigures::budgetRows() {
    QFETCH(QStringList, budgets);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, left);
    QFETCH(QList<QColor>, colours);
    QStringList rows = budgets;
    rows << QStringLiteral("categories|{'syncId':'food','name':'Groceries','icon':'🛒','type':'Expense'}")
         << QStringLiteral("transactions|{'syncId':'t','amount':-340,'date':'2026-12-05T10:00:00','categorySyncId':'food'}")
         << QStringLiteral("transactions|{'syncId':'u','amount':-260,'date':'2026-12-06T10:00:00'}");
    const auto set = homeSet(wednesday(), rows);
    QStringList gotTitles, gotLeft;
    QList<QColor> gotColours;
    for (const BudgetRow& row : home::budgetRows(*set)) {
        gotTitles << row.title;
        // The money format is passed in by the caller, so the text does not fix how amounts are
        // written.
        gotLeft << budgetLeftText(row, [](const Money& m) { return Fmt::money(m); });
        gotColours << budgetColor(row.percent);
        // The two titles named here belong to budgets without a category, which get the target
        // sign; the others show their category's icon.
        QCOMPARE(row.emoji, row.title == QStringLiteral("Total budget") || row.title == QStringLiteral("Zero")
                                ? QStringLiteral("\U0001F3AF") : QStringLiteral("🛒"));
    }
    QCOMPARE(gotTitles, titles);
    QCOMPARE(gotLeft, left);
    QCOMPARE(gotColours, colours);
}

void TestHomeFigures::insight_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<double>("monthExpense");
    QTest::addColumn<double>("lastExpense");
    QTest::addColumn<double>("pace");
    QTest::addColumn<QString>("ring");
    QTest::addColumn<bool>("lower");
    QTest::addColumn<QString>("compare");
    // 450 over one day against November's 3,000 over 30 days, 100 a day, is 350% more. The text
    // shows the full figure, even though the ring itself stops at 100.
    QTest::newRow("the 1st divides by 1") << QDate(2026, 12, 1) << 450.0 << 3000.0 << 450.0 << "350%" << false
                                          << "Higher than last month (KES 100/day)";
    // 1,600 over 16 days still gives a pace of 100, but with nothing spent last month there is no
    // change to show, so the ring holds a dash.
    QTest::newRow("no history") << QDate(2026, 12, 16) << 1600.0 << 0.0 << 100.0 << "\u2014" << false
                                << "Not enough history to compare yet.";
    // 1,000 over 10 days equals last month's 100 a day. Only a smaller pace counts as lower, so a
    // tie reads "Higher".
    QTest::newRow("equal pace") << QDate(2026, 12, 10) << 1000.0 << 3000.0 << 100.0 << "0%" << false
                                << "Higher than last month (KES 100/day)";
    // 50 a day against 100 is a change of -50%; the ring shows it without the sign and lower
    // carries the direction.
    QTest::newRow("lower") << QDate(2026, 12, 10) << 500.0 << 3000.0 << 50.0 << "50%" << true
                           << "Lower than last month (KES 100/day)";
}

void TestHomeFigures::insight() {
    QFETCH(QDate, today);
    QFETCH(double, monthExpense);
    QFETCH(double, lastExpense);
    QFETCH(double, pace);
    QFETCH(QString, ring);
    QFETCH(bool, lower);
    QFETCH(QString, compare);
    const Insight i = home::insight(today, monthExpense, lastExpense);
    QCOMPARE(i.pace, pace);
    QCOMPARE(i.ringText(), ring);
    QCOMPARE(i.lower(), lower);
    QCOMPARE(i.compareText(plainMoney), compare);
    // The ring is filled by the size of the change, up to 100: 350 gives 100, -50 gives 50, and no
    // history gives 0.
    QCOMPARE(i.ringPercent(), i.change ? std::min(100.0, std::abs(*i.change)) : 0.0);
}

// Needs no GUI application, as these tests make no window and only compare values.
QTEST_GUILESS_MAIN(TestHomeFigures)
#include "test_home_figures.moc"
