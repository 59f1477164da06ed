// Pictures of the reports page on the OpenGL scene graph, under a virtual X server, on the demo: this
// month, this year, a selected slice of the donut and hidden amounts, each in the light and the dark
// theme, in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "features/theme/app_look.h"
#include "reports_window.h"

#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

class TestReportsScreenshots : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestReportsScreenshots::pictures_data() {
    QTest::addColumn<QString>("shot");
    QTest::addColumn<bool>("dark");
    for (const char* shot : {"month", "year", "slice", "hidden"}) {
        QTest::addRow("%s light", shot) << QString::fromLatin1(shot) << false;
        QTest::addRow("%s dark", shot) << QString::fromLatin1(shot) << true;
    }
}

void TestReportsScreenshots::pictures() {
    QFETCH(QString, shot);
    QFETCH(bool, dark);
    ReportsWindow w({420, 900});
    QVERIFY(w.open());
    QVERIFY(w.setDark(dark));
    ReportsScreenViewModel* vm = w.vm();
    QVERIFY(vm);
    QTest::mouseMove(&w.window, QPoint(w.window.width() - 4, 4));
    if (shot == QLatin1String("year")) vm->chooseSpan(QStringLiteral("year"));
    if (shot == QLatin1String("hidden")) w.app->ui().privacy()->toggle();
    if (shot == QLatin1String("slice") || shot == QLatin1String("hidden")) {
        QVERIFY(w.scrollTo("categoryCard"));
        if (shot == QLatin1String("slice")) {
            w.hoverSlice(1);
            QTRY_COMPARE(vm->touched(), 1);
            QTest::mouseMove(&w.window, QPoint(w.window.width() - 4, 4));
            QTRY_VERIFY(w.shown("sliceHead"));
            QTest::mouseClick(&w.window, Qt::LeftButton, {}, centreOf(findItem(w.shown("sliceTile0"), QLatin1String("sliceHead"))));
        }
    }
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    QVERIFY(savePicture(picture, QStringLiteral("reports_%1_%2.png").arg(shot, dark ? QStringLiteral("dark") : QStringLiteral("light"))));
}

QTEST_MAIN(TestReportsScreenshots)
#include "test_reports_screenshots.moc"
