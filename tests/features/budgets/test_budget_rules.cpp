// The budget display rules, the budgets page's lists, summary and cards, and the editor's rules, each
// by an injected clock; the suite runs in Nairobi and in London, where 29 March 2026 has 23 hours.

#include "budget_sets.h"
#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/finance/finance_math.h"
#include "features/budgets/budget_display.h"
#include "features/budgets/budget_editor_state.h"
#include "features/budgets/budgets_screen_state.h"
#include "features/theme/app_colors.h"

#include <cmath>
#include <limits>

using namespace elmaro;
using namespace elmaro::test;

// addColumn and QFETCH pass values through Qt's meta-type system, which has to know the optional
// date of the proposals and refusals tables. The macro belongs at global scope, ahead of the first
// use.
Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {

// Local time, so the same call names another instant in each zone the suite runs in. The default
// of noon lies clear of midnight and of the change at 01:00.
QDateTime at(int y, int m, int d, int h = 12, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi), Qt::LocalTime); }
std::shared_ptr<FixedClock> clockAt(const QDateTime& now) { return std::make_shared<FixedClock>(now); }

const CardMoney kes{[](const Money& v) { return Fmt::money(v); },
                    [](const Money& v) { return Fmt::moneyCompact(v); }};

// Spending on the food category and its child, and elsewhere.
const std::vector<BudgetRow> spending = {
    {Kind::categories, "{'syncId':'food','name':'Food','icon':'🍔','color':'#F97316','type':'Expense'}"},
    {Kind::categories, "{'syncId':'snacks','name':'Snacks','parentSyncId':'food','type':'Expense'}"},
    {Kind::categories, "{'syncId':'blank','name':'','type':'Expense'}"},
    {Kind::wallets, "{'syncId':'w1','name':'M-Pesa'}"},
    {Kind::transactions, "{'syncId':'t1','amount':-600,'date':'2026-03-10T09:00:00','categorySyncId':'food','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t2','amount':-246,'date':'2026-03-29T09:30:00','categorySyncId':'snacks','walletSyncId':'w1'}"},
    {Kind::transactions, "{'syncId':'t3','amount':-200,'date':'2026-03-12T09:00:00','categorySyncId':'blank'}"},
};

// Puts the shared rows first and the test's own after them, in the given order, on which the
// checks of stored order rely. The shared rows give fixed sums: 846 in the food subtree, all of it
// from w1, 200 in blank, 1,046 in total. Rows of other kinds may be passed too, as
// figuresOfManyAgreeWithOne does with transactions.
DataSet::Ptr withBudgets(const QDateTime& now, std::vector<BudgetRow> budgets) {
    std::vector<BudgetRow> rows = spending;
    rows.insert(rows.end(), budgets.begin(), budgets.end());
    return budgetSet(clockAt(now), rows);
}

Budget budgetOf(const char* json) { return Budget(recordOf(json)); }

QStringList titles(const DataSet& set, const std::vector<BudgetPair>& pairs) {
    QStringList out;
    for (const BudgetPair& p : pairs) out << budgetTitle(set, p.budget);
    return out;
}

// Matches the budget's own name, not the title shown. The result points into the vector, so it
// holds as long as the vector does unchanged; it is null when nothing matches, and callers that
// dereference it at once need a name that is in the list.
const BudgetPair* pairNamed(const std::vector<BudgetPair>& pairs, const QString& name) {
    for (const BudgetPair& p : pairs)
        if (p.budget.name() == name) return &p;
    return nullptr;
}

QString text(const Record& r, const char* key) { return QString::fromStdString(r.field(key).textForm()); }

} // namespace

// A _data slot feeds the slot of the same name with its table. The first group checks single
// display rules, the second the lists, figures and cards, the third the way from an editor state
// to a saved record.
class TestBudgetRules : public QObject {
    Q_OBJECT
private slots:
    void colour_data();
    void colour();
    void percentUsed_data();
    void percentUsed();
    void title_data();
    void title();
    void rangeLabels_data();
    void rangeLabels();

    void split_data();
    void split();
    void equalKeysKeepTheStoredOrder();
    void figuresOfManyAgreeWithOne();
    void summary_data();
    void summary();
    void cards_data();
    void cards();

    void proposals_data();
    void proposals();
    void pickStart_data();
    void pickStart();
    void refusals_data();
    void refusals();
    void savedMaps_data();
    void savedMaps();
    void wholeYearMonthlyKeepsMonthZero();
    void amountStartsWithItsCents();
};

void TestBudgetRules::colour_data() {
    QTest::addColumn<double>("percent");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("0") << 0.0 << AppColors::brand;
    QTest::newRow("84.6 green") << 84.6 << AppColors::brand;
    QTest::newRow("85 orange") << 85.0 << AppColors::orange;
    QTest::newRow("99.99 orange") << 99.99 << AppColors::orange;
    QTest::newRow("100 red") << 100.0 << AppColors::red;
    QTest::newRow("250 red") << 250.0 << AppColors::red;
    // Comparisons with NaN are false, so "at least 85" and "at least 100" both fail and the colour
    // falls back to green.
    QTest::newRow("not a number green") << std::numeric_limits<double>::quiet_NaN() << AppColors::brand;
}

