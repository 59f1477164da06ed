// The Budgets tab in the application's window on the demo: the tab shows the summary, the two tabs and
// the demo's cards; a budget is created with the floating button, edited from its page and deleted, which
// closes every page back to the tab shell.

#include "app_window.h"
#include "data/models/kind.h"
#include "features/budgets/budgets_screen_view_model.h"
#include "features/theme/app_look.h"
#include "json_text.h"
#include "wait_task.h"
#include "wait_until.h"

#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
int depth(AppWindow& w) { return w.root->property("stack").value<QObject*>()->property("depth").toInt(); }

BudgetsScreenViewModel* pageModel(AppWindow& w) {
    QQuickItem* screen = w.shown("budgetsScreen");
    return screen ? screen->property("vm").value<BudgetsScreenViewModel*>() : nullptr;
}

// The card's name on the page, or an empty one when no card has that title.
QByteArray cardNamed(AppWindow& w, const QString& title) {
    BudgetsScreenViewModel* vm = pageModel(w);
    if (!vm) return {};
    const auto& cards = vm->cards()->cards();
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].title == title) return "budgetCard" + QByteArray::number(qsizetype(i));
    return {};
}

void replaceText(AppWindow& w, const char* field, const QString& text) {
    QQuickItem* item = w.shown(field);
    QVERIFY(item);
    item->forceActiveFocus();
    QTest::keyClick(&w.window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&w.window, Qt::Key_Backspace);
    QVERIFY(w.type(field, text));
}
} // namespace

class TestAppBudgets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    // Nothing the pages do may warn of a binding that loops or of a negative pause.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected|Cannot set a duration of < 0"))); }
    void createEditDelete();
    void farOverTheLimitStaysInsideTheRing();
};

void TestAppBudgets::createEditDelete() {
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("appShell"));

    // The demo's two budgets of this month.
    QVERIFY(w.click("barTab2"));
    QTRY_VERIFY(w.shown("budgetCard1"));
    QVERIFY(w.shown("budgetSummary"));
    QVERIFY(!w.shown("budgetsEmpty"));
    QCOMPARE(w.shown("segment0")->property("text").toString(), QStringLiteral("Running (2)"));
    QCOMPARE(w.shown("segment1")->property("text").toString(), QStringLiteral("Finished (0)"));
    QVERIFY(w.click("segment1"));
    QTRY_VERIFY(w.shown("budgetsEmpty"));
    QVERIFY(!w.shown("budgetCard0"));
    QVERIFY(w.click("segment0"));
    QTRY_VERIFY(w.shown("budgetCard0"));

    // Created: the amount takes the focus at once.
    QVERIFY(w.click("createBudget"));
    QTRY_VERIFY(w.shown("budgetEditor"));
    QVERIFY(w.settle());
    QTRY_COMPARE(w.window.activeFocusItem(), w.shown("amountField"));
    for (const char c : QByteArray("2500")) QTest::keyClick(&w.window, c);
    QVERIFY(w.type("nameField", QStringLiteral("Books")));
    QTRY_VERIFY(w.shown("previewLine"));
    QVERIFY(w.click("saveBarButton"));
    QTRY_COMPARE(depth(w), 1);
    QTRY_VERIFY(!cardNamed(w, QStringLiteral("Books")).isEmpty());
    QCOMPARE(w.shown("segment0")->property("text").toString(), QStringLiteral("Running (3)"));

    // Edited from its page.
    QVERIFY(w.click(cardNamed(w, QStringLiteral("Books")).constData()));
    QTRY_VERIFY(w.shown("budgetDetailScreen"));
    QVERIFY(w.click("editBudget"));
    QTRY_VERIFY(w.shown("budgetEditor"));
    QVERIFY(w.settle());
    QCOMPARE(w.shown("amountField")->property("text").toString(), QStringLiteral("2500"));
    replaceText(w, "nameField", QStringLiteral("Novels"));
    QVERIFY(w.click("saveBarButton"));
    QTRY_COMPARE(depth(w), 2);
    QTRY_VERIFY(w.shown("budgetDetailScreen"));

    // Deleted: the editor and the detail page close, the tab shell shows.
    QVERIFY(w.click("editBudget"));
    QTRY_VERIFY(w.shown("budgetEditor"));
    QVERIFY(w.click("deleteBudget"));
    QTRY_VERIFY(w.shown("confirmAction"));
    QCOMPARE(w.shown("confirmTitle")->property("text").toString(), QStringLiteral("Delete this budget?"));
    QVERIFY(w.click("confirmAction"));
    QTRY_COMPARE(depth(w), 1);
    QVERIFY(w.settle());
    QTRY_VERIFY(w.shown("budgetCard1"));
    QVERIFY(cardNamed(w, QStringLiteral("Novels")).isEmpty());
    QVERIFY(cardNamed(w, QStringLiteral("Books")).isEmpty());
    QCOMPARE(w.shown("segment0")->property("text").toString(), QStringLiteral("Running (2)"));
}

// A month's spending many times a tiny limit: the summary ring's figure stays whole inside the ring.
void TestAppBudgets::farOverTheLimitStaysInsideTheRing() {
    AppWindow w({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("appShell"));
    DataController& data = w.app->scope().data();
    QTRY_VERIFY(data.state()->loaded());
    std::vector<RecordKey> demo;
    for (const Budget& b : data.state()->budgets())
        demo.push_back({Kind::budgets, b.syncId()});
    waitTask(data.deleteAll(std::move(demo)));
    std::vector<RecordChange> tiny;
    tiny.push_back({Kind::budgets,
                    Record::fromJson(jsonOf("{'syncId':'b-tiny','name':'Tiny','amount':1,'period':'Monthly',"
                                            "'year':2026,'month':12}"))});
    waitTask(data.saveAll(std::move(tiny)));
    QVERIFY(w.click("barTab2"));
    QTRY_VERIFY(w.shown("summaryPercent"));
    QVERIFY(w.settle());
    QQuickItem* figure = w.shown("summaryPercent");
    QQuickItem* ring = w.shown("summaryRing");
    QTRY_VERIFY(figure->property("text").toString().size() >= 6); // thousands of per cent
    const qreal stroke = ring->property("stroke").toReal();
    const QRectF inner =
        ring->mapRectToScene(QRectF(stroke, stroke, ring->width() - 2 * stroke, ring->height() - 2 * stroke));
    const QPointF centre = figure->mapToScene(QPointF(figure->width() / 2, figure->height() / 2));
    const qreal half = figure->property("contentWidth").toReal() / 2;
    QVERIFY2(centre.x() - half >= inner.left() && centre.x() + half <= inner.right(),
             qPrintable(QStringLiteral("\"%1\" spans %2 to %3, the ring's inside %4 to %5")
                            .arg(figure->property("text").toString())
                            .arg(centre.x() - half)
                            .arg(centre.x() + half)
                            .arg(inner.left())
                            .arg(inner.right())));
}

QTEST_MAIN(TestAppBudgets)
#include "test_app_budgets.moc"
