// Pop-ups in the application's window on the demo, in the light and the dark theme: drop-down lists (the
// budget editor's periods, the category editor's parents), a menu (the transactions list's wallet switch,
// with a wallet named with "&") and date pickers (the transaction and debt editors'). Each must draw an opaque panel of the theme under its
// entries, with ink that reads on it; the pictures land in ELMARO_SCREENSHOT_DIR. Built twice: on the
// software renderer and on OpenGL under a virtual X server.

#include "data/models/kind.h"
#include "features/theme/app_colors.h"
#include "features/theme/app_look.h"
#include "still_picture.h"
#include "wait_task.h"
#include "wallets/wallet_window.h"

#include <QtQml/qqmlextensionplugin.h>
#include <cmath>
#include "wait_until.h"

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

} // namespace

class TestAppPopups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void panels_data();
    void panels();
    void toastStandsAboveTheSaveBar();
    void noSpinnerBehindAQuestion();
};

// A toast of an editor with a save bar stands above the bar, clear of its Save button.
void TestAppPopups::toastStandsAboveTheSaveBar() {
    WalletWindow w;
    QVERIFY(w.signIn());
    w.open(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/BudgetEditor.qml")));
    QTRY_VERIFY2_WITH_TIMEOUT(w.shown("saveBarButton"), "no budget editor", shownBoundMs);
    QVERIFY(w.click("saveBarButton")); // no amount: the editor says so in a toast
    QTRY_VERIFY2_WITH_TIMEOUT(w.shown("toastText"), "no toast", shownBoundMs);
    QQuickItem* pill = w.shown("toastText")->parentItem();
    QQuickItem* bar = w.shown("saveBar");
    QVERIFY(bar);
    const qreal pillBottom = pill->mapToScene(QPointF(0, pill->height())).y();
    const qreal barTop = bar->mapToScene(QPointF(0, 0)).y();
    QVERIFY2(pillBottom <= barTop, qPrintable(QStringLiteral("the toast reaches %1, the save bar starts at %2").arg(pillBottom).arg(barTop)));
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

QTEST_MAIN(TestAppPopups)
#include "test_app_popups.moc"