void TestBudgetRules::colour() {
    QFETCH(double, percent);
    QFETCH(QRgb, colour);
    QCOMPARE(budgetColor(percent).rgba(), colour);
}

void TestBudgetRules::percentUsed_data() {
    QTest::addColumn<double>("spent");
    QTest::addColumn<double>("limit");
    QTest::addColumn<double>("percent");
    QTest::newRow("half") << 50.0 << 100.0 << 50.0;
    QTest::newRow("overspent is not clamped") << 300.0 << 200.0 << 150.0;
    // Dividing 80 by 0 would give infinity, which would count as red; the rule gives 0 instead.
    QTest::newRow("limit 0 with spending") << 80.0 << 0.0 << 0.0;
    QTest::newRow("nothing spent") << 0.0 << 500.0 << 0.0;
}

void TestBudgetRules::percentUsed() {
    QFETCH(double, spent);
    QFETCH(double, limit);
    QFETCH(double, percent);
    BudgetFigures f{Range::ofDays(QDate(2026, 3, 1), QDate(2026, 3, 31))};
    f.spent = spent;
    f.limit = limit;
    // QCOMPARE allows doubles a small relative difference. Against 0 that allowance is nothing, so
    // the two zero cases must be exactly 0.
    QCOMPARE(budgetPercent(f), percent);
}

void TestBudgetRules::title_data() {
    QTest::addColumn<QString>("budget");
    QTest::addColumn<QString>("title");
    // The title falls through in order: the budget's own name, the category's name, a general word
    // for a category that exists unnamed, and "All expenses" when no category is found.
    QTest::newRow("its name") << "{'name':'Eating out','categorySyncId':'food'}" << "Eating out";
    QTest::newRow("an empty name: the category's") << "{'name':'','categorySyncId':'food'}" << "Food";
    QTest::newRow("a category without a name") << "{'categorySyncId':'blank'}" << "Category";
    // In the title a missing category reads like none at all, while the spending still follows the
    // id, as the last case of the cards shows.
    QTest::newRow("a deleted category") << "{'categorySyncId':'gone'}" << "All expenses";
    QTest::newRow("no category") << "{}" << "All expenses";
}

void TestBudgetRules::title() {
    QFETCH(QString, budget);
    QFETCH(QString, title);
    const auto set = withBudgets(at(2026, 3, 29), {});
    QCOMPARE(budgetTitle(*set, budgetOf(budget.toUtf8().constData())), title);
}

void TestBudgetRules::rangeLabels_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("label");
    QTest::newRow("a month") << at(2025, 3, 1, 0, 0) << QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59)) << "March 2025";
    QTest::newRow("the month of the clock change") << Range::month(QDate(2026, 3, 29)).start()
                                                   << Range::month(QDate(2026, 3, 29)).end() << "March 2026";
    // From 10:00 on the 1st to 08:00 on the 28th is less than a full month by the clock, but the
    // first and last day are those of February.
    QTest::newRow("only the days count") << at(2026, 2, 1, 10, 0) << at(2026, 2, 28, 8, 0) << "February 2026";
    QTest::newRow("a year") << at(2025, 1, 1, 0, 0) << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)) << "2025";
    QTest::newRow("a week") << at(2025, 3, 3, 0, 0) << QDateTime(QDate(2025, 3, 9), QTime(23, 59, 59))
                            << QStringLiteral("3 Mar \u2013 9 Mar");
    QTest::newRow("the week of the clock change") << Range::week(QDate(2026, 3, 29), 1).start()
                                                  << Range::week(QDate(2026, 3, 29), 1).end()
                                                  << QStringLiteral("23 Mar \u2013 29 Mar");
    // In a day-to-day label a year appears when the two ends differ in it, and then on the end
    // alone; the weeks above show none.
    QTest::newRow("across the new year") << at(2025, 12, 20, 0, 0) << QDateTime(QDate(2026, 1, 19), QTime(23, 59, 59))
                                         << QStringLiteral("20 Dec \u2013 19 Jan 2026");
    QTest::newRow("a month that starts late") << at(2025, 3, 2, 0, 0) << QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59))
                                              << QStringLiteral("2 Mar \u2013 31 Mar");
}

void TestBudgetRules::rangeLabels() {
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, label);
    QCOMPARE(rangeLabel(Range(start, end)), label);
}

void TestBudgetRules::split_data() {
    QTest::addColumn<QDateTime>("now");
    // London's spring change falls on 29 March 2026, at 01:00.
    QTest::newRow("noon of the change") << at(2026, 3, 29, 12, 0);
    QTest::newRow("just after midnight") << at(2026, 3, 29, 0, 5);
    QTest::newRow("just before midnight") << at(2026, 3, 29, 23, 55);
}

