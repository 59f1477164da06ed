// The transaction editor in the application's window on the demo: the shell's add button opens a new
// expense whose amount is typed on the keyboard and the keypad and saved with the swipe; a demo
// transaction is edited from the keyboard, duplicated to today and deleted.

#include "features/transactions/transaction_editor_view_model.h"
#include "wait_until.h"
#include "wallets/wallet_window.h"

#include <QtQml/qqmlextensionplugin.h>
#include <cmath>

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
const QUrl editorPage{QStringLiteral("qrc:/qt/qml/Elmaro/TransactionEditor.qml")};

void typeKeys(WalletWindow& w, const QString& text) {
    for (const QChar c : text) QTest::keyClick(&w.window, c.toLatin1());
}

int transactionCount(WalletWindow& w) { return int(w.app->scope().data().state()->transactions().size()); }

// The newest demo expense with a category and a wallet, as the list's rows open it.
Txn demoExpense(WalletWindow& w) {
    for (const Txn& t : w.app->scope().data().state()->transactions())
        if (t.amount() < 0 && t.categorySyncId() && t.walletSyncId() && !t.code()) return t;
    return Txn(Record());
}

bool openEditorOf(WalletWindow& w, const Txn& t) {
    w.open(editorPage, {{QStringLiteral("txn"), QVariant::fromValue(t.data())}, {QStringLiteral("kind"), QStringLiteral("expense")}});
    return elmaro::test::waitUntil([&] { return w.shown("duplicateTransaction"); }) && w.settle();
}

// The amount's blinking caret is shown.
bool caretShown(QQuickItem* from) {
    if (QByteArray(from->metaObject()->className()).startsWith("Caret") && from->isVisible()) return true;
    for (QQuickItem* child : from->childItems())
        if (caretShown(child)) return true;
    return false;
}

// Drags the swipe's thumb from its start to the far end of the track.
void swipe(WalletWindow& w) {
    QQuickItem* thumb = w.shown("swipeThumb");
    QQuickItem* track = w.shown("swipeSave");
    const QPoint from = centreOf(thumb);
    const QPoint to = track->mapToScene(QPointF(track->width() - 8, track->height() / 2)).toPoint();
    QTest::mousePress(&w.window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 10; ++i) QTest::mouseMove(&w.window, from + (to - from) * i / 10);
    QTest::mouseRelease(&w.window, Qt::LeftButton, {}, to);
}
} // namespace

class TestAppTransactionEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void addButtonKeysKeypadAndSwipe();
    void typedDigitsReachTheCaret_data();
    void typedDigitsReachTheCaret();
    void editDuplicateAndDelete();
    void walletSeenWithTheKeypad_data();
    void walletSeenWithTheKeypad();
};

void TestAppTransactionEditor::addButtonKeysKeypadAndSwipe() {
    WalletWindow w;
    QVERIFY(w.signIn());
    const int before = transactionCount(w);
    QVERIFY(w.click("barAdd"));
    QTRY_VERIFY(w.shown("keypad"));
    QVERIFY(w.settle());
    QCOMPARE(w.text("pageTitle"), QStringLiteral("Add transaction"));
    QQuickItem* amount = w.shown("amountDisplay");
    QTRY_VERIFY(amount->hasActiveFocus()); // a new entry starts on the amount
    QCOMPARE(w.text("amountText"), QStringLiteral("0"));

    // Typed: "," enters ".", Backspace takes the last key back.
    typeKeys(w, QStringLiteral("1200,59"));
    w.key(Qt::Key_Backspace);
    QCOMPARE(w.text("amountText"), QStringLiteral("1,200.5"));
    // Tapped on the keypad.
    QVERIFY(w.click("key_+"));
    QVERIFY(w.click("key_3"));
    QCOMPARE(w.text("amountText"), QStringLiteral("1,200.5 + 3"));
    QTRY_COMPARE(w.text("amountPreview"), QStringLiteral("= KES 1,203.50"));

    // A category from the note; with none, the swipe tells so and the page stays.
    swipe(w);
    QTRY_COMPARE(w.text("toastText"), QStringLiteral("Select a category."));
    QCOMPARE(transactionCount(w), before);

    // The note field hides the keypad; tapping the amount shows it again.
    QVERIFY(w.click("noteField"));
    QTRY_VERIFY(!w.shown("keypad"));
    QVERIFY(w.shown("editorSaveBar"));
    QVERIFY(w.click("amountDisplay"));
    QTRY_VERIFY(w.shown("keypad"));

    // A category is picked on the picker page and the swipe saves.
    QVERIFY(w.click("categoryTile"));
    QTRY_VERIFY(w.shown("pageTitle") && w.text("pageTitle") == QLatin1String("Select category"));
    QVERIFY(w.settle());
    const int editorDepth = w.depth() - 1;
    QTRY_VERIFY(w.shown("pickerRow0"));
    QVERIFY(w.click("pickerRow0"));
    QTRY_COMPARE(w.depth(), editorDepth);
    QVERIFY(w.settle());
    QVERIFY(w.shown("categoryTile")->property("title").toString() != QLatin1String("Select category"));
    QVERIFY(w.shown("keypad"));
    swipe(w);
    QTRY_COMPARE(transactionCount(w), before + 1);
    QTRY_VERIFY(!w.shown("amountDisplay"));
    QVERIFY(w.shown("appShell"));
    bool found = false;
    for (const Txn& t : w.app->scope().data().state()->transactions())
        found |= std::abs(std::abs(t.amount()) - 1203.5) < 0.001;
    QVERIFY(found);
}

void TestAppTransactionEditor::typedDigitsReachTheCaret_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("Income chosen") << QStringLiteral("segment1");
    QTest::newRow("Transfer chosen") << QStringLiteral("segment2");
    QTest::newRow("back from the category picker") << QStringLiteral("categoryTile");
}

