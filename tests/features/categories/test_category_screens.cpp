// The category pages in a window over the demo, through the root host: a category picked from the
// picker comes back to its caller, a subcategory added from the categories screen's menu, and a delete
// answered in the move sheet.

#include "app_fixture.h"
#include "core/utils/ids.h"
#include "features/categories/category_result.h"
#include "ui_fixture.h"
#include "wait_task.h"
#include "wait_until.h"

#include <QPointer>
#include <QSet>
#include <cmath>
#include <QtQml/qqmlextensionplugin.h>

// Links the module's static QML plugin into the test, so that the pages loaded from qrc find its
// types. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using elmaro::test::AppFixture;
using elmaro::test::centreOf;
using elmaro::test::UiFixture;
using elmaro::test::waitTask;

namespace {
const QUrl rootHost(QStringLiteral("qrc:/qt/qml/Elmaro/RootHost.qml"));
const QUrl pickerPage(QStringLiteral("qrc:/qt/qml/Elmaro/CategoryPickerScreen.qml"));
const QUrl screenPage(QStringLiteral("qrc:/qt/qml/Elmaro/CategoriesScreen.qml"));

// The id is computed from a fixed prefix and the name, so the tests can address the demo's
// categories without reading ids out of the data. The name has to match the demo's spelling
// exactly; any other text gives an id that finds nothing.
QString demoId(const char* name) { return stableUuid(QStringLiteral("demo:category:") + QString::fromUtf8(name)); }

// The order of the fields matters: ui's callback uses f.app, so f must be built before it and is
// destroyed after it, when the engine is gone. The callback also holds this, so a Window has to
// stay where it was made.
struct Window {
    AppFixture f;
    UiFixture ui{[this](QQmlEngine& engine) { f.app->attachTo(engine); }};
    PageHost& pages() { return f.app->services().pages(); }
    // Refers into the current snapshot. A save or a delete installs a new one, so call this again
    // after each change instead of keeping the reference.
    const DataSet& set() { return *f.app->services().data().state(); }

    // Reports failure as a bool because QVERIFY returns from the function it stands in without a
    // value; each test wraps the call in its own QVERIFY. The host is loaded last, once the data
    // is there for its pages to read.
    bool open(QSize size = {480, 760}) {
        if (!f.restored()) return false;
        waitTask(f.app->scope().auth().signInLocal());
        // Signing in does not mean that the demo has arrived. The tests read categories by id
        // without a check, so the wait lasts until the snapshot is loaded and holds some.
        if (!elmaro::test::waitUntil([this] { return set().loaded() && !set().categories().isEmpty(); })) return false;
        return ui.load(rootHost, size) && QTest::qWaitForWindowExposed(&ui.window);
    }
    // The pushed page has stopped drifting in.
    bool settled() {
        // A page counts as settled when the stack is no longer busy and its top item stands at x 0
        // with full opacity. A centre worked out before that would belong to a place the item is
        // just leaving.
        QObject* stack = ui.host->property("stack").value<QObject*>();
        return elmaro::test::waitUntil([stack] {
            auto* top = stack->property("currentItem").value<QQuickItem*>();
            return !stack->property("busy").toBool() && top && top->x() == 0 && top->opacity() == 1;
        });
    }
    // The click goes to the window at the item's centre, not to the item itself. It reaches
    // whatever lies on top there, so the item must be visible and at rest first.
    void click(QQuickItem* item) { QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(item)); }
    // The first item of that name whose text (or name) is `text`.
    QQuickItem* withName(const char* objectPrefix, int count, const QString& text) {
        // Tries the object names prefix0 to prefix(count - 1). An index without an item is skipped
        // rather than ending the search, and the result is null if no item has the name.
        for (int i = 0; i < count; ++i)
            if (QQuickItem* it = ui.item(qPrintable(QString::fromLatin1(objectPrefix) + QString::number(i))))
                if (it->property("name").toString() == text) return it;
        return nullptr;
    }
};
} // namespace

class TestCategoryScreens : public QObject {
    Q_OBJECT
private slots:
    // Runs once, ahead of all tests, so the look is in place before the first window loads a page.
    void initTestCase() { QVERIFY(AppLook::install()); }