void TestBudgetRules::split() {
    QFETCH(QDateTime, now);
    // The bounds lie a day apart around today: one range ends on the 29th, one on the 28th, and
    // one begins on the 30th. The hour of now must not move a budget to the other list, which
    // counting in blocks of 24 hours could do on a 23-hour day.
    const auto set = withBudgets(now, {
        {Kind::budgets, "{'syncId':'a','name':'Ends today','amount':100,'period':'Custom','startDate':'2026-03-20','endDate':'2026-03-29'}"},
        {Kind::budgets, "{'syncId':'b','name':'Ended yesterday','amount':100,'period':'Custom','startDate':'2026-03-20','endDate':'2026-03-28'}"},
        {Kind::budgets, "{'syncId':'c','name':'Begins tomorrow','amount':100,'period':'Custom','startDate':'2026-03-30','endDate':'2026-04-05'}"},
    });
    const BudgetLists lists = BudgetLists::of(*set);
    // The running list holds what is not over yet, so a budget still to begin belongs to it; the
    // summary counts just the one that is current.
    QCOMPARE(titles(*set, lists.running), QStringList({"Ends today", "Begins tomorrow"}));
    QCOMPARE(titles(*set, lists.finished), QStringList({"Ended yesterday"}));
    QCOMPARE(lists.summary.current, 1);
    QVERIFY(pairNamed(lists.running, "Ends today")->figures.isCurrent());
    QVERIFY(!pairNamed(lists.running, "Begins tomorrow")->figures.isCurrent());

    const auto card = [&](const char* name, const std::vector<BudgetPair>& from) {
        return budgetCardText(*set, *pairNamed(from, QString::fromLatin1(name)), now, kes);
    };
    const BudgetCardText today = card("Ends today", lists.running);
    // Every category counts: the 246 of the last day overspends it, so only the days are left to show.
    QCOMPARE(today.paceText, QStringLiteral("1d left"));
    QCOMPARE(today.leftText, QStringLiteral("Overspent KES 146"));
    // The lower bound is tight. By elapsed time, 00:05 on the last of ten days is 216 hours and 5
    // minutes out of 240 in Nairobi, about 0.9003; at 23:55 it is just below 1.
    QVERIFY(today.marker > 0.9 && today.marker <= 1.0);
    const BudgetCardText tomorrow = card("Begins tomorrow", lists.running);
    QCOMPARE(tomorrow.paceText, QString());
    // -1 stands for no marker: today has no place on the bar of a budget that is not current.
    QCOMPARE(tomorrow.marker, -1.0);
    QCOMPARE(card("Ended yesterday", lists.finished).marker, -1.0);
}

void TestBudgetRules::equalKeysKeepTheStoredOrder() {
    // The ids run backwards from z, so sorting ties by id would show: Old two would come before
    // Old one. Third and Fourth differ in limit and period as well, yet neither decides between
    // them.
    const auto set = withBudgets(at(2026, 3, 29), {
        {Kind::budgets, "{'syncId':'z','name':'Third','amount':100,'period':'Monthly','year':2026,'month':3,'categorySyncId':'none'}"},
        {Kind::budgets, "{'syncId':'y','name':'Half','amount':1692,'period':'Monthly','year':2026,'month':3,'categorySyncId':'food'}"},
        {Kind::budgets, "{'syncId':'x','name':'Fourth','amount':50,'period':'Weekly','startDate':'2026-03-23','categorySyncId':'none'}"},
        {Kind::budgets, "{'syncId':'w','name':'Old one','amount':10,'period':'Monthly','year':2026,'month':1,'isRepeating':false}"},
        {Kind::budgets, "{'syncId':'v','name':'Old two','amount':10,'period':'Monthly','year':2026,'month':1,'isRepeating':false}"},
        {Kind::budgets, "{'syncId':'u','name':'Older','amount':10,'period':'Yearly','year':2025}"},
        {Kind::budgets, "{'syncId':'t','name':'Newest ended','amount':10,'period':'Monthly','year':2026,'month':2}"},
    });
    const BudgetLists lists = BudgetLists::of(*set);
    // 846 of 1692 is 50%; the two at 0% keep the stored order.
    QCOMPARE(titles(*set, lists.running), QStringList({"Half", "Third", "Fourth"}));
    // Finished budgets go by their end, latest first: 28 February, twice 31 January, then 31
    // December 2025. The latest is stored last, so storage alone cannot give this order.
    QCOMPARE(titles(*set, lists.finished), QStringList({"Newest ended", "Old one", "Old two", "Older"}));
}

