// The Transactions tab in the application's window on the demo: the tab opens on this month with the
// summary and day cards, a wallet chosen in the switch's menu, a month tab lists that month, the search lists after its pause, a row opens the
// editor with its transaction, and the menu shows the view by category whose line opens a list for it.

#include "app_window.h"
#include "features/theme/app_look.h"
#include "features/transactions/transactions_screen_view_model.h"
#include "features/wallets/wallet_pages.h"
#include "wait_task.h"

#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;
using namespace std::chrono_literals;

class TestAppTransactions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void theTab();
};

void TestAppTransactions::theTab() {
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QList<QPair<QUrl, QVariantMap>> opened;
    QObject::connect(&w.app->pages(), &PageHost::pageRequested, &w.app->pages(),
                     [&](int, const QUrl& page, const QVariantMap& properties) { opened.append({page, properties}); });
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("appShell"));

    QVERIFY(w.click("barTab1"));
    // The first page of a run compiles its QML at load time.
    QTRY_VERIFY(w.shown("txnRow"));
    QQuickItem* screen = w.shown("transactionsScreen");
    QVERIFY(screen);
    auto* vm = screen->property("vm").value<TransactionsScreenViewModel*>();
    QVERIFY(vm);
    QCOMPARE(w.shown("switchLabel")->property("text").toString(), QStringLiteral("All wallets"));
    QVERIFY(w.shown("summaryCard"));
    QVERIFY(w.shown("dayHeader"));
    QTRY_VERIFY(w.shown("monthTab18"));
    QCOMPARE(w.shown("monthTab18")->property("text").toString(), QStringLiteral("THIS MONTH"));
    QVERIFY(w.shown("tabFuture"));

    // The wallet switch: a wallet chosen in its menu names the list, and the menu closes on the choice.
    QVERIFY(w.click("walletSwitch"));
    QTRY_VERIFY(w.shown("walletChoice"));
    QList<QQuickItem*> choices;
    collectItems(w.window.contentItem(), QLatin1String("walletChoice"), choices);
    QVERIFY(choices.size() > 1);
    QVERIFY(w.settle());
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, centreOf(choices[1]));
    QTRY_VERIFY(w.shown("switchLabel")->property("text").toString() != QStringLiteral("All wallets"));
    QTRY_VERIFY2_WITH_TIMEOUT(!w.shown("walletChoice"), "the wallet menu stays open after a choice", 10000);
    QVERIFY(w.click("walletSwitch"));
    QTRY_VERIFY(w.shown("walletChoice"));
    choices.clear();
    collectItems(w.window.contentItem(), QLatin1String("walletChoice"), choices);
    QVERIFY(w.settle());
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, centreOf(choices[0]));
    QTRY_COMPARE(w.shown("switchLabel")->property("text").toString(), QStringLiteral("All wallets"));
    QTRY_VERIFY2_WITH_TIMEOUT(!w.shown("walletChoice"), "the wallet menu stays open after a choice", 10000);

    // A month: last month's tab.
    QVERIFY(w.click("monthTab17"));
    QTRY_COMPARE(vm->index(), 17);
    QCOMPARE(vm->summaryLines().first().toMap().value("label").toString(), QStringLiteral("Opening balance"));

    // The search: the field takes the focus; the list follows the typed query.
    QVERIFY(w.click("searchButton"));
    QTRY_VERIFY(w.shown("searchField"));
    QTRY_COMPARE(w.window.activeFocusItem(), w.shown("searchField"));
    QVERIFY(!w.shown("monthTabs"));
    for (const char c : QByteArray("zzqq")) QTest::keyClick(&w.window, c);
    QCOMPARE(vm->query(), QStringLiteral("zzqq"));
    QTRY_VERIFY(w.shown("transactionsEmpty"));
    QCOMPARE(vm->emptyTitle(), QStringLiteral("Nothing matches"));
    QVERIFY(w.click("searchButton"));
    QTRY_VERIFY(w.shown("txnRow"));
    QVERIFY(w.shown("monthTabs"));

    // A row opens the editor with its transaction.
    QVERIFY(w.click("txnRow"));
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(opened[0].first, TransactionsScreenViewModel::editorPage);
    QVERIFY(!opened[0].second.value("txn").value<Record>().syncIdString().isEmpty());
    QTRY_VERIFY(w.settle());
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_VERIFY(w.settle());
    QTRY_VERIFY(w.shown("txnRow"));

    // The view by category, through the menu.
    QVERIFY(w.click("listMenuButton"));
    QTRY_VERIFY(w.shown("menuByCategory"));
    QCOMPARE(w.shown("menuByCategory")->property("text").toString(), QStringLiteral("View by category"));
    QVERIFY(w.click("menuByCategory"));
    QTRY_VERIFY(vm->byCategory());
    QTRY_VERIFY(w.shown("categoryGroup"));
    QVERIFY(!w.shown("txnRow"));
    QVERIFY(w.shown("groupBar"));
    QVERIFY(w.click("categoryGroup"));
    QTRY_COMPARE(opened.size(), 2);
    QCOMPARE(opened[1].first, TransactionsScreenViewModel::listPage);
    QVERIFY(!opened[1].second.value("categoryId").toString().isEmpty());
}

QTEST_MAIN(TestAppTransactions)
#include "test_app_transactions.moc"
