// The application's root in a window, through the whole road: the splash while the session is read,
// the welcome slides on a first start, the sign-in route, the demo opening the shell, and the shell's
// branches and layouts.

#include "app_window.h"
#include "features/theme/app_look.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
// The page title shown in a branch stack, or "" when it has no page.
QString branchTitle(AppWindow& w, int index) {
    QQuickItem* branch = w.item(qPrintable(QStringLiteral("branch%1").arg(index)));
    if (!branch) return {};
    QQuickItem* top = branch->property("currentItem").value<QQuickItem*>();
    return top ? top->property("title").toString() : QString();
}
int branchDepth(AppWindow& w, int index) {
    QQuickItem* branch = w.item(qPrintable(QStringLiteral("branch%1").arg(index)));
    return branch ? branch->property("depth").toInt() : -1;
}
// The welcome pager has come to rest on that slide (its dot is the current one once the step ends).
bool restsOn(AppWindow& w, int slide) {
    QList<QQuickItem*> dots;
    collectItems(w.window.contentItem(), QLatin1String("welcomeDot"), dots);
    return slide < dots.size() && dots.at(slide)->property("current").toBool();
}
} // namespace

class TestAppWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void splashThenWelcome();
    void demoReachesTheShell();
    void branchesKeepTheirStacks();
    void layoutFollowsTheWidth();
    void signOutClearsPagesAbove();
    void themeFollowsTheSettings();
};

