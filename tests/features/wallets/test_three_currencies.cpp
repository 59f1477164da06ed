// An account of three currencies on every page that sums or shows amounts of several wallets: a KES till,
// a USD wallet at the built-in rate (USD 1 = KES 129) and an XYZ wallet that no rate converts, checked
// against sums worked by hand in both display currencies; run in Nairobi and in London.
//
// By hand, December 2026 (the clock stands on the 15th):
//   food: Till -1,500 and Dollars -20 on the 10th, Odd -30 on the 11th, all three tagged with the event "Trip"
//   "Trip" has a budget of KES 5,160 = USD 40: spent KES 4,080 = USD 31.63, 79.07% of it either way
//   budget "Food all" over every wallet, KES 4,500: spent 1,500 + 20 x 129 = KES 4,080, left 420, 17 days left;
//     in USD the limit is 4,500 / 129 = 34.88, spent 1,500 / 129 + 20 = 31.63, left 3.25 (90.7% used)
//   budget "Dollar food" of the USD wallet, USD 500: spent 20, left USD 480 whatever the display currency
//   bills due this week: KES 1,000 + USD 10 = KES 2,290 = USD 17.75, and XYZ 5 left out
//   you owe KES 1,000 + USD 10 = KES 2,290 = USD 17.75; owed to you KES 500 = USD 3.88, and XYZ 50 left out
//   goals: KES 12,000 of KES 43,000 and USD 20 of USD 100: KES 14,580 of KES 55,900 = USD 113.02 of USD 433.33

#include "data/finance/conversion.h"
#include "data/finance/currency_stamps.h"
#include "data/models/kind.h"
#include "data/sms/sms_posting.h"
#include "features/budgets/budget_detail_view_model.h"
#include "features/budgets/budget_txn_rows_model.h"
#include "features/budgets/budgets_screen_state.h"
#include "features/budgets/budgets_screen_view_model.h"
#include "features/debts/debt_detail_view_model.h"
#include "features/debts/debt_tiles_model.h"
#include "features/debts/debts_screen_view_model.h"
#include "features/events/event_cards_model.h"
#include "features/events/event_editor_view_model.h"
#include "features/events/events_screen_view_model.h"
#include "features/goals/goal_cards_model.h"
#include "features/goals/goal_detail_view_model.h"
#include "features/goals/goals_screen_view_model.h"
#include "features/home/home_screen_view_model.h"
#include "features/messages/message_editor_view_model.h"
#include "features/messages/message_tile_view_model.h"
#include "features/messages/messages_screen_view_model.h"
#include "features/notices/notices_centre.h"
#include "features/recurring/recurring_cards_model.h"
#include "features/recurring/recurring_screen_view_model.h"
#include "features/reports/reports_screen_view_model.h"
#include "features/transactions/editor_fields.h"
#include "features/transactions/transactions_screen_view_model.h"
#include "features/wallets/wallets_view_model.h"
#include "features/wallets/wallet_editor_view_model.h"
#include "json_text.h"
#include "started_page.h"
#include "transactions/transaction_editor_fixture.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {

// Shown beside a total that had to leave the XYZ amounts out; a total without any such amount has
// an empty note instead.
const QString xyzNote = QStringLiteral("No rate for XYZ: left out");

// Replaces the demo's money records with a small account whose sums can be worked by hand, and
// keeps the ids the tests look up later. The display currency is KES until display() changes it.
struct ThreeCurrencies : TransactionEditorFixture {
    QString till, dollars, odd, food, pay, trip, foodAll, dollarFood, bankLoan, card, house, holiday;

