// Pictures of the application's root on the OpenGL scene graph, under a virtual X server: the first
// welcome slide, and the shell of the demo narrow and wide. They land in ELMARO_SCREENSHOT_DIR for a
// person to look at; the test checks only that each picture holds more than one colour.

#include "app_window.h"
#include "features/theme/app_look.h"

#include <QDir>
#include <QImage>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
void save(AppWindow& w, const QString& name) {
    QVERIFY(w.settle());
    QTest::qWait(700); // the pages' own fades
    const QImage picture = w.window.grabWindow();
    QVERIFY(!picture.isNull());
    QVERIFY(picture.pixel(5, 5) != picture.pixel(picture.width() / 2, picture.height() / 2) ||
            picture.pixel(5, 5) != picture.pixel(picture.width() / 3, picture.height() - 40));
    const QString dir = qEnvironmentVariable("ELMARO_SCREENSHOT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    QVERIFY(picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}
} // namespace

class TestAppScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures();
};

void TestAppScreenshot::pictures() {
    AppWindow w({420, 760});
    QTRY_COMPARE(w.router().location(), QStringLiteral("/welcome"));
    save(w, QStringLiteral("app_welcome"));

    w.app->services().preferences().setBool(QStringLiteral("onboarding_seen"), true);
    w.router().go(QStringLiteral("/login"));
    save(w, QStringLiteral("app_login"));
    w.openDemo();
    QTRY_VERIFY(w.shown("appShell"));
    save(w, QStringLiteral("app_shell_narrow"));
    w.resize({1100, 760});
    QTRY_VERIFY(w.shown("navigationRail"));
    save(w, QStringLiteral("app_shell_wide"));
}

QTEST_MAIN(TestAppScreenshot)
#include "test_app_screenshot.moc"