void TestBudgetRules::figuresOfManyAgreeWithOne() {
    // Shared and distinct periods, roll-over, wallets, subtrees, ids that name nothing, cents.
    const auto set = withBudgets(at(2026, 3, 29), {
        {Kind::transactions, "{'syncId':'t4','amount':-0.1,'date':'2026-02-03T09:00:00','categorySyncId':'snacks'}"},
        {Kind::transactions, "{'syncId':'t5','amount':-0.2,'date':'2026-02-04T09:00:00','categorySyncId':'gone'}"},
        {Kind::transactions, "{'syncId':'t6','amount':-12.35,'date':'2026-03-28T23:59:59','walletSyncId':'w1'}"},
        {Kind::transactions, "{'syncId':'t7','amount':40,'date':'2026-03-15T10:00:00','categorySyncId':'food'}"},
        {Kind::budgets, "{'syncId':'b1','amount':1000,'categorySyncId':'food','period':'Monthly','year':2026,'month':3,'rollover':true}"},
        {Kind::budgets, "{'syncId':'b2','amount':50,'categorySyncId':'snacks','period':'Monthly','year':2026,'month':2}"},
        {Kind::budgets, "{'syncId':'b3','amount':50,'categorySyncId':'gone','period':'Monthly','year':2026,'month':2,'rollover':true}"},
        {Kind::budgets, "{'syncId':'b4','amount':70,'walletSyncId':'w1','period':'Weekly','startDate':'2026-03-23','rollover':true}"},
        {Kind::budgets, "{'syncId':'b5','amount':70,'walletSyncId':'nowhere','period':'Yearly','year':2026}"},
        {Kind::budgets, "{'syncId':'b6','amount':70,'period':'Custom','startDate':'2026-02-01','endDate':'2026-03-28'}"},
        {Kind::budgets, "{'syncId':'b7','amount':70,'categorySyncId':'food','walletSyncId':'w1','period':'Monthly','year':2026,'month':0}"},
    });
    // The overload for many answers in the order of its input, one result per budget, so index i
    // can be matched with the single call.
    const std::vector<BudgetFigures> many = FinanceMath::budgetFigures(*set, set->budgets());
    QCOMPARE(many.size(), size_t(7));
    for (qsizetype i = 0; i < set->budgets().size(); ++i) {
        const BudgetFigures one = FinanceMath::budgetFigures(*set, set->budgets()[i]);
        const BudgetFigures& f = many[size_t(i)];
        QCOMPARE(f.range, one.range);
        QCOMPARE(f.spent, one.spent);
        QCOMPARE(f.limit, one.limit);
        QCOMPARE(f.daysLeft, one.daysLeft);
        QCOMPARE(f.projected, one.projected);
        QCOMPARE(f.isCurrent(), one.isCurrent());
    }
    // The 40 that came in on food does not lower the spending: 600 + 246 stays 846.
    QCOMPARE(many[0].spent, 846.0);
    // Its own 1,000 plus the unspent 999.9 of February; t5 names an unknown category and does not
    // count towards food.
    QCOMPARE(many[0].limit, 1999.9); // February's food spending was 0.1
}

void TestBudgetRules::summary_data() {
    QTest::addColumn<QString>("budgets");
    QTest::addColumn<double>("limit");
    QTest::addColumn<double>("spent");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<double>("canSpend");
    // Food spent 846 in March: 600 in its own category and 246 in its child.
    QTest::newRow("84.6 shows as 85% and stays green")
        << "{'syncId':'a','amount':1000,'categorySyncId':'food','period':'Monthly','year':2026,'month':3}"
        << 1000.0 << 846.0 << "85%" << AppColors::brand << 154.0;
    // The 0% is a fallback, since 846 against 0 has no percentage. The money still counts, so
    // canSpend is 0 - 846.
    QTest::newRow("amount 0: 0%, green, minus what was spent")
        << "{'syncId':'a','amount':0,'categorySyncId':'food','period':'Monthly','year':2026,'month':3}" << 0.0
        << 846.0 << "0%" << AppColors::brand << -846.0;
    // On 29 March this April budget is not current, so its 900 does not enter the totals, nor does
    // March's food spending.
    QTest::newRow("a future budget is not summed")
        << "{'syncId':'a','amount':900,'categorySyncId':'food','period':'Monthly','year':2026,'month':4}" << 0.0
        << 0.0 << "0%" << AppColors::brand << 0.0;
}

void TestBudgetRules::summary() {
    QFETCH(QString, budgets);
    QFETCH(double, limit);
    QFETCH(double, spent);
    QFETCH(QString, percent);
    QFETCH(QRgb, colour);
    QFETCH(double, canSpend);
    const QByteArray json = budgets.toUtf8();
    const auto set = withBudgets(at(2026, 3, 29), {{Kind::budgets, json.constData()}});
    const BudgetSummary s = BudgetLists::of(*set).summary;
    QCOMPARE(s.totalLimit, limit);
    QCOMPARE(s.totalSpent, spent);
    // Text and colour come from the same unrounded percent: 84.6 is written as 85% while
    // budgetColor still sees less than 85.
    QCOMPARE(percentText(s.percent), percent);
    QCOMPARE(budgetColor(s.percent).rgba(), colour);
    QCOMPARE(s.canSpend, canSpend);
}