// Whatever was clicked last, while the amount's caret shows the keyboard's digits land in the amount.
void TestAppTransactionEditor::typedDigitsReachTheCaret() {
    QFETCH(QString, step);
    WalletWindow w;
    QVERIFY(w.signIn());
    QVERIFY(w.click("barAdd"));
    QTRY_VERIFY(w.shown("keypad"));
    QVERIFY(w.settle());
    const int editorDepth = w.depth();
    QVERIFY(w.click(step.toLatin1().constData()));
    if (step == QLatin1String("categoryTile")) {
        QTRY_VERIFY(w.shown("pickerRow0"));
        QVERIFY(w.click("pickerRow0"));
        QTRY_COMPARE(w.depth(), editorDepth);
    }
    QVERIFY(w.settle());
    QVERIFY(caretShown(w.shown("amountDisplay")));
    typeKeys(w, QStringLiteral("42"));
    QVERIFY2(w.text("amountText") == QLatin1String("42"),
             qPrintable(QStringLiteral("typed 42 with the caret shown, the amount reads ") +
                        w.text("amountText")));
}

void TestAppTransactionEditor::walletSeenWithTheKeypad_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("1024x700") << QSize(1024, 700);
    QTest::newRow("900x640") << QSize(900, 640);
}
// A new entry opens with the keypad up; its wallet row stands whole in the window, clear of the keypad,
// its swipe and the page bar, and the amount stays in view as well.
void TestAppTransactionEditor::walletSeenWithTheKeypad() {
    QFETCH(QSize, size);
    WalletWindow w(size);
    QVERIFY(w.signIn());
    QVERIFY(w.click(w.shown("railAdd") ? "railAdd" : "barAdd"));
    QTRY_VERIFY(w.shown("keypad"));
    QVERIFY(w.settle());
    auto box = [](QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    const QRectF window(QPointF(0, 0), QSizeF(size));
    QQuickItem* wallet = w.shown("walletField");
    QVERIFY(wallet);
    QTRY_VERIFY(box(w.shown("padArea")).height() > 0 && w.shown("padArea")->opacity() == 1);
    const QRectF pad = box(w.shown("padArea"));
    for (const char* name : {"walletField", "amountDisplay"}) {
        QQuickItem* item = w.shown(name);
        QVERIFY(item);
        const QRectF at = box(item);
        QVERIFY2(window.contains(at), name);
        QVERIFY2(!at.intersects(pad), name);
        QVERIFY2(at.top() >= box(w.shown("pageTitle")).bottom(), name);
        // Not clipped away by the form's own edges.
        QQuickItem* scroller = item->parentItem();
        while (scroller && !scroller->inherits("QQuickFlickable"))
            scroller = scroller->parentItem();
        QVERIFY(scroller);
        QVERIFY2(box(scroller).contains(at), name);
    }
}

void TestAppTransactionEditor::editDuplicateAndDelete() {
    WalletWindow w;
    QVERIFY(w.signIn());
    const Txn demo = demoExpense(w);
    QVERIFY(!demo.syncId().isEmpty());
    const int before = transactionCount(w);

    // Edited: the amount from the keyboard, saved with Enter.
    QVERIFY(openEditorOf(w, demo));
    QCOMPARE(w.text("pageTitle"), QStringLiteral("Edit transaction"));
    QVERIFY(!w.shown("keypad"));
    QVERIFY(!w.shown("kindSwitch"));
    QVERIFY(w.click("amountDisplay"));
    QTRY_VERIFY(w.shown("keypad"));
    for (int i = 0; i < 12; ++i) w.key(Qt::Key_Backspace);
    QCOMPARE(w.text("amountText"), QStringLiteral("0"));
    typeKeys(w, QStringLiteral("777"));
    w.key(Qt::Key_Return);
    QTRY_VERIFY(!w.shown("duplicateTransaction"));
    const auto edited = w.app->scope().data().state()->record(QStringLiteral("transactions"), demo.syncId());
    QVERIFY(edited);
    QCOMPARE(Txn(edited->data).amount(), -777.0);
    QCOMPARE(transactionCount(w), before);

    // Duplicated to today.
    const Txn again(edited->data);
    QVERIFY(openEditorOf(w, again));
    QVERIFY(w.click("duplicateTransaction"));
    QTRY_COMPARE(transactionCount(w), before + 1);
    QTRY_COMPARE(w.text("toastText"), QStringLiteral("Duplicated to today."));
    QTRY_VERIFY(!w.shown("duplicateTransaction"));

    // Deleted after the question; "Cancel" keeps it.
    QVERIFY(openEditorOf(w, again));
    QVERIFY(w.click("deleteTransaction"));
    QTRY_VERIFY(w.shown("confirmCancel"));
    QCOMPARE(w.text("confirmTitle"), QStringLiteral("Delete this transaction?"));
    QVERIFY(w.click("confirmCancel"));
    QTRY_VERIFY(!w.shown("confirmCancel"));
    QVERIFY(w.shown("duplicateTransaction"));
    QVERIFY(w.click("deleteTransaction"));
    QTRY_VERIFY(w.shown("confirmAction"));
    QVERIFY(w.click("confirmAction"));
    QTRY_COMPARE(transactionCount(w), before);
    QTRY_VERIFY(!w.shown("duplicateTransaction"));
    const auto gone = w.app->scope().data().state()->record(QStringLiteral("transactions"), demo.syncId());
    QVERIFY(!gone || gone->deleted);
}

QTEST_MAIN(TestAppTransactionEditor)
#include "test_app_transaction_editor.moc"
