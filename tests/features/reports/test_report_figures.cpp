// The reports page's rules from one snapshot, by an injected clock: the period's steps, span switches and
// label; the days counted (calendar days, also across the March change in London); the balances, income,
// expense, net, average and savings rate; the months of the bars; the slices and their rows; a missing
// wallet. The months' walk is checked against the range sums it replaces; on an account large enough for
// the figures' walks to run side by side, every figure against the walk it comes from.

#include "data/finance/finance_math.h"
#include "data/finance/month_totals.h"
#include "features/reports/report_figures.h"
#include "features/theme/app_colors.h"
#include "report_sets.h"

using namespace elmaro;
using namespace elmaro::test;

// Builds a state (span, anchor day, wallet, touched slice), turns it with a snapshot into figures
// through figuresOf, and compares the result with expected values. The tests of stepping and
// switching need the state alone. The others take a snapshot whose clock is fixed, so that the
// present day is the same on each run. Expectations are of two sorts: numbers worked out by hand
// from the small account, and sums from FinanceMath over the same range and wallet, which are what
// the large account is checked by. ReportSpan is made known to Qt's metatypes here because the
// data tables carry it as a column.
Q_DECLARE_METATYPE(elmaro::ReportSpan)

namespace {

// Noon by default, well away from midnight, so a test that cares only for the day need not think
// of the hour.
std::shared_ptr<FixedClock> clockAt(int y, int m, int d, int h = 12, int mi = 0) {
    return std::make_shared<FixedClock>(y, m, d, h, mi);
}

// March 2026: income 4,000; expense 5,000 (Rent 3,570, Food 1,000 with Snacks 200, 230 in two transactions
// of an unknown category); a transfer-type expense of 500 that counts in the balance only. December 2026:
// an expense of 100 on the 2nd and an income of 700 dated the 28th.
const std::vector<ReportRow> account = {
    {Kind::categories, "{'syncId':'food','name':'Food','icon':'🍔','color':'#F97316','type':'Expense'}"},
    {Kind::categories, "{'syncId':'snacks','name':'Snacks','parentSyncId':'food','type':'Expense'}"},
    {Kind::categories, "{'syncId':'rent','name':'Rent','type':'Expense'}"},
    {Kind::categories, "{'syncId':'salary','name':'Salary','type':'Income','color':'#1F78B4'}"},
    {Kind::categories, "{'syncId':'moving','name':'Moving money','type':'Transfer'}"},
    {Kind::wallets, "{'syncId':'w1','name':'M-Pesa','initialBalance':1000}"},
    {Kind::wallets, "{'syncId':'w2','name':'Bank','initialBalance':500}"},
    {Kind::transactions, "{'syncId':'t0','amount':2000,'date':'2025-12-01T09:00:00','categorySyncId':'salary','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t1','amount':-300,'date':'2026-02-28T23:30:00','categorySyncId':'food','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t2','amount':4000,'date':'2026-03-01T00:00:00','categorySyncId':'salary','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t3','amount':-1000,'date':'2026-03-05T09:00:00','categorySyncId':'food','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t4','amount':-200,'date':'2026-03-06T09:00:00','categorySyncId':'snacks','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t5','amount':-3570,'date':'2026-03-10T09:00:00','categorySyncId':'rent','walletSyncId':'w2'}"},
    {Kind::transactions, "{'syncId':'t6','amount':-130,'date':'2026-03-12T09:00:00','categorySyncId':'ghost','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t7','amount':-100,'date':'2026-03-31T23:59:59','categorySyncId':'ghost','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t8','amount':-500,'date':'2026-03-13T09:00:00','categorySyncId':'moving','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t9','amount':-100,'date':'2026-12-02T09:00:00','categorySyncId':'food','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t10','amount':700,'date':'2026-12-28T09:00:00','categorySyncId':'salary','walletSyncId':'w1'}"},
};

// Fields not set here keep their defaults, so a test that wants a touched slice or the income
// categories sets them afterwards. Callers pass the first day of the period as the anchor; no
// wallet means the figures cover all wallets.
ReportsScreenState stateOf(ReportSpan span, QDate anchor, std::optional<QString> wallet = std::nullopt) {
    ReportsScreenState s;
    s.span = span;
    s.anchor = anchor;
    s.walletId = std::move(wallet);
    return s;
}

// No date goes in here: what counts as today reaches the figures through the clock held by the
// snapshot.
ReportFigures figuresOf(const DataSet& set, const ReportsScreenState& s) { return ReportFigures::of(set, Lookups(), s); }

// Labels in the order of the bars, so comparing the list checks both the months chosen and their
// sequence.
QStringList labelsOf(const ReportFigures& f) {
    QStringList out;
    for (const ReportGroup& g : f.groups) out << g.label;
    return out;
}

} // namespace

