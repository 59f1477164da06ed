// Pop-ups in the application's window on the demo, in the light and the dark theme: drop-down lists (the
// budget editor's periods, the category editor's parents), a menu (the transactions list's wallet switch,
// with a wallet named with "&") and date pickers (the transaction and debt editors'). Each must draw an
// opaque panel of the theme under its entries, with ink that reads on it; then one pop-up of every other page
// that has one. The pictures land in ELMARO_SCREENSHOT_DIR. Built twice: on the software renderer and on
// OpenGL under a virtual X server.

#include "core/utils/dates.h"
#include "core/utils/ids.h"
#include "features/categories/category_result.h"
#include "data/models/kind.h"
#include "data/models/person.h"
#include "features/theme/app_colors.h"
#include "features/theme/app_look.h"
#include "still_picture.h"
#include "wait_task.h"
#include "wait_until.h"
#include "wallets/wallet_window.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cmath>

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {

const QString oddName = QStringLiteral("Cash & Card");
// What the window shows after a click comes within this, or the test fails with what is missing.
constexpr int shownBoundMs = 15000;

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}
QString hex(const QColor& c) { return c.name(QColor::HexRgb); }

QPoint pixelAt(AppWindow& w, const QQuickItem* item, QPointF at) {
    return (item->mapToScene(at) * w.window.devicePixelRatio()).toPoint();
}

// The strongest contrast between the panel's colour and a pixel inside the item: the core of its glyphs.
double inkContrast(AppWindow& w, const QImage& picture, const QQuickItem* item, const QColor& panel) {
    const QPoint from = pixelAt(w, item, QPointF(0, 0));
    const QPoint to = pixelAt(w, item, QPointF(item->width(), item->height()));
    double best = 1;
    for (int y = std::max(0, from.y()); y < std::min(picture.height(), to.y()); ++y)
        for (int x = std::max(0, from.x()); x < std::min(picture.width(), to.x()); ++x)
            best = std::max(best, AppColors::contrast(picture.pixelColor(x, y), panel));
    return best;
}

// The popup that shows the item, by walking up to the popup's own item.
QObject* popupOf(QQuickItem* item) {
    for (QQuickItem* at = item; at; at = at->parentItem())
        if (at->inherits("QQuickPopupItem")) return at->parent();
    return nullptr;
}

// The pop-ups shown in the window, Qt's own dialogs drawn in it included.
QList<QObject*> shownPopups(QQuickItem* at) {
    QList<QObject*> out;
    if (at->inherits("QQuickPopupItem") && at->parent() && at->parent()->property("visible").toBool()) out << at->parent();
    for (QQuickItem* child : at->childItems()) out << shownPopups(child);
    return out;
}

// Scrolls every flickable around the item so that its centre is in view; the pointer clicks only what shows.
void scrollIntoView(QQuickItem* item) {
    for (QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        if (!at->inherits("QQuickFlickable")) continue;
        const QPointF centre = item->mapToItem(at->property("contentItem").value<QQuickItem*>(),
                                               QPointF(item->width() / 2, item->height() / 2));
        const qreal spareY = at->property("contentHeight").toReal() - at->height();
        const qreal spareX = at->property("contentWidth").toReal() - at->width();
        if (spareY > 0) at->setProperty("contentY", std::clamp(centre.y() - at->height() / 3, 0.0, spareY));
        if (spareX > 0) at->setProperty("contentX", std::clamp(centre.x() - at->width() / 2, 0.0, spareX));
    }
}

void collectTexts(QQuickItem* at, QList<QQuickItem*>& out) {
    if (!at->isVisible()) return;
    if (at->inherits("QQuickText") && !at->property("text").toString().trimmed().isEmpty()) out << at;
    for (QQuickItem* child : at->childItems()) collectTexts(child, out);
}

// The part of the item that shows in the scene: inside every clipping item around it.
QRectF shownRect(const QQuickItem* item) {
    QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem* at = item->parentItem(); at; at = at->parentItem())
        if (at->clip()) shown &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
    return shown;
}

// The opacity the item is drawn with, up to the pop-up's own item.
qreal shownOpacity(const QQuickItem* item, const QQuickItem* top) {
    qreal opacity = 1;
    for (const QQuickItem* at = item; at && at != top; at = at->parentItem()) opacity *= at->opacity();
    return opacity;
}