    // Order matters: wallets, categories and the event come first because the later records carry
    // their ids, and a goal has to exist before a contribution can point to it.
    ThreeCurrencies() {
        // The demo's own records go, so every figure is one of ours.
        dropAll({Kind::wallets, Kind::transactions, Kind::transfers, Kind::budgets, Kind::recurring, Kind::debts,
                 Kind::goals, Kind::events, Kind::pendingMessages});
        // Opening amounts. The transactions below take Till to 60,800 - 1,500 + 3,000 = 62,300,
        // Dollars to 100 - 20 + 50 = 130 and Odd to 500 - 30 = 470.
        till = addWallet(60800, QStringLiteral("KES"), QStringLiteral("Till"));
        dollars = addWallet(100, QStringLiteral("USD"), QStringLiteral("Dollars"));
        odd = addWallet(500, QStringLiteral("XYZ"), QStringLiteral("Odd"));
        // Categories are not among the kinds dropped above, so the demo's own stay beside these
        // two.
        food = addCategory(QStringLiteral("Zz food"), QStringLiteral("Expense"));
        pay = addCategory(QStringLiteral("Zz pay"), QStringLiteral("Income"));
        // Saved before the transactions, since txn() reads this id for those tagged with the trip.
        trip =
            record(Kind::events, "{'name':'Trip','startDate':'2026-12-09','budget':5160,'currency':'KES'}");
        txn(till, food, -1500, "2026-12-10T10:00:00", true);
        // The two incomes are the month's inflow: 3,000 + 50 x 129 = KES 9,450. Neither is tagged,
        // so the event counts spending alone.
        txn(till, pay, 3000, "2026-12-11T10:00:00");
        txn(dollars, food, -20, "2026-12-10T10:30:00", true);
        txn(dollars, pay, 50, "2026-12-10T11:00:00");
        txn(odd, food, -30, "2026-12-11T12:00:00", true);

        // The shared tail of both budgets. It starts with a comma because it is pasted after the
        // first fields, and it limits them to the food category in December.
        const std::string month = ",'period':'Monthly','year':2026,'month':12,'startDate':'2026-12-01','categorySyncId':'" +
                                  food.toStdString() + "'";
        // No wallet is named, so food from all three wallets falls under it, and the XYZ part
        // brings the note.
        foodAll = record(Kind::budgets, "{'name':'Food all','amount':4500,'currency':'KES'" + month + "}");
        // No currency is written here: the budget takes that of its wallet, which is why it reads
        // in USD under either display currency.
        dollarFood = record(Kind::budgets, "{'name':'Dollar food','amount':500,'walletSyncId':'" +
                                               dollars.toStdString() + "'" + month + "}");

        // Due on the 18th, 19th and 20th, all within a week of the 15th. The amounts are negative
        // because the bills go out, while the banner shows their total without a sign.
        record(Kind::recurring, "{'name':'Rent','amount':-1000,'isBill':true,'nextDueDate':'2026-12-18','walletSyncId':'" +
                                    till.toStdString() + "'}");
        record(Kind::recurring, "{'name':'Stream','amount':-10,'isBill':true,'nextDueDate':'2026-12-19','walletSyncId':'" +
                                    dollars.toStdString() + "'}");
        record(Kind::recurring, "{'name':'Odd fee','amount':-5,'isBill':true,'nextDueDate':'2026-12-20','walletSyncId':'" +
                                    odd.toStdString() + "'}");

        // This loan names a currency but no wallet, so no wallet's balance moves. The card below
        // names the USD wallet, which both gives it its currency and adds the 10 borrowed to that
        // wallet.
        bankLoan = record(Kind::debts, "{'name':'Bank loan','type':'Borrowed','amount':1000,'currency':'KES'}");
        card = record(Kind::debts,
                      "{'name':'Card','type':'Borrowed','amount':10,'walletSyncId':'" + dollars.toStdString() + "'}");
        record(Kind::debts, "{'name':'Friend','type':'Lent','amount':500,'currency':'KES'}");
        record(Kind::debts, "{'name':'Odd loan','type':'Lent','amount':50,'walletSyncId':'" + odd.toStdString() + "'}");

        // House states its own currency and Holiday takes that of its wallet, so the goal totals
        // have to join both ways of knowing it.
        house = record(Kind::goals, "{'name':'House','targetAmount':43000,'currency':'KES'}");
        holiday = record(Kind::goals,
                         "{'name':'Holiday','targetAmount':100,'walletSyncId':'" + dollars.toStdString() + "'}");
        // Money saved is kept in records of its own that point to the goal and carry no currency.
        record(Kind::goalContributions,
               "{'goalSyncId':'" + house.toStdString() + "','amount':12000,'date':'2026-12-05T09:00:00'}");
        record(Kind::goalContributions,
               "{'goalSyncId':'" + holiday.toStdString() + "','amount':20,'date':'2026-12-06T09:00:00'}");
    }
    // Saves a record written as JSON text and returns its id. A text may bring its own 'syncId',
    // which the message tests use to name a record in advance.
    QString record(const QString& kind, const std::string& json) { return save(kind, jsonOf(json.c_str())); }
    QString record(const QString& kind, const char* json) { return save(kind, jsonOf(json)); }
    // Spending is negative and income positive. An onTrip transaction takes the trip's id, so the
    // event must have been saved by then.
    void txn(const QString& wallet, const QString& category, double amount, const char* date, bool onTrip = false) {
        OrderedJson m = OrderedJson::object();
        m["amount"] = amount;
        m["date"] = date;
        m["walletSyncId"] = wallet.toStdString();
        m["categorySyncId"] = category.toStdString();
        if (onTrip) m["eventSyncId"] = trip.toStdString();
        addTxn(m);
    }
    // Changes the display currency the way the application stores it, in the settings record. The
    // current settings are copied first so the other keys survive, and the save is awaited so that
    // pages built afterwards read the new currency.
    void display(const QString& code) {
        const Prefs prefs = set().prefs();
        OrderedJson copy = prefs.data().toJson();
        // Settings that have no id yet are sent with an explicit null in its place.
        if (prefs.syncId().isEmpty()) copy["syncId"] = nullptr;
        copy["baseCurrency"] = code.toStdString();
        waitTask(data().save(Kind::settings, Record::fromJson(copy)));
    }
};