// Qt Test runs each slot once per row of the _data slot with the same name. No slot depends on
// what another left behind; the one snapshot shared between rows is the large one, which is handed
// out as const.
class TestReportFigures : public QObject {
    Q_OBJECT
private slots:
    void step_data();
    void step();
    void spanSwitch_data();
    void spanSwitch();
    void atPresent_data();
    void atPresent();
    void days_data();
    void days();
    void pastMonthFigures_data();
    void pastMonthFigures();
    void futureDatedInCurrentMonth();
    void emptyPeriod();
    void months_data();
    void months();
    void monthWalkMatchesRangeSums_data();
    void monthWalkMatchesRangeSums();
    void slices();
    void incomeSlices();
    void missingWallet();
    void largeAccount_data();
    void largeAccount();
};

// The rows cross a year's end in both directions, where month arithmetic has to change the year
// too.
void TestReportFigures::step_data() {
    QTest::addColumn<ReportSpan>("span");
    QTest::addColumn<QDate>("anchor");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QString>("label");
    QTest::newRow("back from January") << ReportSpan::month << QDate(2026, 1, 1) << -1 << QDate(2025, 12, 1) << "December 2025";
    QTest::newRow("forward from December") << ReportSpan::month << QDate(2025, 12, 1) << 1 << QDate(2026, 1, 1) << "January 2026";
    QTest::newRow("back a year") << ReportSpan::year << QDate(2026, 1, 1) << -1 << QDate(2025, 1, 1) << "2025";
    QTest::newRow("far back, no lower limit") << ReportSpan::year << QDate(1901, 1, 1) << -1 << QDate(1900, 1, 1) << "1900";
}

// Starts with a touched slice to show that a step drops it: 2 becomes -1, the value for none, as
// the index belonged to the slices of the period just left.
void TestReportFigures::step() {
    QFETCH(ReportSpan, span);
    QFETCH(QDate, anchor);
    QFETCH(int, delta);
    QFETCH(QDate, expected);
    QFETCH(QString, label);
    ReportsScreenState s = stateOf(span, anchor);
    s.touched = 2;
    s.step(delta);
    QCOMPARE(s.anchor, expected);
    QCOMPARE(s.label(), label);
    QCOMPARE(s.touched, -1);
    QCOMPARE(s.range().start(), QDateTime(expected, QTime(0, 0), Qt::LocalTime));
}

// The two directions are not mirror images: Year takes the year of the anchor, while Month goes to
// the month of today.
void TestReportFigures::spanSwitch_data() {
    QTest::addColumn<ReportSpan>("from");
    QTest::addColumn<QDate>("anchor");
    QTest::addColumn<ReportSpan>("to");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QString>("label");
    // Today is 15 December 2026.
    QTest::newRow("past month to Year") << ReportSpan::month << QDate(2024, 3, 1) << ReportSpan::year << QDate(2024, 1, 1) << "2024";
    // The way back does not remember a month: 2024 leads to December 2026, not to a month of 2024.
    QTest::newRow("past year to Month") << ReportSpan::year << QDate(2024, 1, 1) << ReportSpan::month << QDate(2026, 12, 1) << "December 2026";
    // Choosing the span that is already set still acts: from March 2024, Month jumps to the
    // present month.
    QTest::newRow("past month to Month") << ReportSpan::month << QDate(2024, 3, 1) << ReportSpan::month << QDate(2026, 12, 1) << "December 2026";
}

