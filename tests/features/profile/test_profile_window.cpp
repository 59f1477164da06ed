// The Account tab in the application's window: the demo's tab and a server account's, the hide-amounts
// switch, the theme segments, the currency sheet, a menu page and back by Escape, the password page
// pushed from its row, and the delete page with its "Choose a reason.".

#include "profile_window.h"

#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

// Drives the Account tab in a live window. Each test builds its own ProfileWindow, signs in as the
// demo or against a server, then finds items by object name, clicks or types, and checks the
// screen, the router, the page depth or the app's state. Sign-in must come first, because the
// tab's content depends on the kind of account. QTRY_ macros poll where a result arrives through
// the event loop; plain QCOMPARE and QVERIFY check what must already hold.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

class TestProfileWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests; if it fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(AppLook::install()); }
    void demoTab();
    void serverAccountTab();
    void hideAmountsAndTheme();
    void currencySheet();
    void menuPageAndBack();
    void deletePage();
};

void TestProfileWindow::demoTab() {
    ProfileWindow w;
    QVERIFY(w.signInDemo());
    QCOMPARE(w.text("pageTitle"), QStringLiteral("Account"));
    QCOMPARE(w.text("profileUserLine"), QStringLiteral("Offline demo - nothing leaves this device"));
    QCOMPARE(w.text("signOutButton"), QStringLiteral("Leave the demo"));
    QVERIFY(!w.shown("syncCard"));
    QVERIFY(!w.shown("passwordCard"));
    QVERIFY(!w.shown("deleteCard"));
    QVERIFY(!w.shown("syncChip"));
    QVERIFY(!w.shown("fingerprintRow"));
    QVERIFY(w.revealAndClick("signOutButton"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
}

void TestProfileWindow::serverAccountTab() {
    ProfileWindow w;
    QVERIFY(w.signInServer());
    QCOMPARE(w.text("profileName"), QStringLiteral("Amina Otieno"));
    QCOMPARE(w.text("profileUserLine"), QStringLiteral("amina"));
    QCOMPARE(w.text("signOutButton"), QStringLiteral("Sign out"));
    QVERIFY(w.shown("syncCard"));
    QVERIFY(w.shown("deleteCard"));
    QVERIFY(w.shown("syncChip"));
    QVERIFY(w.revealAndClick("changePasswordRow"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/change-password"));
    QTRY_VERIFY(w.shown("currentPassword"));
    // The pushed page has to settle before typing starts; a failure ends the test here.
    QVERIFY(w.settle());
    // Enter on the last field checks the form.
    QVERIFY(w.type("repeatPassword", QStringLiteral("abc")));
    // The key is sent to the window, which passes it to the item with focus, here the field just
    // typed into.
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_COMPARE(w.text("errorText"), QStringLiteral("Use at least 8 characters with letters and numbers."));
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/account"));
}

void TestProfileWindow::hideAmountsAndTheme() {
    ProfileWindow w;
    QVERIFY(w.signInDemo());
    QVERIFY(!w.app->ui().privacy()->hidden());
    QVERIFY(w.revealAndClick("hideAmountsRowSwitch"));
    QTRY_VERIFY(w.app->ui().privacy()->hidden());
    QTRY_VERIFY(w.shown("hideAmountsRowSwitch")->property("checked").toBool());
    // Segment 2 is dark and segment 0 is light. Going to dark first means the later wait for light
    // cannot pass on a leftover value.
    QVERIFY(w.revealAndClick("themeSegment2"));
    QTRY_COMPARE(w.app->scope().settings().state().themeMode, ThemeMode::dark);
    QVERIFY(w.revealAndClick("themeSegment0"));
    QTRY_COMPARE(w.app->scope().settings().state().themeMode, ThemeMode::light);
}

void TestProfileWindow::currencySheet() {
    ProfileWindow w;
    QVERIFY(w.signInDemo());
    QVERIFY(w.revealAndClick("baseCurrencyRow"));
    QTRY_VERIFY(w.shown("currencyOption"));
    QList<QQuickItem*> options;
    // Every option shares one object name, so a search that stops at the first hit is not enough:
    // all are collected and the "value" property picks USD.
    collectItems(w.window.contentItem(), QLatin1String("currencyOption"), options);
    QQuickItem* usd = nullptr;
    for (QQuickItem* o : options)
        if (o->isVisible() && o->property("value").toString() == QLatin1String("USD")) usd = o;
    QVERIFY(usd);
    // mouseClick wants window coordinates, so the item's centre is mapped to the scene first.
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, centreOf(usd));
    QTRY_COMPARE(w.app->scope().data().state()->prefs().baseCurrency(), QStringLiteral("USD"));
    QTRY_VERIFY(!w.shown("currencyOption"));
    QTRY_COMPARE(w.shown("baseCurrencyRow")->property("value").toString(), QStringLiteral("USD"));
    // Dismissed with Escape, the sheet saves nothing.
    QVERIFY(w.revealAndClick("baseCurrencyRow"));
    QTRY_VERIFY(w.shown("currencyOption"));
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_VERIFY(!w.shown("currencyOption"));
    QCOMPARE(w.app->scope().data().state()->prefs().baseCurrency(), QStringLiteral("USD"));
    // Escape closed just the sheet; the tab below it is still there.
    QVERIFY(w.shown("signOutButton"));
}

void TestProfileWindow::menuPageAndBack() {
    ProfileWindow w;
    QVERIFY(w.signInDemo());
    QVERIFY(w.revealAndClick("menuRow"));
    QTRY_VERIFY(w.shown("walletsTotal"));
    QVERIFY(w.settle());
    // The tab itself counts as one, so a single pushed page makes two.
    QCOMPARE(w.depth(), 2);
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_COMPARE(w.depth(), 1);
    QVERIFY(w.settle());
    QVERIFY(w.shown("signOutButton"));
}

void TestProfileWindow::deletePage() {
    ProfileWindow w;
    QVERIFY(w.signInServer());
    QVERIFY(w.revealAndClick("deleteAccountRow"));
    QTRY_VERIFY(w.shown("deleteAccountButton"));
    QVERIFY(w.settle());
    QCOMPARE(w.text("pageTitle"), QStringLiteral("Delete account"));
    QVERIFY(w.revealAndClick("deleteAccountButton", "deleteScroller"));
    QTRY_COMPARE(w.text("errorText"), QStringLiteral("Choose a reason."));
    // Checked after the error has appeared, so the refused click has already been handled.
    QVERIFY(!w.shown("confirmTitle"));
    QVERIFY(w.revealAndClick("keepAccount", "deleteScroller"));
    QTRY_COMPARE(w.depth(), 1);
    // Asked last, so it covers both the refused click and the way back.
    QVERIFY(w.server.requestsTo(QStringLiteral("/v1/auth/delete-account")).isEmpty());
}

QTEST_MAIN(TestProfileWindow)
#include "test_profile_window.moc"
