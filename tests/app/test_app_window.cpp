// The application's root in a window, through the whole road: the splash while the session is read,
// the welcome slides on a first start, the sign-in route, the demo opening the shell, and the shell's
// branches and layouts; the keyboard and the back keys of a desktop, the welcome slides in the smallest
// window, and the theme following the desktop.

#include "app_window.h"
#include "features/onboarding/welcome_view_model.h"
#include "features/theme/app_look.h"
#include "wait_task.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
// The page title shown in a branch stack, or "" when it has no page.
QString branchTitle(AppWindow& w, int index) {
    QQuickItem* branch = w.item(qPrintable(QStringLiteral("branch%1").arg(index)));
    if (!branch) return {};
    QQuickItem* top = branch->property("currentItem").value<QQuickItem*>();
    if (!top) return {};
    // The transactions list carries a title only when opened for something; as the tab it has none.
    const QString title = top->property("title").toString();
    if (title.isEmpty() && top->objectName() == QLatin1String("transactionsScreen")) return QStringLiteral("Transactions");
    return title;
}
int branchDepth(AppWindow& w, int index) {
    QQuickItem* branch = w.item(qPrintable(QStringLiteral("branch%1").arg(index)));
    return branch ? branch->property("depth").toInt() : -1;
}
int rootDepth(AppWindow& w) {
    return w.root->property("stack").value<QQuickItem*>()->property("depth").toInt();
}

// The welcome slide the pager has settled on, or -1 when the slides are not shown.
int welcomeIndex(AppWindow& w) {
    auto* model = w.root->findChild<WelcomeViewModel*>();
    return model ? model->currentIndex() : -1;
}

void seen(AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); }

// The demo's shell, settled.
[[nodiscard]] bool openShell(AppWindow& w) {
    if (!elmaro::test::waitUntil([&] { return w.router().location() == QLatin1String("/login"); })) return false;
    w.openDemo();
    return elmaro::test::waitUntil([&] { return w.shown("appShell") != nullptr; }) && w.settle();
}

// Pushes a page in a shell branch as a screen of that branch does.
[[nodiscard]] bool pushInBranch(AppWindow& w, int index, const char* page) {
    QQuickItem* branch = w.item(qPrintable(QStringLiteral("branch%1").arg(index)));
    QQmlExpression push(qmlContext(branch), branch,
                        QStringLiteral("push(\"qrc:/qt/qml/Elmaro/%1\")").arg(QLatin1String(page)));
    push.evaluate();
    return !push.hasError();
}

// One of the ways back: "control" (the page's back control), "escape", "alt+left", "back key" (of
// keyboards that have one) or "mouse" (the mouse's back button).
void pressBack(AppWindow& w, const QString& how) {
    if (how == QLatin1String("control")) QVERIFY(w.click("pageBack"));
    else if (how == QLatin1String("escape")) QTest::keyClick(&w.window, Qt::Key_Escape);
    else if (how == QLatin1String("alt+left")) QTest::keyClick(&w.window, Qt::Key_Left, Qt::AltModifier);
    else if (how == QLatin1String("back key")) QTest::keyClick(&w.window, Qt::Key_Back);
    else QTest::mouseClick(&w.window, Qt::BackButton, {}, QPoint(w.window.width() / 2, w.window.height() / 3));
}

// The item is wholly inside the window and inside every clipping item above it.
bool onScreen(const QQuickItem* item) {
    if (!item || !item->isVisible()) return false;
    QRectF view(0, 0, item->window()->width(), item->window()->height());
    for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem())
        if (p->clip()) view &= p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
    return view.adjusted(-0.5, -0.5, 0.5, 0.5).contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
}

QString describe(const QQuickItem* item) {
    const QString name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                       : item->objectName();
    const QString text = item->property("text").toString();
    return text.isEmpty() ? name : name + QLatin1Char(' ') + text.left(20);
}

