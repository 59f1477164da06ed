// A budget's page from one snapshot, by an injected clock: the counted selection (exactly what makes the
// spent amount), the figures and flags of a current, a finished and a not yet begun period, and the chart's
// day totals, points, ranges and labels. The suite runs in Nairobi and in London, where 29 March 2026 has
// 23 hours: a transaction just after midnight on the 30th lands on its own day, not the day before.

#include "budget_sets.h"
#include "core/utils/dates.h"
#include "data/finance/finance_math.h"
#include "features/budgets/budget_detail.h"
#include "features/theme/app_colors.h"

using namespace elmaro;
using namespace elmaro::test;


namespace {

std::shared_ptr<FixedClock> clockAt(int y, int m, int d, int h = 12) { return std::make_shared<FixedClock>(y, m, d, h); }

const std::vector<BudgetRow> account = {
    {Kind::categories, "{'syncId':'food','name':'Food','icon':'🍔','color':'#F97316','type':'Expense'}"},
    {Kind::categories, "{'syncId':'snacks','name':'Snacks','parentSyncId':'food','type':'Expense'}"},
    {Kind::categories, "{'syncId':'moving','name':'Moving money','parentSyncId':'food','type':'Transfer'}"},
    {Kind::categories, "{'syncId':'books','name':'Books','type':'Expense'}"},
    {Kind::categories, "{'syncId':'other','name':'Other','type':'Expense'}"},
    {Kind::wallets, "{'syncId':'w1','name':'M-Pesa'}"},
    {Kind::wallets, "{'syncId':'w2','name':'Bank'}"},
    {Kind::transactions, "{'syncId':'t1','amount':-600,'date':'2026-03-10T09:00:00','categorySyncId':'food','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t2','amount':-246,'date':'2026-03-29T09:30:00','categorySyncId':'snacks','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t3','amount':-100,'date':'2026-03-30T00:30:00','categorySyncId':'food','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t4','amount':1000,'date':'2026-03-11T09:00:00','categorySyncId':'food','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t5','amount':-300,'date':'2026-03-11T10:00:00','categorySyncId':'moving','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t6','amount':-50,'date':'2026-03-12T10:00:00','categorySyncId':'food','walletSyncId':'w1','excludeFromReport':true}"},
    {Kind::transactions, "{'syncId':'t7','amount':-70,'date':'2026-02-28T23:30:00','categorySyncId':'food','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t8','amount':-80,'date':'2026-04-01T00:10:00','categorySyncId':'food','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t9','amount':-40,'date':'2026-03-12T11:00:00','categorySyncId':'food','walletSyncId':'w2'}"},
    {Kind::transactions, "{'syncId':'t10','amount':-20,'date':'2026-03-15T11:00:00','categorySyncId':'other','walletSyncId':'w2'}"},
    {Kind::transactions, "{'syncId':'t11','amount':-33,'date':'garbage','categorySyncId':'food','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t12','amount':-55,'date':'2026-05-03T08:00:00','categorySyncId':'food','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t13','amount':-15,'date':'2026-03-20T10:00:00','categorySyncId':'food','walletSyncId':'w2'}"},
    {Kind::budgets, "{'syncId':'b-food','categorySyncId':'food','walletSyncId':'w1','amount':1000,'period':'Monthly','year':2026,'month':3}"},
    {Kind::budgets, "{'syncId':'b-all','amount':0,'period':'Monthly','year':2026,'month':3}"},
    {Kind::budgets, "{'syncId':'b-may','categorySyncId':'food','walletSyncId':'w1','amount':900,'period':'Monthly','year':2026,'month':5}"},
    {Kind::budgets, "{'syncId':'b-books','categorySyncId':'books','amount':500,'period':'Monthly','year':2026,'month':3}"},
    {Kind::budgets, "{'syncId':'b-zero','categorySyncId':'books','amount':0,'period':'Monthly','year':2026,'month':3}"},
    {Kind::budgets, "{'syncId':'b-short','categorySyncId':'food','amount':100,'period':'Custom','startDate':'2026-03-20','endDate':'2026-03-18'}"},
};

QStringList ids(const DataSet& set, const BudgetDetail& d) {
    QStringList out;
    for (auto at : d.selection.positions) out << set.transactions().item(at).view.syncId();
    return out;
}

QList<double> ysOf(const BudgetChartData& c) {
    QList<double> out;
    for (const QPointF& p : c.spending) out << p.y();
    return out;
}

} // namespace