// The day is passed to chooseSpan directly, so no snapshot or clock is needed. Unlike a step, the
// switch keeps the touched slice, here 1.
void TestReportFigures::spanSwitch() {
    QFETCH(ReportSpan, from);
    QFETCH(QDate, anchor);
    QFETCH(ReportSpan, to);
    QFETCH(QDate, expected);
    QFETCH(QString, label);
    ReportsScreenState s = stateOf(from, anchor);
    s.touched = 1;
    s.chooseSpan(to, QDate(2026, 12, 15));
    QCOMPARE(s.span, to);
    QCOMPARE(s.anchor, expected);
    QCOMPARE(s.label(), label);
    QCOMPARE(s.touched, 1);
}

// The second row has the right month in the wrong year, which a comparison of month numbers alone
// would take for the present.
void TestReportFigures::atPresent_data() {
    QTest::addColumn<ReportSpan>("span");
    QTest::addColumn<QDate>("anchor");
    QTest::addColumn<bool>("present");
    QTest::newRow("this month") << ReportSpan::month << QDate(2026, 12, 1) << true;
    QTest::newRow("same month a year ago") << ReportSpan::month << QDate(2025, 12, 1) << false;
    QTest::newRow("last month") << ReportSpan::month << QDate(2026, 11, 1) << false;
    QTest::newRow("this year") << ReportSpan::year << QDate(2026, 1, 1) << true;
    QTest::newRow("last year") << ReportSpan::year << QDate(2025, 1, 1) << false;
}

void TestReportFigures::atPresent() {
    QFETCH(ReportSpan, span);
    QFETCH(QDate, anchor);
    QFETCH(bool, present);
    QCOMPARE(stateOf(span, anchor).atPresent(QDate(2026, 12, 15)), present);
}

// A period that is over counts its full length; the current one counts up to and including today.
// The times soon after midnight check that a day counts as whole once it has begun.
void TestReportFigures::days_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<ReportSpan>("span");
    QTest::addColumn<QDate>("anchor");
    QTest::addColumn<int>("days");
    auto at = [](int y, int m, int d, int h, int mi) { return QDateTime(QDate(y, m, d), QTime(h, mi), Qt::LocalTime); };
    QTest::newRow("the 1st of this month") << at(2026, 12, 1, 0, 30) << ReportSpan::month << QDate(2026, 12, 1) << 1;
    QTest::newRow("the 15th of this month") << at(2026, 12, 15, 12, 0) << ReportSpan::month << QDate(2026, 12, 1) << 15;
    QTest::newRow("a past month") << at(2026, 12, 15, 12, 0) << ReportSpan::month << QDate(2026, 3, 1) << 31;
    QTest::newRow("February of a leap year") << at(2026, 12, 15, 12, 0) << ReportSpan::month << QDate(2024, 2, 1) << 29;
    QTest::newRow("February of another year") << at(2026, 12, 15, 12, 0) << ReportSpan::month << QDate(2025, 2, 1) << 28;
    QTest::newRow("a leap year") << at(2026, 12, 15, 12, 0) << ReportSpan::year << QDate(2024, 1, 1) << 366;
    QTest::newRow("a past year") << at(2026, 12, 15, 12, 0) << ReportSpan::year << QDate(2025, 1, 1) << 365;
    // In London March 2026 has a day of 23 hours: elapsed time over 24 hours would count one day short.
    QTest::newRow("this March, just after midnight on the 31st") << at(2026, 3, 31, 0, 30) << ReportSpan::month << QDate(2026, 3, 1) << 31;
    // January, February and March give 31 + 28 + 31 = 90 days, and 1 April makes 91. With the
    // clocks put forward in between, only 89 full spans of 24 hours have passed by 00:30, which
    // would lead to 90.
    QTest::newRow("this year, just after midnight on 1 April") << at(2026, 4, 1, 0, 30) << ReportSpan::year << QDate(2026, 1, 1) << 91;
}

// Each row has its own present moment, so the snapshot is built anew with that clock. For March
// 2026 seen from December the average is 5,000 / 31, about 161.29.
void TestReportFigures::days() {
    QFETCH(QDateTime, now);
    QFETCH(ReportSpan, span);
    QFETCH(QDate, anchor);
    QFETCH(int, days);
    const auto set = reportSet(std::make_shared<FixedClock>(now), account);
    const ReportFigures f = figuresOf(*set, stateOf(span, anchor));
    QCOMPARE(f.days, days);
    // The average divides the period's expense by the days counted, not rounded.
    QCOMPARE(f.averageDaily, f.expense / days);
}