// Every shown item under `item` that reaches outside `bounds` (in `frame`'s coordinates), every text cut
// or wider than its box, and every scrolling view whose content is larger than it and cannot be moved.
// What lies inside a scrolling view is held against the view's content instead of the window. Items of
// no size show nothing themselves, and the hidden sources of graphical effects are not looked into.
void collectClipped(QQuickItem* item, QQuickItem* frame, const QRectF& bounds, QStringList& out) {
    QQuickItem* content = nullptr;
    if (item->inherits("QQuickFlickable")) {
        content = item->property("contentItem").value<QQuickItem*>();
        const QSizeF size(item->property("contentWidth").toReal(), item->property("contentHeight").toReal());
        if ((size.width() > item->width() + 0.5 || size.height() > item->height() + 0.5) &&
            !item->property("interactive").toBool())
            out << describe(item) + QStringLiteral(" cannot scroll");
        const QPointF origin(item->property("originX").toReal(), item->property("originY").toReal());
        collectClipped(content, content,
                       QRectF(origin, QSizeF(std::max(size.width(), item->width()), std::max(size.height(), item->height()))),
                       out);
    }
    for (QQuickItem* child : item->childItems()) {
        if (child == content || !child->isVisible() || child->inherits("QQuickShaderEffectSource") ||
            child->inherits("QGfxSourceProxy"))
            continue;
        const QRectF r = child->mapRectToItem(frame, QRectF(0, 0, child->width(), child->height()));
        if (!r.isEmpty() && !bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r)) out << describe(child);
        if (child->inherits("QQuickText") &&
            (child->property("truncated").toBool() || child->property("contentWidth").toReal() > child->width() + 1))
            out << describe(child) + QStringLiteral(" cut");
        collectClipped(child, frame, bounds, out);
    }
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
    void systemThemeFollowsThePalette();
    void pagesCanBeLeft_data();
    void pagesCanBeLeft();
    void escapeClosesTheConfirmFirst();
    void ctrlKeysDriveTheShell();
    void tabWalksTheRail_data();
    void tabWalksTheRail();
    void tabWalksTheSignInForm_data();
    void tabWalksTheSignInForm();
    void enterSubmitsTheSignIn_data();
    void enterSubmitsTheSignIn();
    void signInErrorScrollsIntoView();
    void resetPageTakesTheFocusAndEscape();
    void welcomeSlidesByKeys();
    void welcomeFitsTheWindow_data();
    void welcomeFitsTheWindow();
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
    QTRY_COMPARE(welcomeIndex(w), 1);
    QVERIFY(w.click("welcomeNext"));
    QTRY_COMPARE(w.shown("welcomeNext")->property("text").toString(), QStringLiteral("Get started"));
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
    QCOMPARE(editor->property("title").toString(), QStringLiteral("Add transaction"));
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

void TestAppWindow::systemThemeFollowsThePalette() {
    AppWindow w({420, 760}, seen);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    auto dark = [&] {
        QQmlExpression read(qmlContext(w.root.get()), w.root.get(), QStringLiteral("Theme.dark"));
        return read.evaluate().toBool();
    };
    const QPalette original = QGuiApplication::palette();
    const auto restore = qScopeGuard([&] { QGuiApplication::setPalette(original); });
    QPalette night = original, day = original;
    night.setColor(QPalette::Window, QColor(0x20, 0x22, 0x24));
    day.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF2));

    QGuiApplication::setPalette(day);
    w.app->scope().settings().setThemeMode(ThemeMode::system);
    QTRY_COMPARE(w.app->scope().settings().state().themeMode, ThemeMode::system);
    QVERIFY(!dark());
    // The desktop turns dark while the application runs, then light again.
    QGuiApplication::setPalette(night);
    QTRY_VERIFY(dark());
    QGuiApplication::setPalette(day);
    QTRY_VERIFY(!dark());
    // A mode of its own does not follow the desktop.
    w.app->scope().settings().setThemeMode(ThemeMode::light);
    QTRY_COMPARE(w.app->scope().settings().state().themeMode, ThemeMode::light);
    QGuiApplication::setPalette(night);
    QVERIFY(!dark());
}

