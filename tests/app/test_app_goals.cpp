// The savings goals in the application's window on the demo: a new goal with a preset cover and a
// starting amount, money added and withdrawn on its page, a photo picked through the scripted file dialog
// (shrunk on its worker while the window keeps drawing), and the delete from the editor, which closes
// every page back to the tab shell.

#include "app_window.h"
#include "data/finance/goal_savings.h"
#include "features/theme/app_look.h"
#include "wait_task.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
int depth(AppWindow& w) { return w.root->property("stack").value<QObject*>()->property("depth").toInt(); }

std::optional<Goal> goalNamed(AppWindow& w, const QString& name) {
    for (const Goal& g : w.app->scope().data().state()->goals())
        if (g.name() == name) return g;
    return std::nullopt;
}

double savedOf(AppWindow& w, const QString& id) { return GoalSavings::of(*w.app->scope().data().state())->saved(id); }

void typeKeys(AppWindow& w, const QString& text) {
    for (const QChar c : text) QTest::keyClick(&w.window, c.toLatin1());
}
} // namespace

class TestAppGoals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    // Nothing the pages do may warn of a binding that loops or of a negative pause.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected|Cannot set a duration of < 0"))); }
    void createAddWithdrawPhotoDelete();
};

void TestAppGoals::createAddWithdrawPhotoDelete() {
    AppWindow w({420, 820}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("appShell"));
    w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/GoalsScreen.qml"))));
    QTRY_VERIFY(w.shown("goalCard0"));
    QVERIFY(w.shown("goalsBanner"));

    // A new goal: the name takes the focus, a preset cover, a starting amount.
    QVERIFY(w.click("newGoal"));
    QTRY_VERIFY(w.shown("goalEditor"));
    QVERIFY(w.settle());
    QTRY_COMPARE(w.window.activeFocusItem(), w.shown("goalNameField"));
    typeKeys(w, QStringLiteral("Laptop"));
    QVERIFY(w.type("targetField", QStringLiteral("50000")));
    QVERIFY(w.type("initialField", QStringLiteral("5000")));
    QVERIFY(w.click("editorCover"));
    QTRY_VERIFY(w.shown("coverSheet"));
    QVERIFY(!w.shown("removeCover"));
    QVERIFY(w.click("preset_tech"));
    QTRY_VERIFY(!w.shown("coverSheet"));
    QTRY_COMPARE(w.shown("coverLabel")->property("text").toString(), QStringLiteral("Change cover"));
    QVERIFY(w.click("saveBarButton"));
    QTRY_COMPARE(depth(w), 2);
    QTRY_VERIFY(goalNamed(w, QStringLiteral("Laptop")));
    const Goal laptop = *goalNamed(w, QStringLiteral("Laptop"));
    QCOMPARE(laptop.coverImage(), std::optional<QString>(QStringLiteral("preset:tech")));
    QCOMPARE(savedOf(w, laptop.syncId()), 5000.0);

    // Its page: money added, then withdrawn.
    w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/GoalDetailScreen.qml")),
                                                     {{QStringLiteral("goalId"), laptop.syncId()}}));
    QTRY_VERIFY(w.shown("goalDetailScreen"));
    QVERIFY(w.click("addMoney"));
    QTRY_VERIFY(w.shown("addToGoalSheet"));
    QTRY_COMPARE(w.window.activeFocusItem(), w.shown("addAmountField"));
    typeKeys(w, QStringLiteral("1000"));
    QVERIFY(w.click("addToGoalButton"));
    QTRY_COMPARE(savedOf(w, laptop.syncId()), 6000.0);
    QTRY_VERIFY(!w.shown("addToGoalSheet"));
    QVERIFY(w.click("withdraw"));
    QTRY_VERIFY(w.shown("addToGoalSheet"));
    QCOMPARE(w.shown("addToGoalTitle")->property("text").toString(), QStringLiteral("Withdraw from Laptop"));
    QTRY_COMPARE(w.window.activeFocusItem(), w.shown("addAmountField"));
    typeKeys(w, QStringLiteral("500"));
    QVERIFY(w.click("addToGoalButton"));
    QTRY_COMPARE(savedOf(w, laptop.syncId()), 5500.0);
    QTRY_COMPARE(w.shown("historyRow") != nullptr, true);

    // A photo through the file dialog, answered by the test.
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("desk.jpg"));
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 160));
    QPainter(&picture).fillRect(400, 300, 800, 600, QColor(230, 180, 60));
    QVERIFY(picture.save(photo, "jpeg"));
    QVERIFY(w.click("changeCover"));
    QTRY_VERIFY(w.shown("coverSheet"));
    QVERIFY(w.shown("removeCover"));
    QVERIFY(w.click("choosePhoto"));
    QObject* dialog = nullptr;
    QTRY_VERIFY((dialog = w.shown("goalDetailScreen")->property("coverSheet").value<QObject*>()->property("fileDialog").value<QObject*>()));
    QTRY_VERIFY(dialog->property("visible").toBool());
    // Answered as a system dialog answers: the file chosen, then accepted. (The built-in dialog's accept()
    // would take its own, empty, selection instead.)
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(photo));
    QVERIFY(QMetaObject::invokeMethod(dialog, "accepted"));
    QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
    QTRY_VERIFY(goalNamed(w, QStringLiteral("Laptop"))->coverImage().value_or(QString()).startsWith(
        QStringLiteral("data:image/jpeg;base64,")));
    QTRY_VERIFY(!w.shown("coverSheet"));

    // Deleted from the editor: every page above the tab shell closes.
    QVERIFY(w.click("editGoal"));
    QTRY_VERIFY(w.shown("goalEditor"));
    QVERIFY(w.settle());
    QCOMPARE(w.shown("targetField")->property("text").toString(), QStringLiteral("50000"));
    QVERIFY(w.click("deleteGoal"));
    QTRY_VERIFY(w.shown("confirmAction"));
    QCOMPARE(w.shown("confirmTitle")->property("text").toString(), QStringLiteral("Delete Laptop?"));
    QVERIFY(w.click("confirmAction"));
    QTRY_COMPARE(depth(w), 1);
    QVERIFY(!goalNamed(w, QStringLiteral("Laptop")));
    QCOMPARE(GoalSavings::of(*w.app->scope().data().state())->count(laptop.syncId()), 0);
}

QTEST_MAIN(TestAppGoals)
#include "test_app_goals.moc"
