// The bell and the notices sheet in the whole window over the demo account: the bell's states, the sheet's
// sections live while it is open, "Mark all as read", a tap opening the notice's page, the keyboard (Enter
// on the bell and on a notice, Escape closing) and the empty state.

#include "notices_window.h"

#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
QQuickItem* bell(AppWindow& w) { return w.shown("homeBell"); }
} // namespace

class TestNoticesWindow : public QObject {
    Q_OBJECT
private slots:
    void emptyState();
    void bellSheetAndMarkAllRead();
    void keyboard();
};

void TestNoticesWindow::emptyState() {
    std::unique_ptr<AppWindow> w(demoWindow());
    clearNotices(*w);
    QTRY_COMPARE(bell(*w)->property("text").toString(), QStringLiteral("Notifications"));
    QCOMPARE(bell(*w)->property("filledIcon").toBool(), false); // outlined: no notices at all
    QVERIFY(!w->shown("notificationBadge"));
    QVERIFY(w->click("homeBell"));
    QTRY_VERIFY(w->shown("noticesEmptyTitle"));
    QCOMPARE(w->shown("noticesEmptyTitle")->property("text").toString(), QStringLiteral("You're all caught up"));
    QCOMPARE(w->shown("noticesEmptyText")->property("text").toString(),
             QStringLiteral("Bills due, budgets nearly spent and SMS to review show up here."));
    QVERIFY(!w->shown("markAllRead"));
    QVERIFY(sections(*w).isEmpty());
}

void TestNoticesWindow::bellSheetAndMarkAllRead() {
    std::unique_ptr<AppWindow> w(demoWindow());
    clearNotices(*w);
    save(*w, Kind::pendingMessages, "{'syncId':'m1','receivedAt':'2026-12-15T09:00:00','status':'Pending'}");
    save(*w, Kind::recurring, "{'syncId':'R','name':'Rent','amount':-1500,'nextDueDate':'2026-12-15'}");
    QTRY_COMPARE(bell(*w)->property("text").toString(), QStringLiteral("2 new notifications"));
    QCOMPARE(bell(*w)->property("iconName").toString(), QStringLiteral("notifications_active"));
    QVERIFY(w->shown("notificationBadge"));
    QCOMPARE(w->shown("notificationBadgeText")->property("text").toString(), QStringLiteral("2"));

    QVERIFY(w->click("homeBell"));
    QTRY_COMPARE(sections(*w), QStringList{QStringLiteral("NEW")});
    QVERIFY(w->shown("notice_sms") && w->shown("notice_bill:R"));
    QVERIFY(w->shown("noticeDot"));

    QVERIFY(w->click("markAllRead"));
    QTRY_COMPARE(sections(*w), QStringList{QStringLiteral("STILL TO LOOK AT")});
    QVERIFY(!w->shown("markAllRead"));
    QVERIFY(!w->shown("noticeDot"));
    QTRY_VERIFY(!w->shown("notificationBadge"));
    QCOMPARE(bell(*w)->property("iconName").toString(), QStringLiteral("notifications"));
    QCOMPARE(bell(*w)->property("filledIcon").toBool(), true);

    // The sheet follows the notices live: a newer pending text makes the SMS notice new again.
    save(*w, Kind::pendingMessages, "{'syncId':'m2','receivedAt':'2026-12-15T10:00:00','status':'Pending'}");
    QTRY_COMPARE(sections(*w), (QStringList{QStringLiteral("NEW"), QStringLiteral("EARLIER")}));
    QTRY_COMPARE(w->shown("notificationBadgeText")->property("text").toString(), QStringLiteral("1"));

    // A tap marks it seen, closes the sheet and opens its page.
    QVERIFY(w->click("notice_sms"));
    QTRY_VERIFY(!w->shown("noticesTitle"));
    QTRY_VERIFY(w->shown("pageTitle") && w->shown("pageTitle")->property("text").toString() == QLatin1String("SMS inbox"));
    QVERIFY(w->app->notices().unread.notices().isEmpty());
}

void TestNoticesWindow::keyboard() {
    std::unique_ptr<AppWindow> w(demoWindow());
    clearNotices(*w);
    save(*w, Kind::recurring, "{'syncId':'R','name':'Rent','amount':-1500,'nextDueDate':'2026-12-16'}");
    QTRY_COMPARE(bell(*w)->property("text").toString(), QStringLiteral("1 new notification"));
    bell(*w)->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&w->window, Qt::Key_Return);
    QTRY_VERIFY(w->shown("notice_bill:R"));
    QTRY_VERIFY(w->shown("notice_bill:R")->hasActiveFocus());
    QTest::keyClick(&w->window, Qt::Key_Escape);
    QTRY_VERIFY(!w->shown("noticesTitle"));
    QCOMPARE(w->app->notices().unread.notices().size(), 1); // closing marks nothing

    bell(*w)->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&w->window, Qt::Key_Return);
    QTRY_VERIFY(w->shown("notice_bill:R") && w->shown("notice_bill:R")->hasActiveFocus());
    QTest::keyClick(&w->window, Qt::Key_Return);
    QTRY_VERIFY(w->shown("pageTitle") &&
                w->shown("pageTitle")->property("text").toString() == QLatin1String("Bills & recurring"));
    QVERIFY(w->app->notices().unread.notices().isEmpty());
}

QTEST_MAIN(TestNoticesWindow)
#include "test_notices_window.moc"