// An empty wallet stands for all wallets. For these, the opening is 1,500 + 2,000 - 300 = 3,200,
// and March brings 4,000 - 5,000 - 500 = -1,500, which leaves 1,700.
void TestReportFigures::pastMonthFigures_data() {
    QTest::addColumn<QString>("wallet");
    QTest::addColumn<double>("opening");
    QTest::addColumn<double>("ending");
    QTest::addColumn<double>("income");
    QTest::addColumn<double>("expense");
    // Opening: the initial balances, December's salary and February's last evening.
    QTest::newRow("all wallets") << QString() << 3200.0 << 1700.0 << 4000.0 << 5000.0;
    // Opening 1,000 + 2,000 - 300 = 2,700. The expense is 1,000 + 200 + 130 + 100 = 1,430, and the
    // ending 2,700 + 4,000 - 1,430 - 500 = 4,770.
    QTest::newRow("M-Pesa") << "w1" << 2700.0 << 4770.0 << 4000.0 << 1430.0;
    // One rent payment and no income: 500 - 3,570 = -3,070. This is the row that has no savings
    // rate.
    QTest::newRow("Bank") << "w2" << 500.0 << -3070.0 << 0.0 << 3570.0;
}

void TestReportFigures::pastMonthFigures() {
    QFETCH(QString, wallet);
    QFETCH(double, opening);
    QFETCH(double, ending);
    QFETCH(double, income);
    QFETCH(double, expense);
    const auto set = reportSet(clockAt(2026, 12, 15), account);
    // The table's empty text has to become no value at all; passed on as it is, it would be an id
    // to look for.
    const std::optional<QString> w = wallet.isEmpty() ? std::nullopt : std::optional<QString>(wallet);
    const ReportFigures f = figuresOf(*set, stateOf(ReportSpan::month, QDate(2026, 3, 1), w));
    QCOMPARE(f.opening, opening);
    QCOMPARE(f.ending, ending);
    QCOMPARE(f.income, income);
    QCOMPARE(f.expense, expense);
    // The net is not the change in balance: over all wallets it is -1,000 while the balance falls
    // by 1,500, because the transfer-type 500 is missing from the expense.
    QCOMPARE(f.net, income - expense);
    QCOMPARE(f.days, 31);
    // The rate is a share of the income, so without income there is no value, rather than a rate
    // of 0.
    QCOMPARE(f.savingsRate.has_value(), income > 0);
    if (wallet.isEmpty()) {
        // Net below zero with income above zero: a savings rate below zero.
        QCOMPARE(*f.savingsRate, -25.0);
        QCOMPARE(rateText(*f.savingsRate), QStringLiteral("-25%"));
    }
    // The same two sums by the general range functions, so a wrong number in the table and a wrong
    // figure cannot agree unnoticed.
    QCOMPARE(f.income, FinanceMath::income(*set, Range::month(QDate(2026, 3, 1)), w));
    QCOMPARE(f.expense, FinanceMath::expense(*set, Range::month(QDate(2026, 3, 1)), w));
}

// Two limits apply at once: money counts to the end of the month, even when dated after today,
// while the days stop at today, the 15th.
void TestReportFigures::futureDatedInCurrentMonth() {
    const auto set = reportSet(clockAt(2026, 12, 15), account);
    const ReportFigures f = figuresOf(*set, ReportsScreenState::start(QDate(2026, 12, 15)));
    // The income dated the 28th counts in the month and in the ending balance; the days are those so far.
    QCOMPARE(f.income, 700.0);
    QCOMPARE(f.expense, 100.0);
    // Equal to March's ending, as nothing is dated between 31 March and 2 December. The ending
    // then follows as 1,700 - 100 + 700 = 2,300.
    QCOMPARE(f.opening, 1700.0);
    QCOMPARE(f.ending, 2300.0);
    QCOMPARE(f.days, 15);
    QCOMPARE(f.averageDaily, 100.0 / 15);
    // The number keeps its fraction, 85.714..., and only the text is rounded, to 86%.
    QCOMPARE(*f.savingsRate, 600.0 / 700.0 * 100.0);
    QCOMPARE(rateText(*f.savingsRate), QStringLiteral("86%"));
}