// The pages' records a row opens: the demo's first debt, a person, a message waiting in the inbox.
enum class Needs { nothing, debt, person, message };

} // namespace

class TestAppPopups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void panels_data();
    void panels();
    void pages_data();
    void pages();
    void cleanup();
    void cleanupTestCase() { sharedWindow.reset(); }
    void toastStandsAboveTheSaveBar_data();
    void toastStandsAboveTheSaveBar();
    void noSpinnerBehindAQuestion();
    void keyboardPictures_data();
    void keyboardPictures();
    void fileDialogRowsRead_data();
    void fileDialogRowsRead();

private:
    // The pages' rows share one window signed in to the demo: what a row looks at is a page's pop-up, and
    // each row goes back to the shell after it.
    std::unique_ptr<AppWindow> sharedWindow;
};

// Back to the shell from a row of the shared window, its pop-ups closed, whether the row passed or not.
void TestAppPopups::cleanup() {
    if (!sharedWindow) return;
    AppWindow& w = *sharedWindow;
    QQuickItem* stack = w.root->property("stack").value<QQuickItem*>();
    for (int i = 0; i < 8; ++i) {
        if (!w.settle()) break;
        if (shownPopups(w.window.contentItem()).isEmpty() && stack->property("depth").toInt() <= 1) return;
        QTest::keyClick(&w.window, Qt::Key_Escape);
    }
    // A row that could not go back leaves the next rows a fresh window.
    sharedWindow.reset();
}

// A toast of an editor with a save bar stands above the bar, clear of its Save button; with the keypad up,
// above the swipe that saves.
void TestAppPopups::toastStandsAboveTheSaveBar_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("bar");
    QTest::newRow("budget editor's save bar") << "BudgetEditor.qml" << QByteArray("saveBar");
    QTest::newRow("transaction editor's swipe") << "TransactionEditor.qml" << QByteArray("swipeSave");
}
void TestAppPopups::toastStandsAboveTheSaveBar() {
    QFETCH(QString, page);
    QFETCH(QByteArray, bar);
    WalletWindow w;
    QVERIFY(w.signIn());
    w.open(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + page));
    if (bar == "saveBar") {
        QTRY_VERIFY2_WITH_TIMEOUT(w.shown("saveBarButton"), "no budget editor", shownBoundMs);
        QVERIFY(w.click("saveBarButton")); // no amount: the editor says so in a toast
    } else {
        QTRY_VERIFY2_WITH_TIMEOUT(w.shown("swipeSave"), "no keypad", shownBoundMs);
        QVERIFY(w.settle());
        QTRY_VERIFY(w.shown("padArea")->opacity() == 1);
        w.app->pages().toast(QStringLiteral("Saved"));
    }
    QTRY_VERIFY2_WITH_TIMEOUT(w.shown("toastText"), "no toast", shownBoundMs);
    QQuickItem* pill = w.shown("toastText")->parentItem();
    QQuickItem* saving = w.shown(bar.constData());
    QVERIFY(saving);
    const qreal pillBottom = pill->mapToScene(QPointF(0, pill->height())).y();
    const qreal barTop = saving->mapToScene(QPointF(0, 0)).y();
    QVERIFY2(
        pillBottom <= barTop,
        qPrintable(
            QStringLiteral("the toast reaches %1, the save bar starts at %2").arg(pillBottom).arg(barTop)));
}

// While a delete waits for its confirmation nothing is being done yet: the save bar shows no spinner behind
// the question, and its label stays.
void TestAppPopups::noSpinnerBehindAQuestion() {
    WalletWindow w;
    QVERIFY(w.signIn());
    const QString id = w.walletId(QStringLiteral("M-Pesa"));
    QVERIFY(!id.isEmpty());
    const auto record = w.app->scope().data().state()->record(Kind::wallets, id);
    QVERIFY(record);
    w.open(WalletPages::editor, {{QStringLiteral("wallet"), QVariant::fromValue(record->data)}});
    QTRY_VERIFY2_WITH_TIMEOUT(w.shown("deleteWallet"), "no wallet editor", shownBoundMs);
    QVERIFY(w.click("deleteWallet"));
    QTRY_VERIFY2_WITH_TIMEOUT(w.shown("confirmAction"), "no question", shownBoundMs);
    QVERIFY(w.settle());
    QVERIFY(!w.shown("saveBarSpinner"));
    QList<QQuickItem*> spinners;
    collectItems(w.window.contentItem(), QLatin1String("saveBarSpinner"), spinners);
    for (QQuickItem* spinner : spinners) QVERIFY(!spinner->isVisible());
    QVERIFY(!w.shown("saveBarButton")->property("text").toString().isEmpty());
    QVERIFY(w.click("confirmCancel"));
}