    void pickedCategoryComesBack() {
        Window w;
        QVERIFY(w.open());
        // openPage returns a task that ends when the page does. It is kept in picking while the
        // test works the page, and awaited further down for the result.
        auto picking = w.pages().openPage(pickerPage, {{"income", false}, {"selectedId", demoId("Rent")},
                                                       {"showTypeToggle", true}});
        QTRY_VERIFY(w.ui.item("pickerRow0"));
        QTRY_VERIFY(w.withName("pickerRow", 40, "Rent"));
        // The id passed as selectedId has to reach the row itself, not only the page.
        QVERIFY(w.withName("pickerRow", 40, "Rent")->property("selected").toBool());
        // The type switch lists the income categories.
        w.click(elmaro::test::findItem(w.ui.item("typeSwitch"), QLatin1String("segment1")));
        // The new list may take a few turns of the event loop, so its arrival is awaited. Once
        // Salary is there, Rent can be checked as gone without waiting.
        QTRY_VERIFY(w.withName("pickerRow", 40, "Salary"));
        QVERIFY(!w.withName("pickerRow", 40, "Rent"));
        QTRY_VERIFY(w.ui.item("newCategoryRow"));
        QQuickItem* salary = w.withName("pickerRow", 40, "Salary");
        w.click(salary);
        // Moving the task hands it over for good, so picking must not be used after this. The wait
        // ends when the click has closed the picker.
        const QVariant result = waitTask(std::move(picking));
        const auto category = pickedCategory(result);
        QVERIFY(category);
        QCOMPARE(category->syncId(), demoId("Salary"));
    }

    // In a wide window the picker's rows stand in the page's centred column, under the search field.
    void pickerRowsInTheCentredColumn() {
        Window w;
        QVERIFY(w.open({1280, 800}));
        auto picking = w.pages().openPage(pickerPage, {{"income", false}});
        QTRY_VERIFY(w.ui.item("pickerRow0"));
        // The positions are measured below, and a page that is still drifting in would shift every
        // one of them sideways.
        QVERIFY(w.settled());
        // The field and the rows have different parents, so their rectangles are compared in scene
        // coordinates.
        auto box = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        const QRectF search = box(w.ui.item("searchField"));
        for (const char* name : {"pickerRow0", "newCategoryRow"}) {
            const QRectF row = box(w.ui.item(name));
            // The window is 1280 wide, so its middle is at 640; one pixel is left for rounding.
            QVERIFY2(std::abs(row.center().x() - 640) < 1, name);
            // A row may reach 16 pixels past the field on either side, with half a pixel for
            // rounding. With a field from 400 to 880, a row from 384 to 896 would still pass,
            // while one across the whole window would not.
            QVERIFY2(row.left() >= search.left() - 16 - 0.5 && row.right() <= search.right() + 16 + 0.5, name);
        }
        w.click(w.ui.item("pickerRow0"));
        QVERIFY(pickedCategory(waitTask(std::move(picking))));
    }

    void subcategoryAddedFromTheMenu() {
        Window w;
        QVERIFY(w.open());
        auto screen = w.pages().openPage(screenPage);
        QTRY_VERIFY(w.ui.item("categoryTile0"));
        QVERIFY(w.settled());
        // The tile and its menu button share the index 0, so this makes sure that the menu opened
        // next belongs to Food & Beverage.
        QCOMPARE(w.ui.item("categoryTile0")->property("name").toString(), QStringLiteral("Food & Beverage"));
        w.click(w.ui.item("tileMenu0"));
        // A menu item can exist before it is shown, so both are awaited; a click on a hidden one
        // would land on something else.
        QTRY_VERIFY(w.ui.item("menuSub") && w.ui.item("menuSub")->isVisible());
        w.click(w.ui.item("menuSub"));
        QTRY_VERIFY(w.ui.item("nameField"));
        // Key events go to the item with the focus, so typing has to wait until the name field has
        // it.
        QTRY_VERIFY(w.ui.item("nameField")->hasActiveFocus());
        QVERIFY(w.settled());
        for (QChar c : QStringLiteral("Snacks")) QTest::keyClick(&w.ui.window, c.toLatin1());
        // Only the end of the text is compared, which leaves room for what the field shows before
        // the name.
        QVERIFY(w.ui.item("parentField")->property("currentText").toString().endsWith("Food & Beverage"));
        QTest::keyClick(&w.ui.window, Qt::Key_Return);
        // The snapshot is fetched again at every try, since the save replaces it. The record is
        // checked first and the screen after it, so a failure tells which of the two is missing.
        QTRY_VERIFY(std::any_of(w.set().categories().begin(), w.set().categories().end(), [](const Category& c) {
            return c.name() == "Snacks" && c.parentSyncId() == demoId("Food & Beverage");
        }));
        // Back on the screen, the new child sits under its parent.
        QTRY_VERIFY(w.withName("categoryTile", 8, "Snacks"));
        QVERIFY(w.withName("categoryTile", 8, "Snacks")->property("child").toBool());
    }

