// The debts and people pages in the application's window on the demo: a new lent debt with a person
// added on the spot from the editor, its page and a payment that settles it from the sheet, then the
// person's row opening the transactions filtered by the person and the person's delete refused while the
// debt names them.

#include "app_window.h"
#include "features/debts/debts_screen_view_model.h"
#include "features/theme/app_look.h"
#include "wait_task.h"

#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
int depth(AppWindow& w) { return w.root->property("stack").value<QObject*>()->property("depth").toInt(); }

void typeKeys(AppWindow& w, const QString& text) {
    for (const QChar c : text) QTest::keyClick(&w.window, c.toLatin1());
}

void open(AppWindow& w, const char* page) {
    w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + QLatin1String(page))));
}
} // namespace

class TestAppDebts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    // Nothing the pages do may warn of a binding that loops or of a negative pause.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected|Cannot set a duration of < 0"))); }
    void newDebtPersonPaymentAndPeople();
};

void TestAppDebts::newDebtPersonPaymentAndPeople() {
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("appShell"));

    open(w, "DebtsScreen.qml");
    QTRY_VERIFY(w.shown("debtsScreen"));
    QTRY_VERIFY(w.shown("debtTile0"));
    QVERIFY(w.click("owedToYouTile"));
    QTRY_VERIFY(w.shown("debtsEmpty"));
    QCOMPARE(w.shown("newDebt")->property("text").toString(), QStringLiteral("I lent money"));

    // A new lent debt: the amount takes the focus, the person is added from the editor.
    QVERIFY(w.click("newDebt"));
    QTRY_VERIFY(w.shown("debtEditor"));
    QVERIFY(w.settle());
    QTRY_COMPARE(w.window.activeFocusItem(), w.shown("amountField"));
    typeKeys(w, QStringLiteral("2500.75"));
    QVERIFY(w.click("newPerson"));
    QTRY_VERIFY(w.shown("promptField"));
    QCOMPARE(w.shown("promptTitle")->property("text").toString(), QStringLiteral("New person"));
    QTRY_VERIFY(w.shown("promptField")->hasActiveFocus());
    typeKeys(w, QStringLiteral("Otieno"));
    QVERIFY(w.click("promptOk"));
    QTRY_COMPARE(w.shown("personField")->property("displayText").toString(), QStringLiteral("Otieno"));
    QVERIFY(w.click("saveBarButton"));
    QTRY_COMPARE(depth(w), 2);
    QTRY_VERIFY(w.shown("debtTile0"));
    QCOMPARE(w.shown("debtTile0")->property("name").toString(), QStringLiteral("Otieno"));
    QCOMPARE(w.shown("owedToYouTile")->property("amountText").toString(), QStringLiteral("KES 2,500.75"));

    // Its page, and a payment of all that remains that settles it.
    QVERIFY(w.click("debtTile0"));
    QTRY_VERIFY(w.shown("debtDetailScreen"));
    QCOMPARE(w.shown("payDebt")->property("text").toString(), QStringLiteral("Collect"));
    QVERIFY(w.click("payDebt"));
    QTRY_VERIFY(w.shown("paymentAmount"));
    QTRY_VERIFY(w.shown("paymentAmount")->hasActiveFocus());
    QCOMPARE(w.shown("paymentAmount")->property("text").toString(), QStringLiteral("2500.75"));
    QCOMPARE(w.shown("paymentTitle")->property("text").toString(), QStringLiteral("Collect from Otieno"));
    QVERIFY(w.click("recordPayment"));
    QTRY_COMPARE(w.shown("toastText") ? w.shown("toastText")->property("text").toString() : QString(),
                 QStringLiteral("\U0001F389 Otieno is settled."));
    QTRY_VERIFY(!w.shown("payDebt"));
    QCOMPARE(w.shown("debtRingLabel")->property("text").toString(), QStringLiteral("Settled"));

    // The people page: the row opens the person's transactions; the delete is refused.
    open(w, "PeopleScreen.qml");
    QTRY_VERIFY(w.shown("peopleScreen"));
    QTRY_VERIFY(w.shown("personRow0"));
    const int below = depth(w);
    QVERIFY(w.click("personRow0"));
    QTRY_VERIFY(w.shown("transactionsScreen"));
    QTRY_COMPARE(depth(w), below + 1);
    QVERIFY(w.settle());
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_COMPARE(depth(w), below);
    QVERIFY(w.click("editPerson0"));
    QTRY_VERIFY(w.shown("personEditor"));
    QVERIFY(w.click("deletePerson"));
    QTRY_COMPARE(w.shown("toastText") ? w.shown("toastText")->property("text").toString() : QString(),
                 QStringLiteral("Otieno has debts - delete those first."));
    QVERIFY(!w.shown("confirmAction"));
    QVERIFY(w.shown("personEditor"));
}

QTEST_MAIN(TestAppDebts)
#include "test_app_debts.moc"