void TestAppWindow::pagesCanBeLeft_data() {
    QTest::addColumn<bool>("inBranch");
    QTest::addColumn<QString>("how");
    for (const char* how : {"control", "escape", "alt+left", "back key", "mouse"}) {
        QTest::addRow("added page, %s", how) << false << QString::fromLatin1(how);
        QTest::addRow("branch page, %s", how) << true << QString::fromLatin1(how);
    }
}

// The add button's page (opened above the shell) and a page pushed in a branch both show their way
// back, and every way back leaves them; at the first page there is nothing further back.
void TestAppWindow::pagesCanBeLeft() {
    QFETCH(bool, inBranch);
    QFETCH(QString, how);
    AppWindow w({420, 760}, seen);
    QVERIFY(openShell(w));
    QVERIFY(w.click("barTab1"));
    QTRY_COMPARE(branchTitle(w, 1), QStringLiteral("Transactions"));
    if (inBranch) {
        QVERIFY(pushInBranch(w, 1, "EventsScreen.qml"));
        QTRY_COMPARE(branchDepth(w, 1), 2);
        QTRY_VERIFY(!w.item("branch1")->property("busy").toBool());
    } else {
        QVERIFY(w.click("barAdd"));
        QTRY_COMPARE(rootDepth(w), 2);
    }
    QVERIFY(w.settle());
    QTRY_VERIFY(w.shown("pageBack"));

    pressBack(w, how);
    QTRY_COMPARE(inBranch ? branchDepth(w, 1) : rootDepth(w), 1);
    QVERIFY(w.settle());
    QCOMPARE(rootDepth(w), 1);
    QCOMPARE(branchDepth(w, 1), 1);
    QCOMPARE(branchTitle(w, 1), QStringLiteral("Transactions"));
    QVERIFY(!w.shown("pageBack"));

    if (how == QLatin1String("control")) return;
    pressBack(w, how);
    QVERIFY(w.settle());
    QCOMPARE(w.router().location(), QStringLiteral("/transactions"));
    QCOMPARE(rootDepth(w), 1);
    QCOMPARE(branchDepth(w, 1), 1);
    QVERIFY(w.shown("appShell"));
}

