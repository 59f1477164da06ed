// Pictures of the console in the light and the dark theme, on the OpenGL scene graph under a virtual X
// server: the overview with its tiles, bars and counts, and the users page with a card's menu open. They
// land in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "admin_window.h"
#include "features/theme/app_look.h"

#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

class TestAdminScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestAdminScreenshot::pictures_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    for (const char* page : {"overview", "users_menu"}) {
        QTest::addRow("%s light", page) << QString::fromLatin1(page) << false;
        QTest::addRow("%s dark", page) << QString::fromLatin1(page) << true;
    }
}

void TestAdminScreenshot::pictures() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    AdminWindow w({420, 760});
    QVERIFY(w.setDark(dark));
    QVERIFY(w.signInAdmin());
    if (page == QLatin1String("users_menu")) {
        QVERIFY(w.click("adminTab1"));
        QTRY_VERIFY(w.shown("userCard1"));
        QQuickItem* card = w.shown("userCard1");
        QQuickItem* more = findItem(card, QLatin1String("userMenuButton"));
        QVERIFY(more);
        QTest::mouseClick(&w.window, Qt::LeftButton, {}, centreOf(more));
        QTRY_VERIFY(w.shown("menuStatus"));
    }
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    const QString name = QStringLiteral("admin_%1_%2.png").arg(page, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(savePicture(picture, name));
}

QTEST_MAIN(TestAdminScreenshot)
#include "test_admin_screenshot.moc"
