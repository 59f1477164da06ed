// Pictures of the home dashboard on the OpenGL scene graph, under a virtual X server, on the demo with a
// bill due tomorrow: narrow and wide, amounts shown and hidden, in the light and the dark theme, in
// ELMARO_SCREENSHOT_DIR for a person to look at.

#include "app_window.h"
#include "data/models/kind.h"
#include "features/theme/app_look.h"
#include "json_text.h"
#include "wait_task.h"

#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

class TestAppHomeScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestAppHomeScreenshot::pictures_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("dark");
    for (const bool wide : {false, true})
        for (const bool hidden : {false, true})
            for (const bool dark : {false, true})
                QTest::addRow("%s %s %s", wide ? "wide" : "narrow", hidden ? "hidden" : "shown", dark ? "dark" : "light")
                    << (wide ? QSize(1200, 1500) : QSize(420, 1500)) << hidden << dark;
}

void TestAppHomeScreenshot::pictures() {
    QFETCH(QSize, size);
    QFETCH(bool, hidden);
    QFETCH(bool, dark);
    AppWindow w(size, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("homeScreen"));
    QTRY_VERIFY(w.app->scope().data().state()->loaded());
    waitTask(w.app->scope().data().save(Kind::recurring, Record::fromJson(jsonOf(
        "{'name':'Water','amount':-900,'isBill':true,'frequency':'Monthly','nextDueDate':'2026-12-16'}"))));
    QVERIFY(w.setDark(dark));
    if (hidden) QVERIFY(w.click("privacyEye"));
    QTRY_VERIFY(w.shown("upcomingRow0"));
    QTest::mouseMove(&w.window, QPoint(size.width() - 4, size.height() - 4));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    const QString name = QStringLiteral("home_%1_%2_%3.png")
                             .arg(size.width() < 840 ? QStringLiteral("narrow") : QStringLiteral("wide"),
                                  hidden ? QStringLiteral("hidden") : QStringLiteral("shown"),
                                  dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(savePicture(picture, name));
}

QTEST_MAIN(TestAppHomeScreenshot)
#include "test_app_home_screenshot.moc"