void TestBudgetRules::cards_data() {
    QTest::addColumn<QString>("budget");
    QTest::addColumn<QString>("emoji");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("overspent");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QRgb>("bar");
    QTest::addColumn<QString>("pace");
    const QString dot = QStringLiteral(" \u00B7 ");
    // Overspent is decided by money, 200 against 0, and the bar by the percentage, which is 0 for
    // a limit of 0. The blank category has no icon, so the card shows the abacus.
    QTest::newRow("limit 0 with spending: empty green bar, overspent")
        << "{'amount':0,'categorySyncId':'blank','period':'Monthly','year':2026,'month':3,'isRepeating':false}"
        << "🧮" << "March 2026" << "KES 0" << "Overspent KES 200" << true << 0.0 << AppColors::brand << "3d left";
    // Exactly at the limit is not overspent, but 100% is red already. With nothing left there is
    // no amount per day, so the pace shows the days alone: 29, 30 and 31 March.
    QTest::newRow("spent equal to the limit: nothing left, red bar")
        << "{'amount':200,'categorySyncId':'blank','period':'Monthly','year':2026,'month':3,'isRepeating':false}"
        << "🧮" << "March 2026" << "KES 200" << "Left KES 0" << false << 100.0 << AppColors::red << "3d left";
    // 3,100 - 846 leaves 2,254, and over 3 days that is 751.33 a day. The bar stands at about
    // 27.3%.
    QTest::newRow("absent isRepeating counts as on; its wallet")
        << "{'amount':3100,'categorySyncId':'food','walletSyncId':'w1','period':'Monthly','year':2026,'month':3}"
        << "🍔" << QStringLiteral("March 2026") + dot + "M-Pesa" + dot + QStringLiteral("\u21BB") << "KES 3,100"
        << "Left KES 2,254" << false << 846.0 / 3100 * 100 << AppColors::brand
        << QStringLiteral("KES 751.33/day \u00B7 3d left");
    // February had no food spending in this set, so its full 1,000 carries over: the limit is
    // 2,000, 1,154 is left, which is 384.67 a day, and the bar stands at 42.3%.
    QTest::newRow("rollover shown, the card's amount is the record's")
        << "{'amount':1000,'categorySyncId':'food','period':'Monthly','year':2026,'month':3,'rollover':true,'isRepeating':false}"
        << "🍔" << "March 2026 · rollover" << "KES 1,000" << "Left KES 1,154" << false << 846.0 / 2000 * 100
        << AppColors::brand << QStringLiteral("KES 384.67/day \u00B7 3d left");
    // The ids still filter even though nothing bears them: no transaction matches, so 0 is spent,
    // not the total of 1,046. isRepeating 0 reads as off, hence no repeat sign.
    QTest::newRow("a deleted category and a deleted wallet")
        << "{'amount':500,'categorySyncId':'gone','walletSyncId':'gone','period':'Monthly','year':2026,'month':3,'isRepeating':0}"
        << "🧮" << "March 2026" << "KES 500" << "Left KES 500" << false << 0.0 << AppColors::brand
        << QStringLiteral("KES 166.67/day \u00B7 3d left");
}

void TestBudgetRules::cards() {
    QFETCH(QString, budget);
    QFETCH(QString, emoji);
    QFETCH(QString, subtitle);
    QFETCH(QString, amount);
    QFETCH(QString, left);
    QFETCH(bool, overspent);
    QFETCH(double, percent);
    QFETCH(QRgb, bar);
    QFETCH(QString, pace);
    const QDateTime now = at(2026, 3, 29);
    const QByteArray json = budget.toUtf8();
    const auto set = withBudgets(now, {{Kind::budgets, json.constData()}});
    const BudgetLists lists = BudgetLists::of(*set);
    QCOMPARE(lists.running.size(), size_t(1));
    const BudgetCardText c = budgetCardText(*set, lists.running.front(), now, kes);
    QCOMPARE(c.emoji, emoji);
    QCOMPARE(c.subtitle, subtitle);
    QCOMPARE(c.amount, amount);
    QCOMPARE(c.leftText, left);
    QCOMPARE(c.overspent, overspent);
    // qFuzzyCompare is relative and of no use near 0, where some cases lie, so both sides are
    // moved up by 1 first.
    QVERIFY(qFuzzyCompare(1 + c.percent, 1 + percent));
    QCOMPARE(c.barColor.rgba(), bar);
    QCOMPARE(c.paceText, pace);
    QVERIFY(c.marker > 0.9 && c.marker < 1.0);
}

