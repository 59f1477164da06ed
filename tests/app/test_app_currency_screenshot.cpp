// Pictures of an account in two currencies on the OpenGL scene graph: the demo (in KES) with a USD wallet
// and its money in and out, on the wallets page, the USD wallet's own list and the home dashboard, in
// both themes; and an account of three wallets (KES, USD and a currency without a rate) on the budgets,
// goals, debts, bills and inbox pages in either display currency. In ELMARO_SCREENSHOT_DIR for a person
// to look at.

#include "app_window.h"
#include "data/models/kind.h"
#include "features/theme/app_look.h"
#include "json_text.h"
#include "wait_task.h"

#include <QImage>
#include <string>
#include <tuple>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

// Signs in to the local demo, writes records through the data controller, opens one page and saves
// a picture of the window once it is still. pictures() adds to the demo's records, while
// threeWallets() first deletes most of them and builds a small set whose amounts can be checked by
// hand. The assertions cover only that the expected items appear and that a picture is taken and
// saved; whether the amounts and currency signs are right is left to the eye. Wallets are saved
// first in both tests, because later records refer to them by the id that save returns.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

class TestAppCurrencyScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
    void threeWallets_data();
    void threeWallets();
};

void TestAppCurrencyScreenshot::pictures_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    // Three pages in two themes give six rows, named like "usd_list dark"; the same two words end
    // up in the picture's file name.
    for (const char* page : {"wallets", "usd_list", "home"})
        for (const bool dark : {false, true})
            QTest::addRow("%s %s", page, dark ? "dark" : "light") << QString::fromLatin1(page) << dark;
}

void TestAppCurrencyScreenshot::pictures() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    AppWindow w(QSize(420, 1100), [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("homeScreen"));
    // The home page can show before the records are in, and the code below reads categories from
    // the state, so it waits for both.
    QTRY_VERIFY(w.app->scope().data().state()->loaded());
    DataController& data = w.app->scope().data();
    // The record carries no syncId; the one that save returns ties the transactions and the
    // filtered list to this wallet.
    const QString usd = waitTask(data.save(Kind::wallets, Record::fromJson(jsonOf(
        "{'name':'Dollar account','type':'Bank Account','currency':'USD','initialBalance':1250.5,'sortOrder':-1}"))));
    // Takes the first category of the type from the state as it is at the call, or gives an empty
    // id when there is none.
    auto categoryOf = [&](const QString& type) {
        for (const Category& c : data.state()->categories())
            if (c.type() == type) return c.syncId();
        return QString();
    };
    // By hand, 1250.50 less 45.25 plus 320 makes 1525.25 dollars, a figure to hold against the
    // pictures.
    for (const char* txn : {"{'amount':-45.25,'date':'2026-12-14T10:00:00','note':'Hosting'}",
                            "{'amount':320,'date':'2026-12-12T09:00:00','note':'Consulting'}"}) {
        OrderedJson m = jsonOf(txn);
        m["walletSyncId"] = usd.toStdString();
        // The sign of the amount picks the category's type: -45.25 goes under an Expense category,
        // 320 under an Income one.
        m["categorySyncId"] = categoryOf(m["amount"].get<double>() < 0 ? QStringLiteral("Expense") : QStringLiteral("Income"))
                                  .toStdString();
        waitTask(data.save(Kind::transactions, Record::fromJson(m)));
    }
    QVERIFY(w.setDark(dark));
    // The home row matches neither branch and keeps the page that sign-in opened.
    if (page == QLatin1String("wallets")) {
        w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/WalletsScreen.qml"))));
        QTRY_VERIFY(w.shown("walletsTotal"));
    } else if (page == QLatin1String("usd_list")) {
        // The page's properties are handed over at opening: walletId narrows the list to the new
        // wallet and title replaces the heading.
        w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/TransactionsScreen.qml")),
                                                         {{QStringLiteral("walletId"), usd},
                                                          {QStringLiteral("title"), QStringLiteral("Dollar account")}}));
        QTRY_VERIFY(w.shown("txnRow"));
    }
    QVERIFY(w.settle());
    // Parks the pointer 4 pixels from the right and bottom edges of the 420 by 1100 window, so
    // that no hover effect on the content gets into the picture.
    QTest::mouseMove(&w.window, QPoint(416, 1096));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    QVERIFY(savePicture(picture, QStringLiteral("currency_%1_%2.png").arg(page, dark ? "dark" : "light")));
}