class TestBudgetDetail : public QObject {
    Q_OBJECT
private slots:
    void deleted();
    void selection_data();
    void selection();
    void currentPeriod();
    void finishedPeriod();
    void notBegun();
    void nothingCounted();
    void manyCounted();
    void limitZeroWithSpending();
    void allZeroGivesMaxOne();
    void rangeOfOneDay();
    void listedRows();
};

void TestBudgetDetail::deleted() {
    const auto set = budgetSet(clockAt(2026, 3, 30), account);
    QVERIFY(!BudgetDetail::of(*set, QStringLiteral("gone")).found());
    QVERIFY(!BudgetDetail::of(*set, QString()).found());
    QVERIFY(BudgetDetail::of(*set, QStringLiteral("b-food")).found());
}

void TestBudgetDetail::selection_data() {
    QTest::addColumn<QString>("budget");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QStringList>("counted");
    // Income, the transfer category under food, the excluded one, the other wallet and the days outside
    // March are left out; the unreadable date counts as now.
    QTest::newRow("food in M-Pesa, current") << "b-food" << 3 << 30 << QStringList{"t11", "t3", "t2", "t1"};
    QTest::newRow("food in M-Pesa, finished") << "b-food" << 4 << 5 << QStringList{"t3", "t2", "t1"};
    QTest::newRow("all expenses") << "b-all" << 3 << 30 << QStringList{"t11", "t3", "t2", "t13", "t10", "t9", "t1"};
    QTest::newRow("dated ahead") << "b-may" << 3 << 30 << QStringList{"t12"};
    QTest::newRow("nothing") << "b-books" << 3 << 30 << QStringList{};
}

void TestBudgetDetail::selection() {
    QFETCH(QString, budget);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QStringList, counted);
    const auto set = budgetSet(clockAt(2026, month, day), account);
    const BudgetDetail d = BudgetDetail::of(*set, budget);
    QCOMPARE(ids(*set, d), counted);
    // Exactly what the figures count.
    QCOMPARE(d.selection.spent, d.figures.spent);
    QCOMPARE(d.figures.spent, FinanceMath::budgetFigures(*set, *d.budget).spent);
    QCOMPARE(d.count(), int(counted.size()));
}

void TestBudgetDetail::currentPeriod() {
    const auto set = budgetSet(clockAt(2026, 3, 30), account);
    const BudgetDetail d = BudgetDetail::of(*set, QStringLiteral("b-food"));
    QCOMPARE(d.title, QStringLiteral("Food"));
    QCOMPARE(d.periodText, QStringLiteral("March 2026"));
    QCOMPARE(d.emoji, QStringLiteral("🍔"));
    QCOMPARE(d.colorHex, QStringLiteral("#F97316"));
    QCOMPARE(d.figures.spent, 979.0);
    QVERIFY(d.current);
    QVERIFY(!d.overspent);
    QCOMPARE(d.left, 21.0);
    QCOMPARE(d.color, QColor::fromRgba(AppColors::orange));
    // 979 over 30 days of 31 leads past the limit.
    QCOMPARE(d.figures.projected, 1011.63);
    QVERIFY(d.warning);

    const BudgetChartData& c = d.chart;
    QCOMPARE(c.days, 31);
    QCOMPARE(c.dayTotals[9], 600.0);
    QCOMPARE(c.dayTotals[28], 246.0);
    // Just after midnight on the 30th, on the 30th in both zones; and "now" for the unreadable date.
    QCOMPARE(c.dayTotals[29], 133.0);
    QCOMPARE(c.dayTotals[27], 0.0);
    // The line stops at today, the 30th.
    QCOMPARE(int(c.spending.size()), 30);
    QCOMPARE(c.spending.front(), QPointF(1, 0));
    QCOMPARE(c.spending.back(), QPointF(30, 979));
    QCOMPARE(c.spending[9].y(), 600.0);
    QCOMPARE(c.minX, 1.0);
    QCOMPARE(c.maxX, 31.0);
    QCOMPARE(c.maxY, 1011.63 * 1.1);
    QCOMPARE(c.paceFrom, QPointF(1, 0));
    QCOMPARE(c.paceTo, QPointF(31, 1000));
    // Every ceil(31 / 4) = 8 days from the 1st.
    QCOMPARE(c.labelEvery, 8);
    QStringList labels;
    for (const auto& [x, text] : c.bottomLabels) labels << QString::number(x) + QLatin1Char(':') + text;
    QCOMPARE(labels, QStringList({"1:1 Mar", "9:9 Mar", "17:17 Mar", "25:25 Mar"}));
}

