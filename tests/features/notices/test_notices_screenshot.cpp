// Pictures of the notices sheet on the OpenGL scene graph, under a virtual X server: full (new and
// earlier notices of every kind) and empty, in the light and the dark theme, over the demo's home page.
// They land in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "features/theme/app_look.h"
#include "notices_window.h"

#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

class TestNoticesScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }

    void pictures_data() {
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("dark");
        QTest::newRow("full light") << true << false;
        QTest::newRow("full dark") << true << true;
        QTest::newRow("empty light") << false << false;
        QTest::newRow("empty dark") << false << true;
    }
    void pictures() {
        QFETCH(bool, full);
        QFETCH(bool, dark);
        std::unique_ptr<AppWindow> w(demoWindow());
        QVERIFY(w->setDark(dark));
        clearNotices(*w);
        if (full) {
            save(*w, Kind::categories, "{'syncId':'food','name':'Groceries','type':'Expense'}");
            save(*w, Kind::budgets, "{'syncId':'G','categorySyncId':'food','amount':1000,'year':2026,'month':12}");
            save(*w, Kind::transactions,
                 "{'syncId':'tx1','amount':-930,'date':'2026-12-10T10:00:00','categorySyncId':'food'}");
            save(*w, Kind::recurring, "{'syncId':'R','name':'Rent','amount':-25000,'nextDueDate':'2026-12-14'}");
            save(*w, Kind::recurring, "{'syncId':'P','name':'Power','amount':-3200,'nextDueDate':'2026-12-17'}");
            save(*w, Kind::pendingMessages, "{'syncId':'m1','receivedAt':'2026-12-15T09:00:00','status':'Pending'}");
            save(*w, Kind::pendingMessages, "{'syncId':'m2','receivedAt':'2026-12-14T09:00:00','status':'Pending'}");
            QTRY_VERIFY(w->app->notices().notices.notices().size() == 4);
            // Two seen earlier; the SMS and the overdue rent are new.
            const NoticeList all = w->app->notices().notices.notices();
            w->app->notices().seen.markSeen({all[2], all[3]});
        }
        QVERIFY(w->click("homeBell"));
        QTRY_VERIFY(w->shown("noticesTitle"));
        const QImage picture = stillPicture(w->window);
        QVERIFY(!picture.isNull());
        QVERIFY(savePicture(picture, QStringLiteral("notices_sheet_%1_%2.png")
                                         .arg(full ? QStringLiteral("full") : QStringLiteral("empty"),
                                              dark ? QStringLiteral("dark") : QStringLiteral("light"))));
    }
};

QTEST_MAIN(TestNoticesScreenshot)
#include "test_notices_screenshot.moc"