// Both display currencies, for the _data tables of the pages.
void displays() { QTest::addColumn<QString>("display"); }

QString noticeBody(ThreeCurrencies& f, const QString& id) {
    for (const Notice& n : f.app->notices().notices.notices())
        if (n.id == id) return n.body;
    return QStringLiteral("<none>");
}

} // namespace

// The tests with a _data slot run once with KES on display and once with USD. Each run builds the
// account anew, so the records one test adds are absent from the next.
class TestThreeCurrencies : public QObject {
    Q_OBJECT
private slots:
    void walletsTransactionsReportsAndBalance_data();
    void walletsTransactionsReportsAndBalance();
    void budgetsPage_data();
    void budgetsPage();
    void budgetDetailFigureChartAndRows_data();
    void budgetDetailFigureChartAndRows();
    void eventsBillsDebtsAndGoals_data();
    void eventsBillsDebtsAndGoals();
    void homeCards_data();
    void homeCards();
    void inboxCardsAndLists_data();
    void inboxCardsAndLists();
    void eventBudgetsMeanWhatWasEntered_data();
    void eventBudgetsMeanWhatWasEntered();
    void postingATransferBetweenCurrenciesIsRefused();
    void changingAWalletsCurrencyAsksFirst();
    void recordsWrittenBeforeKeepTheirCurrency();
};

void TestThreeCurrencies::walletsTransactionsReportsAndBalance_data() {
    displays();
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("inflow");
    QTest::addColumn<QString>("expense");
    // Till KES 62,300 and Dollars USD 140 (130 and the card's 10 borrowed into it: KES 18,060); Odd's XYZ
    // 470 left out.
    QTest::newRow("KES") << "KES"
                         << "KES 80,360"
                         << "KES 9,450"
                         << "KES 4,080";
    // The KES figures at 129 to the dollar: 80,360 gives 622.95, 9,450 gives 73.26 and 4,080 gives
    // 31.63.
    QTest::newRow("USD") << "USD"
                         << "USD 622.95"
                         << "USD 73.26"
                         << "USD 31.63";
}

void TestThreeCurrencies::walletsTransactionsReportsAndBalance() {
    QFETCH(QString, display);
    ThreeCurrencies f;
    // Set before the pages are built, so what they show comes from their first reading and not
    // from a later switch.
    f.display(display);
    test::StartedPage<WalletsViewModel> wallets(f.services(), f.ui());
    // QTEST compares with the column of that name in the current data row, so the same line checks
    // both currencies.
    QTEST(wallets.totalText(), "total");
    QCOMPARE(wallets.figures().noRate, xyzNote);
    test::StartedPage<HomeScreenViewModel> home(f.services(), f.ui());
    // The home page and the wallets page must agree on the balance, so both are held to the same
    // column.
    QTEST(home.balance().value("totalText").toString(), "total");
    QCOMPARE(home.balance().value("noRate").toString(), xyzNote);
    TransactionsScreenViewModel list(f.services(), f.ui(), TransactionsScreenArgs{});
    // Stays empty if the summary has no "Inflow" line, and then the comparison below fails. Text
    // and note are joined so that one check covers both.
    QString got;
    for (const QVariant& v : list.summaryLines())
        if (v.toMap().value("label").toString() == QLatin1String("Inflow"))
            got = v.toMap().value("text").toString() + "|" + v.toMap().value("note").toString();
    QFETCH(QString, inflow);
    QCOMPARE(got, inflow + "|" + xyzNote);
    test::StartedPage<ReportsScreenViewModel> reports(f.services(), f.ui());
    QTEST(reports.expenseText(), "expense");
    QCOMPARE(reports.noRate(), xyzNote);
}

void TestThreeCurrencies::budgetsPage_data() {
    displays();
    QTest::addColumn<QStringList>("cards"); // amount | left | spent | note, highest share first
    QTest::addColumn<QStringList>("summary");
    QTest::addColumn<QString>("notice");
    // The first summary figure is what can still be spent. Budgets: 4,500 + 500 x 129 = 69,000.
    // Spent: 4,080 + 20 x 129 = 6,660, where the 20 dollars count in both budgets. The rest is
    // 62,340. The cards go by share used: 4,080 of 4,500 is about 91%, 20 of 500 is 4%.
    QTest::newRow("KES") << "KES"
                         << QStringList{"KES 4,500|Left KES 420|Spent KES 4,080|" + xyzNote,
                                        "USD 500|Left USD 480|Spent USD 20|"}
                         << QStringList{"KES 62,340", "Total budgets=KES 69,000", "Total spent=KES 6,660"}
                         << "KES 4,080 of KES 4,500 \u00b7 17 days left \u00b7 " + xyzNote;
    // The limit entered in KES is worth the same: converted, not relabelled; the notice stays.
    QTest::newRow("USD") << "USD"
                         << QStringList{"USD 34.88|Left USD 3.25|Spent USD 31.63|" + xyzNote,
                                        "USD 500|Left USD 480|Spent USD 20|"}
                         << QStringList{"USD 483.25", "Total budgets=USD 534.88", "Total spent=USD 51.63"}
                         << "USD 31.63 of USD 34.88 \u00b7 17 days left \u00b7 " + xyzNote;
}