void TestBudgetRules::proposals_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("period");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<std::optional<QDate>>("end");
    const std::optional<QDate> none;
    // The proposed end is the same day next month, less one. 31 January leads to 31 February,
    // which runs over to 3 March, and a day less is 2 March; QDate::addMonths would stop at 28
    // February instead.
    QTest::newRow("custom on 31 January") << QDate(2026, 1, 31) << "Custom" << 1 << QDate(2026, 1, 31)
                                          << std::optional(QDate(2026, 3, 2));
    // February has 29 days in 2028, so 31 February runs over to 2 March, and a day less is the
    // 1st.
    QTest::newRow("custom on 31 January of a leap year") << QDate(2028, 1, 31) << "Custom" << 1 << QDate(2028, 1, 31)
                                                         << std::optional(QDate(2028, 3, 1));
    QTest::newRow("custom on 15 March") << QDate(2026, 3, 15) << "Custom" << 1 << QDate(2026, 3, 15)
                                        << std::optional(QDate(2026, 4, 14));
    QTest::newRow("custom on 1 March") << QDate(2026, 3, 1) << "Custom" << 1 << QDate(2026, 3, 1)
                                       << std::optional(QDate(2026, 3, 31));
    QTest::newRow("custom in December") << QDate(2026, 12, 15) << "Custom" << 1 << QDate(2026, 12, 15)
                                        << std::optional(QDate(2027, 1, 14));
    // The first day of the week is numbered as in Qt, 1 for Monday and 7 for Sunday. From
    // Wednesday the 25th, the last Sunday is the 22nd.
    QTest::newRow("weekly from Sunday on a Wednesday") << QDate(2026, 3, 25) << "Weekly" << 7 << QDate(2026, 3, 22) << none;
    QTest::newRow("weekly from Monday on the Sunday of the change") << QDate(2026, 3, 29) << "Weekly" << 1
                                                                    << QDate(2026, 3, 23) << none;
    QTest::newRow("weekly from Sunday on a Sunday") << QDate(2026, 3, 29) << "Weekly" << 7 << QDate(2026, 3, 29) << none;
    QTest::newRow("yearly") << QDate(2026, 8, 17) << "Yearly" << 1 << QDate(2026, 1, 1) << none;
    QTest::newRow("monthly") << QDate(2026, 8, 17) << "Monthly" << 1 << QDate(2026, 8, 1) << none;
    QTest::newRow("a period the lookups add") << QDate(2026, 8, 17) << "Quarterly" << 1 << QDate(2026, 8, 1) << none;
}

void TestBudgetRules::proposals() {
    QFETCH(QDate, today);
    QFETCH(QString, period);
    QFETCH(int, firstDay);
    QFETCH(QDate, start);
    QFETCH(std::optional<QDate>, end);
    BudgetEditorState s = BudgetEditorState::forNew(FixedClock(today.year(), today.month(), today.day()));
    // These values differ from those of a new state, which repeats and does not roll over, so a
    // reset by _setPeriod would show. The end in 2030 is stale and must go: to the proposal for a
    // custom period, to none for the others.
    s._repeat = false;
    s._rollover = true;
    s._end = QDate(2030, 1, 1);
    s._setPeriod(period, today, firstDay);
    QCOMPARE(s._period, period);
    QCOMPARE(s._start, start);
    QCOMPARE(s._end, end);
    QVERIFY(!s._repeat);
    QVERIFY(s._rollover);
}

void TestBudgetRules::pickStart_data() {
    QTest::addColumn<QString>("period");
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("month");
    // With weeks from Sunday, _setPeriod would start on the 22nd; a picked Friday the 27th is kept
    // as it is.
    QTest::newRow("weekly: the day itself, whatever its weekday") << "Weekly" << QDate(2026, 3, 27) << QDate(2026, 3, 27) << 3;
    QTest::newRow("monthly: the 1st of its month") << "Monthly" << QDate(2026, 8, 17) << QDate(2026, 8, 1) << 8;
    QTest::newRow("yearly: 1 January, month 0") << "Yearly" << QDate(2026, 8, 17) << QDate(2026, 1, 1) << 0;
    QTest::newRow("custom: the day itself") << "Custom" << QDate(2026, 8, 17) << QDate(2026, 8, 17) << 8;
}

void TestBudgetRules::pickStart() {
    QFETCH(QString, period);
    QFETCH(QDate, picked);
    QFETCH(QDate, start);
    QFETCH(int, month);
    BudgetEditorState s = BudgetEditorState::forNew(FixedClock(2026, 3, 25));
    s._setPeriod(period, QDate(2026, 3, 25), 7);
    // Picking a start leaves the end alone. In the custom case the end is 24 April and the start
    // moves to 17 August, past it; saved() turns such a state down, as the refusals show.
    const std::optional<QDate> end = s._end;
    s._pickStart(picked);
    QCOMPARE(s._start, start);
    QCOMPARE(s._end, end);
    QCOMPARE(s.month(), month);
}