void TestBudgetDetail::finishedPeriod() {
    const auto set = budgetSet(clockAt(2026, 4, 5), account);
    const BudgetDetail d = BudgetDetail::of(*set, QStringLiteral("b-food"));
    QVERIFY(!d.current);
    QVERIFY(!d.warning);
    QCOMPARE(d.figures.spent, 946.0);
    // The line runs to the last day.
    QCOMPARE(int(d.chart.spending.size()), 31);
    QCOMPARE(d.chart.spending.back(), QPointF(31, 946));
    QCOMPARE(d.chart.spending[29].y(), 946.0);
    QCOMPARE(d.chart.spending[28].y(), 846.0);
}

void TestBudgetDetail::notBegun() {
    const auto set = budgetSet(clockAt(2026, 3, 30), account);
    const BudgetDetail d = BudgetDetail::of(*set, QStringLiteral("b-may"));
    QVERIFY(!d.current);
    QVERIFY(!d.warning);
    QCOMPARE(d.periodText, QStringLiteral("May 2026"));
    QCOMPARE(d.figures.projected, 0.0);
    // The whole period from the day totals: nothing until the 3rd, then the one dated ahead.
    QCOMPARE(int(d.chart.spending.size()), 31);
    QCOMPARE(d.chart.spending[1].y(), 0.0);
    QCOMPARE(d.chart.spending[2], QPointF(3, 55));
    QCOMPARE(d.chart.spending.back(), QPointF(31, 55));
}

void TestBudgetDetail::nothingCounted() {
    const auto set = budgetSet(clockAt(2026, 3, 30), account);
    const BudgetDetail d = BudgetDetail::of(*set, QStringLiteral("b-books"));
    QCOMPARE(d.count(), 0);
    QVERIFY(d.current);
    // Flat on 0 up to today.
    QCOMPARE(ysOf(d.chart), QList<double>(30, 0.0));
    QCOMPARE(d.chart.maxY, 550.0);
    QVERIFY(!d.warning);
}

void TestBudgetDetail::manyCounted() {
    std::vector<BudgetRow> many = account;
    std::vector<QByteArray> texts;
    for (int i = 0; i < 75; ++i)
        texts.push_back(QStringLiteral("{'syncId':'g%1','amount':-10,'date':'2026-03-%2T08:%3:00','categorySyncId':'books'}")
                            .arg(i)
                            .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                            .arg(i % 60, 2, 10, QLatin1Char('0'))
                            .toUtf8());
    for (const QByteArray& t : texts) many.push_back({Kind::transactions, t.constData()});
    const auto set = budgetSet(clockAt(2026, 3, 30), many);
    const BudgetDetail d = BudgetDetail::of(*set, QStringLiteral("b-books"));
    QCOMPARE(d.count(), 75);
    QCOMPARE(d.figures.spent, 750.0);
    QCOMPARE(d.chart.spending.back().y(), 750.0);
    QCOMPARE(budgetListedRows, 60);
}

void TestBudgetDetail::limitZeroWithSpending() {
    const auto set = budgetSet(clockAt(2026, 3, 30), account);
    const BudgetDetail d = BudgetDetail::of(*set, QStringLiteral("b-all"));
    QCOMPARE(d.title, QStringLiteral("All expenses"));
    QCOMPARE(d.emoji, QStringLiteral("🧮"));
    QCOMPARE(d.figures.spent, 1054.0);
    QVERIFY(d.overspent);
    QCOMPARE(d.left, 1054.0);
    // Percentage 0: green ring and line; projected above the limit but no warning.
    QCOMPARE(d.percent, 0.0);
    QCOMPARE(d.color, QColor::fromRgba(AppColors::brand));
    QVERIFY(d.figures.projected > 0);
    QVERIFY(!d.warning);
    QCOMPARE(d.chart.paceTo, QPointF(31, 0));
}

void TestBudgetDetail::allZeroGivesMaxOne() {
    const auto set = budgetSet(clockAt(2026, 3, 30), account);
    const BudgetDetail d = BudgetDetail::of(*set, QStringLiteral("b-zero"));
    QCOMPARE(d.figures.limit, 0.0);
    QCOMPARE(d.figures.spent, 0.0);
    QCOMPARE(d.figures.projected, 0.0);
    QCOMPARE(d.chart.maxY, 1.0);
    QVERIFY(!d.overspent);
}