void TestThreeCurrencies::budgetsPage() {
    QFETCH(QString, display);
    ThreeCurrencies f;
    f.display(display);
    test::StartedPage<BudgetsScreenViewModel> vm(f.services(), f.ui());
    QStringList cards;
    // The four texts of a card are joined, so one list comparison checks the order of the cards,
    // their figures and which of them has the note.
    for (const BudgetCardText& c : vm.cards()->cards())
        cards << c.amount + "|" + c.leftText + "|" + c.spentText + "|" + c.noRate;
    QTEST(cards, "cards");
    QStringList summary{vm.canSpendText()};
    for (const QVariant& row : vm.summaryRows()) {
        const QVariantMap m = row.toMap();
        // Other summary rows may exist; the two totals are picked out by the start of their label.
        if (m.value("label").toString().startsWith("Total")) summary << m.value("label").toString() + "=" + m.value("value").toString();
    }
    QTEST(summary, "summary");
    QCOMPARE(vm.summaryNoRate(), xyzNote);
    // The notice is built apart from the page and looked up by the budget's id. Its 17 days run
    // from the 15th to the 31st, both counted.
    QTEST(noticeBody(f, "budget:" + f.foodAll), "notice");
    // The summary adds budgets of two currencies: without the conversion the debug check stops it.
    QVERIFY_THROWS_EXCEPTION(MixedCurrencies, BudgetLists::of(f.set()));
}

void TestThreeCurrencies::budgetDetailFigureChartAndRows_data() {
    displays();
    QTest::addColumn<double>("spent");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("of");
    // Left is 4,500 - 4,080 = 420, the XYZ spending not counted.
    QTest::newRow("KES") << "KES" << 4080.0 << "KES 420" << "of KES 4,500";
    // The limit and the spending are in cents before they are subtracted: 34.88 - 31.63 = 3.25.
    // Converting the KES 420 that is left would give 3.26, so the order of rounding and
    // subtracting shows in this figure.
    QTest::newRow("USD") << "USD" << 31.63 << "USD 3.25" << "of USD 34.88";
}

void TestThreeCurrencies::budgetDetailFigureChartAndRows() {
    QFETCH(QString, display);
    QFETCH(double, spent);
    ThreeCurrencies f;
    f.display(display);
    BudgetDetailViewModel vm(f.services(), f.ui(), f.foodAll);
    QCOMPARE(vm.spent(), spent);
    // A budget of every wallet is counted in the display currency, though it was entered in KES.
    QCOMPARE(vm.currency(), display);
    QTEST(vm.leftText(), "left");
    QTEST(vm.ofText(), "of");
    QCOMPARE(vm.noRate(), xyzNote);
    // The chart's spending line ends at the figure above it.
    const QVariantList ys = vm.chart().value("spending").toMap().value("ys").toList();
    // last() on an empty list is not allowed, so this has to come before the next check.
    QVERIFY(!ys.isEmpty());
    // Rounded to cents, so that leftover fractions in the running sum do not fail the match with
    // the rounded figure.
    QCOMPARE(std::round(ys.last().toDouble() * 100) / 100, spent);
    // Each row in its own wallet's currency, newest first.
    QStringList rows;
    const BudgetTxnRowsModel& model = *vm.rows();
    for (int r = 0; r < model.rowCount(); ++r)
        rows << model.data(model.index(r), BudgetTxnRowsModel::CurrencyRole).toString() + " " +
                    QString::number(model.data(model.index(r), BudgetTxnRowsModel::AmountRole).toDouble());
    // The XYZ spending is listed here even though no sum includes it. The two of the 10th are told
    // apart by their time, 10:30 before 10:00.
    QCOMPARE(rows, QStringList({"XYZ -30", "USD -20", "KES -1500"}));

    // A budget of the USD wallet counts and reads in dollars.
    BudgetDetailViewModel own(f.services(), f.ui(), f.dollarFood);
    QCOMPARE(own.currency(), QStringLiteral("USD"));
    QCOMPARE(own.leftText(), QStringLiteral("USD 480"));
    // The XYZ spending lies in another wallet, so nothing was left out and there is no note.
    QCOMPARE(own.noRate(), QString());
}