// Pictures, in both themes, of what the keyboard reaches: the time picker's hour wheel focused, the
// category delete sheet with a row focused, and an inbox card selected from the keyboard.
void TestAppPopups::keyboardPictures_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}
void TestAppPopups::keyboardPictures() {
    QFETCH(bool, dark);
    const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    w.window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("appShell"));
    QTRY_VERIFY(w.app->scope().data().state()->loaded());
    QVERIFY(w.setDark(dark));
    QQuickItem* stack = w.root->property("stack").value<QQuickItem*>();
    auto backToShell = [&] {
        for (int i = 0; i < 6 && (stack->property("depth").toInt() > 1 || !shownPopups(w.window.contentItem()).isEmpty()); ++i) {
            QVERIFY(w.settle());
            QTest::keyClick(&w.window, Qt::Key_Escape);
        }
        QVERIFY(w.settle());
    };

    // The time picker of a contact rule, its hour wheel focused.
    w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/ContactRuleEditor.qml"))));
    QTRY_VERIFY2_WITH_TIMEOUT(w.shown("fromTimeButton"), "no contact rule editor", shownBoundMs);
    QVERIFY(w.settle());
    scrollIntoView(w.shown("fromTimeButton"));
    QVERIFY(w.click("fromTimeButton"));
    QTRY_VERIFY2_WITH_TIMEOUT(w.shown("hoursTumbler"), "no time picker", shownBoundMs);
    QVERIFY(w.settle());
    w.shown("hoursTumbler")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&w.window, Qt::Key_Down);
    QVERIFY(savePicture(stillPicture(w.window, 0.001), QStringLiteral("keys_time_picker_%1.png").arg(theme)));
    backToShell();

    // The delete sheet of a category in use, a row focused from the keyboard.
    const DataSet& set = *w.app->scope().data().state();
    const auto groceries = set.categoryById().constFind(stableUuid(QStringLiteral("demo:category:Groceries")));
    QVERIFY(groceries != set.categoryById().constEnd());
    w.app->services().detach(w.app->pages().openPage(
        QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/CategoryEditor.qml")),
        {{QStringLiteral("income"), false}, {QStringLiteral("category"), categoryResult(groceries.value())},
         {QStringLiteral("parentId"), QVariant()}}));
    QTRY_VERIFY2_WITH_TIMEOUT(w.shown("deleteCategory"), "no category editor", shownBoundMs);
    QVERIFY(w.click("deleteCategory"));
    QTRY_VERIFY2_WITH_TIMEOUT(w.shown("moveTarget0"), "no delete sheet", shownBoundMs);
    QVERIFY(w.settle());
    QTest::keyClick(&w.window, Qt::Key_Tab);
    QTest::keyClick(&w.window, Qt::Key_Tab);
    QVERIFY(savePicture(stillPicture(w.window, 0.001), QStringLiteral("keys_delete_sheet_%1.png").arg(theme)));
    backToShell();

    // An inbox card selected by Space after Tab reached it.
    OrderedJson m = OrderedJson::object();
    m["status"] = "Pending";
    m["kind"] = "paid";
    m["sender"] = "MPESA";
    m["counterparty"] = "CORNER SHOP LTD";
    m["body"] = "QAB1CD2EF9 Confirmed. Ksh1,500.00 paid to CORNER SHOP LTD. on 14/12/26 at 1:30 PM.";
    m["receivedAt"] = isoString(QDateTime(QDate(2026, 12, 14), QTime(13, 30))).toStdString();
    m["amount"] = 1500;
    m["fee"] = 0;
    waitTask(w.app->scope().data().save(Kind::pendingMessages, Record::fromJson(m)));
    w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/MessagesScreen.qml"))));
    QTRY_VERIFY2_WITH_TIMEOUT(w.shown("messageCard0"), "no inbox card", shownBoundMs);
    QVERIFY(w.settle());
    QQuickItem* card = w.shown("messageCard0");
    w.shown("selectAll")->forceActiveFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20 && w.window.activeFocusItem() != card; ++i) QTest::keyClick(&w.window, Qt::Key_Tab);
    QCOMPARE(w.window.activeFocusItem(), card);
    QTest::keyClick(&w.window, Qt::Key_Space);
    QTRY_VERIFY(card->property("selected").toBool());
    QTRY_VERIFY(w.shown("selectedLabel"));
    QVERIFY(w.settle());
    QVERIFY(savePicture(stillPicture(w.window, 0.001), QStringLiteral("keys_inbox_selected_%1.png").arg(theme)));
}