void TestBudgetDetail::rangeOfOneDay() {
    // A custom period whose end lies before its start: the period rules read it as its first day alone.
    const auto set = budgetSet(clockAt(2026, 3, 30), account);
    const BudgetDetail d = BudgetDetail::of(*set, QStringLiteral("b-short"));
    QVERIFY(d.found());
    QCOMPARE(d.periodText, QStringLiteral("20 Mar \u2013 20 Mar"));
    QCOMPARE(d.chart.days, 1);
    QCOMPARE(ids(*set, d), QStringList({"t13"}));
    // Drawn over the whole day: from 0 at its start to its total at its end, the pace likewise.
    QCOMPARE(d.chart.spending, (std::vector<QPointF>{{0, 0}, {1, 15}}));
    QCOMPARE(d.chart.minX, 0.0);
    QCOMPARE(d.chart.maxX, 1.0);
    QCOMPARE(d.chart.paceFrom, QPointF(0, 0));
    QCOMPARE(d.chart.paceTo, QPointF(1, 100));
    QCOMPARE(int(d.chart.bottomLabels.size()), 1);
    QCOMPARE(d.chart.bottomLabels.front().second, QStringLiteral("20 Mar"));

    // A range with no day at all (no period rule makes one) draws the limit alone.
    BudgetFigures empty{Range(QDateTime(QDate(2026, 3, 20), QTime(0, 0)), QDateTime(QDate(2026, 3, 18), QTime(23, 59)))};
    empty.limit = 100;
    const BudgetChartData none = BudgetChartData::of(*set, empty, {});
    QVERIFY(none.spending.empty());
    QVERIFY(!none.paceShown);
    QCOMPARE(none.maxX, 1.0);
    QCOMPARE(none.maxY, 110.0);
}

void TestBudgetDetail::listedRows() {
    std::vector<BudgetRow> more = account;
    more.push_back({Kind::transactions, "{'syncId':'n1','amount':-5,'date':'2026-03-05T08:00:00','note':'Lunch','categorySyncId':'food','walletSyncId':'w1'}"});
    more.push_back({Kind::transactions, "{'syncId':'n2','amount':-6,'date':'2026-03-06T08:00:00'}"});
    more.push_back({Kind::transactions, "{'syncId':'n3','amount':-7,'date':'2026-03-07T08:00:00','categorySyncId':'ghost','walletSyncId':'ghost'}"});
    more.push_back({Kind::transactions, "{'syncId':'n4','amount':-8,'date':'2026-03-08T08:00:00','note':'','categorySyncId':'books','walletSyncId':'w2'}"});
    const auto set = budgetSet(clockAt(2026, 3, 30), more);
    const BudgetDetail d = BudgetDetail::of(*set, QStringLiteral("b-all"));
    QMap<QString, QString> lines;
    for (auto at : d.selection.positions) {
        const BudgetTxnRow r = BudgetTxnRow::of(*set, set->transactions().item(at));
        lines.insert(r.syncId, r.title + QLatin1Char('|') + r.subtitle + QLatin1Char('|') + r.avatarLabel +
                                   QLatin1Char('|') + QString::number(r.amount.amount));
    }
    // The note first, else the category's name, else "Expense"; a wallet or category that is not found
    // adds nothing; the unreadable date reads as now.
    QCOMPARE(lines.value("n1"), QStringLiteral("Lunch|5 Mar 2026 \u00B7 M-Pesa|Food|-5"));
    QCOMPARE(lines.value("n2"), QStringLiteral("Expense|6 Mar 2026||-6"));
    QCOMPARE(lines.value("n3"), QStringLiteral("Expense|7 Mar 2026||-7"));
    QCOMPARE(lines.value("n4"), QStringLiteral("Books|8 Mar 2026 \u00B7 Bank|Books|-8"));
    QCOMPARE(lines.value("t11"), QStringLiteral("Food|30 Mar 2026 \u00B7 M-Pesa|Food|-33"));
    QCOMPARE(lines.value("t2"), QStringLiteral("Snacks|29 Mar 2026 \u00B7 M-Pesa|Snacks|-246"));
}

QTEST_MAIN(TestBudgetDetail)
#include "test_budget_detail.moc"
