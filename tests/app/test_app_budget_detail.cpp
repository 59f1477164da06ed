// A budget's page in the application's window on the demo: a budget card opens it with its ring, tiles,
// chart and counted transactions; a row opens the transaction editor and Escape comes back; the pencil
// opens the editor, whose delete closes every page back to the tab shell.

#include "app_window.h"
#include "features/budgets/budget_detail_view_model.h"
#include "features/theme/app_look.h"
#include "wait_task.h"

#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
int depth(AppWindow& w) { return w.root->property("stack").value<QObject*>()->property("depth").toInt(); }
} // namespace

class TestAppBudgetDetail : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void cardDetailEditorDelete();
};

void TestAppBudgetDetail::cardDetailEditorDelete() {
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("appShell"));
    QVERIFY(w.click("barTab2"));
    QTRY_VERIFY(w.shown("budgetCard0"));
    const int budgets = int(w.app->scope().data().state()->budgets().size());

    // The card opens the budget's page.
    QVERIFY(w.click("budgetCard0"));
    QTRY_VERIFY(w.shown("budgetDetailScreen"));
    QVERIFY(w.settle());
    auto* vm = w.shown("budgetDetailScreen")->property("vm").value<BudgetDetailViewModel*>();
    QVERIFY(vm);
    QVERIFY(vm->found());
    QCOMPARE(w.shown("pageTitle")->property("text").toString(), vm->title());
    QVERIFY(w.shown("budgetRing"));
    QVERIFY(w.shown("budgetChart"));
    QVERIFY(w.shown("projectedTile"));
    QVERIFY(w.shown("addBudgetExpense"));
    QCOMPARE(w.shown("budgetLeftLabel")->property("text").toString(), vm->leftLabel());
    QVERIFY(vm->rows()->rowCount() > 0);
    // The chart draws its value labels (amounts are shown) and the first day's label.
    QVERIFY(w.shown("chartValueLabel"));
    QVERIFY(w.shown("chartBottomLabel"));

    // A row opens the transaction in the editor; Escape comes back.
    QVERIFY(w.click("budgetTxn0"));
    QTRY_COMPARE(depth(w), 3);
    QVERIFY(w.settle());
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_COMPARE(depth(w), 2);
    QTRY_VERIFY(w.shown("budgetDetailScreen"));

    // The pencil opens the editor; its delete closes every page back to the tab shell.
    QVERIFY(w.settle());
    QVERIFY(w.click("editBudget"));
    QTRY_VERIFY(w.shown("budgetEditor"));
    QVERIFY(w.settle());
    QVERIFY(w.click("deleteBudget"));
    QTRY_VERIFY(w.shown("confirmAction"));
    QVERIFY(w.click("confirmAction"));
    QTRY_COMPARE(depth(w), 1);
    QTRY_VERIFY(w.shown("appShell"));
    QCOMPARE(int(w.app->scope().data().state()->budgets().size()), budgets - 1);
}

QTEST_MAIN(TestAppBudgetDetail)
#include "test_app_budget_detail.moc"