void TestThreeCurrencies::eventsBillsDebtsAndGoals_data() {
    displays();
    QTest::addColumn<QString>("eventSpent");
    QTest::addColumn<QString>("eventBudget");
    QTest::addColumn<QString>("bills");
    QTest::addColumn<QString>("youOwe");
    QTest::addColumn<QString>("owedToYou");
    QTest::addColumn<QStringList>("debtTiles"); // remaining | of
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("across");
    QTest::addColumn<QStringList>("goalCards");
    // Bills and debts owed: 1,000 + 10 x 129 = 2,290. Saved: 12,000 + 20 x 129 = 14,580 of 43,000
    // + 100 x 129 = 55,900. The debt tiles are the two borrowed ones; the lent ones show in the
    // owed total instead.
    QTest::newRow("KES") << "KES"
                         << "KES 4,080"
                         << "Budget KES 5,160"
                         << "KES 2,290"
                         << "KES 2,290"
                         << "KES 500" << QStringList{"KES 1,000|of KES 1,000", "USD 10|of USD 10"} << "KES 14,580"
                         << "of KES 55,900 across 2 goals"
                         << QStringList{"KES 12,000|  of KES 43,000", "USD 20|  of USD 100"};
    // Records in KES are converted and those in USD stay as entered: the loan of 1,000 becomes
    // 7.75 and with the card's 10 makes 17.75; the goals make 93.02 + 20 = 113.02 of 333.33 + 100
    // = 433.33.
    QTest::newRow("USD") << "USD"
                         << "USD 31.63"
                         << "Budget USD 40"
                         << "USD 17.75"
                         << "USD 17.75"
                         << "USD 3.88" << QStringList{"USD 7.75|of USD 7.75", "USD 10|of USD 10"} << "USD 113.02"
                         << "of USD 433.33 across 2 goals"
                         << QStringList{"USD 93.02|  of USD 333.33", "USD 20|  of USD 100"};
}

void TestThreeCurrencies::eventsBillsDebtsAndGoals() {
    QFETCH(QString, display);
    ThreeCurrencies f;
    f.display(display);

    test::StartedPage<EventsScreenViewModel> events(f.services(), f.ui());
    // The trip is the one event, because the demo's were dropped; front() below relies on that.
    QCOMPARE(events.cards()->cards().size(), size_t(1));
    QTEST(events.cards()->cards().front().spentText, "eventSpent");
    QCOMPARE(events.cards()->cards().front().noRate, xyzNote);
    QTEST(events.cards()->cards().front().budgetText, "eventBudget");
    // The share is compared as a whole number of hundredths of a percent: 4,080 / 5,160 is 79.07%,
    // so 7907. It must be the same in both currencies.
    QCOMPARE(qRound(events.cards()->cards().front().percent * 100), 7907);

    test::StartedPage<RecurringScreenViewModel> bills(f.services(), f.ui());
    QTEST(bills.bannerTotal(), "bills");
    QCOMPARE(bills.bannerNoRate(), xyzNote);
    QStringList tiles;
    for (const RecurringCardText& c : bills.cards()->cards())
        tiles << c.amount.currency + " " + QString::number(c.amount.amount);
    // Single bills stay in the currency of their wallet, the one without a rate too, in order of
    // due date. Only the banner's total converts.
    QCOMPARE(tiles, QStringList({"KES -1000", "USD -10", "XYZ -5"}));

    test::StartedPage<DebtsScreenViewModel> debts(f.services(), f.ui());
    QTEST(debts.youOweText(), "youOwe");
    QTEST(debts.owedToYouText(), "owedToYou");
    // Both borrowed debts can be converted, so this side has no note; the XYZ loan is on the lent
    // side, whose note is checked next.
    QCOMPARE(debts.youOweNoRate(), QString());
    QCOMPARE(debts.owedToYouNoRate(), xyzNote);
    QStringList debtTiles;
    for (const DebtTileText& t : debts.tiles()->tiles()) debtTiles << t.remainingText + "|" + t.ofText;
    QTEST(debtTiles, "debtTiles");
    DebtDetailViewModel card(f.services(), f.ui(), f.card);
    // The card's record names no currency, so USD here comes from its wallet, whatever is on
    // display.
    QCOMPARE(card.currency(), QStringLiteral("USD"));
    QCOMPARE(card.amount(), 10.0);
    QCOMPARE(card.remainingText(), QStringLiteral("USD 10"));

    test::StartedPage<GoalsScreenViewModel> goals(f.services(), f.ui());
    QTEST(goals.savedTotalText(), "saved");
    QTEST(goals.acrossText(), "across");
    // Neither goal is in XYZ, so these totals are complete.
    QCOMPARE(goals.totalsNoRate(), QString());
    QStringList goalCards;
    for (const GoalCardText& c : goals.cards()->cards()) goalCards << c.savedText + "|" + c.targetText;
    QTEST(goalCards, "goalCards");
    GoalDetailViewModel holiday(f.services(), f.ui(), f.holiday);
    QCOMPARE(holiday.currency(), QStringLiteral("USD"));
    QCOMPARE(holiday.saved(), 20.0);
    // The contribution's record has no currency either; its history line shows the goal's.
    QCOMPARE(holiday.history().first().toMap().value("currency").toString(), QStringLiteral("USD"));
}

