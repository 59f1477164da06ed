// Pictures of the paste sheet on the OpenGL scene graph, under a virtual X server: empty, and holding a
// paste of three texts of which two are money, in the light and the dark theme, on the demo. They land in
// ELMARO_SCREENSHOT_DIR for a person to look at.

#include "paste_window.h"
#include "messages_fixture.h"

#include <QDir>
#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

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
        const QImage picture = stillPicture(w.window);
        QVERIFY(!picture.isNull());
        const QString name = QStringLiteral("paste_sheet_%1_%2.png")
                                 .arg(filled ? QStringLiteral("filled") : QStringLiteral("empty"),
                                      dark ? QStringLiteral("dark") : QStringLiteral("light"));
        QVERIFY(savePicture(picture, name));
    }
};

QTEST_MAIN(TestPasteSheetScreenshot)
#include "test_paste_sheet_screenshot.moc"