void TestAppWindow::escapeClosesTheConfirmFirst() {
    AppWindow w({420, 760}, seen);
    QVERIFY(openShell(w));
    QVERIFY(w.click("barAdd"));
    QTRY_COMPARE(rootDepth(w), 2);
    QVERIFY(w.settle());
    auto asked = w.app->pages().confirm(QStringLiteral("Discard this entry?"));
    QObject* dialog = w.root->findChild<QObject*>(QStringLiteral("confirmDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());

    QTest::keyClick(&w.window, Qt::Key_Escape);
    QCOMPARE(waitTask(std::move(asked)), false);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(rootDepth(w), 2); // the page stays
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_COMPARE(rootDepth(w), 1);
}

void TestAppWindow::ctrlKeysDriveTheShell() {
    AppWindow w({420, 760}, seen);
    QVERIFY(openShell(w));
    QTest::keyClick(&w.window, Qt::Key_2, Qt::ControlModifier);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/transactions"));
    QTRY_COMPARE(branchTitle(w, 1), QStringLiteral("Transactions"));

    QTest::keyClick(&w.window, Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(rootDepth(w), 2);
    QQuickItem* frame = w.root->property("stack").value<QQuickItem*>()->property("currentItem").value<QQuickItem*>();
    QTRY_VERIFY(frame->property("page").value<QQuickItem*>());
    QQuickItem* editor = frame->property("page").value<QQuickItem*>();
    QCOMPARE(editor->property("kind").toString(), QStringLiteral("expense"));
    QCOMPARE(editor->property("title").toString(), QStringLiteral("Add transaction"));

    // Above the shell its keys rest: no tab changes under the editor, no second editor.
    QVERIFY(w.settle());
    QTest::keyClick(&w.window, Qt::Key_4, Qt::ControlModifier);
    QTest::keyClick(&w.window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w.router().location(), QStringLiteral("/transactions"));
    QCOMPARE(rootDepth(w), 2);
    // They work again once the editor is left.
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_COMPARE(rootDepth(w), 1);
    QVERIFY(w.settle());
    QTest::keyClick(&w.window, Qt::Key_4, Qt::ControlModifier);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/account"));
}

void TestAppWindow::tabWalksTheRail_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("rail") << 900 << QStringList{"railAdd", "railTab0", "railTab1", "railTab2", "railTab3"};
    QTest::newRow("bottom bar") << 420 << QStringList{"barTab0", "barTab1", "barAdd", "barTab2", "barTab3"};
}

// Tab walks the tabs and the add button in the order they stand; Space presses the focused one.
void TestAppWindow::tabWalksTheRail() {
    QFETCH(int, width);
    QFETCH(QStringList, order);
    AppWindow w({width, 700}, seen);
    QVERIFY(openShell(w));
    QTRY_VERIFY(w.shown(width >= 840 ? "navigationRail" : "bottomBar"));
    w.shown(qPrintable(order.first()))->forceActiveFocus();
    QStringList walked{w.window.activeFocusItem()->objectName()};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(&w.window, Qt::Key_Tab);
        walked << w.window.activeFocusItem()->objectName();
    }
    QCOMPARE(walked, order);
    QTest::keyClick(&w.window, Qt::Key_Space);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/account"));
}

void TestAppWindow::tabWalksTheSignInForm_data() {
    QTest::addColumn<bool>("signUp");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("sign in") << false
                             << QStringList{"loginField",     "passwordField", "passwordEye", "forgotPassword",
                                            "submitButton",   "openDemo",      "modeSwitch"};
    QTest::newRow("sign up") << true
                             << QStringList{"nameField",   "loginField",   "passwordField",
                                            "passwordEye", "submitButton", "modeSwitch"};
}

// Tab walks the form in reading order and Shift+Tab walks it back; each control it reaches is
// scrolled into view.
void TestAppWindow::tabWalksTheSignInForm() {
    QFETCH(bool, signUp);
    QFETCH(QStringList, order);
    AppWindow w({420, 760}, seen);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    if (signUp) {
        w.shown("modeSwitch")->forceActiveFocus();
        QTest::keyClick(&w.window, Qt::Key_Space);
        QTRY_VERIFY(w.shown("nameField"));
    }
    QVERIFY(w.settle());
    w.shown(qPrintable(order.first()))->forceActiveFocus();
    auto walk = [&](Qt::Key key) {
        QStringList walked{w.window.activeFocusItem()->objectName()};
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(&w.window, key);
            walked << w.window.activeFocusItem()->objectName();
            if (!elmaro::test::waitUntil([&] { return onScreen(w.window.activeFocusItem()); }))
                walked << QStringLiteral("(not on screen)");
        }
        return walked;
    };
    QCOMPARE(walk(Qt::Key_Tab), order);
    std::reverse(order.begin(), order.end());
    QCOMPARE(walk(Qt::Key_Backtab), order);
}

void TestAppWindow::enterSubmitsTheSignIn_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("from the password") << "passwordField";
    QTest::newRow("from the login") << "loginField";
}

