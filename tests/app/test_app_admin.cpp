// The administrator console in the application's window: an administrator lands on "/admin", the tabs
// keep the users page's search and filter, a user is created through the sheet, and the Account tab
// signs out.

#include "admin_window.h"

#include <QtQml/qqmlextensionplugin.h>

// Works the administrator console by object name and checks both what the window shows and which
// requests reached the fake server. Each test builds its own window and signs in afresh, so
// request counts start from zero and no state passes between tests. Opening the console costs one
// GET of the user list, and the later counts of 2 and 3 build on that. The QTRY checks keep the
// event loop running until a reply or transition arrives, while the plain ones test what must hold
// at once.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Creating a user posts to the same path, so the method is checked to count list fetches alone.
// The order of the requests is kept, which lets a test read the newest with last().
QList<SeenRequest> usersGets(const FakeServer& server) {
    QList<SeenRequest> out;
    for (const SeenRequest& r : server.requestsTo(QStringLiteral("/v1/admin/users")))
        if (r.method == "GET") out << r;
    return out;
}
} // namespace

// Qt Test finds the private slots through the meta-object and runs each as a separate test, so a
// failed check ends only its own slot.
class TestAppAdmin : public QObject {
    Q_OBJECT
private slots:
    void landsOnTheConsole();
    void tabsKeepSearchAndFilter();
    void createsAUser();
    void signsOutFromTheAccountTab();
};

void TestAppAdmin::landsOnTheConsole() {
    AdminWindow w;
    QVERIFY(w.signInAdmin());
    QVERIFY(!w.shown("appShell"));
    QCOMPARE(w.text("pageTitle"), QStringLiteral("Admin overview"));
    // Both requests went out when the console opened.
    QTRY_COMPARE(w.server.requestsTo(QStringLiteral("/v1/admin/stats")).size(), 1);
    QTRY_COMPARE(usersGets(w.server).size(), 1);
    QCOMPARE(w.shown("adminTile0")->property("value").toString(), QStringLiteral("1284"));
    QCOMPARE(w.shown("adminTile0")->property("note").toString(), QStringLiteral("3 admin · 412 Google"));
    // Any other place sends the administrator back to the console.
    w.router().go(QStringLiteral("/home"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/admin"));
}

void TestAppAdmin::tabsKeepSearchAndFilter() {
    AdminWindow w;
    QVERIFY(w.signInAdmin());
    QVERIFY(w.click("adminTab1"));
    QTRY_VERIFY(w.shown("userCard0"));
    QCOMPARE(w.text("pageTitle"), QStringLiteral("Users"));
    // Typing alone sends nothing; Enter searches.
    QVERIFY(w.type("userSearch", QStringLiteral("ann")));
    // The one request is still that of the console's opening: neither the switch to this tab nor
    // the typing added another.
    QCOMPARE(usersGets(w.server).size(), 1);
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_COMPARE(usersGets(w.server).size(), 2);
    QCOMPARE(usersGets(w.server).last().rawQuery, QStringLiteral("search=ann&page=1"));
    QVERIFY(w.click("chip_unverified"));
    QTRY_COMPARE(usersGets(w.server).size(), 3);
    // The filter joins the search instead of replacing it, and the list is asked for from page 1.
    QCOMPARE(usersGets(w.server).last().rawQuery, QStringLiteral("search=ann&status=unverified&page=1"));
    QTRY_VERIFY(w.shown("userCard0"));

    // Goes through both other tabs before coming back, so the search and filter have to survive
    // while their page is not the one shown.
    QVERIFY(w.click("adminTab0"));
    QTRY_VERIFY(w.shown("adminTile0"));
    QVERIFY(w.click("adminTab2"));
    QTRY_VERIFY(w.shown("signOutButton"));
    QVERIFY(w.click("adminTab1"));
    QTRY_VERIFY(w.shown("userSearch"));
    QCOMPARE(w.text("userSearch"), QStringLiteral("ann"));
    QVERIFY(w.shown("chip_unverified")->property("checked").toBool());
    QVERIFY(!w.shown("chip_all")->property("checked").toBool());
    // Switching fetched nothing.
    QCOMPARE(usersGets(w.server).size(), 3);
    QCOMPARE(w.server.requestsTo(QStringLiteral("/v1/admin/stats")).size(), 1);
}

void TestAppAdmin::createsAUser() {
    AdminWindow w;
    QVERIFY(w.signInAdmin());
    QVERIFY(w.click("adminTab1"));
    QTRY_VERIFY(w.shown("userCard0"));
    QVERIFY(w.click("createUser"));
    QTRY_VERIFY(w.shown("createUserButton"));
    QVERIFY(w.type("newUserName", QStringLiteral("Zed")));
    QVERIFY(w.type("newUserEmail", QStringLiteral("zed@x.io")));
    QVERIFY(w.type("newUserPassword", QStringLiteral("Temp1234")));
    QVERIFY(w.click("newUserAdmin"));
    QVERIFY(w.click("createUserButton"));
    QTRY_VERIFY(!w.shown("createUserButton"));
    QTRY_COMPARE(w.toasts, QStringList{QStringLiteral("Account created for zed@x.io.")});
    QList<SeenRequest> created;
    for (const SeenRequest& r : w.server.requestsTo(QStringLiteral("/v1/admin/users")))
        if (r.method == "POST") created << r;
    // One click must send exactly one POST.
    QCOMPARE(created.size(), 1);
    // isAdmin is true because of the click on newUserAdmin, whereas verified is sent as true
    // without the test touching it.
    QCOMPARE(created.first().body,
             jsonText("{'name':'Zed','email':'zed@x.io','password':'Temp1234','isAdmin':true,'verified':true}"));
    // The list is fetched again; a new sheet starts empty.
    QTRY_COMPARE(usersGets(w.server).size(), 2);
    QVERIFY(w.click("createUser"));
    QTRY_VERIFY(w.shown("createUserButton"));
    QCOMPARE(w.text("newUserPassword"), QString());
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_VERIFY(!w.shown("createUserButton"));
}

void TestAppAdmin::signsOutFromTheAccountTab() {
    AdminWindow w;
    QVERIFY(w.signInAdmin());
    QVERIFY(w.click("adminTab2"));
    QTRY_VERIFY(w.shown("signOutButton"));
    QCOMPARE(w.text("pageTitle"), QStringLiteral("Account"));
    // An administrator cannot delete their own account here.
    QVERIFY(!w.shown("deleteCard"));
    QQuickItem* scroller = w.shown("profileScroller");
    QVERIFY(scroller);
    // Scrolls to the end first, because click() waits for the item's centre to lie inside the
    // window. Content 1000 high in a 700 high scroller gives 300, and content that fits gives 0
    // rather than a negative offset. The explicit qreal is needed since the literal 0 is an int.
    scroller->setProperty("contentY", std::max<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height()));
    QVERIFY(w.click("signOutButton"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    QTRY_VERIFY(!w.shown("adminShell"));
}

// Supplies main() with the application object. The moc include after it is needed because the
// Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestAppAdmin)
#include "test_app_admin.moc"
