// Pictures of the budgets page (its Running and Finished tabs) and the budget editor on the OpenGL scene
// graph, under a virtual X server, on the demo with a budget of last month rolled forward and an
// overspent one, and the detail of a running and a finished budget; each in the light and the dark theme,
// in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "app_window.h"
#include "data/models/kind.h"
#include "features/budgets/budget_result.h"
#include "features/budgets/budgets_screen_view_model.h"
#include "features/theme/app_look.h"
#include "json_text.h"
#include "wait_task.h"

#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

// Saves one PNG of each budget page in each theme and judges no pixels: a row passes once its page
// appears and its picture is written. Each row builds its own window, signs in to the demo, adds
// two budgets, sets the theme, walks to the page and takes the picture. The budgets have to be
// stored before the tab is opened, because opening the page is what rolls the November one
// forward.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
struct BudgetsWindow : AppWindow {
    BudgetsWindow() : AppWindow({420, 820}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {}
    // Returns false as soon as a step fails, so the caller's QVERIFY stops the row. The wait
    // covers both the loaded data and the visible shell, since either alone would let the saves or
    // the later tab click come too early.
    [[nodiscard]] bool signIn() {
        if (!root || !restored()) return false;
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return app->scope().data().state()->loaded() && shown("appShell"); }))
            return false;
        DataController& data = app->scope().data();
        // A monthly budget of November is over on the demo's clock, so the page closes it and
        // saves a December one of the same name.
        waitTask(data.save(Kind::budgets, Record::fromJson(jsonOf("{'name':'Groceries','amount':15000,'period':'Monthly',"
                                                                   "'year':2026,'month':11,'rollover':true}"))));
        // The week from Monday 14 December is still running on the 15th, and without repeating it
        // gets no successor.
        waitTask(data.save(Kind::budgets, Record::fromJson(jsonOf("{'name':'Treats','amount':500,'period':'Weekly',"
                                                                   "'startDate':'2026-12-14','isRepeating':false}"))));
        return settle();
    }
    int depth() const { return root->property("stack").value<QObject*>()->property("depth").toInt(); }
};

// Goes from the shell to the named page. The count of five it waits for is the demo's two budgets,
// the two from signIn and the successor of Groceries; going on earlier could picture a list that
// still changes.
bool open(BudgetsWindow& w, const QString& page) {
    if (!w.click("barTab2") || !elmaro::test::waitUntil([&] { return w.shown("budgetCard0"); }) || !w.settle())
        return false;
    // The roll-forward of the page has saved November's successor.
    if (!elmaro::test::waitUntil([&] { return w.app->scope().data().state()->budgets().size() == 5; })) return false;
    // The tab click left the pointer elsewhere; this puts it at the same spot for each picture.
    QTest::mouseMove(&w.window, QPoint(w.window.width() / 2, 300));
    if (page == QLatin1String("finished")) {
        // The tab is switched through the view model instead of a click. The one card expected is
        // November's Groceries.
        auto* vm = w.shown("budgetsScreen")->property("vm").value<BudgetsScreenViewModel*>();
        vm->choose(true);
        return elmaro::test::waitUntil([&] { return vm->cards()->rowCount() == 1; });
    }
    if (page.startsWith(QLatin1String("detail"))) {
        // The demo's Food budget runs this month; November's Groceries has finished.
        const QString name = page == QLatin1String("detail") ? QStringLiteral("Food") : QStringLiteral("Groceries");
        std::optional<Budget> shown;
        // After the roll-forward two budgets are named Groceries, so the name alone is not enough:
        // "detail" takes a repeating match, "detailFinished" one whose repeating was switched off.
        for (const Budget& b : w.app->scope().data().state()->budgets())
            if (b.name() == name && !b.isRepeating() == (page != QLatin1String("detail"))) shown = b;
        if (!shown) return false;
        // The task of the opened page is detached, not awaited; the page counts as open once the
        // stack is deeper than the shell and the chart is visible.
        w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/BudgetDetailScreen.qml")),
                                                         {{QStringLiteral("budgetId"), shown->syncId()}}));
        return elmaro::test::waitUntil([&] { return w.depth() > 1 && w.shown("budgetChart"); }) && w.settle();
    }
    if (page == QLatin1String("editor")) {
        std::optional<Budget> food;
        for (const Budget& b : w.app->scope().data().state()->budgets())
            if (b.name() == QLatin1String("Food")) food = b;
        if (!food) return false;
        // Unlike the detail page, which gets an id, the editor is handed the budget itself.
        w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/BudgetEditor.qml")),
                                                         {{QStringLiteral("budget"), budgetValue(*food)}}));
        return elmaro::test::waitUntil([&] { return w.depth() > 1 && w.shown("previewLine"); }) && w.settle();
    }
    // "running" needs no further step, as the page starts on that tab.
    return true;
}
} // namespace

class TestBudgetScreenshots : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the rows; if it fails, Qt Test skips them all.
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestBudgetScreenshots::pictures_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    // Five pages in two themes give ten rows.
    for (const char* page : {"running", "finished", "editor", "detail", "detailFinished"}) {
        QTest::addRow("%s light", page) << QString::fromLatin1(page) << false;
        QTest::addRow("%s dark", page) << QString::fromLatin1(page) << true;
    }
}

void TestBudgetScreenshots::pictures() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    BudgetsWindow w;
    QVERIFY(w.signIn());
    // The theme is set before the page opens, so the page is built in it.
    QVERIFY(w.setDark(dark));
    QVERIFY(open(w, page));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    // For example budgets_detailFinished_dark.png, so no two rows write the same file.
    const QString name = QStringLiteral("budgets_%1_%2.png").arg(page, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(savePicture(picture, name));
}

QTEST_MAIN(TestBudgetScreenshots)
#include "test_budget_screenshots.moc"
