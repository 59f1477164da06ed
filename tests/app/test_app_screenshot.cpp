// Pictures of the application's root on the OpenGL scene graph, under a virtual X server: the first
// welcome slide, the sign-in page, the code page and the shell of the demo narrow and wide, each in the
// light and the dark theme. They land in ELMARO_SCREENSHOT_DIR for a person to look at; the test checks
// that each picture holds more than one colour and that its icons are drawn from the icon font.

#include "app_window.h"
#include "features/theme/app_look.h"

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Every icon shown in the window uses one of the icon font's two families.
bool iconsFromTheIconFont(AppWindow& w, QString& wrong) {
    QList<QQuickItem*> glyphs;
    collectItems(w.window.contentItem(), QLatin1String("kitIconGlyph"), glyphs);
    for (QQuickItem* glyph : glyphs) {
        if (!glyph->isVisible()) continue;
        const QString family = QFontInfo(glyph->property("font").value<QFont>()).family();
        if (family != AppLook::iconFamily && family != AppLook::filledIconFamily) {
            wrong = glyph->property("text").toString() + QStringLiteral(" in ") + family;
            return false;
        }
    }
    return !glyphs.isEmpty();
}

// Shows the page in the window and waits until the root stack is still.
bool open(AppWindow& w, const QString& page) {
    if (page == QLatin1String("welcome")) return elmaro::test::waitUntil([&] { return w.router().location() == "/welcome"; });
    w.app->services().preferences().setBool(QStringLiteral("onboarding_seen"), true);
    w.router().go(QStringLiteral("/login"));
    if (!elmaro::test::waitUntil([&] { return w.router().location() == "/login"; }) || !w.settle()) return false;
    if (page == QLatin1String("code")) {
        w.router().push(QStringLiteral("/verify?email=amina%40example.com&devCode=123456"));
    } else if (page.startsWith(QLatin1String("shell"))) {
        w.openDemo();
        if (!elmaro::test::waitUntil([&] { return w.shown("appShell"); })) return false;
        if (page == QLatin1String("shell_wide")) w.resize({1100, 760});
        if (!elmaro::test::waitUntil([&] { return w.shown(page == QLatin1String("shell_wide") ? "navigationRail" : "bottomBar"); }))
            return false;
    }
    return w.settle();
}
} // namespace

class TestAppScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestAppScreenshot::pictures_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    for (const char* page : {"welcome", "login", "code", "shell_narrow", "shell_wide"}) {
        QTest::addRow("%s light", page) << QString::fromLatin1(page) << false;
        QTest::addRow("%s dark", page) << QString::fromLatin1(page) << true;
    }
}

void TestAppScreenshot::pictures() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    AppWindow w({420, 760});
    QVERIFY(w.root);
    QVERIFY(w.setDark(dark));
    QVERIFY(open(w, page));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    QVERIFY(picture.pixel(5, 5) != picture.pixel(picture.width() / 2, picture.height() / 2) ||
            picture.pixel(5, 5) != picture.pixel(picture.width() / 3, picture.height() - 40));
    QString wrong;
    QVERIFY2(iconsFromTheIconFont(w, wrong), qPrintable(wrong));
    const QString name = QStringLiteral("app_%1_%2.png").arg(page, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(savePicture(picture, name));
}

QTEST_MAIN(TestAppScreenshot)
#include "test_app_screenshot.moc"
