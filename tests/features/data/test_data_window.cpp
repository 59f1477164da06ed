// The data page in the application's window on the demo: its title and chips, the ticks from the mouse
// and the keyboard disabling the backup, exports through the file dialog as the user answers it, and a
// narrow window that wraps the texts instead of cutting them.

#include "data/models/kind.h"
#include "data/models/views.h"
#include "data_window.h"
#include "wait_until.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {

// The shown button of the dialog (or any popup) with that text.
QQuickItem* dialogButton(QQuickItem* from, const QString& text) {
    const QList<QQuickItem*> children = from->childItems();
    for (QQuickItem* child : children) {
        if (!child->isVisible()) continue;
        if (child->inherits("QQuickAbstractButton") && child->property("text").toString() == text) return child;
        if (QQuickItem* hit = dialogButton(child, text)) return hit;
    }
    return nullptr;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestDataWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    // The page's dialogs make no selection they cannot make.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("FileDialog: Cannot set"))); }
    void ticksAndImport();
    void exportsThroughTheDialog();
    void importThroughTheDialog();
    void narrowWindowKeepsEverything();
    void saveDialogAsksBeforeReplacing();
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

void TestDataWindow::exportsThroughTheDialog() {
    DataWindow w;
    QVERIFY(w.signInAndOpen());
    QObject* dialog = w.root->findChild<QObject*>(QStringLiteral("dataFileDialog"));
    QVERIFY(dialog);
    const QString documents = w.dir.filePath(QStringLiteral("docs"));
    const QString proposed = QDir(documents).filePath(QStringLiteral("elmaro-vendimo_2026-12-15_1200.json"));

    // The backup, saved under the proposed name with the dialog's own button.
    QVERIFY(w.click("dataExportJson"));
    QTRY_VERIFY(dialog->property("visible").toBool());
    QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(documents));
    QCOMPARE(dialog->property("selectedFile").toUrl(), QUrl::fromLocalFile(proposed));
    QVERIFY(w.settle());
    QQuickItem* save = dialogButton(w.window.contentItem(), QStringLiteral("Save"));
    QVERIFY(save);
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, centreOf(save));
    QTRY_VERIFY(w.text("dataMessageText").startsWith(QLatin1String("Exported ")));
    QVERIFY(OrderedJson::parse(readAll(proposed).toStdString()).is_object());

    // The transactions, into another folder: the dialog answers with a file: URL of the folder and name.
    QVERIFY(QDir().mkpath(w.dir.filePath(QStringLiteral("elsewhere"))));
    const QString chosen = w.dir.filePath(QStringLiteral("elsewhere/mine.csv"));
    QVERIFY(w.click("dataExportCsv"));
    QTRY_VERIFY(dialog->property("visible").toBool());
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(w.dir.filePath(QStringLiteral("elsewhere"))));
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(chosen));
    QVERIFY(QMetaObject::invokeMethod(dialog, "accepted"));
    QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
    QTRY_VERIFY(w.text("dataMessageText").startsWith(QLatin1String("Exported ")));
    QVERIFY(w.text("dataMessageText").endsWith(QLatin1String(" transactions.")));
    QVERIFY(readAll(chosen).startsWith("Date,Amount,Currency,"));

    // Cancelled: nothing written, nothing said.
    QVERIFY(w.settle());
    const QStringList exports{QStringLiteral("*.json"), QStringLiteral("*.csv")};
    const QStringList before = QDir(documents).entryList(exports, QDir::Files);
    QVERIFY(w.click("dataExportJson"));
    QTRY_VERIFY(dialog->property("visible").toBool());
    QVERIFY(w.settle());
    QQuickItem* cancel = dialogButton(w.window.contentItem(), QStringLiteral("Cancel"));
    QVERIFY(cancel);
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, centreOf(cancel));
    QTRY_VERIFY(!w.shown("dataBusy"));
    QVERIFY(!w.shown("dataMessage"));
    QCOMPARE(QDir(documents).entryList(exports, QDir::Files), before);
}

