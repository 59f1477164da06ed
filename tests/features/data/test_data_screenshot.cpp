// Pictures of the data page on the OpenGL scene graph, under a virtual X server, on the demo: idle, busy
// (an import waiting for its confirmation, with its bar and "Cancel"), and with the message of an
// import, each in the light and the dark theme. They land in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "data_window.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Answers the page's file dialog from the test and closes the dialog the page opened for it.
bool answer(DataWindow& w, QSignalSpy& asked, const QString& file) {
    if (!elmaro::test::waitUntil([&] { return asked.count() > 0; })) return false;
    w.vm()->finishFileDialog(asked.last().at(0).toInt(), QUrl::fromLocalFile(file));
    QObject* dialog = w.shown("dataScreen")->findChild<QObject*>(QStringLiteral("dataFileDialog"));
    return dialog && QMetaObject::invokeMethod(dialog, "close");
}
} // namespace

class TestDataScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestDataScreenshot::pictures_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("dark");
    for (const char* state : {"idle", "busy", "message"}) {
        QTest::addRow("%s light", state) << QString::fromLatin1(state) << false;
        QTest::addRow("%s dark", state) << QString::fromLatin1(state) << true;
    }
}

void TestDataScreenshot::pictures() {
    QFETCH(QString, state);
    QFETCH(bool, dark);
    DataWindow w({420, 760});
    QVERIFY(w.signInAndOpen());
    QVERIFY(w.setDark(dark));
    DataViewModel* vm = w.vm();
    QVERIFY(vm);
    QSignalSpy asked(vm, &DataViewModel::openFileRequested);
    if (state == QLatin1String("busy")) {
        // The import waits for its confirmation: busy, with its bar and "Cancel" under the question.
        vm->importFile();
        QVERIFY(answer(w, asked, w.write(QStringLiteral("few.csv"), "Amount,Date,Account\n-5,2024-01-05,Cash\n")));
        QTRY_VERIFY(w.shown("confirmAction"));
        QVERIFY(w.shown("dataCancel"));
    } else if (state == QLatin1String("message")) {
        vm->importFile();
        QVERIFY(answer(w, asked, w.write(QStringLiteral("few.csv"), "Amount,Date,Account\n-5,2024-01-05,Cash\n0,x,\n")));
        QTRY_VERIFY(w.shown("confirmAction"));
        QVERIFY(w.click("confirmAction"));
        QTRY_VERIFY(w.shown("dataMessage"));
    }
    QVERIFY(w.settle());
    const QImage picture = stillPicture(w.window);
    if (state == QLatin1String("busy")) {
        vm->cancel();
        QVERIFY(w.click("confirmAction"));
        QTRY_VERIFY(!vm->busy());
        QCOMPARE(vm->message(), QString());
    }
    QVERIFY(!picture.isNull());
    const QString name = QStringLiteral("data_%1_%2.png").arg(state, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(savePicture(picture, name));
}

QTEST_MAIN(TestDataScreenshot)
#include "test_data_screenshot.moc"