// Looks at two kinds of emptiness: July 2026 has no transactions but busy months before it, and
// June 2020 lies before the first transaction.
void TestReportFigures::emptyPeriod() {
    const auto set = reportSet(clockAt(2026, 12, 15), account);
    const ReportFigures f = figuresOf(*set, stateOf(ReportSpan::month, QDate(2026, 7, 1)));
    QCOMPARE(f.income, 0.0);
    QCOMPARE(f.expense, 0.0);
    QCOMPARE(f.net, 0.0);
    QCOMPARE(f.averageDaily, 0.0);
    // With neither income nor expense the rate is absent, while the daily average is a plain 0.
    QVERIFY(!f.savingsRate);
    QVERIFY(f.slices.empty());
    // February to July: all at 0, on an axis from 0 to 1; the balances still those at the edges.
    QCOMPARE(labelsOf(f), QStringList({"Feb", "Mar", "Apr", "May", "Jun", "Jul"}));
    // The axis follows all six months shown, not just the chosen one: March's expense of 5,000 is
    // the highest bar and gives 5,750.
    QCOMPARE(f.axisMax, 5000 * 1.15);
    // January to June 2020 are all empty. A top of 0 times 1.15 would leave the axis without
    // height, so 1 takes its place.
    const ReportFigures far = figuresOf(*set, stateOf(ReportSpan::month, QDate(2020, 6, 1)));
    QCOMPARE(far.axisMax, 1.0);
    for (const ReportGroup& g : far.groups) QVERIFY(g.income == 0 && g.expense == 0);
    QCOMPARE(f.opening, 1700.0);
    QCOMPARE(f.ending, 1700.0);
    // Before any transaction the balance is the two wallets' initial ones, 1,000 + 500.
    QCOMPARE(far.opening, 1500.0);
}

// The month span shows six months ending with the anchor's, the year span its twelve. The axis
// reaches 1.15 times the highest bar, be it income or expense.
void TestReportFigures::months_data() {
    QTest::addColumn<ReportSpan>("span");
    QTest::addColumn<QDate>("anchor");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("highlight");
    QTest::addColumn<QList<double>>("incomes");
    QTest::addColumn<QList<double>>("expenses");
    QTest::addColumn<double>("axisMax");
    // A January anchor: August to December of the year before, then the January itself, bold.
    QTest::newRow("January anchor") << ReportSpan::month << QDate(2026, 1, 1)
                                    << QStringList{"Aug", "Sep", "Oct", "Nov", "Dec", "Jan"} << 5
                                    << QList<double>{0, 0, 0, 0, 2000, 0} << QList<double>{0, 0, 0, 0, 0, 0} << 2000 * 1.15;
    // The anchor's month comes last, so the highlight is index 5. The 4,000 dated 1 March at
    // midnight belongs to March, not February.
    QTest::newRow("March anchor") << ReportSpan::month << QDate(2026, 3, 1)
                                  << QStringList{"Oct", "Nov", "Dec", "Jan", "Feb", "Mar"} << 5
                                  << QList<double>{0, 0, 2000, 0, 0, 4000} << QList<double>{0, 0, 0, 0, 300, 5000} << 5000 * 1.15;
    // No month stands out in a year, hence the highlight of -1. The 2,000 of December 2025 stays
    // outside.
    QTest::newRow("a year") << ReportSpan::year << QDate(2026, 1, 1)
                            << QStringList{"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"} << -1
                            << QList<double>{0, 0, 4000, 0, 0, 0, 0, 0, 0, 0, 0, 700}
                            << QList<double>{0, 300, 5000, 0, 0, 0, 0, 0, 0, 0, 0, 100} << 5000 * 1.15;
}

