// The wallet pages in the application's window on the demo: the list opened as the Account tab opens
// it, a wallet added from the keyboard, opened, adjusted through the prompt (Escape gives nothing, Enter
// answers), amounts hidden on the page and, back by Escape, on the list; and a delete from the editor that
// ends on the shell.

#include "data/models/kind.h"
#include "features/categories/category_result.h"
#include "wait_until.h"
#include "wallet_window.h"

#include <QtQml/qqmlextensionplugin.h>
#include <cmath>
#include <functional>

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
const QString dots = QStringLiteral(" \u2022\u2022\u2022\u2022\u2022\u2022");

void typeKeys(WalletWindow& w, const QString& text) {
    for (const QChar c : text) QTest::keyClick(&w.window, c.toLatin1());
}
} // namespace

class TestWalletWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void addAdjustAndHide();
    void deleteFromTheEditorEndsOnTheShell();
    void switchesAtTheRowsEdge_data();
    void switchesAtTheRowsEdge();
};

void TestWalletWindow::addAdjustAndHide() {
    WalletWindow w;
    QVERIFY(w.signIn());
    w.open(WalletPages::list);
    // The first page of a run compiles its QML at load time.
    QTRY_VERIFY(w.shown("walletsTotal"));
    QVERIFY(w.settle());
    QCOMPARE(w.text("pageTitle"), QStringLiteral("My wallets"));
    QVERIFY(w.shownWithText("walletRowName", QStringLiteral("M-Pesa")));
    QVERIFY(!w.shown("walletsEmpty"));

    QVERIFY(w.click("addWallet"));
    QTRY_VERIFY(w.shown("walletBalanceField"));
    QVERIFY(w.settle());
    // A new wallet's name field has the focus at once.
    QTRY_COMPARE(w.window.activeFocusItem(), w.shown("walletName"));
    QCOMPARE(w.text("walletBalanceLine"), QStringLiteral("What is in it right now."));
    QVERIFY(!w.shown("walletLimit"));
    typeKeys(w, QStringLiteral("Box"));
    QVERIFY(w.type("walletBalanceField", QStringLiteral("2500")));
    w.key(Qt::Key_Return);
    QTRY_VERIFY(w.shownWithText("walletRowName", QStringLiteral("Box")));
    QVERIFY(w.settle());
    QVERIFY(!w.shown("walletBalanceField"));

    QTest::mouseClick(&w.window, Qt::LeftButton, {}, centreOf(w.shownWithText("walletRowName", QStringLiteral("Box"))));
    QTRY_VERIFY(w.shown("adjustBalance"));
    QVERIFY(w.settle());
    QCOMPARE(w.text("walletBalance"), QStringLiteral("KES 2,500"));

    // Escape closes the prompt with no answer: nothing saved, nothing shown.
    QVERIFY(w.click("adjustBalance"));
    QTRY_VERIFY(w.shown("promptField"));
    QCOMPARE(w.text("promptTitle"), QStringLiteral("Actual balance of Box"));
    QCOMPARE(w.text("promptField"), QStringLiteral("2500"));
    QTRY_COMPARE(w.window.activeFocusItem(), w.shown("promptField"));
    w.key(Qt::Key_Escape);
    QTRY_VERIFY(!w.shown("promptField"));
    QVERIFY(w.shown("adjustBalance")); // the page stays
    QVERIFY(w.text("toastText").isEmpty());

    // Typing replaces the selected start text; Enter answers.
    QTRY_VERIFY(w.shown("adjustBalance")->isEnabled());
    QVERIFY(w.click("adjustBalance"));
    QTRY_COMPARE(w.window.activeFocusItem(), w.shown("promptField"));
    typeKeys(w, QStringLiteral("3000"));
    w.key(Qt::Key_Return);
    QTRY_COMPARE(w.text("toastText"), QStringLiteral("Balance adjusted by +KES 500."));
    QTRY_COMPARE(w.text("walletBalance"), QStringLiteral("KES 3,000"));

    w.app->ui().privacy()->toggle();
    QTRY_COMPARE(w.text("walletBalance"), QStringLiteral("KES") + dots);
    QTRY_VERIFY(!w.shown("promptField")); // the dialog and its modal shade are gone
    w.key(Qt::Key_Escape);
    QTRY_VERIFY(w.shown("walletsTotal"));
    QVERIFY(w.settle());
    QCOMPARE(w.text("walletsTotal"), QStringLiteral("KES") + dots);
    QList<QQuickItem*> balances;
    collectItems(w.window.contentItem(), QLatin1String("walletRowBalance"), balances);
    QVERIFY(!balances.isEmpty());
    for (QQuickItem* b : balances)
        if (b->isVisible())
            QVERIFY2(b->property("text").toString().endsWith(dots),
                     qPrintable(b->property("text").toString()));
}