// Enter in a field of the form signs in, once.
void TestAppWindow::enterSubmitsTheSignIn() {
    QFETCH(QString, field);
    AppWindow w({420, 760}, seen);
    OrderedJson data = OrderedJson::object();
    data["token"] = "token-1";
    data["me"] = FakeServer::sampleMe();
    w.server.reply("POST", QStringLiteral("/v1/auth/login"), FakeReply::envelope(data));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    QVERIFY(w.type("loginField", QStringLiteral("amina")));
    QVERIFY(w.type("passwordField", QStringLiteral("secret123")));
    w.shown(qPrintable(field))->forceActiveFocus();
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/home"));
    QCOMPARE(w.server.requestsTo(QStringLiteral("/v1/auth/login")).size(), 1);
}

// In a low window the form's failure lies below the fold: it is scrolled into view when it shows.
void TestAppWindow::signInErrorScrollsIntoView() {
    AppWindow w({420, 600}, seen);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    QVERIFY(w.settle());
    QVERIFY(onScreen(w.shown("loginField")));
    QVERIFY(!onScreen(w.shown("forgotPassword"))); // below the fold, and so is the error box
    w.shown("loginField")->forceActiveFocus();
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_VERIFY(w.shown("errorBox"));
    QCOMPARE(w.shown("errorText")->property("text").toString(), QStringLiteral("Enter your email address or user name."));
    QTRY_VERIFY(onScreen(w.shown("errorBox")));
}

// The page shown by the root takes the keys: the arrows and Enter walk the slides to the sign-in page.
void TestAppWindow::welcomeSlidesByKeys() {
    AppWindow w({420, 760});
    QTRY_COMPARE(w.router().location(), QStringLiteral("/welcome"));
    QVERIFY(w.settle());
    QTest::keyClick(&w.window, Qt::Key_Right);
    QTRY_COMPARE(welcomeIndex(w), 1);
    QTest::keyClick(&w.window, Qt::Key_Left);
    QTRY_COMPARE(welcomeIndex(w), 0);
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_COMPARE(welcomeIndex(w), 1);
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_COMPARE(welcomeIndex(w), 2);
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
}

// The reset page pushed over the sign-in page opens with the focus in its address field, and Escape
// leaves it for the sign-in page.
void TestAppWindow::resetPageTakesTheFocusAndEscape() {
    AppWindow w({420, 1000}, seen);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    QVERIFY(w.click("forgotPassword"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/forgot"));
    QVERIFY(w.settle());
    QTRY_COMPARE(w.window.activeFocusItem()->objectName(), QStringLiteral("verifyEmailField"));
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    QCOMPARE(w.router().locations().size(), 1);
    QVERIFY(w.settle());
    QCOMPARE(rootDepth(w), 1);
}

void TestAppWindow::welcomeFitsTheWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fullEmblem");
    QTest::newRow("the smallest window") << QSize(360, 560) << false;
    QTest::newRow("a low, wide window") << QSize(900, 560) << false;
    QTest::newRow("a tall window") << QSize(420, 900) << true;
}

// Every slide fits the window: nothing of a slide is cut off, and a slide that is taller than its page
// scrolls. The emblem keeps its full size where there is room for it.
void TestAppWindow::welcomeFitsTheWindow() {
    QFETCH(QSize, size);
    QFETCH(bool, fullEmblem);
    AppWindow w(size);
    QTRY_VERIFY(w.shown("welcomeScreen"));
    QVERIFY(w.settle());
    QQuickItem* screen = w.shown("welcomeScreen");
    QCOMPARE(screen->size(), QSizeF(size));
    auto clipped = [&] {
        QStringList out;
        collectClipped(screen, screen, QRectF(0, 0, screen->width(), screen->height()), out);
        return out;
    };
    QTRY_VERIFY2(clipped().isEmpty(), qPrintable(clipped().join(QStringLiteral("; "))));
    QQuickItem* square = w.item("welcomeSquare");
    QTRY_COMPARE(square->mapRectToScene(QRectF(0, 0, square->width(), square->height())).width() > 103.5, fullEmblem);
}

QTEST_MAIN(TestAppWindow)
#include "test_app_window.moc"