void TestReportFigures::months() {
    QFETCH(ReportSpan, span);
    QFETCH(QDate, anchor);
    QFETCH(QStringList, labels);
    QFETCH(int, highlight);
    QFETCH(QList<double>, incomes);
    QFETCH(QList<double>, expenses);
    QFETCH(double, axisMax);
    const auto set = reportSet(clockAt(2026, 12, 15), account);
    const ReportFigures f = figuresOf(*set, stateOf(span, anchor));
    QCOMPARE(labelsOf(f), labels);
    QCOMPARE(f.highlight, highlight);
    // Gathers the two heights of each bar pair into lists, so that one comparison covers both
    // their values and their number.
    QList<double> in, out;
    for (const ReportGroup& g : f.groups) {
        in << g.income;
        out << g.expense;
    }
    QCOMPARE(in, incomes);
    QCOMPARE(out, expenses);
    QCOMPARE(f.axisMax, axisMax);
    // The year's totals agree with its bars: 4,000 + 700 = 4,700 and 300 + 5,000 + 100 = 5,400.
    if (span == ReportSpan::year) {
        QCOMPARE(f.income, 4700.0);
        QCOMPARE(f.expense, 5400.0);
    }
}

// The last row names a wallet the account does not have; both ways of summing must agree on that
// as well.
void TestReportFigures::monthWalkMatchesRangeSums_data() {
    QTest::addColumn<QString>("wallet");
    QTest::newRow("all wallets") << QString();
    QTest::newRow("M-Pesa") << "w1";
    QTest::newRow("Bank") << "w2";
    QTest::newRow("missing") << "gone";
}

void TestReportFigures::monthWalkMatchesRangeSums() {
    QFETCH(QString, wallet);
    const auto set = reportSet(clockAt(2026, 12, 15), account);
    const std::optional<QString> w = wallet.isEmpty() ? std::nullopt : std::optional<QString>(wallet);
    // Eighteen months from November 2025, with the totals over the four from February 2026.
    const MonthTotals t = MonthTotals::of(*set, QDate(2025, 11, 20), 18, 3, 6, w);
    QCOMPARE(int(t.months.size()), 18);
    // The walk was given 20 November as its start, yet each month must begin on the 1st, or its
    // sums would not fit the whole calendar month they are compared with.
    for (const MonthTotals::Month& m : t.months) {
        QCOMPARE(m.first.day(), 1);
        QCOMPARE(m.income, FinanceMath::income(*set, Range::month(m.first), w));
        QCOMPARE(m.expense, FinanceMath::expense(*set, Range::month(m.first), w));
    }
    // The 3 and 6 passed above are month positions counted from November 2025 as 0, both included:
    // February to May 2026. Over all wallets this gives an income of 4,000 and an expense of 300 +
    // 5,000 = 5,300.
    const Range run = Range::ofDays(QDate(2026, 2, 1), QDate(2026, 5, 31));
    QCOMPARE(t.income, FinanceMath::income(*set, run, w));
    QCOMPARE(t.expense, FinanceMath::expense(*set, run, w));
}

// March's expenses, largest first: Rent 3,570, Food 1,200, unknown category 230. Shares are taken
// of 5,000; the transfer-type 500 is neither a slice nor part of the whole.
void TestReportFigures::slices() {
    const auto set = reportSet(clockAt(2026, 12, 15), account);
    const ReportFigures f = figuresOf(*set, stateOf(ReportSpan::month, QDate(2026, 3, 1)));
    QCOMPARE(int(f.slices.size()), 3);
    const ReportSliceRow& rent = f.slices[0];
    QCOMPARE(rent.name, QStringLiteral("Rent"));
    // The donut's title has whole percents, the row's text one decimal followed by the number of
    // transactions: 3,570 / 5,000 is 71.4%, from one transaction.
    QCOMPARE(rent.title, QStringLiteral("71%"));
    QCOMPARE(rent.shareText, QStringLiteral("71.4% \u00B7 1"));
    // No "color" on the category: the palette by position.
    QCOMPARE(rent.color, AppColors::palette()[0]);
    const ReportSliceRow& food = f.slices[1];
    QCOMPARE(food.name, QStringLiteral("Food"));
    QCOMPARE(food.color, QColor(0xF9, 0x73, 0x16));
    // Snacks is counted under its parent: (1,000 + 200) / 5,000 = 24.0%, from two transactions.
    QCOMPARE(food.shareText, QStringLiteral("24.0% \u00B7 2"));
    // What was booked on Food itself appears as a child next to Snacks, so the children add up to
    // the slice.
    QCOMPARE(int(food.children.size()), 2);
    QCOMPARE(food.children[0].name, QStringLiteral("Food"));
    QCOMPARE(food.children[0].amount, 1000.0);
    QCOMPARE(food.children[1].name, QStringLiteral("Snacks"));
    QCOMPARE(food.children[1].categoryId, QStringLiteral("snacks"));
    // Under 7 %: no title on the donut, a row with its share; without category: its own names, no id,
    // the palette's colour.
    const ReportSliceRow& other = f.slices[2];
    QCOMPARE(other.title, QString());
    QCOMPARE(other.shareText, QStringLiteral("4.6% \u00B7 2"));
    QCOMPARE(other.name, QStringLiteral("Uncategorised"));
    QCOMPARE(other.centreName, QStringLiteral("Other"));
    QCOMPARE(other.categoryId, QString());
    QCOMPARE(other.color, AppColors::palette()[2]);
    QCOMPARE(other.children.size(), size_t(1));
    QCOMPARE(other.children[0].name, QStringLiteral("Uncategorised"));
    QCOMPARE(other.children[0].categoryId, QString());
}