void TestWalletWindow::switchesAtTheRowsEdge_data() {
    QTest::addColumn<QUrl>("page");
    QTest::addColumn<QByteArray>("ready"); // a control shown once the page is up
    QTest::newRow("wallet editor") << WalletPages::editor << QByteArray("walletArchived");
    QTest::newRow("category editor") << QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/CategoryEditor.qml"))
                                     << QByteArray("archivedSwitch");
}
// Every switch of an existing record's editor ends where its form's column ends, whatever its label.
void TestWalletWindow::switchesAtTheRowsEdge() {
    QFETCH(QUrl, page);
    QFETCH(QByteArray, ready);
    WalletWindow w({1280, 800});
    QVERIFY(w.signIn());
    const DataSet& set = *w.app->scope().data().state();
    if (page == WalletPages::editor) {
        const auto record = set.record(Kind::wallets, w.walletId(QStringLiteral("M-Pesa")));
        QVERIFY(record);
        w.open(page, {{QStringLiteral("wallet"), QVariant::fromValue(record->data)}});
    } else {
        const Category& category = set.categories().first();
        w.open(page, {{QStringLiteral("income"), false},
                      {QStringLiteral("category"), categoryResult(category)},
                      {QStringLiteral("parentId"), QVariant()}});
    }
    QTRY_VERIFY(w.shown(ready.constData()));
    QVERIFY(w.settle());
    QList<QQuickItem*> switches;
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
        if (at->inherits("QQuickSwitch") && at->isVisible()) switches << at;
        for (QQuickItem* child : at->childItems())
            collect(child);
    };
    collect(w.window.contentItem());
    QVERIFY(switches.size() >= 1);
    QQuickItem* form = switches.first()->parentItem();
    // The form's column: the item straight inside the scroller's content.
    while (form->parentItem() && form->parentItem()->parentItem() &&
           !form->parentItem()->parentItem()->inherits("QQuickFlickable"))
        form = form->parentItem();
    const qreal edge = form->mapToScene(QPointF(form->width(), 0)).x();
    for (QQuickItem* control : switches) {
        const qreal right = control->mapToScene(QPointF(control->width(), 0)).x();
        QVERIFY2(std::abs(right - edge) < 1.5, qPrintable(QStringLiteral("%1 ends at %2, its column at %3")
                                                              .arg(control->objectName())
                                                              .arg(right)
                                                              .arg(edge)));
    }
}

void TestWalletWindow::deleteFromTheEditorEndsOnTheShell() {
    WalletWindow w;
    QVERIFY(w.signIn());
    const QString id = w.walletId(QStringLiteral("M-Pesa"));
    w.open(WalletPages::list);
    QTRY_VERIFY(w.shownWithText("walletRowName", QStringLiteral("M-Pesa")));
    QVERIFY(w.settle());
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, centreOf(w.shownWithText("walletRowName", QStringLiteral("M-Pesa"))));
    QTRY_VERIFY(w.shown("editWallet"));
    QVERIFY(w.click("editWallet"));
    QTRY_VERIFY(w.shown("deleteWallet"));
    QVERIFY(w.settle());
    QCOMPARE(w.text("pageTitle"), QStringLiteral("Edit wallet"));
    QVERIFY(w.depth() >= 4);
    QVERIFY(w.click("deleteWallet"));
    QTRY_VERIFY(w.shown("confirmAction"));
    QCOMPARE(w.text("confirmTitle"), QStringLiteral("Delete M-Pesa?"));
    QVERIFY(w.text("confirmMessage").contains(QStringLiteral("2 transfer(s)")));
    QVERIFY(w.click("confirmAction"));
    QTRY_COMPARE(w.depth(), 1);
    QVERIFY(w.settle());
    QVERIFY(w.shown("appShell"));
    QVERIFY(!w.app->scope().data().state()->walletById().contains(id));
}

QTEST_MAIN(TestWalletWindow)
#include "test_wallet_window.moc"