// Qt's own file dialog in a narrow window, in both themes, with a file picked: the picked row's name reads
// on its tint, and no row's size runs into its date.
void TestAppPopups::fileDialogRowsRead_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}
void TestAppPopups::fileDialogRowsRead() {
    QFETCH(bool, dark);
    AppWindow w({480, 800}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("appShell"));
    QVERIFY(w.setDark(dark));
    const QDir docs(w.dir.filePath(QStringLiteral("docs")));
    QVERIFY(docs.mkpath(QStringLiteral(".")));
    for (const char* name : {"elmaro-backup_2026-12-01.json", "elmaro-transactions_2026-12-01.csv", "budget.json"}) {
        QFile file(docs.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
    }
    w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/DataScreen.qml"))));
    QTRY_VERIFY2_WITH_TIMEOUT(w.shown("dataImport"), "no data page", shownBoundMs);
    QVERIFY(w.click("dataImport"));
    // The folder is read on a thread of its own and the rows are made anew as it comes in: all three listed
    // and the list still, the rows are taken afresh.
    QTRY_VERIFY2_WITH_TIMEOUT(w.shown("fileDialogDelegate2"), "no files listed", shownBoundMs);
    QPointer<QQuickItem> list = w.shown("fileDialogDelegate2")->parentItem()->parentItem();
    QTRY_VERIFY(list && list->property("count").toInt() == 3 &&
                list->property("model").value<QObject*>()->property("status").toInt() == 1); // FolderListModel.Ready
    QVERIFY(w.settle());
    // The dialog may still take the folder in once more after it reads as ready, making its rows anew: the
    // picture counts only when the picked row it shows is still the one standing after it.
    QPointer<QQuickItem> row;
    QImage picture;
    for (int attempt = 0; attempt < 5 && !(row && row->property("highlighted").toBool()); ++attempt) {
        QTRY_VERIFY(w.shown("fileDialogDelegate1"));
        row = w.shown("fileDialogDelegate1");
        QTest::mouseClick(&w.window, Qt::LeftButton, {}, centreOf(row));
        QTRY_VERIFY(!row || row->property("highlighted").toBool());
        QTest::mouseMove(&w.window, QPoint(1, w.window.height() - 1));
        picture = stillPicture(w.window, 0.001);
        QVERIFY(!picture.isNull());
    }
    QVERIFY2(row && row->property("highlighted").toBool(), "the picked row was made anew at every attempt");
    QVERIFY(savePicture(picture, QStringLiteral("file_dialog_%1.png").arg(dark ? "dark" : "light")));

    QVERIFY(row);
    QList<QQuickItem*> texts;
    collectTexts(row, texts);
    QVERIFY(texts.size() >= 3); // the name, the size and the date
    // The row's tint, beside the name.
    const QColor tint = picture.pixelColor(pixelAt(w, row, QPointF(row->width() - 6, 6)));
    QQuickItem* name = texts.first();
    QVERIFY2(name->property("text").toString().contains(QLatin1Char('.')), qPrintable(name->property("text").toString()));
    const double ink = inkContrast(w, picture, name, tint);
    QVERIFY2(ink >= 4.5, qPrintable(QStringLiteral("the picked name reads %1:1 on %2").arg(ink).arg(hex(tint))));
    for (int i = 0; i < 3; ++i) {
        QQuickItem* each = w.shown(QStringLiteral("fileDialogDelegate%1").arg(i).toLatin1().constData());
        QVERIFY(each);
        QList<QQuickItem*> parts;
        collectTexts(each, parts);
        QVERIFY(parts.size() >= 3);
        const QRectF size = parts[1]->mapRectToScene(QRectF(0, 0, parts[1]->property("contentWidth").toReal(), parts[1]->height()));
        const QRectF date = parts[2]->mapRectToScene(QRectF(0, 0, parts[2]->property("contentWidth").toReal(), parts[2]->height()));
        QVERIFY2(size.right() + 8 <= date.left(), qPrintable(QStringLiteral("row %1: the size ends at %2, the date starts at %3")
                                                                 .arg(i).arg(size.right()).arg(date.left())));
        QVERIFY2(date.right() <= each->mapToScene(QPointF(each->width(), 0)).x() + 0.5, "the date runs past the row");
    }
}

void TestAppPopups::panels_data() {
    QTest::addColumn<QString>("page");   // the QML file opened over the shell
    QTest::addColumn<QString>("opener"); // the control that opens the pop-up
    QTest::addColumn<QString>("entry");  // an entry of the pop-up; "" for the drop-down's third entry
    QTest::addColumn<bool>("menu");      // a menu's or a list's panel; else a dialog's
    QTest::addColumn<bool>("dark");
    struct Row {
        const char* name;
        const char* page;
        const char* opener;
        const char* entry;
        bool menu;
    };
    const Row rows[] = {
        {"budget period list", "BudgetEditor.qml", "periodField", "", true},
        {"category parent list", "CategoryEditor.qml", "parentField", "", true},
        {"wallet switch menu", "TransactionsScreen.qml", "walletSwitch", "walletChoice", true},
        {"transaction date picker", "TransactionEditor.qml", "dateButton", "datePickerTitle", false},
        {"debt date picker", "DebtEditor.qml", "dateButton", "datePickerTitle", false},
    };
    for (const Row& r : rows)
        for (const bool dark : {false, true})
            QTest::addRow("%s %s", r.name, dark ? "dark" : "light")
                << QString::fromLatin1(r.page) << QString::fromLatin1(r.opener) << QString::fromLatin1(r.entry) << r.menu
                << dark;
}

void TestAppPopups::panels() {
    QFETCH(QString, page);
    QFETCH(QString, opener);
    QFETCH(QString, entry);
    QFETCH(bool, menu);
    QFETCH(bool, dark);
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("appShell"));
    // The demo's categories and wallets are there before a page lists them: the shell shows while it loads.
    QTRY_VERIFY2(w.app->scope().data().state()->loaded(), "the demo did not load");
    QVERIFY(w.setDark(dark));
    OrderedJson wallet = OrderedJson::object();
    wallet["name"] = oddName.toStdString();
    waitTask(w.app->scope().data().save(Kind::wallets, Record::fromJson(wallet)));

    w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + page)));
    const QByteArray openerName = opener.toLatin1();
    QTRY_VERIFY2_WITH_TIMEOUT(w.shown(openerName.constData()), "the page did not open", shownBoundMs);
    if (w.shown("keypad")) {
        // The note takes the keys from the keypad, which hides and leaves the form in sight.
        QVERIFY(w.click("noteField"));
        QTRY_VERIFY2_WITH_TIMEOUT(!w.shown("keypad"), "the keypad stays", shownBoundMs);
    }
    QVERIFY(w.settle());
    // A spot beside where the pop-up will stand, before it opens: a modal one darkens it in either theme.
    const QPoint aside(6, w.window.height() / 2);
    const QColor unveiled = stillPicture(w.window, 0.001).pixelColor(aside * w.window.devicePixelRatio());
    QVERIFY(w.click(openerName.constData()));

    // The entry checked, and a point of the panel beside its text, in the entry's frame.
    QQuickItem* shownEntry = nullptr;
    QPointF panelSpot;
    if (entry.isEmpty()) {
        // The third entry: in view, and neither the current one (under the pointer) nor highlighted.
        QObject* popup = w.shown(openerName.constData())->property("popup").value<QObject*>();
        QVERIFY(popup);
        QObject* list = popup->property("contentItem").value<QObject*>();
        QVERIFY(list);
        QTRY_VERIFY2_WITH_TIMEOUT(list->property("count").toInt() > 2, "the list is short", shownBoundMs);
        const int last = 2;
        QTRY_VERIFY2_WITH_TIMEOUT(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, shownEntry),
                                                            Q_ARG(int, last)) &&
                                      shownEntry,
                                  "the third entry is not shown", shownBoundMs);
        panelSpot = QPointF(shownEntry->width() - 8, shownEntry->height() / 2);
    } else if (entry == QLatin1String("walletChoice")) {
        QTRY_VERIFY2_WITH_TIMEOUT(w.shown("walletChoice"), "the menu did not open", shownBoundMs);
        QList<QQuickItem*> choices;
        collectItems(w.window.contentItem(), QLatin1String("walletChoice"), choices);
        for (QQuickItem* c : choices)
            if (c->property("text").toString().endsWith(oddName)) shownEntry = c;
        QVERIFY(shownEntry);
        panelSpot = QPointF(shownEntry->width() - 8, shownEntry->height() / 2);
    } else {
        const QByteArray entryName = entry.toLatin1();
        QTRY_VERIFY2_WITH_TIMEOUT(w.shown(entryName.constData()), "the date picker did not open", shownBoundMs);
        shownEntry = w.shown(entryName.constData());
        // The panel's own margin left of the calendar.
        QQuickItem* picker = shownEntry->parentItem();
        while (picker->parentItem() && picker->property("firstDate").isNull()) picker = picker->parentItem();
        panelSpot = shownEntry->mapFromItem(picker, QPointF(-6, picker->height() / 2));
    }
    const QColor panel = w.evaluate(menu ? QStringLiteral("Theme.menuBackground") : QStringLiteral("Theme.sheetBackground")).value<QColor>();
    QObject* shownPopup = popupOf(shownEntry);
    QVERIFY(shownPopup);
    QTRY_VERIFY2_WITH_TIMEOUT(shownPopup->property("opened").toBool(), "the pop-up never stood open", shownBoundMs);

    const QImage picture = stillPicture(w.window, 0.001);
    QVERIFY(!picture.isNull());
    QString file = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    QVERIFY(savePicture(picture, QStringLiteral("popup_%1.png").arg(file)));
    if (!menu) {
        const QColor veiled = picture.pixelColor(aside * w.window.devicePixelRatio());
        QVERIFY2(veiled.lightnessF() < unveiled.lightnessF() - 0.02,
                 qPrintable(QStringLiteral("beside the dialog %1, before it %2").arg(hex(veiled), hex(unveiled))));
    }
    const QColor under = picture.pixelColor(pixelAt(w, shownEntry, panelSpot));
    QVERIFY2(near(under, panel), qPrintable(QStringLiteral("behind the entries %1, the panel is %2").arg(hex(under), hex(panel))));
    const double ink = inkContrast(w, picture, shownEntry, under);
    QVERIFY2(ink >= 4.5, qPrintable(QStringLiteral("ink contrast %1 on %2").arg(ink).arg(hex(under))));
    if (entry == QLatin1String("walletChoice")) {
        // The name as written: no "&" taken for a mnemonic (drawn as an underline under the next letter).
        QQuickItem* label = shownEntry->property("contentItem").value<QQuickItem*>();
        QVERIFY(label);
        QVERIFY2(label->inherits("QQuickText"), label->metaObject()->className());
        QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(label->property("text").toString().endsWith(oddName));
    }
}

