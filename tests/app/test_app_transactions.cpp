// The Transactions tab in the application's window on the demo: the tab opens on this month with the
// summary and day cards, a wallet chosen in the switch's menu, a month tab lists that month, the search lists
// after its pause, a row opens the editor with its transaction, and the menu shows the view by category whose
// line opens a list for it.

#include "app_window.h"
#include "features/theme/app_look.h"
#include "features/transactions/transactions_screen_view_model.h"
#include "features/wallets/wallet_pages.h"
#include "wait_task.h"
#include "wait_until.h"

#include <QWheelEvent>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;
using namespace std::chrono_literals;

class TestAppTransactions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    // Nothing the pages do may warn of a binding that loops or of a negative pause.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected|Cannot set a duration of < 0"))); }
    void theTab();
    void keysAndWheel();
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

// Without the mouse's drag: Escape closes the search, the wheel turns the month strip, a month chosen at
// the strip's edge comes fully into view, and Return on the focused "+" opens the editor.
void TestAppTransactions::keysAndWheel() {
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QList<QUrl> opened;
    QObject::connect(&w.app->pages(), &PageHost::pageRequested, &w.app->pages(),
                     [&](int, const QUrl& page, const QVariantMap&) { opened.append(page); });
    w.window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("appShell"));
    QVERIFY(w.click("barTab1"));
    QTRY_VERIFY(w.shown("txnRow"));
    QTRY_VERIFY(w.shown("monthTab18"));
    auto* vm = w.shown("transactionsScreen")->property("vm").value<TransactionsScreenViewModel*>();

    QVERIFY(w.click("searchButton"));
    QTRY_COMPARE(w.window.activeFocusItem(), w.shown("searchField"));
    for (const char c : QByteArray("zz"))
        QTest::keyClick(&w.window, c);
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_VERIFY(!w.shown("searchField"));
    QVERIFY(!vm->searching());
    QVERIFY(w.shown("monthTabs"));
    QVERIFY(w.shown("transactionsScreen"));

    QQuickItem* strip = w.shown("monthTabs");
    const QRectF inWindow = strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()));
    const qreal atEnd = strip->property("contentX").toReal();
    auto wheel = [&](int delta) {
        const QPointF at = inWindow.center();
        QWheelEvent event(at, w.window.mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&w.window, &event);
    };
    wheel(120);
    QVERIFY2(strip->property("contentX").toReal() < atEnd,
             "a notch up turns the strip towards the older months");
    const qreal turned = strip->property("contentX").toReal();
    wheel(-120);
    QVERIFY2(strip->property("contentX").toReal() > turned, "a notch down turns it back towards this month");
    for (int i = 0; i < 3; ++i)
        wheel(-120);
    const qreal end = strip->property("contentX").toReal();
    QVERIFY(end >= atEnd);
    wheel(-120);
    QCOMPARE(strip->property("contentX").toReal(), end); // held at its end
    // The month cut by the strip's left edge, chosen by a click on its visible part.
    QQuickItem* cut = nullptr;
    int cutIndex = -1;
    for (int turn = 0; turn < 40 && !cut; ++turn) {
        for (int i = 0; i < 18 && !cut; ++i) {
            QQuickItem* tab = w.shown(QStringLiteral("monthTab%1").arg(i).toLatin1().constData());
            if (!tab) continue;
            const QRectF box = tab->mapRectToScene(QRectF(0, 0, tab->width(), tab->height()));
            if (box.left() < inWindow.left() - 4 && box.right() > inWindow.left() + 12) {
                cut = tab;
                cutIndex = i;
            }
        }
        if (!cut) wheel(24); // a touchpad's small step
    }
    QVERIFY(cut);
    const QRectF cutBox = cut->mapRectToScene(QRectF(0, 0, cut->width(), cut->height()));
    QTest::mouseClick(&w.window, Qt::LeftButton, {},
                      QPoint(int(inWindow.left()) + 4, int(cutBox.center().y())));
    QTRY_COMPARE(vm->index(), cutIndex);
    QTRY_VERIFY(cut->mapRectToScene(QRectF(0, 0, cut->width(), cut->height())).left() >= inWindow.left());

    // The "+" of the bottom bar, focused from the keyboard, opens the editor on Return.
    QQuickItem* add = w.shown("barAdd");
    QVERIFY(add);
    add->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(opened[0], TransactionsScreenViewModel::editorPage);
}

QTEST_MAIN(TestAppTransactions)
#include "test_app_transactions.moc"