void TestBudgetRules::refusals_data() {
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<std::optional<QDate>>("end");
    QTest::addColumn<QString>("message");
    const QString amount = BudgetEditorState::amountMissing, end = BudgetEditorState::endMissing;
    const std::optional<QDate> none;
    QTest::newRow("empty") << "Monthly" << "" << none << amount;
    QTest::newRow("zero") << "Monthly" << "0" << none << amount;
    QTest::newRow("unreadable") << "Monthly" << "12++" << none << amount;
    // The amount is an expression worked out on saving: 5 - 10 can be read but gives -5, and that
    // gets the same message as an empty field.
    QTest::newRow("gives less than 0") << "Monthly" << "5 - 10" << none << amount;
    QTest::newRow("gives 0") << "Weekly" << "3 - 3" << none << amount;
    QTest::newRow("the amount first") << "Custom" << "" << none << amount;
    QTest::newRow("custom without an end") << "Custom" << "100" << none << end;
    QTest::newRow("custom ending before the start") << "Custom" << "100" << std::optional(QDate(2026, 3, 9)) << end;
    QTest::newRow("custom ending on the start day") << "Custom" << "100" << std::optional(QDate(2026, 3, 10)) << "";
    QTest::newRow("the largest") << "Monthly" << "999,999,999,999.99" << none << "";
    // The largest amount applies to the result, not to its parts: the sum is 1,000,000,000,000,
    // one cent too much, and gets its own message.
    QTest::newRow("a cent above the largest") << "Monthly" << "999,999,999,999.99+0.01" << none << largestAmountMessage();
    QTest::newRow("an end means nothing elsewhere") << "Monthly" << "100" << std::optional(QDate(2020, 1, 1)) << "";
}

void TestBudgetRules::refusals() {
    QFETCH(QString, period);
    QFETCH(QString, amount);
    QFETCH(std::optional<QDate>, end);
    QFETCH(QString, message);
    BudgetEditorState s = BudgetEditorState::forNew(FixedClock(2026, 3, 10));
    s._setPeriod(period, QDate(2026, 3, 10), 1);
    s._amount = amount;
    // Set after _setPeriod, which writes its own proposal for a custom period and would otherwise
    // fill the end that the case leaves out.
    s._end = end;
    const auto saved = s.saved(std::nullopt);
    // saved() gives either a record or the message to show, and an empty message in the table
    // stands for success. std::get throws when a record comes back where a message was due, so
    // that fails too.
    if (message.isEmpty()) QVERIFY(std::holds_alternative<Record>(saved));
    else QCOMPARE(std::get<QString>(saved), message);
}

void TestBudgetRules::savedMaps_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("saved");
    // Each edit names what the user changed; the saved map is the whole record as it is written.
    QTest::newRow("a new budget of 1,500 + 250")
        << "" << "amount=1,500 + 250"
        << "{'name':null,'categorySyncId':null,'walletSyncId':null,'amount':1750.0,'period':'Monthly','year':2026,"
           "'month':3,'startDate':'2026-03-01','endDate':null,'isRepeating':true,'rollover':false}";
    // A name of two blanks counts as empty and is stored as null. Keys the editor does not use
    // stay with their values, and those the stored record lacked are filled in, the start from
    // year and month.
    QTest::newRow("an emptied name, unknown keys and the syncId kept")
        << "{'syncId':'B1','name':'Food','extra':{'a':1},'categorySyncId':'gone','amount':500,'period':'Monthly',"
           "'year':2026,'month':3,'updatedAt':'x'}"
        << "name=  "
        << "{'syncId':'B1','name':null,'extra':{'a':1},'categorySyncId':'gone','amount':500.0,'period':'Monthly',"
           "'year':2026,'month':3,'updatedAt':'x','walletSyncId':null,'startDate':'2026-03-01','endDate':null,"
           "'isRepeating':true,'rollover':false}";
    // A new state repeats by default, yet the record says false for a custom period. The end is 10
    // March plus a month less a day.
    QTest::newRow("custom never repeats")
        << "" << "period=Custom"
        << "{'name':null,'categorySyncId':null,'walletSyncId':null,'amount':100.0,'period':'Custom','year':2026,"
           "'month':3,'startDate':'2026-03-10','endDate':'2026-04-09','isRepeating':false,'rollover':false}";
    QTest::newRow("yearly is month 0")
        << "" << "period=Yearly"
        << "{'name':null,'categorySyncId':null,'walletSyncId':null,'amount':100.0,'period':'Yearly','year':2026,"
           "'month':0,'startDate':'2026-01-01','endDate':null,'isRepeating':true,'rollover':false}";
    // Year and month are absent in the stored record and come from its start, 9 March 2026. The
    // wallet id stays although nothing bears it; the editor state is given no data set to look it
    // up in.
    QTest::newRow("a deleted wallet is kept")
        << "{'syncId':'B2','walletSyncId':'gone','amount':100,'period':'Weekly','startDate':'2026-03-09','rollover':true}"
        << ""
        << "{'syncId':'B2','walletSyncId':'gone','amount':100.0,'period':'Weekly','startDate':'2026-03-09',"
           "'rollover':true,'name':null,'categorySyncId':null,'year':2026,'month':3,'endDate':null,"
           "'isRepeating':true}";
    // Treated like a month where dates are needed, so 2026 and month 2 give a start of 1 February,
    // while the period's own name is written back.
    QTest::newRow("an unlisted period is kept")
        << "{'syncId':'B3','amount':100,'period':'Fortnightly','year':2026,'month':2,'isRepeating':false}" << ""
        << "{'syncId':'B3','amount':100.0,'period':'Fortnightly','year':2026,'month':2,'isRepeating':false,"
           "'name':null,'categorySyncId':null,'walletSyncId':null,'startDate':'2026-02-01','endDate':null,"
           "'rollover':false}";
}