// Every page with a pop-up of its own (a drop-down, a menu, a date or time dialog, a sheet, a question), in
// both themes: the pop-up stands inside the window on an opaque panel of the theme, every text on it reads,
// and a picture of each lands beside the others for a person to look at.
void TestAppPopups::pages_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("needs");
    QTest::addColumn<QStringList>("openers"); // clicked in turn; the last opens the pop-up checked
    QTest::addColumn<QString>("panel");       // the theme's colour it stands on: "menuBackground", "sheetBackground";
                                              // "" for Qt's own, which keeps the toolkit's colours
    QTest::addColumn<bool>("dark");
    struct Row {
        const char* name;
        const char* page;
        Needs needs;
        QStringList openers;
        const char* panel;
    };
    const Row rows[] = {
        {"wallet editor type list", "WalletEditor.qml", Needs::nothing, {"walletType"}, "menuBackground"},
        {"categories tile menu", "CategoriesScreen.qml", Needs::nothing, {"tileMenu0"}, "menuBackground"},
        {"goal editor priority list", "GoalEditor.qml", Needs::nothing, {"priorityField"}, "menuBackground"},
        {"debt detail payment date", "DebtDetailScreen.qml", Needs::debt, {"payDebt", "paymentDate"}, "sheetBackground"},
        {"event editor start date", "EventEditor.qml", Needs::nothing, {"startButton"}, "sheetBackground"},
        {"recurring editor frequency list", "RecurringEditor.qml", Needs::nothing, {"frequencyField"}, "menuBackground"},
        {"person editor delete question", "PersonEditor.qml", Needs::person, {"deletePerson"}, "sheetBackground"},
        {"inbox date range", "MessagesScreen.qml", Needs::nothing, {"dateChip_custom"}, "sheetBackground"},
        {"message editor wallet list", "MessageEditor.qml", Needs::message, {"walletField"}, "menuBackground"},
        {"contact rule time", "ContactRuleEditor.qml", Needs::nothing, {"fromTimeButton"}, "sheetBackground"},
        {"senders sheet wallet list", "SmsSetupScreen.qml", Needs::nothing, {"addSender", "senderWalletField"}, "menuBackground"},
        {"reports wallet menu", "ReportsScreen.qml", Needs::nothing, {"walletButton"}, "menuBackground"},
        {"profile week start list", "ProfileScreen.qml", Needs::nothing, {"weekStart"}, "menuBackground"},
        // Qt's own file dialog, drawn in the window where the platform offers none.
        {"data page file dialog", "DataScreen.qml", Needs::nothing, {"dataExportJson"}, ""},
    };
    // Theme by theme, as the shared window changes its theme once.
    for (const bool dark : {false, true})
        for (const Row& r : rows)
            QTest::addRow("%s %s", r.name, dark ? "dark" : "light")
                << QString::fromLatin1(r.page) << int(r.needs) << r.openers << QString::fromLatin1(r.panel) << dark;
}