// Flipping to income clears the touched slice, since its index pointed into the other list. The
// salaries of March and December, 4,000 + 700, fall into one slice that makes up the whole.
void TestReportFigures::incomeSlices() {
    const auto set = reportSet(clockAt(2026, 12, 15), account);
    ReportsScreenState s = stateOf(ReportSpan::year, QDate(2026, 1, 1));
    s.touched = 0;
    s.flipCategories();
    QCOMPARE(s.touched, -1);
    const ReportFigures f = figuresOf(*set, s);
    QCOMPARE(int(f.slices.size()), 1);
    QCOMPARE(f.slices[0].name, QStringLiteral("Salary"));
    QCOMPARE(f.slices[0].amount, 4700.0);
    QCOMPARE(f.slices[0].title, QStringLiteral("100%"));
    QCOMPARE(f.slices[0].color, QColor(0x1F, 0x78, 0xB4));
}

// An id without a wallet gives zeros, initial balances included; it does not fall back to all
// wallets, which would open at 3,200.
void TestReportFigures::missingWallet() {
    const auto set = reportSet(clockAt(2026, 12, 15), account);
    const ReportFigures f = figuresOf(*set, stateOf(ReportSpan::month, QDate(2026, 3, 1), QStringLiteral("gone")));
    QCOMPARE(f.opening, 0.0);
    QCOMPARE(f.ending, 0.0);
    QCOMPARE(f.income, 0.0);
    QCOMPARE(f.expense, 0.0);
    QVERIFY(f.slices.empty());
}

// 120,000 transactions from December 2025 to September 2026 in two wallets, a tenth of them income, the
// expenses over two top categories (one with a child) and an unknown one.
const DataSet& largeSet() {
    // Built on the first call and kept until the program ends, so the rows of largeAccount share
    // one set and the returned reference stays valid.
    static const DataSet::Ptr set = [] {
        std::vector<StoredRecord> rows;
        const char* fixed[] = {"{'syncId':'food','name':'Food','type':'Expense'}",
                               "{'syncId':'snacks','name':'Snacks','parentSyncId':'food','type':'Expense'}",
                               "{'syncId':'rent','name':'Rent','type':'Expense'}",
                               "{'syncId':'salary','name':'Salary','type':'Income'}"};
        for (const char* c : fixed)
            rows.push_back({Kind::categories, *Record::parse(quoted(c)),
                            QStringLiteral("2026-01-01T00:00:00"), false, false});
        rows.push_back({Kind::wallets,
                        *Record::parse(quoted("{'syncId':'w1','name':'A','initialBalance':1000}")),
                        QStringLiteral("2026-01-01T00:00:00"), false, false});
        rows.push_back({Kind::wallets,
                        *Record::parse(quoted("{'syncId':'w2','name':'B','initialBalance':20}")),
                        QStringLiteral("2026-01-01T00:00:00"), false, false});
        const char* categories[] = {"food", "snacks", "rent", "ghost"};
        // From here in steps of 200 seconds, transaction 13,248 falls exactly on midnight of 1
        // January 2026: 30 days and 16 hours are 2,649,600 seconds. The edge between the two years
        // is thus tested as well.
        const QDateTime first(QDate(2025, 12, 1), QTime(8, 0), Qt::LocalTime);
        for (int i = 0; i < 120000; ++i) {
            OrderedJson t = OrderedJson::object();
            t["syncId"] = "t" + std::to_string(i);
            const bool income = i % 10 == 0;
            // The amounts are multiples of a quarter, which a double holds exactly, so their sums
            // come out the same in whatever order parts are added. Incomes run from 500.25 to
            // 506.25, expenses from 1.50 to 97.50.
            t["amount"] = income ? 500.25 + i % 7 : -(1.5 + i % 97);
            t["date"] = first.addSecs(qint64(i) * 200).toString(Qt::ISODate).toStdString();
            // The unknown category gets each i with remainder 3 by 4; these are odd, so none of
            // them is lost to the incomes, which have even numbers.
            t["categorySyncId"] = income ? "salary" : categories[i % 4];
            t["walletSyncId"] = i % 3 == 0 ? "w2" : "w1";
            rows.push_back({Kind::transactions, Record::fromJson(t), QStringLiteral("2026-01-01T00:00:00"),
                            false, false});
        }
        return DataSet::fromRecords(std::move(rows), clockAt(2026, 12, 15));
    }();
    return *set;
}