void TestThreeCurrencies::homeCards_data() {
    displays();
    QTest::addColumn<QStringList>("budgets");
    // What is left and the note, joined per budget: the same two budgets, in the same order, as on
    // the budgets page.
    QTest::newRow("KES") << "KES" << QStringList{"KES 420 left|" + xyzNote, "USD 480 left|"};
    QTest::newRow("USD") << "USD" << QStringList{"USD 3.25 left|" + xyzNote, "USD 480 left|"};
}

void TestThreeCurrencies::homeCards() {
    QFETCH(QString, display);
    ThreeCurrencies f;
    f.display(display);
    test::StartedPage<HomeScreenViewModel> home(f.services(), f.ui());
    QVERIFY(home.loaded());
    QStringList budgets;
    for (const QVariant& v : home.budgets())
        budgets << v.toMap().value("leftText").toString() + "|" + v.toMap().value("noRate").toString();
    QTEST(budgets, "budgets");
    // The month's report on the home page leaves out the XYZ spending and has to say so as well.
    QCOMPARE(home.report().value("noRate").toString(), xyzNote);
    QStringList upcoming;
    for (const QVariant& v : home.upcoming())
        upcoming << v.toMap().value("currency").toString() + " " + QString::number(v.toMap().value("amount").toDouble());
    // Like the bills page, the list keeps each amount in its wallet's currency and goes by due
    // date.
    QCOMPARE(upcoming, QStringList({"KES -1000", "USD -10", "XYZ -5"}));
}

void TestThreeCurrencies::inboxCardsAndLists_data() {
    displays();
    QTest::newRow("KES") << "KES";
    QTest::newRow("USD") << "USD";
}

void TestThreeCurrencies::inboxCardsAndLists() {
    QFETCH(QString, display);
    ThreeCurrencies f;
    f.display(display);
    // Waiting messages with ids of their own, so the tile and the editor below can be pointed at
    // them by name.
    f.record(Kind::pendingMessages, "{'syncId':'m1','status':'Pending','kind':'send','amount':-1500,'fee':7,"
                                    "'receivedAt':'2026-12-14T09:05:00','walletSyncId':'" +
                                        f.till.toStdString() + "'}");
    f.record(Kind::pendingMessages, "{'syncId':'m2','status':'Pending','kind':'send','amount':-20,"
                                    "'receivedAt':'2026-12-14T09:06:00','walletSyncId':'" +
                                        f.dollars.toStdString() + "'}");
    // Each card in its wallet's currency, whatever the display currency.
    test::StartedPage<MessageTileViewModel> tile(f.services(), f.app->ui());
    tile.setTab(QStringLiteral("Pending"));
    tile.setSyncId(QStringLiteral("m1"));
    QCOMPARE(tile.amountText(), QStringLiteral("-KES 1,500"));
    QCOMPARE(tile.feeText(), QStringLiteral("+ KES 7 fee"));
    // The same tile is given another message, so its texts have to be made anew and not kept from
    // the first one.
    tile.setSyncId(QStringLiteral("m2"));
    QCOMPARE(tile.amountText(), QStringLiteral("-USD 20"));

    MessageEditorViewModel editor(f.services(), QStringLiteral("m1"));
    QStringList wallets;
    // A menu text is an icon, two spaces and then the wallet; the part from the first double space
    // on drops the icon.
    for (const QVariant& item : editor.walletItems()) wallets << item.toMap().value("text").toString().section("  ", 1);
    // Sorted so the check is about which wallets are offered and not about the order of the menu.
    wallets.sort();
    QCOMPARE(wallets, QStringList({"Dollars \u00B7 USD", "Odd \u00B7 XYZ", "Till \u00B7 KES"}));
    QStringList others;
    for (const QVariant& item : editor.otherWalletItems()) others << item.toMap().value("text").toString().section("  ", 1);
    others.sort();
    // The message belongs to Till, so the other side of a transfer cannot be Till again.
    QCOMPARE(others, QStringList({"Dollars \u00B7 USD", "Odd \u00B7 XYZ"}));
}

void TestThreeCurrencies::eventBudgetsMeanWhatWasEntered_data() {
    displays();
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("converted"); // KES 1,290 or USD 1,290 shown in the other currency
    // 1,290 / 129 = 10 when entered in KES; entered in USD, 1,290 x 129 = 166,410.
    QTest::newRow("entered in KES") << "KES"
                                    << "USD"
                                    << "Budget USD 10";
    QTest::newRow("entered in USD") << "USD"
                                    << "KES"
                                    << "Budget KES 166,410";
}