void TestAppPopups::pages() {
    QFETCH(QString, page);
    QFETCH(int, needs);
    QFETCH(QStringList, openers);
    QFETCH(QString, panel);
    QFETCH(bool, dark);
    if (!sharedWindow) {
        sharedWindow = std::make_unique<AppWindow>(QSize(420, 760), [](AppFixture& a) {
            a.prefs.setBool(QStringLiteral("onboarding_seen"), true);
        });
        AppWindow& w = *sharedWindow;
        QVERIFY(w.root);
        QVERIFY(w.restored());
        waitTask(w.app->scope().auth().signInLocal());
        QTRY_VERIFY(w.shown("appShell"));
        QTRY_VERIFY2(w.app->scope().data().state()->loaded(), "the demo did not load");
    }
    AppWindow& w = *sharedWindow;
    DataController& data = w.app->scope().data();
    QVERIFY(w.setDark(dark));

    QVariantMap properties;
    if (Needs(needs) == Needs::debt) {
        QVERIFY(!data.state()->debts().isEmpty());
        properties[QStringLiteral("debtId")] = data.state()->debts().first().syncId();
    } else if (Needs(needs) == Needs::person) {
        OrderedJson person = OrderedJson::object();
        person["name"] = "Achieng Otieno";
        const QString id = waitTask(data.save(Kind::people, Record::fromJson(person)));
        for (const Person& p : data.state()->people())
            if (p.syncId() == id) properties[QStringLiteral("person")] = QVariant::fromValue(p);
        QVERIFY(properties.contains(QStringLiteral("person")));
    } else if (Needs(needs) == Needs::message) {
        OrderedJson m = OrderedJson::object();
        m["status"] = "Pending";
        m["kind"] = "paid";
        m["sender"] = "MPESA";
        m["counterparty"] = "CORNER SHOP LTD";
        m["body"] = "QAB1CD2EF9 Confirmed. Ksh1,500.00 paid to CORNER SHOP LTD. on 14/12/26 at 1:30 PM.";
        m["receivedAt"] = isoString(QDateTime(QDate(2026, 12, 14), QTime(13, 30))).toStdString();
        m["amount"] = 1500;
        m["fee"] = 0;
        properties[QStringLiteral("syncId")] = waitTask(data.save(Kind::pendingMessages, Record::fromJson(m)));
    }
    w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + page), properties));

    QSet<QObject*> before;
    for (qsizetype i = 0; i < openers.size(); ++i) {
        const QByteArray name = openers[i].toLatin1();
        QTRY_VERIFY2_WITH_TIMEOUT(w.shown(name.constData()), qPrintable(QStringLiteral("no ") + openers[i]), shownBoundMs);
        QVERIFY(w.settle());
        scrollIntoView(w.shown(name.constData()));
        if (i + 1 == openers.size())
            for (QObject* o : shownPopups(w.window.contentItem())) before << o;
        QVERIFY2(w.click(name.constData()), qPrintable(QStringLiteral("could not click ") + openers[i]));
    }
    QObject* popup = nullptr;
    QTRY_VERIFY2_WITH_TIMEOUT(([&] {
                                  for (QObject* o : shownPopups(w.window.contentItem()))
                                      if (o->property("opened").toBool() && !before.contains(o)) popup = o;
                                  return popup != nullptr;
                              }()),
                              "no pop-up opened", shownBoundMs);
    QVERIFY(w.settle());
    // The pointer leaves, so no entry is drawn hovered.
    QTest::mouseMove(&w.window, QPoint(1, w.window.height() - 1));

    const QImage picture = stillPicture(w.window, 0.001);
    QVERIFY(!picture.isNull());
    QString file = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    QVERIFY(savePicture(picture, QStringLiteral("page_%1.png").arg(file)));

    QQuickItem* background = popup->property("background").value<QQuickItem*>();
    QVERIFY2(background, "the pop-up has no panel");
    QQuickItem* face = background->findChild<QQuickItem*>(QStringLiteral("popupPanelFace"));
    if (!face) face = background;
    const QRectF panelRect = face->mapRectToScene(QRectF(0, 0, face->width(), face->height()));
    QVERIFY2(QRectF(0, 0, w.window.width(), w.window.height()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(panelRect),
             qPrintable(QStringLiteral("the panel at %1,%2 %3x%4 leaves the window")
                            .arg(panelRect.x()).arg(panelRect.y()).arg(panelRect.width()).arg(panelRect.height())));


    // Just inside the panel's top and bottom edges, in the middle: its padding, where no entry is drawn.
    const QColor themed = panel.isEmpty() ? QColor() : w.evaluate(QStringLiteral("Theme.") + panel).value<QColor>();
    const QColor under = picture.pixelColor(pixelAt(w, face, QPointF(face->width() / 2, 3)));
    for (const qreal y : {3.0, face->height() - 3}) {
        const QColor at = picture.pixelColor(pixelAt(w, face, QPointF(face->width() / 2, y)));
        if (themed.isValid())
            QVERIFY2(near(at, themed), qPrintable(QStringLiteral("at %1 of the panel %2, the theme's is %3").arg(y).arg(hex(at), hex(themed))));
    }
    QList<QQuickItem*> texts;
    collectTexts(background->parentItem(), texts);
    QVERIFY2(!texts.isEmpty(), "nothing written on the pop-up");
    double best = 0;
    for (QQuickItem* text : texts) {
        // Dimmed on purpose (a day out of range) or scrolled out of view.
        const QRectF at = shownRect(text);
        if (!text->isEnabled() || shownOpacity(text, background->parentItem()) < 0.9 || !panelRect.intersects(at) ||
            at.width() < 2 || at.height() < 2)
            continue;
        const double ink = inkContrast(w, picture, text, under);
        best = std::max(best, ink);
        // Below 2:1 a text nearly takes the panel's colour; the accent's own contrast is the theme's.
        QVERIFY2(ink >= 2, qPrintable(QStringLiteral("\"%1\" reads %2:1 on %3").arg(text->property("text").toString()).arg(ink).arg(hex(under))));
    }
    QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("the clearest text reads %1:1").arg(best)));
}

QTEST_MAIN(TestAppPopups)
#include "test_app_popups.moc"
