// The bills page and the events page in the application's window on the demo: the demo's Rent marked
// paid and taken back from the window's snack bar after the page was closed; an event created with the
// floating button, its card opening the transactions tagged with it and a right click opening its editor;
// the recurring editor's switches at their rows' end.

#include "app_window.h"
#include "data/finance/txn_groups.h"
#include "data/models/kind.h"
#include "features/theme/app_look.h"
#include "json_text.h"
#include "wait_task.h"

#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
int depth(AppWindow& w) { return w.root->property("stack").value<QObject*>()->property("depth").toInt(); }

void openPage(AppWindow& w, const char* file) {
    w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + QLatin1String(file))));
}

std::optional<Recurring> rent(AppWindow& w) {
    for (const Recurring& r : w.app->scope().data().state()->recurring())
        if (r.name() == QLatin1String("Rent")) return r;
    return std::nullopt;
}

QString textOf(AppWindow& w, const char* name) {
    QQuickItem* item = w.shown(name);
    return item ? item->property("text").toString() : QString();
}
} // namespace

class TestAppRecurring : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    // Nothing the pages do may warn of a binding that loops or of a negative pause.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected|Cannot set a duration of < 0"))); }
    void rentPaidAndUndoneFromTheSnackBar();
    void eventCreatedAndItsCardOpensTheList();
    void editorSwitchesAtTheRowsEnd();
};

void TestAppRecurring::rentPaidAndUndoneFromTheSnackBar() {
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("appShell"));
    // The shell stands on the loading snapshot first: the demo's rows come a moment later.
    QTRY_VERIFY(w.app->scope().data().state()->loaded());
    QVERIFY(rent(w) && rent(w)->nextDueDate());
    const QDate due = rent(w)->nextDueDate()->date();

    openPage(w, "RecurringScreen.qml");
    QTRY_VERIFY(w.shown("recurringTile0"));
    QCOMPARE(textOf(w, "segment0"), QStringLiteral("Bills (1)"));
    QCOMPARE(textOf(w, "tileName"), QStringLiteral("Rent"));
    QCOMPARE(textOf(w, "dueChip"), QStringLiteral("In 21 days"));
    QVERIFY(!w.shown("dueBanner"));
    QCOMPARE(textOf(w, "postButton"), QStringLiteral("Mark paid"));
    QVERIFY(w.click("postButton"));
    QTRY_VERIFY(w.shown("snackText"));
    QCOMPARE(textOf(w, "snackText"), QStringLiteral("Rent recorded \u00B7 KES 20,000"));
    QTRY_COMPARE(textOf(w, "dueChip"), QStringLiteral("In 52 days"));
    QCOMPARE(TxnGroups::of(*w.app->scope().data().state())->byRecurring(rent(w)->syncId()).count, 1);

    // Back to the shell: the snack bar stays and its Undo still works.
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_COMPARE(depth(w), 1);
    QVERIFY(w.shown("snackText"));
    QVERIFY(w.click("snackAction"));
    QTRY_VERIFY(!w.shown("snackText"));
    QTRY_COMPARE(rent(w)->nextDueDate()->date(), due);
    QTRY_COMPARE(TxnGroups::of(*w.app->scope().data().state())->byRecurring(rent(w)->syncId()).count, 0);
}

void TestAppRecurring::eventCreatedAndItsCardOpensTheList() {
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("appShell"));
    QTRY_VERIFY(w.app->scope().data().state()->loaded());

    openPage(w, "EventsScreen.qml");
    QTRY_VERIFY(w.shown("eventsEmpty"));
    QVERIFY(w.click("newEvent"));
    QTRY_VERIFY(w.shown("eventEditor"));
    QVERIFY(w.settle());
    QTRY_COMPARE(w.window.activeFocusItem(), w.shown("nameField"));
    QVERIFY(w.type("nameField", QStringLiteral("Trip")));
    QVERIFY(w.click("saveBarButton"));
    QTRY_COMPARE(depth(w), 2);
    QTRY_VERIFY(w.shown("eventTile0"));
    QCOMPARE(textOf(w, "eventName"), QStringLiteral("Trip"));
    QCOMPARE(textOf(w, "eventLine"), QStringLiteral("15 Dec 2026 \u00B7 0 transactions"));

    // A transaction tagged with it shows in the card and in the list the card opens.
    const QString eventId = w.app->scope().data().state()->events().first().syncId();
    OrderedJson t = jsonOf("{'amount':-1200,'date':'2026-12-14T10:00:00','note':'Bus'}");
    t["eventSyncId"] = eventId.toStdString();
    t["walletSyncId"] = w.app->scope().data().state()->wallets().first().syncId().toStdString();
    waitTask(w.app->scope().data().save(Kind::transactions, Record::fromJson(t)));
    QTRY_COMPARE(textOf(w, "eventLine"), QStringLiteral("15 Dec 2026 \u00B7 1 transaction"));
    QCOMPARE(textOf(w, "eventSpent"), QStringLiteral("KES 1,200"));
    QVERIFY(w.click("eventTile0"));
    QTRY_VERIFY(w.shown("transactionsScreen"));
    QCOMPARE(w.shown("transactionsScreen")->property("eventId").toString(), eventId);
    QCOMPARE(w.shown("transactionsScreen")->property("title").toString(), QStringLiteral("Trip"));
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_COMPARE(depth(w), 2);

    // A right click stands for the long press: the editor opens on the event.
    QVERIFY(w.settle());
    QQuickItem* tile = w.shown("eventTile0");
    QVERIFY(tile);
    QTest::mouseClick(&w.window, Qt::RightButton, {}, tile->mapToScene(QPointF(tile->width() / 3, tile->height() / 2)).toPoint());
    QTRY_VERIFY(w.shown("eventEditor"));
    QQuickItem* title = findItem(w.shown("eventEditor"), QLatin1String("pageTitle"));
    QVERIFY(title);
    QCOMPARE(title->property("text").toString(), QStringLiteral("Edit event"));
}

// "Active" has no subtitle: its switch still ends where the others do.
void TestAppRecurring::editorSwitchesAtTheRowsEnd() {
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.app->scope().data().state()->loaded());
    openPage(w, "RecurringScreen.qml");
    QTRY_VERIFY(w.shown("recurringTile0"));
    QVERIFY(w.click("recurringTile0"));
    QTRY_VERIFY(w.shown("activeSwitch"));
    QVERIFY(w.settle());
    const auto rightEdge = [&](const char* name) {
        QQuickItem* item = w.shown(name);
        return item ? item->mapToScene(QPointF(item->width(), 0)).x() : -1.0;
    };
    QVERIFY(rightEdge("autoSwitch") > w.window.width() / 2);
    QCOMPARE(rightEdge("activeSwitch"), rightEdge("autoSwitch"));
    QCOMPARE(rightEdge("billSwitch"), rightEdge("autoSwitch"));
}

QTEST_MAIN(TestAppRecurring)
#include "test_app_recurring.moc"