void TestThreeCurrencies::eventBudgetsMeanWhatWasEntered() {
    QFETCH(QString, display);
    QFETCH(QString, other);
    QFETCH(QString, converted);
    ThreeCurrencies f;
    f.record(Kind::events, "{'name':'Odd trip','startDate':'2026-12-01','budget':100,'currency':'XYZ'}");
    f.display(display);
    // Builds the events page afresh on each call, so it shows the records and display currency of
    // that moment. A name that is not found gives a card with empty texts, which fails the
    // comparison.
    auto card = [&f](const QString& name) {
        test::StartedPage<EventsScreenViewModel> events(f.services(), f.ui());
        for (const EventCardText& c : events.cards()->cards())
            if (c.name == name) return c;
        return EventCardText{};
    };

    // A new event's budget is in the display currency of the moment, and the record says so.
    EventEditorViewModel fresh(f.services(), f.ui(), std::nullopt);
    QCOMPARE(fresh.budgetPrefix(), display + " ");
    fresh.setName(QStringLiteral("Safari"));
    // Typed with a thousands comma, which the editor must read as 1290.
    fresh.setBudget(QStringLiteral("1,290"));
    // The spy has to be in place before save(), or a signal sent during the call would be missed.
    QSignalSpy closed(&fresh, &EventEditorViewModel::done);
    fresh.save();
    QTRY_COMPARE(closed.size(), 1);
    std::optional<MoneyEvent> safari;
    for (const MoneyEvent& e : f.set().events())
        if (e.name() == QStringLiteral("Safari")) safari = e;
    // Stops the test if the event was not stored; the lines below dereference it.
    QVERIFY(safari);
    QCOMPARE(safari->currency(), std::optional<QString>(display));
    QCOMPARE(card(QStringLiteral("Safari")).budgetText, "Budget " + display + " 1,290");

    // Switching the display currency converts what it is worth, and its editor keeps its currency.
    f.display(other);
    QCOMPARE(card(QStringLiteral("Safari")).budgetText, converted);
    // Opened on the copy read before the switch, whose currency is still the one the budget was
    // entered in.
    EventEditorViewModel edit(f.services(), f.ui(), *safari);
    QCOMPARE(edit.budgetPrefix(), display + " ");
    edit.setBudget(QStringLiteral("2,580"));
    QSignalSpy saved(&edit, &EventEditorViewModel::done);
    edit.save();
    QTRY_COMPARE(saved.size(), 1);
    // Read again from the data, because the earlier copy still holds the budget of 1,290.
    const MoneyEvent edited = *f.set().eventById().constFind(safari->syncId());
    QCOMPARE(edited.currency(), std::optional<QString>(display));
    QCOMPARE(edited.budget(), 2580.0);

    // A budget in a currency without a rate stays in it, counting only that currency's spending.
    const EventCardText odd = card(QStringLiteral("Odd trip"));
    QCOMPARE(odd.budgetText, QStringLiteral("Budget XYZ 100"));
    // No transaction is tagged with this event, so its spending is zero, and it is shown in the
    // budget's own currency.
    QCOMPARE(odd.spentText, QStringLiteral("XYZ 0"));
}

void TestThreeCurrencies::postingATransferBetweenCurrenciesIsRefused() {
    ThreeCurrencies f;
    // From the USD wallet to the KES one. A transfer holds one amount for both sides, so 100
    // cannot be right in both wallets.
    f.record(Kind::pendingMessages, "{'syncId':'move','status':'Pending','kind':'transfer','amount':-100,"
                                    "'receivedAt':'2026-12-14T09:05:00','walletSyncId':'" +
                                        f.dollars.toStdString() + "','toWalletSyncId':'" + f.till.toStdString() + "'}");
    const PendingMessage move = f.set().messages().first();
    // The rule every posting reads (a card's Post, the selection's Post and automatic posting).
    QCOMPARE(missingForPost(move, f.set()), std::optional<QString>(QStringLiteral("One currency")));
    // Taken before posting, to show afterwards that the refusal wrote nothing.
    const int transfers = f.count(Kind::transfers);
    MessagesScreenViewModel vm(f.services());
    vm.postOne(QStringLiteral("move"));
    // The toast names both currencies, and comparing the whole list also shows that nothing else
    // was announced.
    QTRY_COMPARE(f.toasts, QStringList{EditorFields::currenciesDiffer(QStringLiteral("USD"), QStringLiteral("KES"))});
    QCOMPARE(f.count(Kind::transfers), transfers);
    // A refused message stays in the inbox, still open to being corrected and posted.
    QVERIFY(f.set().messages().first().isPending());
    // The card says what it lacks instead of offering to post.
    test::StartedPage<MessageTileViewModel> tile(f.services(), f.app->ui());
    tile.setTab(QStringLiteral("Pending"));
    tile.setSyncId(QStringLiteral("move"));
    QCOMPARE(tile.property("postLabel").toString(), QStringLiteral("Needs one currency"));
}