// The built-in save dialog of an export: the proposed name stands in its name field and stays there when
// the user goes to another folder; Return in the field saves; a name already taken asks first, and "Cancel"
// goes back to the dialog with nothing written, "Replace" writes. The next export opens where this one went.
void TestDataWindow::saveDialogAsksBeforeReplacing() {
    DataWindow w;
    QVERIFY(w.signInAndOpen());
    w.window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QObject* dialog = w.root->findChild<QObject*>(QStringLiteral("dataFileDialog"));
    QVERIFY(dialog);
    const QString proposed = QStringLiteral("elmaro-vendimo_2026-12-15_1200.json");
    const QString elsewhere = w.dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString taken = QDir(elsewhere).filePath(proposed);
    QFile old(taken);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    auto nameField = [&]() -> QQuickItem* {
        QQuickItem* field = nullptr;
        const bool found = waitUntil([&] {
            const QList<QQuickItem*> all = [&] {
                QList<QQuickItem*> out;
                collectItems(w.window.contentItem(), QLatin1String("fileNameTextField"), out);
                return out;
            }();
            for (QQuickItem* f : all)
                if (f->isVisible()) field = f;
            return field != nullptr;
        });
        return found ? field : nullptr;
    };
    auto panel = [&]() -> QObject* {
        QQuickItem* field = nameField();
        for (QObject* at = field; at; at = at->parent())
            if (at->inherits("QQuickFileDialogImpl")) return at;
        for (QQuickItem* at = field; at; at = at->parentItem())
            if (at->inherits("QQuickPopupItem")) return at->parent();
        return nullptr;
    };

    QVERIFY(w.click("dataExportJson"));
    QTRY_VERIFY(dialog->property("visible").toBool());
    QVERIFY(w.settle());
    QQuickItem* field = nameField();
    QVERIFY(field);
    QTRY_COMPARE(field->property("text").toString(), proposed);
    QObject* drawn = panel();
    QVERIFY(drawn);
    // Another folder, as the dialog's breadcrumb or list goes there: the name stays.
    drawn->setProperty("currentFolder", QUrl::fromLocalFile(elsewhere));
    QTRY_COMPARE(drawn->property("currentFolder").toUrl(), QUrl::fromLocalFile(elsewhere));
    QTRY_COMPARE(field->property("text").toString(), proposed);
    // Return in the field saves there; the name is taken, so the question comes first.
    field->forceActiveFocus();
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_VERIFY(w.shown("confirmAction"));
    QVERIFY(w.shown("confirmTitle")->property("text").toString().contains(proposed));
    QCOMPARE(w.shown("confirmAction")->property("text").toString(), QStringLiteral("Replace"));
    QVERIFY(w.click("confirmCancel"));
    // Back in the dialog, in that folder with that name; nothing written.
    QTRY_VERIFY(dialog->property("visible").toBool());
    QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(elsewhere));
    QTRY_COMPARE(nameField()->property("text").toString(), proposed);
    QCOMPARE(readAll(taken), QByteArray("old"));
    QVERIFY(!w.shown("dataMessage"));
    // The same again, replaced this time.
    QVERIFY(w.settle());
    nameField()->forceActiveFocus();
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_VERIFY(w.shown("confirmAction"));
    QVERIFY(w.click("confirmAction"));
    QTRY_VERIFY(w.text("dataMessageText").startsWith(QLatin1String("Exported ")));
    QVERIFY(OrderedJson::parse(readAll(taken).toStdString()).is_object());
    // The next export opens in that folder.
    QVERIFY(w.settle());
    QVERIFY(w.click("dataExportCsv"));
    QTRY_VERIFY(dialog->property("visible").toBool());
    QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(elsewhere));
    QTRY_VERIFY(nameField()->property("text").toString().endsWith(QLatin1String(".csv")));
    QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
    QTRY_VERIFY(!w.shown("dataBusy"));
    // The import's open dialog after the saves, twice: no stale selection is carried into it.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(w.settle());
        QVERIFY(w.click("dataImport"));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        QTRY_VERIFY(!w.shown("dataBusy"));
    }
}

// A file chosen in the page's own dialog (its answer a file: URL) and the question answered with its button:
// rows no record may hold are skipped with their reason and line, a name with a NUL finds its category.
void TestDataWindow::importThroughTheDialog() {
    DataWindow w;
    QVERIFY(w.signInAndOpen());
    DataController& data = w.app->scope().data();
    QString food;
    for (const Category& c : data.state()->categories())
        if (c.isExpense()) {
            food = c.name();
            break;
        }
    QVERIFY(!food.isEmpty());
    const int categories = int(data.state()->recordsOf(Kind::categories).liveCount());
    const int txns = int(data.state()->recordsOf(Kind::transactions).liveCount());
    QByteArray named = food.toUtf8();
    named.insert(1, '\0');
    const QString file =
        w.write(QStringLiteral("bank.csv"),
                "Amount,Date,Category,Note\n-12.345,2024-01-05," + named +
                    ",lunch\n"
                    "123456789012345678901234567890,2024-01-06,,\n-1e15,2024-01-07,,\nNaN,2024-01-08,,\n");
    QVERIFY(!file.isEmpty());
    QObject* dialog = w.root->findChild<QObject*>(QStringLiteral("dataFileDialog"));
    QVERIFY(dialog);
    QVERIFY(w.click("dataImport"));
    QTRY_VERIFY(dialog->property("visible").toBool());
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(file));
    QVERIFY(QMetaObject::invokeMethod(dialog, "accepted"));
    QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
    QTRY_VERIFY(w.shown("confirmAction"));
    const QString skipped =
        QStringLiteral("3 row(s) skipped: 1 with no amount that reads as a number (line 5); 2 with "
                       "an amount above 999,999,999,999.99 (lines 3, 4).");
    QCOMPARE(w.text("confirmMessage"),
             QStringLiteral("1 wallets, 1 transactions.\nAll of them are added: none is on this device "
                            "yet.\n1 amount(s) with more than two decimals are kept to the "
                            "cent.\n") +
                 skipped);
    QVERIFY(w.settle());
    QVERIFY(w.click("confirmAction"));
    QTRY_VERIFY(w.text("dataMessageText").startsWith(QLatin1String("Imported 2 records.")));
    QVERIFY(w.text("dataMessageText").endsWith(skipped));
    QCOMPARE(int(data.state()->recordsOf(Kind::categories).liveCount()), categories);
    QCOMPARE(int(data.state()->recordsOf(Kind::transactions).liveCount()), txns + 1);
    bool found = false;
    for (const Txn& t : data.state()->transactions())
        if (t.note() == QStringLiteral("lunch")) {
            found = true;
            QCOMPARE(t.amount(), -12.35);
            const auto category = data.state()->categoryById().constFind(*t.categorySyncId());
            QVERIFY(category != data.state()->categoryById().constEnd());
            QCOMPARE(category->name(), food);
        }
    QVERIFY(found);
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
