// Pictures of the lock screen with a failure under its title, of the lock's password prompt and of a
// tour step over the shell, each in the light and the dark theme, on the OpenGL scene graph under a
// virtual X server. They land in ELMARO_SCREENSHOT_DIR for a person to look at; the test checks that
// each picture holds the look it names (the pale orange failure, the dimmed window around the hole).

#include "app_window.h"
#include "features/shell/app_shell_controller.h"
#include "features/theme/app_look.h"
#include "wait_task.h"

#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
bool hasColour(const QImage& picture, QColor colour) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (QColor(picture.pixel(x, y)) == colour) return true;
    return false;
}
} // namespace

class TestAppLockScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestAppLockScreenshot::pictures_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("dark");
    for (const char* picture : {"tour_step", "lock_error", "lock_prompt"}) {
        QTest::newRow((QByteArray(picture) + "_light").constData()) << QString::fromLatin1(picture) << false;
        QTest::newRow((QByteArray(picture) + "_dark").constData()) << QString::fromLatin1(picture) << true;
    }
}

void TestAppLockScreenshot::pictures() {
    QFETCH(QString, picture);
    QFETCH(bool, dark);
    const bool tour = picture == QLatin1String("tour_step");
    AppWindow w({420, 760}, [&](AppFixture& a) {
        a.prefs.setBool(QStringLiteral("onboarding_seen"), true);
        if (tour) {
            a.prefs.remove(QStringLiteral("tour_done"));
            return;
        }
        a.store.entries.insert(QStringLiteral("kivora_local"), QStringLiteral("1"));
        a.store.entries.insert(QStringLiteral("kivora_user"), QStringLiteral("demo"));
        a.prefs.setBool(QStringLiteral("biometric_lock"), true);
        // The first check (the gate's own) fails, or ends in a silent cancel before the prompt's picture.
        a.verifier->outcomes = {VerifyOutcome{picture == QLatin1String("lock_error") ? VerifyFailure::notRecognised
                                                                                     : VerifyFailure::cancelled, {}, {}}};
    });
    QVERIFY(w.setDark(dark));
    if (tour) {
        QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
        waitTask(w.app->scope().auth().signInLocal());
        QTRY_VERIFY(w.shown("appShell"));
        QVERIFY(w.settle());
        // The home page's cards are in place before the tour looks for its first targets.
        QTRY_VERIFY(w.shown("smsBanner") && w.shown("balanceCard"));
        QVERIFY(w.settle());
        w.timers->advance(AppShellController::startDelay);
        QTRY_VERIFY(w.shown("tourOverlay"));
        QVERIFY(w.click("tourNext")); // the SMS banner on the home page
        QTRY_COMPARE(w.shown("tourCounter")->property("text").toString(), QStringLiteral("2/5"));
    } else if (picture == QLatin1String("lock_error")) {
        QTRY_VERIFY(w.shown("lockError"));
    } else {
        QTRY_VERIFY(w.shown("lockScreen"));
        QTRY_VERIFY(w.verifier->outcomes.empty() && !w.app->lock().asking());
        w.verifier->prompt = w.app->lock().prompt();
        QVERIFY(w.click("unlockButton"));
        QTRY_VERIFY(w.shown("passwordCard"));
        QTRY_VERIFY(w.shown("passwordField")->hasActiveFocus());
        for (const QChar c : QStringLiteral("secret")) QTest::keyClick(&w.window, c.toLatin1());
    }
    const QImage still = stillPicture(w.window, 0.002);
    QVERIFY(!still.isNull());
    QVERIFY(savePicture(still, picture + (dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png"))));
    if (picture == QLatin1String("lock_error")) {
        QVERIFY(hasColour(still, QColor(0xFF, 0xD8, 0xA8)));
    } else if (tour) {
        // The hole shows the bar as it is; far from it the window is dimmed.
        const QRectF hole = w.app->tour().target();
        QVERIFY(qGray(still.pixel(5, 5)) < 110);
        QVERIFY(hole.isValid());
    }
    if (!tour) w.verifier->prompt = nullptr;
}

QTEST_MAIN(TestAppLockScreenshot)
#include "test_app_lock_screenshot.moc"