    void deleteThroughTheSheet() {
        Window w;
        QVERIFY(w.open());
        // A copy, not a reference: the delete installs a snapshot without this category, and the
        // old one may be gone by then.
        const Category groceries = w.set().categoryById().constFind(demoId("Groceries")).value();
        auto editing = w.pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/CategoryEditor.qml")),
                                          {{"income", false}, {"category", categoryResult(groceries)}, {"parentId", QVariant()}});
        QTRY_VERIFY(w.ui.item("deleteCategory") && w.ui.item("deleteCategory")->isVisible());
        QVERIFY(w.settled());
        w.click(w.ui.item("deleteCategory"));
        QTRY_VERIFY(w.ui.item("moveSheetLine") && w.ui.item("moveSheetLine")->isVisible());
        // The number at the front of the line depends on the demo's transactions and is left out
        // of the check.
        QVERIFY(w.ui.item("moveSheetLine")->property("text").toString().contains(" use Groceries. Move them to:"));
        QTRY_VERIFY(w.ui.item("moveTarget0"));
        QCOMPARE(w.ui.item("moveTarget0")->property("name").toString(), QStringLiteral("Food & Beverage"));
        // Watched, not held: the sheet goes with the editor's page, which may close before it has faded.
        const QPointer<QObject> sheet = w.ui.host->findChild<QObject*>("moveSheet");
        QVERIFY(sheet);
        // The rows move while the sheet is opening, so the click waits until it is fully open.
        QTRY_VERIFY(sheet->property("opened").toBool());
        w.click(w.ui.item("moveTarget0"));
        // After a delete the editor's page ends with an invalid value, since there is no category
        // left to hand back.
        QVERIFY(!waitTask(std::move(editing)).isValid());
        QVERIFY(!w.set().categoryById().contains(demoId("Groceries")));
        for (const Txn& t : w.set().transactions().toList()) QVERIFY(t.categorySyncId() != demoId("Groceries"));
        QTRY_VERIFY(!sheet || !sheet->property("visible").toBool());
    }

    // The move sheet holds the keyboard: Tab and Shift+Tab go round its rows only, and Escape closes it
    // with nothing deleted and the editor still open.
    void moveSheetByKeyboard() {
        Window w;
        QVERIFY(w.open());
        // Tab moves the focus inside the active window, so the test asks for activation and waits
        // for it before it sends any keys.
        w.ui.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&w.ui.window));
        const Category groceries = w.set().categoryById().constFind(demoId("Groceries")).value();
        auto editing = w.pages().openPage(
            QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/CategoryEditor.qml")),
            {{"income", false}, {"category", categoryResult(groceries)}, {"parentId", QVariant()}});
        QTRY_VERIFY(w.ui.item("deleteCategory") && w.ui.item("deleteCategory")->isVisible());
        QVERIFY(w.settled());
        w.click(w.ui.item("deleteCategory"));
        // The sheet is looked up anew at every try and kept in this variable once it is found and
        // fully open.
        QObject* sheet = nullptr;
        QTRY_VERIFY((sheet = w.ui.host->findChild<QObject*>("moveSheet")) &&
                    sheet->property("opened").toBool());
        auto* content = sheet->property("contentItem").value<QQuickItem*>();
        QSet<QString> reached;
        // Every fifth press goes backwards, so five presses advance by 4 - 1 = 3 places and all 40
        // by 24. That leads round a short sheet and tries both directions along the way.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(&w.ui.window, Qt::Key_Tab, i % 5 == 4 ? Qt::ShiftModifier : Qt::NoModifier);
            QQuickItem* focused = w.ui.window.activeFocusItem();
            QVERIFY(focused);
            // Checked after every single press: a focus that slips out to the editor and comes
            // back would not show in a check at the end.
            QVERIFY2(content->isAncestorOf(focused), qPrintable(focused->objectName()));
            reached << focused->objectName();
        }
        // A focus stuck on one item would pass the check above. More than two different object
        // names prove that it moves; items without a name count as one.
        QVERIFY2(reached.size() > 2, qPrintable(QStringList(reached.begin(), reached.end()).join(", ")));
        QVERIFY(reached.contains(QStringLiteral("moveTarget0")));
        QTest::keyClick(&w.ui.window, Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QVERIFY(w.set().categoryById().contains(demoId("Groceries")));
        QVERIFY(w.ui.item("deleteCategory")->isVisible());
        // The task is still open, so Escape has closed the sheet alone and the editor's page has
        // given no result.
        QVERIFY(!editing.isReady());
    }
};

// These tests open real windows and need the GUI application that this main creates.
QTEST_MAIN(TestCategoryScreens)
#include "test_category_screens.moc"