void TestThreeCurrencies::changingAWalletsCurrencyAsksFirst() {
    ThreeCurrencies f;
    const QString spare = f.addWallet(0, QStringLiteral("KES"), QStringLiteral("Spare"));
    // Both wallets are in KES so far. Moving Till to USD would leave this transfer with KES on one
    // side, which is the one transfer the question counts.
    f.record(Kind::transfers, "{'amount':100,'date':'2026-12-12T10:00:00','fromWalletSyncId':'" + f.till.toStdString() +
                                  "','toWalletSyncId':'" + spare.toStdString() + "'}");
    WalletEditorViewModel vm(f.services(), f.ui(), f.walletRecord(f.till));
    vm.setCurrency(QStringLiteral("USD"));
    vm.save();
    QTRY_COMPARE(f.questions.size(), 1);
    QCOMPARE(f.questions.first().title, QStringLiteral("Change the currency to USD?"));
    QCOMPARE(f.questions.first().message, QStringLiteral("1 transfer of this wallet would then join two currencies, "
                                                         "with one amount on both sides."));
    // Answered with no, under the request number the question came with. The save has been waiting
    // for this answer.
    f.app->pages().finishConfirm(f.questions.first().request, false);
    // The editor has to be free again before the wallet is read, or the check could run ahead of
    // the save's end.
    QTRY_VERIFY(!vm.property("busy").toBool());
    QCOMPARE(Wallet(f.walletRecord(f.till)).currency(), QStringLiteral("KES"));

    // A wallet whose transfers all stay in one currency changes without a question.
    WalletEditorViewModel odd(f.services(), f.ui(), f.walletRecord(f.odd));
    QSignalSpy closed(&odd, &WalletEditorViewModel::done);
    odd.setCurrency(QStringLiteral("EUR"));
    odd.save();
    QTRY_COMPARE(closed.size(), 1);
    // Still the one question from the first wallet.
    QCOMPARE(f.questions.size(), 1);
    QCOMPARE(Wallet(f.walletRecord(f.odd)).currency(), QStringLiteral("EUR"));
}

void TestThreeCurrencies::recordsWrittenBeforeKeepTheirCurrency() {
    ThreeCurrencies f;
    // As an earlier version wrote them: no currency beside the amount.
    const QString old = f.record(Kind::budgets, "{'name':'Old','amount':6000,'period':'Monthly','year':2026,'month':12,"
                                                "'startDate':'2026-12-01'}");
    const QString oldGoal = f.record(Kind::goals, "{'name':'Old goal','targetAmount':1290}");
    // Tied to the USD wallet and without a currency of its own, so the wallet has to decide it.
    const QString tied = f.record(Kind::debts, "{'name':'Tied','amount':5,'walletSyncId':'" + f.dollars.toStdString() + "'}");
    f.record(Kind::events, "{'name':'Old trip','budget':2580}");
    // Works out the changes from the current data without saving them; the display currency has
    // not been changed yet, so it is KES.
    std::vector<RecordChange> stamps = currencyStamps(f.set());
    QStringList stamped;
    // Budget serves here as a plain reader of name and currency for records of several kinds. A
    // "?" would show up in the comparison for one that lacks either.
    for (const RecordChange& c : stamps)
        stamped << Budget(c.data).name().value_or("?") + "=" + Budget(c.data).currency().value_or("?");
    stamped.sort();
    // The wallet's currency for one tied to a wallet, else the display currency in force.
    QCOMPARE(stamped, QStringList({"Card=USD", "Dollar food=USD", "Holiday=USD", "Odd loan=XYZ", "Old goal=KES",
                                   "Old trip=KES", "Old=KES", "Tied=USD"}));
    waitTask(f.data().saveAll(std::move(stamps)));
    // Stamped records are not picked up again, so a second run has nothing to do.
    QVERIFY(currencyStamps(f.set()).empty());

    // Switching the display currency converts what they are worth; it no longer relabels them.
    f.display(QStringLiteral("USD"));
    BudgetDetailViewModel budget(f.services(), f.ui(), old);
    // 6,000 / 129 = 46.51: the limit keeps its worth in KES.
    QCOMPARE(budget.ofText(), QStringLiteral("of USD 46.51"));
    GoalDetailViewModel goal(f.services(), f.ui(), oldGoal);
    // 1,290 / 129 = 10, with nothing saved towards it yet.
    QCOMPARE(goal.stillNeeded(), 10.0);
    QCOMPARE(goal.currency(), QStringLiteral("USD"));
    test::StartedPage<EventsScreenViewModel> events(f.services(), f.ui());
    QStringList budgets;
    for (const EventCardText& c : events.cards()->cards())
        budgets << c.name + ": " + c.budgetText;
    // 2,580 / 129 = 20. The fixture's trip has a card here too, so the text is looked for in the
    // list, which is printed if the check fails.
    QVERIFY2(budgets.contains(QStringLiteral("Old trip: Budget USD 20")), qPrintable(budgets.join(", ")));

    // The scope stamps an account once, the first time this version opens it.
    QVERIFY(f.prefs.getBool(currencyStampsKey(QStringLiteral("demo"))).value_or(false));
}

QTEST_MAIN(TestThreeCurrencies)
#include "test_three_currencies.moc"
