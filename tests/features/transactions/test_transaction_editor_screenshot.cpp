// Pictures of the transaction editor on the OpenGL scene graph, under a virtual X server: a new expense
// with the keypad, a transfer with the keypad put away, and a demo transaction with its details open,
// each in the light and the dark theme. They land in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "wallets/wallet_window.h"

#include <QDir>
#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

// Opens the editor in a signed-in WalletWindow, drives it with keys and clicks to one of three
// states, and saves what the window shows. pictures_data crosses three page names with two themes,
// and pictures passes the name to open, which answers whether that state was reached. Nothing here
// compares a picture with a stored one, so a row fails when a step is not reached or the picture
// cannot be taken or saved. The plugin import below links the statically built QML module in,
// which the editor's page needs.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
const QUrl editorPage{QStringLiteral("qrc:/qt/qml/Elmaro/TransactionEditor.qml")};

// The keys go to the window, so they reach whichever item has the active focus. Callers wait for
// the amount to have it first. toLatin1 gives 0 for a character outside Latin-1, so the text must
// stay within it.
void typeKeys(WalletWindow& w, const QString& text) {
    for (const QChar c : text) QTest::keyClick(&w.window, c.toLatin1());
}

// Gives false as soon as a step is not reached, so the caller can stop before taking a picture of
// a half-open page.
bool open(WalletWindow& w, const QString& page) {
    if (page == QLatin1String("new_expense")) {
        w.app->services().detach(w.app->pages().openPage(editorPage, {{QStringLiteral("kind"), QStringLiteral("expense")}}, true));
        if (!elmaro::test::waitUntil([&] { return w.shown("keypad"); }) || !w.settle()) return false;
        if (!elmaro::test::waitUntil([&] { return w.shown("amountDisplay")->hasActiveFocus(); })) return false;
        typeKeys(w, QStringLiteral("2500+350"));
        // A sum is typed rather than a plain number, and the wait is for the preview to have text,
        // so the picture shows both.
        return elmaro::test::waitUntil([&] { return !w.text("amountPreview").isEmpty(); });
    }
    if (page == QLatin1String("transfer")) {
        w.app->services().detach(w.app->pages().openPage(editorPage, {{QStringLiteral("kind"), QStringLiteral("transfer")}}, true));
        if (!elmaro::test::waitUntil([&] { return w.shown("keypad"); }) || !w.settle()) return false;
        if (!elmaro::test::waitUntil([&] { return w.shown("amountDisplay")->hasActiveFocus(); })) return false;
        typeKeys(w, QStringLiteral("1500"));
        // Done puts the keypad away. The save bar has to be there and the keypad gone before the
        // state counts as reached.
        if (!w.click("padDone")) return false;
        return elmaro::test::waitUntil([&] { return w.shown("editorSaveBar") && !w.shown("keypad"); });
    }
    const auto& txns = w.app->scope().data().state()->transactions();
    for (const Txn& t : txns) {
        // Takes the first transaction that is an expense with both a category and a note, so the
        // picture has those fields filled.
        if (t.amount() >= 0 || !t.categorySyncId() || !t.note()) continue;
        w.open(editorPage, {{QStringLiteral("txn"), QVariant::fromValue(t.data())}, {QStringLiteral("kind"), QStringLiteral("expense")}});
        if (!elmaro::test::waitUntil([&] { return w.shown("duplicateTransaction"); }) || !w.settle()) return false;
        // The details may be open already, so the button is clicked just when they are not
        // showing.
        if (!w.shown("details") && !w.click("moreDetails")) return false;
        // Being shown is not enough: the opacity must have reached 1, or the picture would catch
        // the details half faded in.
        return elmaro::test::waitUntil([&] { return w.shown("details") && w.shown("details")->opacity() == 1; });
    }
    // Reached when no transaction of the account has all three properties, which fails the row
    // instead of giving an empty picture.
    return false;
}
} // namespace

class TestTransactionEditorScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestTransactionEditorScreenshot::pictures_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    for (const char* page : {"new_expense", "transfer", "existing_details"}) {
        QTest::addRow("%s light", page) << QString::fromLatin1(page) << false;
        QTest::addRow("%s dark", page) << QString::fromLatin1(page) << true;
    }
}

void TestTransactionEditorScreenshot::pictures() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    // A new window and sign-in for the row, so no typed amount or theme carries over from the one
    // before. The theme is set before the page opens.
    WalletWindow w({420, 900});
    QVERIFY(w.signIn());
    QVERIFY(w.setDark(dark));
    QVERIFY(open(w, page));
    const QImage picture = stillPicture(w.window, 0.01);
    QVERIFY(!picture.isNull());
    const QString name = QStringLiteral("transaction_editor_%1_%2.png").arg(page, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(savePicture(picture, name));
}

QTEST_MAIN(TestTransactionEditorScreenshot)
#include "test_transaction_editor_screenshot.moc"