// The data begins in December 2025, so the rows for last year see a single month of it and open at
// the initial balances.
void TestReportFigures::largeAccount_data() {
    QTest::addColumn<ReportSpan>("span");
    QTest::addColumn<QDate>("anchor");
    QTest::addColumn<QString>("wallet");
    QTest::addColumn<bool>("income");
    QTest::newRow("this year") << ReportSpan::year << QDate(2026, 1, 1) << QString() << false;
    QTest::newRow("this year, one wallet") << ReportSpan::year << QDate(2026, 1, 1) << "w2" << false;
    QTest::newRow("this year's income") << ReportSpan::year << QDate(2026, 1, 1) << QString() << true;
    QTest::newRow("last year") << ReportSpan::year << QDate(2025, 1, 1) << "w1" << false;
    QTest::newRow("last year's last month") << ReportSpan::month << QDate(2025, 12, 1) << QString() << false;
}

// Nothing is worked out by hand here: each figure is held against the FinanceMath function for the
// same range, wallet and direction.
void TestReportFigures::largeAccount() {
    QFETCH(ReportSpan, span);
    QFETCH(QDate, anchor);
    QFETCH(QString, wallet);
    QFETCH(bool, income);
    const DataSet& set = largeSet();
    ReportsScreenState s =
        stateOf(span, anchor, wallet.isEmpty() ? std::nullopt : std::optional<QString>(wallet));
    s.showIncome = income;
    const ReportFigures f = figuresOf(set, s);
    const Range r = s.range();
    // The opening is the balance at the close of the day before: one second before 1 January 2026
    // gives the date 31 December 2025.
    QCOMPARE(f.opening, FinanceMath::totalBalance(set, Lookups(), r.start().addSecs(-1).date(), s.walletId));
    QCOMPARE(f.ending, FinanceMath::totalBalance(set, Lookups(), r.end().date(), s.walletId));
    // Guards the comparisons above: if no transaction fell in the period, both balances would
    // match without testing anything. The checks for an expense above 0 and for slices that are
    // not empty do the same.
    QVERIFY(f.opening != f.ending);
    QCOMPARE(f.income, FinanceMath::income(set, r, s.walletId));
    QCOMPARE(f.expense, FinanceMath::expense(set, r, s.walletId));
    QVERIFY(f.expense > 0);
    const QList<CategorySlice> slices = FinanceMath::byCategory(set, r, income, s.walletId);
    QCOMPARE(int(f.slices.size()), int(slices.size()));
    QVERIFY(!slices.isEmpty());
    // Compared position by position, so the order of the slices has to agree too. Of the children,
    // the number is checked but not the amounts.
    for (qsizetype i = 0; i < slices.size(); ++i) {
        QCOMPARE(f.slices[size_t(i)].amount, slices[i].amount);
        QCOMPARE(f.slices[size_t(i)].count, slices[i].count);
        QCOMPARE(f.slices[size_t(i)].children.size(), size_t(slices[i].children.size()));
    }
}

// The figures need no window, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestReportFigures)
#include "test_report_figures.moc"