void TestAppCurrencyScreenshot::threeWallets_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("display");
    // Five pages in two display currencies give ten rows.
    for (const char* page : {"budgets", "goals", "debts", "bills", "inbox"})
        for (const char* display : {"KES", "USD"})
            QTest::addRow("%s %s", page, display) << QString::fromLatin1(page) << QString::fromLatin1(display);
}

void TestAppCurrencyScreenshot::threeWallets() {
    QFETCH(QString, page);
    QFETCH(QString, display);
    AppWindow w(QSize(420, 1100), [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("homeScreen"));
    QTRY_VERIFY(w.app->scope().data().state()->loaded());
    DataController& data = w.app->scope().data();
    // The demo's figures go, so the page shows the three wallets' alone.
    std::vector<RecordKey> keys;
    // Holding the pointer keeps this one set of records alive through all the loops that collect
    // keys from it.
    const DataSet::Ptr demo = data.state();
    // Categories are not among the keys collected here, and the search for an expense category
    // further down relies on them still being there.
    for (const Wallet& r : demo->wallets()) keys.push_back({Kind::wallets, r.syncId()});
    for (const Txn& r : demo->transactions()) keys.push_back({Kind::transactions, r.syncId()});
    for (const Budget& r : demo->budgets()) keys.push_back({Kind::budgets, r.syncId()});
    for (const Recurring& r : demo->recurring()) keys.push_back({Kind::recurring, r.syncId()});
    for (const Debt& r : demo->debts()) keys.push_back({Kind::debts, r.syncId()});
    for (const Goal& r : demo->goals()) keys.push_back({Kind::goals, r.syncId()});
    for (const PendingMessage& r : demo->messages()) keys.push_back({Kind::pendingMessages, r.syncId()});
    waitTask(data.deleteAll(std::move(keys)));
    auto save = [&](const QString& kind, const std::string& json) {
        return waitTask(data.save(kind, Record::fromJson(jsonOf(json.c_str()))));
    };
    // One wallet for each case: KES, USD with a rate, and XYZ without one. The three ids link the
    // records below to their currency.
    const std::string till = save(Kind::wallets, "{'name':'Till','type':'Cash','currency':'KES','initialBalance':60800}").toStdString();
    const std::string dollars =
        save(Kind::wallets, "{'name':'Dollars','type':'Bank Account','currency':'USD','initialBalance':100}").toStdString();
    const std::string odd = save(Kind::wallets, "{'name':'Odd','type':'Cash','currency':'XYZ','initialBalance':500}").toStdString();
    std::string food;
    // Whatever the name suggests, this is simply the first category of type Expense; the emptiness
    // check keeps later ones from replacing it.
    for (const Category& c : data.state()->categories())
        if (c.type() == QLatin1String("Expense") && food.empty()) food = c.syncId().toStdString();
    // Naming std::tuple on the first element fixes the type for the other two. The day goes into
    // the date without padding, so it must have two digits: 10 gives 2026-12-10, but 9 would give
    // 2026-12-9.
    for (const auto& [wallet, amount, day] : {std::tuple{till, -1500, 10}, {dollars, -20, 10}, {odd, -30, 11}})
        save(Kind::transactions, "{'amount':" + std::to_string(amount) + ",'date':'2026-12-" + std::to_string(day) +
                                     "T10:00:00','categorySyncId':'" + food + "','walletSyncId':'" + wallet + "'}");
    // The shared tail of both budgets, starting with a comma because it is appended after other
    // fields. Its month and category match the three transactions, so that they fall within the
    // budgets.
    const std::string month = ",'period':'Monthly','year':2026,'month':12,'startDate':'2026-12-01','categorySyncId':'" + food + "'";
    // This budget names a currency and no wallet, the next one a wallet and no currency. By hand,
    // the dollar budget has 20 of 500 spent, or 4 per cent.
    save(Kind::budgets, "{'name':'Food, every wallet','amount':4500,'currency':'KES'" + month + "}");
    save(Kind::budgets, "{'name':'Food in dollars','amount':500,'walletSyncId':'" + dollars + "'" + month + "}");
    save(Kind::goals, "{'name':'House','targetAmount':43000,'currency':'KES','icon':'\xF0\x9F\x8F\xA0'}");
    // The goal has to be saved before its contribution, which needs the id. 20 of 100 dollars is a
    // fifth of the target.
    const std::string holiday =
        save(Kind::goals, "{'name':'Holiday','targetAmount':100,'walletSyncId':'" + dollars + "'}").toStdString();
    save(Kind::goalContributions, "{'goalSyncId':'" + holiday + "','amount':20,'date':'2026-12-06T09:00:00'}");
    // Two borrowed debts and one lent, again with the currency given directly once and through a
    // wallet twice.
    save(Kind::debts, "{'name':'Bank loan','type':'Borrowed','amount':1000,'currency':'KES'}");
    save(Kind::debts, "{'name':'Card','type':'Borrowed','amount':10,'walletSyncId':'" + dollars + "'}");
    save(Kind::debts, "{'name':'Odd loan','type':'Lent','amount':50,'walletSyncId':'" + odd + "'}");
    // One bill for each wallet, due on three days in a row, which makes three tiles on the bills
    // page.
    save(Kind::recurring, "{'name':'Rent','amount':-1000,'isBill':true,'nextDueDate':'2026-12-18','walletSyncId':'" + till + "'}");
    save(Kind::recurring, "{'name':'Stream','amount':-10,'isBill':true,'nextDueDate':'2026-12-19','walletSyncId':'" + dollars + "'}");
    save(Kind::recurring, "{'name':'Odd fee','amount':-5,'isBill':true,'nextDueDate':'2026-12-20','walletSyncId':'" + odd + "'}");
    save(Kind::pendingMessages, "{'status':'Pending','kind':'send','amount':-1500,'fee':7,'counterparty':'Mama Mboga',"
                                "'receivedAt':'2026-12-14T09:05:00','walletSyncId':'" + till + "','categorySyncId':'" + food + "'}");
    // A transfer between the USD and KES wallets, so both currencies meet in a single message.
    save(Kind::pendingMessages, "{'status':'Pending','kind':'transfer','amount':-100,'counterparty':'Own move',"
                                "'receivedAt':'2026-12-14T08:00:00','walletSyncId':'" + dollars + "','toWalletSyncId':'" + till + "'}");
    // Starts from the current settings and changes the base currency alone, so that the other
    // preferences are saved back as they were.
    OrderedJson prefs = data.state()->prefs().data().toJson();
    // Settings that have no id yet are sent with a null one instead of an empty string.
    if (data.state()->prefs().syncId().isEmpty()) prefs["syncId"] = nullptr;
    prefs["baseCurrency"] = display.toStdString();
    waitTask(data.save(Kind::settings, Record::fromJson(prefs)));

    // Maps a row's page to its QML file and the item that shows it is filled. Item numbers start
    // at 0, so recurringTile2 waits for the third bill. A new page name in the data needs an entry
    // here, since a missing key yields two empty strings.
    const QHash<QString, std::pair<QString, QString>> pages{
        {QStringLiteral("budgets"), {QStringLiteral("BudgetsScreen.qml"), QStringLiteral("budgetCard1")}},
        {QStringLiteral("goals"), {QStringLiteral("GoalsScreen.qml"), QStringLiteral("goalCard1")}},
        {QStringLiteral("debts"), {QStringLiteral("DebtsScreen.qml"), QStringLiteral("debtTile1")}},
        {QStringLiteral("bills"), {QStringLiteral("RecurringScreen.qml"), QStringLiteral("recurringTile2")}},
        {QStringLiteral("inbox"), {QStringLiteral("MessagesScreen.qml"), QStringLiteral("messageCard1")}}};
    const auto [file, shown] = pages.value(page);
    w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + file)));
    QTRY_VERIFY(w.shown(shown.toLatin1().constData()));
    QVERIFY(w.settle());
    QTest::mouseMove(&w.window, QPoint(416, 1096));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    // The currency is lowered for the file name, as in three_wallets_goals_usd.png.
    QVERIFY(savePicture(picture, QStringLiteral("three_wallets_%1_%2.png").arg(page, display.toLower())));
}

QTEST_MAIN(TestAppCurrencyScreenshot)
#include "test_app_currency_screenshot.moc"
