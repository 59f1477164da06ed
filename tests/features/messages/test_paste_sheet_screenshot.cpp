// Pictures of the paste sheet on the OpenGL scene graph, under a virtual X server: empty, and holding a
// paste of three texts of which two are money, in the light and the dark theme, on the demo. They land in
// ELMARO_SCREENSHOT_DIR for a person to look at.

#include "paste_window.h"
#include "messages_fixture.h"

#include <QDir>
#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Two pictures a few frames apart are the same: every transition and fade has ended.
QImage stillPicture(PasteWindow& w) {
    QImage last = w.window.grabWindow();
    QImage now;
    const bool still = elmaro::test::waitUntil([&] {
        QTest::qWait(100);
        now = w.window.grabWindow();
        const bool same = now == last;
        last = now;
        return same;
    });
    return still ? now : QImage();
}
} // namespace

class TestPasteSheetScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }

    void pictures_data() {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("dark");
        QTest::newRow("empty light") << false << false;
        QTest::newRow("empty dark") << false << true;
        QTest::newRow("filled light") << true << false;
        QTest::newRow("filled dark") << true << true;
    }
    void pictures() {
        QFETCH(bool, filled);
        QFETCH(bool, dark);
        PasteWindow w({420, 760});
        QVERIFY(w.signIn());
        QVERIFY(w.setDark(dark));
        QVERIFY(w.openSheet());
        if (filled) {
            QGuiApplication::clipboard()->setText(received() + QStringLiteral("\n\n") + failureNotice() +
                                                  QStringLiteral("\n\n") +
                                                  shopPayment(QStringLiteral("QAB1CD2EF6"), QStringLiteral("0.00")));
            QVERIFY(w.click("pasteButton"));
            QTRY_COMPARE(w.text("pasteCount"), QStringLiteral("2 of 3 are money"));
            // The focus ring shows on the button the keyboard reached.
            QTest::keyClick(&w.window, Qt::Key_Tab);
        }
        const QImage picture = stillPicture(w);
        QVERIFY(!picture.isNull());
        const QString dir = qEnvironmentVariable("ELMARO_SCREENSHOT_DIR", QDir::tempPath());
        QDir().mkpath(dir);
        const QString name = QStringLiteral("paste_sheet_%1_%2.png")
                                 .arg(filled ? QStringLiteral("filled") : QStringLiteral("empty"),
                                      dark ? QStringLiteral("dark") : QStringLiteral("light"));
        QVERIFY(picture.save(dir + QLatin1Char('/') + name));
    }
};

QTEST_MAIN(TestPasteSheetScreenshot)
#include "test_paste_sheet_screenshot.moc"
