// Pictures of the home dashboard on the OpenGL scene graph, under a virtual X server, on the demo with a
// bill due tomorrow: narrow and wide, amounts shown and hidden, in the light and the dark theme, in
// ELMARO_SCREENSHOT_DIR for a person to look at.

#include "app_window.h"
#include "data/models/kind.h"
#include "features/theme/app_look.h"
#include "json_text.h"
#include "wait_task.h"

#include <QImage>
#include <cmath>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

// Renders the home page in a real window and saves still frames of it as PNG files, with two
// checks on what was drawn. Each test opens its own window, waits for the restore, signs in
// locally and waits for the page before it touches the theme or the size. One test runs over data
// rows of size, privacy and theme. The others compare the bar's blur source with the bar's own
// place, and a pixel of the badge with the theme's colour.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

class TestAppHomeScreenshot : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests; if it fails, Qt Test skips them all.
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
    void narrowBarOverItsPage_data();
    void narrowBarOverItsPage();
    void balanceBadgeAfterALiveSwitch();
};

void TestAppHomeScreenshot::pictures_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("dark");
    // The three loops make 2 x 2 x 2 = 8 rows, tagged like "narrow hidden dark".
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
    // Waits for the first bill row, so the picture is not taken before the upcoming card has
    // filled.
    QTRY_VERIFY(w.shown("upcomingRow0"));
    // Moves the pointer into the bottom right corner, (416, 1496) in a narrow window, so no hover
    // from the click on the eye stays in the picture.
    QTest::mouseMove(&w.window, QPoint(size.width() - 4, size.height() - 4));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    // The name carries all three choices, as in home_narrow_hidden_dark.png, so no row overwrites
    // another's picture.
    const QString name = QStringLiteral("home_%1_%2_%3.png")
                             .arg(size.width() < 840 ? QStringLiteral("narrow") : QStringLiteral("wide"),
                                  hidden ? QStringLiteral("hidden") : QStringLiteral("shown"),
                                  dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(savePicture(picture, name));
}

namespace {
// Searches depth first, starting with the item itself; subclasses match too, and null means no
// match.
QQuickItem* firstOfClass(QQuickItem* at, const char* className) {
    if (at->inherits(className)) return at;
    for (QQuickItem* child : at->childItems())
        if (QQuickItem* hit = firstOfClass(child, className)) return hit;
    return nullptr;
}
} // namespace

void TestAppHomeScreenshot::narrowBarOverItsPage_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}
// A window made narrow from wide: the floating bar frosts the part of the page right behind it, not a copy
// of the page from where the rail once pushed it.
void TestAppHomeScreenshot::narrowBarOverItsPage() {
    QFETCH(bool, dark);
    AppWindow w({1200, 800}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("homeScreen"));
    QVERIFY(w.setDark(dark));
    // The rail must have been shown before the resize, or the page would never have been moved
    // from its wide position.
    QTRY_VERIFY(w.shown("railAdd"));
    w.resize({420, 800});
    QTRY_VERIFY(w.shown("bottomBar"));
    QVERIFY(w.settle());
    QQuickItem* bar = w.shown("bottomBar");
    QVERIFY(bar->property("blurs").toBool()); // OpenGL
    QQuickItem* copy = nullptr;
    QTRY_VERIFY((copy = firstOfClass(bar, "QQuickShaderEffectSource")));
    auto* behind = bar->property("behind").value<QQuickItem*>();
    QVERIFY(behind);
    // The expected rectangle is the bar's own, mapped into the coordinates of the item behind it.
    // Both sides are read again on each try, so the layout may still be settling.
    QTRY_COMPARE(copy->property("sourceRect").toRectF(),
                 QRectF(bar->mapToItem(behind, QPointF(0, 0)), QSizeF(bar->width(), bar->height())));
    QTest::mouseMove(&w.window, QPoint(2, 2));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    QVERIFY(savePicture(picture, QStringLiteral("shell_narrow_gl_%1.png").arg(dark ? "dark" : "light")));
}

// From dark to light while the window is open: the Balance badge keeps its disc in the new theme's ink.
void TestAppHomeScreenshot::balanceBadgeAfterALiveSwitch() {
    AppWindow w({420, 900}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("balanceCard"));
    QVERIFY(w.setDark(true));
    // Draws the dark theme once, so the switch below starts from a badge already painted dark.
    QVERIFY(!stillPicture(w.window).isNull());
    QVERIFY(w.setDark(false));
    QQuickItem* disc = w.shown("balanceBadge");
    QVERIFY(disc);
    const QImage picture = stillPicture(w.window);
    // Saved before the colours are compared, so a failure still leaves a picture to look at.
    QVERIFY(savePicture(picture, QStringLiteral("home_after_switch_light.png")));
    // Takes a point 4 units inside the disc's left edge at mid height. Scene positions are logical
    // and the picture is in device pixels: at a ratio of 2, (30, 100) becomes (60, 200).
    const QPoint at = (disc->mapToScene(QPointF(4, disc->height() / 2)) * w.window.devicePixelRatio()).toPoint();
    const QColor shown = picture.pixelColor(at);
    const QColor ink = w.evaluate(QStringLiteral("Theme.inverseSurface")).value<QColor>();
    // Only lightness is compared, on a scale of 0 to 1, so a small rendering difference passes but
    // a disc left in the other theme's ink does not.
    QVERIFY2(std::abs(shown.lightnessF() - ink.lightnessF()) < 0.08,
             qPrintable(QStringLiteral("the disc shows %1, the theme's is %2").arg(shown.name(), ink.name())));
}

QTEST_MAIN(TestAppHomeScreenshot)
#include "test_app_home_screenshot.moc"
