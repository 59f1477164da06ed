// The category pages on the OpenGL scene graph over the demo, in both themes, saved for a person to look
// at: the picker as a tree and searching, the screen's two tabs, the editor, and the move sheet.

#include "app_fixture.h"
#include "core/utils/ids.h"
#include "features/categories/category_result.h"
#include "ui_fixture.h"
#include "wait_task.h"

#include <QDir>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using elmaro::test::AppFixture;
using elmaro::test::centreOf;
using elmaro::test::UiFixture;
using elmaro::test::waitTask;

namespace {
// Wraps the root host so that a test can set the theme through one property, dark. The switch
// takes no time here, otherwise a picture could catch the colours halfway.
const char* const scene = "import QtQuick\nimport Elmaro\nRootHost { id: root; property bool dark: false\n"
                          " Binding { target: Theme; property: 'dark'; value: root.dark }\n"
                          " Component.onCompleted: Theme.switchDuration = 0 }\n";
QUrl page(const char* file) { return QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + QLatin1String(file)); }
QString demoId(const char* name) { return stableUuid(QStringLiteral("demo:category:") + QString::fromUtf8(name)); }
} // namespace

class TestCategoryScreenshots : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(AppLook::install());
        // The pictures go where the environment variable says, or else into "screenshots" under
        // the working directory. mkpath also succeeds if the directory exists, so a second run
        // into the same place works.
        outDir_ = qEnvironmentVariable("ELMARO_SCREENSHOT_DIR", QDir::currentPath() + QStringLiteral("/screenshots"));
        QVERIFY(QDir().mkpath(outDir_));
    }

    void pages_data() {
        QTest::addColumn<QString>("shot");
        QTest::addColumn<bool>("dark");
        // Six pages in two themes make twelve rows. The shot's name decides below which page opens
        // and what is done on it, and it ends up in the file name.
        for (const char* shot : {"picker-tree", "picker-search", "screen-expense", "screen-income", "editor", "move-sheet"}) {
            QTest::addRow("%s-light", shot) << QString::fromLatin1(shot) << false;
            QTest::addRow("%s-dark", shot) << QString::fromLatin1(shot) << true;
        }
    }
    void pages() {
        QFETCH(QString, shot);
        QFETCH(bool, dark);
        // Every picture starts a fresh application, so nothing typed or chosen for one shows in
        // the next. The window's fixture is declared after it and is therefore destroyed first.
        AppFixture f;
        UiFixture ui{[&](QQmlEngine& engine) { f.app->attachTo(engine); }};
        QVERIFY(f.restored());
        waitTask(f.app->scope().auth().signInLocal());
        const auto& data = f.app->services().data();
        QTRY_VERIFY(data.state()->loaded() && !data.state()->categories().isEmpty());
        QVERIFY(ui.loadData(scene, {420, 760}, {{QStringLiteral("dark"), dark}}));
        QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
        PageHost& pages = f.app->services().pages();

        const Category groceries = data.state()->categoryById().constFind(demoId("Groceries")).value();
        // The page follows from the start of the name. "editor" and "move-sheet" match neither
        // word, so both open the editor on Groceries.
        const bool picker = shot.startsWith("picker"), screen = shot.startsWith("screen");
        const QUrl url = page(picker ? "CategoryPickerScreen.qml" : screen ? "CategoriesScreen.qml" : "CategoryEditor.qml");
        const QVariantMap properties =
            picker ? QVariantMap{{"income", false}, {"selectedId", demoId("Groceries")}, {"showTypeToggle", true}}
            : screen ? QVariantMap{}
                     : QVariantMap{{"income", false}, {"category", categoryResult(groceries)}, {"parentId", QVariant()}};
        auto opening = pages.openPage(url, properties);
        QObject* stack = ui.host->property("stack").value<QObject*>();
        // The depth of 1 shows that the page has really been pushed. The other conditions wait
        // until it has come to rest at full opacity.
        QTRY_VERIFY(elmaro::test::waitUntil([stack] {
            auto* top = stack->property("currentItem").value<QQuickItem*>();
            return stack->property("depth").toInt() == 1 && !stack->property("busy").toBool() && top && top->x() == 0 &&
                   top->opacity() == 1;
        }));
        if (shot == "picker-search") {
            // The page gives the search field the focus by itself, and typing before that would be
            // lost.
            QTRY_VERIFY(ui.item("searchField")->hasActiveFocus());
            for (QChar c : QStringLiteral("re")) QTest::keyClick(&ui.window, c.toLatin1());
            QTRY_COMPARE(ui.item("searchField")->property("text").toString(), QStringLiteral("re"));
        } else if (shot == "screen-income") {
            QTest::mouseClick(&ui.window, Qt::LeftButton, {},
                              centreOf(elmaro::test::findItem(ui.item("typeSwitch"), QLatin1String("segment1"))));
            QTRY_COMPARE(ui.item("categoryTile0")->property("name").toString(), QStringLiteral("Salary"));
        } else if (shot == "move-sheet") {
            // Transactions of the demo use Groceries, so this click brings up the move sheet and
            // not the confirmation.
            QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(ui.item("deleteCategory")));
            QObject* sheet = ui.host->findChild<QObject*>("moveSheet");
            QVERIFY(sheet);
            QTRY_VERIFY(sheet->property("opened").toBool());
            // Resting at the bottom edge once its rise has ended.
            QQuickItem* line = ui.item("moveSheetLine");
            // The window is 760 high, so a sheet that rests at the bottom edge has its y and its
            // height add up to 760, within half a pixel.
            QTRY_VERIFY(elmaro::test::waitUntil([&] {
                return qAbs(sheet->property("y").toReal() + sheet->property("height").toReal() - 760) < 0.5;
            }));
            QVERIFY(line->isVisible());
        }
        // The segmented pill slides to the chosen type: the picture waits until it rests there.
        if (QQuickItem* track = ui.item("typeSwitch")) {
            QQuickItem* pill = elmaro::test::findItem(track, QLatin1String("segmentPill"));
            // The pill rests 4 pixels in from the track's edge plus one item width for each index:
            // with items 100 wide, index 1 rests at 104. Pages without a type switch skip this
            // wait.
            const qreal rest = 4 + track->property("selectedIndex").toInt() * track->property("itemWidth").toReal();
            QTRY_COMPARE(pill->x(), rest);
        }
        // Everything that moves has been waited for above, so the grabbed frame shows the page at
        // rest. It is saved under a name like "categories-editor-dark.png", and a failed write
        // fails the test.
        const QImage image = ui.window.grabWindow();
        QVERIFY(image.save(outDir_ + "/categories-" + shot + (dark ? "-dark.png" : "-light.png")));
    }

private:
    // Set once in initTestCase and only read afterwards.
    QString outDir_;
};

QTEST_MAIN(TestCategoryScreenshots)
#include "test_category_screenshots.moc"