void TestAppWindow::splashThenWelcome() {
    AppWindow w({420, 760}, [](AppFixture& a) { a.store.yields = 20; });
    QVERIFY(w.root);
    QCOMPARE(w.router().location(), QStringLiteral("/splash"));
    QVERIFY(w.shown("splashScreen"));
    // Nothing under the splash takes focus while the session is read.
    QQuickItem* host = w.root->property("host").value<QQuickItem*>();
    QVERIFY(w.app->services().restoring());
    QVERIFY(!host->isEnabled());
    QTRY_COMPARE(w.router().location(), QStringLiteral("/welcome"));
    QVERIFY(host->isEnabled());

    // The welcome slides on a first start; "Get started" on the last stores the flag and signs in.
    QVERIFY(w.click("welcomeNext"));
    QTRY_VERIFY(restsOn(w, 1));
    QVERIFY(w.click("welcomeNext"));
    QTRY_VERIFY(restsOn(w, 2));
    QCOMPARE(w.shown("welcomeNext")->property("text").toString(), QStringLiteral("Get started"));
    QVERIFY(w.click("welcomeNext"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    QCOMPARE(w.prefs.getBool(QStringLiteral("onboarding_seen")), std::optional<bool>(true));
}

void TestAppWindow::demoReachesTheShell() {
    // Tall enough that the sign-in page's demo row is on screen without scrolling.
    AppWindow w({420, 1000}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    QTRY_VERIFY(w.shown("openDemo"));
    QVERIFY(w.click("openDemo"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/home"));
    QTRY_VERIFY(w.shown("appShell"));
    QTRY_COMPARE(branchTitle(w, 0), QStringLiteral("Home"));
}

void TestAppWindow::branchesKeepTheirStacks() {
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    w.openDemo();
    QTRY_VERIFY(w.shown("appShell"));

    QVERIFY(w.click("barTab1"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/transactions"));
    QTRY_COMPARE(branchTitle(w, 1), QStringLiteral("Transactions"));
    // A page pushed inside the Transactions branch stays there while another tab is shown.
    QQuickItem* branch = w.item("branch1");
    QQmlExpression push(qmlContext(branch), branch, QStringLiteral("push(\"qrc:/qt/qml/Elmaro/EventsScreen.qml\")"));
    push.evaluate();
    QVERIFY(!push.hasError());
    QTRY_COMPARE(branchDepth(w, 1), 2);
    QVERIFY(w.click("barTab2"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/budgets"));
    QTRY_COMPARE(branchTitle(w, 2), QStringLiteral("Budgets"));
    QVERIFY(w.click("barTab1"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/transactions"));
    QCOMPARE(branchDepth(w, 1), 2);
    QCOMPARE(branchTitle(w, 1), QStringLiteral("Events"));
    // Tapping the current tab again takes its branch back to the first page.
    QVERIFY(w.click("barTab1"));
    QTRY_COMPARE(branchDepth(w, 1), 1);
    QCOMPARE(branchTitle(w, 1), QStringLiteral("Transactions"));

    // The add button opens the editor for a new expense above the shell.
    QVERIFY(w.click("barAdd"));
    QQuickItem* stack = w.root->property("stack").value<QQuickItem*>();
    QTRY_COMPARE(stack->property("depth").toInt(), 2);
    QQuickItem* frame = stack->property("currentItem").value<QQuickItem*>();
    QTRY_VERIFY(frame->property("page").value<QQuickItem*>());
    QQuickItem* editor = frame->property("page").value<QQuickItem*>();
    QCOMPARE(editor->property("kind").toString(), QStringLiteral("expense"));
    QCOMPARE(editor->property("title").toString(), QStringLiteral("New expense"));
}

void TestAppWindow::layoutFollowsTheWidth() {
    AppWindow w({839, 700}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    w.openDemo();
    QTRY_VERIFY(w.shown("appShell"));
    QVERIFY(w.shown("bottomBar"));
    QVERIFY(!w.shown("navigationRail"));
    QVERIFY(w.click("barTab3"));
    QTRY_COMPARE(branchTitle(w, 3), QStringLiteral("Account"));

    w.resize({840, 700});
    QTRY_VERIFY(w.shown("navigationRail"));
    QVERIFY(!w.shown("bottomBar"));
    QCOMPARE(w.router().location(), QStringLiteral("/account")); // the branch survives the switch
    QVERIFY(w.click("railTab2"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/budgets"));
    w.resize({700, 700});
    QTRY_VERIFY(w.shown("bottomBar"));
    QCOMPARE(branchTitle(w, 2), QStringLiteral("Budgets"));
}

void TestAppWindow::signOutClearsPagesAbove() {
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    w.openDemo();
    QTRY_VERIFY(w.shown("appShell"));
    bool closed = false;
    auto open = [&]() -> QCoro::Task<> {
        auto page = w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/ReportsScreen.qml")));
        const QVariant result = co_await page;
        closed = !result.isValid();
    };
    auto task = open();
    QQuickItem* stack = w.root->property("stack").value<QQuickItem*>();
    QTRY_COMPARE(stack->property("depth").toInt(), 2);

    auto out = w.app->scope().auth().signOut();
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    QTRY_COMPARE(stack->property("depth").toInt(), 1);
    QTRY_VERIFY(closed); // the page's caller hears it closed without a result
    QTRY_VERIFY(w.shown("openDemo"));
}

void TestAppWindow::themeFollowsTheSettings() {
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    QVERIFY(w.settle());
    QQuickItem* stack = w.root->property("stack").value<QQuickItem*>();
    QObject* page = stack->property("currentItem").value<QObject*>();
    auto dark = [&] {
        QQmlExpression read(qmlContext(w.root.get()), w.root.get(), QStringLiteral("Theme.dark"));
        return read.evaluate().toBool();
    };
    w.app->scope().settings().setThemeMode(ThemeMode::dark);
    QTRY_VERIFY(dark());
    w.app->scope().settings().setThemeMode(ThemeMode::light);
    QTRY_VERIFY(!dark());
    // The same page stays: a new theme does not rebuild the routes.
    QCOMPARE(stack->property("currentItem").value<QObject*>(), page);
    QCOMPARE(w.router().location(), QStringLiteral("/login"));
}

QTEST_MAIN(TestAppWindow)
#include "test_app_window.moc"