void TestBudgetRules::savedMaps() {
    QFETCH(QString, stored);
    QFETCH(QString, edit);
    QFETCH(QString, saved);
    FixedClock clock(2026, 3, 10);
    const QByteArray storedJson = stored.toUtf8();
    const std::optional<Record> record = stored.isEmpty() ? std::nullopt : std::optional(recordOf(storedJson.constData()));
    BudgetEditorState s = record ? BudgetEditorState::forBudget(Budget(*record), clock) : BudgetEditorState::forNew(clock);
    // A new budget needs an amount to be saved at all. It is set ahead of the edit so that the
    // amount case replaces it.
    if (!record) s._amount = QStringLiteral("100");
    // Splits at the first equals sign; an empty edit gives an empty key, so no branch is taken and
    // the state is saved as loaded.
    const QString key = edit.section(QLatin1Char('='), 0, 0), value = edit.section(QLatin1Char('='), 1);
    if (key == QLatin1String("amount")) s._amount = value;
    if (key == QLatin1String("name")) s._name = value;
    if (key == QLatin1String("period")) s._setPeriod(value, clock.today(), 1);
    const auto out = s.saved(record);
    QVERIFY(std::holds_alternative<Record>(out));
    const QByteArray expected = saved.toUtf8();
    // Compared as dumped text, so a value written in another form fails as well as another value.
    QCOMPARE(QString::fromStdString(std::get<Record>(out).toJson().dump()),
             QString::fromStdString(jsonOf(expected.constData()).dump()));
}

void TestBudgetRules::wholeYearMonthlyKeepsMonthZero() {
    // As the roll-forward writes a whole-year budget of the month-based period.
    FixedClock clock(2026, 3, 29);
    const Budget stored = budgetOf("{'syncId':'Y','amount':12000,'period':'Monthly','year':2026,'month':0,'startDate':'2026-01-01'}");
    BudgetEditorState s = BudgetEditorState::forBudget(stored, clock);
    QCOMPARE(s._start, QDate(2026, 1, 1));
    // For the month-based period, month 0 stands for the whole year and has to survive loading:
    // taking the month from the 1 January start would give 1 and shrink the budget to January.
    QCOMPARE(s.month(), 0);
    QCOMPARE(rangeLabel(FinanceMath::budgetRange(s.preview(), clock)), QStringLiteral("2026"));
    const auto untouched = s.saved(stored.data());
    QCOMPARE(text(std::get<Record>(untouched), "month"), QStringLiteral("0"));

    BudgetEditorState picked = s;
    picked._pickStart(QDate(2026, 8, 17));
    QCOMPARE(picked.month(), 8);
    QCOMPARE(rangeLabel(FinanceMath::budgetRange(picked.preview(), clock)), QStringLiteral("August 2026"));
    // Choosing the period again counts as a change even when it is the same one: it proposes 1
    // March by today's date, and the whole-year mark is gone.
    BudgetEditorState monthly = s;
    monthly._setPeriod(QStringLiteral("Monthly"), clock.today(), 1);
    QCOMPARE(text(std::get<Record>(monthly.saved(stored.data())), "month"), QStringLiteral("3"));
}

void TestBudgetRules::amountStartsWithItsCents() {
    FixedClock clock(2026, 3, 29);
    const Budget cents = budgetOf("{'syncId':'C','amount':1500.75,'period':'Monthly','year':2026,'month':3}");
    const BudgetEditorState s = BudgetEditorState::forBudget(cents, clock);
    // The field starts as plain digits, without currency or grouping, and a whole amount such as
    // 1,500 gets no decimals.
    QCOMPARE(s._amount, QStringLiteral("1500.75"));
    QCOMPARE(std::get<Record>(s.saved(cents.data())).field("amount").textForm(), std::string("1500.75"));
    QCOMPARE(BudgetEditorState::forBudget(budgetOf("{'amount':1500}"), clock)._amount, QStringLiteral("1500"));
    // Typed into the editor, a large amount is stored and read back with the cents it was given.
    for (const char* typed : {"12,345,678.91", "999,999,999,999.99", "5,000,000"}) {
        // Each amount goes from typed text to a record, and from there through a fresh editor
        // state to a second record. The second round finds drift: opening and saving an untouched
        // budget must not change its amount.
        BudgetEditorState large = BudgetEditorState::forNew(clock);
        large._amount = QString::fromLatin1(typed);
        const Budget saved(std::get<Record>(large.saved(std::nullopt)));
        QCOMPARE(Fmt::money(saved.amount()), QStringLiteral("KES ") + typed);
        BudgetEditorState again = BudgetEditorState::forBudget(saved, clock);
        QCOMPARE(Budget(std::get<Record>(again.saved(saved.data()))).amount(), saved.amount());
    }
}

QTEST_GUILESS_MAIN(TestBudgetRules)
#include "test_budget_rules.moc"
