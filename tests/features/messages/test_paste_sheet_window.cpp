// The paste sheet in the application's window on the demo: it rises with the field focused, Tab walks
// field, clipboard button and add button, the count follows the clipboard's paste, Enter on the add button
// adds and the sheet closes with its toast, also when the add comes before the sheet has finished rising;
// Escape dismisses it without storing or saying anything.

#include "paste_window.h"
#include "messages_fixture.h"

#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

class TestPasteSheetWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }

    void pasteCountAndAdd() {
        PasteWindow w;
        QVERIFY(w.signIn());
        QVERIFY(w.openSheet());
        QTRY_COMPARE(w.window.activeFocusItem(), w.shown("pasteField"));
        QCOMPARE(w.text("pasteTitle"), QStringLiteral("Paste money messages"));
        QVERIFY(!w.shown("pasteCount"));
        QVERIFY(!w.shown("addButton")->isEnabled());
        QCOMPARE(w.shown("addButton")->property("text").toString(), QStringLiteral("Add to the inbox"));

        // Typed text: the field takes it key by key and the count follows.
        for (const QChar c : QStringLiteral("Hello")) QTest::keyClick(&w.window, c.toLatin1());
        QTRY_COMPARE(w.text("pasteCount"), QStringLiteral("0 of 1 are money"));

        QGuiApplication::clipboard()->setText(received() + QStringLiteral("\n\n") + failureNotice());
        QTest::keyClick(&w.window, Qt::Key_Tab);
        QTRY_COMPARE(w.window.activeFocusItem(), w.shown("pasteButton"));
        QTest::keyClick(&w.window, Qt::Key_Return);
        QCOMPARE(w.text("pasteField"), received() + QStringLiteral("\n\n") + failureNotice());
        QTRY_COMPARE(w.text("pasteCount"), QStringLiteral("1 of 2 are money"));
        QTRY_VERIFY(w.shown("addButton")->isEnabled());
        QCOMPARE(w.shown("addButton")->property("text").toString(), QStringLiteral("Add 1 to the inbox"));

        QTest::keyClick(&w.window, Qt::Key_Tab);
        QTRY_COMPARE(w.window.activeFocusItem(), w.shown("addButton"));
        QTest::keyClick(&w.window, Qt::Key_Return);
        QTRY_VERIFY(!w.sheetOpen());
        QCOMPARE(w.toasts, QStringList{QStringLiteral("1 message added for review.")});
        QCOMPARE(w.pendingMessages(), 1);
    }

    void escapeDismisses() {
        PasteWindow w;
        QVERIFY(w.signIn());
        QVERIFY(w.openSheet());
        QGuiApplication::clipboard()->setText(received());
        QVERIFY(w.click("pasteButton"));
        QTRY_VERIFY(w.shown("addButton")->isEnabled());
        QTest::keyClick(&w.window, Qt::Key_Escape);
        QTRY_VERIFY(!w.sheetOpen());
        QVERIFY(w.toasts.isEmpty());
        QCOMPARE(w.pendingMessages(), 0);
    }

    // An add pressed while the sheet is still rising stores the messages, closes the sheet and toasts.
    void addDuringTheOpeningSlide() {
        PasteWindow w;
        QVERIFY(w.signIn());
        w.app->services().detach(w.app->pages().openPage(
            QUrl::fromLocalFile(QStringLiteral(ELMARO_TEST_QML_DIR "/SlowPasteHost.qml"))));
        QTRY_VERIFY(w.sheet() && w.sheet()->property("visible").toBool());
        QObject* sheet = w.sheet();
        QVERIFY(!sheet->property("opened").toBool());
        QQuickItem* field = sheet->findChild<QQuickItem*>(QStringLiteral("pasteField"));
        QQuickItem* add = sheet->findChild<QQuickItem*>(QStringLiteral("addButton"));
        QVERIFY(field && add);
        field->setProperty("text", received());
        QTRY_VERIFY(add->isEnabled());
        QVERIFY(!sheet->property("opened").toBool());
        QVERIFY(QMetaObject::invokeMethod(add, "clicked"));
        QTRY_VERIFY(!w.sheetOpen());
        QCOMPARE(w.toasts, QStringList{QStringLiteral("1 message added for review.")});
        QCOMPARE(w.pendingMessages(), 1);
    }

    void narrowWindowKeepsEverythingInside() {
        PasteWindow w({320, 520});
        QVERIFY(w.signIn());
        QVERIFY(w.openSheet());
        QGuiApplication::clipboard()->setText(received());
        QVERIFY(w.click("pasteButton"));
        QTRY_VERIFY(w.shown("addButton")->isEnabled());
        const QRectF add = w.shown("addButton")->mapRectToScene(QRectF(0, 0, w.shown("addButton")->width(),
                                                                       w.shown("addButton")->height()));
        QVERIFY(QRectF(0, 0, 320, 520).contains(add));
        const QQuickItem* count = w.shown("pasteCount");
        QVERIFY(count->mapRectToScene(QRectF(0, 0, count->width(), count->height())).right() <= 320);
    }
};

QTEST_MAIN(TestPasteSheetWindow)
#include "test_paste_sheet_window.moc"
