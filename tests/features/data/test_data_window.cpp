// The data page in the application's window on the demo: its title and chips, the ticks from the mouse
// and the keyboard disabling the backup, and a narrow window that wraps the texts instead of cutting them.

#include "data_window.h"

#include "data/models/kind.h"
#include "wait_until.h"


#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

class TestDataWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void ticksAndImport();
    void narrowWindowKeepsEverything();
};

void TestDataWindow::ticksAndImport() {
    DataWindow w;
    QVERIFY(w.signInAndOpen());
    QCOMPARE(w.text("pageTitle"), QStringLiteral("Import & export"));
    DataViewModel* vm = w.vm();
    QVERIFY(vm);
    QVERIFY(w.shown("dataChip_wallets"));
    QVERIFY(w.shown("dataChip_wallets")->property("checked").toBool());
    QVERIFY(!w.shown("dataBusy"));
    QVERIFY(!w.shown("dataMessage"));

    QCOMPARE(w.text("dataSelectAll"), QStringLiteral("Select none"));
    QVERIFY(w.click("dataSelectAll"));
    QTRY_COMPARE(w.text("dataSelectAll"), QStringLiteral("Select all"));
    QVERIFY(!w.shown("dataExportJson")->isEnabled());
    QVERIFY(!w.shown("dataChip_wallets")->property("checked").toBool());

    // A chip ticks from the keyboard too.
    w.shown("dataChip_goals")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&w.window, Qt::Key_Space);
    QTRY_VERIFY(vm->selected().contains(Kind::goals));
    QTRY_VERIFY(w.shown("dataExportJson")->isEnabled());

}

void TestDataWindow::narrowWindowKeepsEverything() {
    DataWindow w({300, 640});
    QVERIFY(w.signInAndOpen());
    QQuickItem* row = w.shown("dataExportJson");
    QVERIFY(row);
    QQuickItem* page = w.shown("dataScreen");
    const QRectF inPage = row->mapRectToItem(page, QRectF(0, 0, row->width(), row->height()));
    QVERIFY(inPage.left() >= 0);
    QVERIFY(inPage.right() <= page->width());
    // The subtitle wraps onto more lines rather than being cut.
    QVERIFY(row->height() > 62);
}

QTEST_MAIN(TestDataWindow)
#include "test_data_window.moc"
