// Pictures of the goals page, a goal's page, the goal editor and the cover sheet on the OpenGL scene
// graph, under a virtual X server, on the demo with two more goals (one with a generated photo cover, one
// reached with a preset); each in the light and the dark theme, in ELMARO_SCREENSHOT_DIR for a person to
// look at.

#include "app_window.h"
#include "data/models/kind.h"
#include "features/goals/goal_cover.h"
#include "features/goals/goal_value.h"
#include "features/theme/app_look.h"
#include "json_text.h"
#include "wait_task.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

// Builds a real window over the application for each table row, fills it with goals, and saves one
// picture of one page in one theme. GoalsWindow signs in, stores the goals and keeps the id of the
// photo goal; the free function open brings up the page the row names and returns once nothing on
// it is loading; pictures grabs and stores the image. Each step returns false on a timeout or
// failure, so the row stops before a half-drawn picture is saved. Rows share no data, because the
// window is made anew inside the test.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
// A made-up landscape: sky, sun and hills.
QString photoCover() {
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(250, 200, 140));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 120));
    p.drawEllipse(QPoint(850, 300), 90, 90);
    p.setBrush(QColor(40, 110, 70));
    p.drawEllipse(QRect(-300, 520, 1100, 600));
    p.setBrush(QColor(30, 90, 60));
    p.drawEllipse(QRect(400, 580, 1200, 600));
    // Ends the painting before the image is read; p would otherwise stay active on it until the
    // function returns.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", 90);
    return *_shrink(bytes);
}

struct GoalsWindow : AppWindow {
    QString photoGoal;
    GoalsWindow() : AppWindow({420, 860}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {}
    [[nodiscard]] bool signIn() {
        if (!root || !restored()) return false;
        waitTask(app->scope().auth().signInLocal());
        // Waits for the snapshot and the shell together, as the saves below need the first and
        // openPage the second.
        if (!elmaro::test::waitUntil([this] { return app->scope().data().state()->loaded() && shown("appShell"); }))
            return false;
        DataController& data = app->scope().data();
        OrderedJson trip = jsonOf("{'name':'Trip to the coast','targetAmount':80000,'priority':'Medium',"
                                  "'deadline':'2027-08-01','groupName':'Holidays','icon':'🏖️','color':'#1F78B4'}");
        trip["coverImage"] = photoCover().toStdString();
        // The id is kept because the contribution below, the detail page and the editor all refer
        // to this goal.
        photoGoal = waitTask(data.save(Kind::goals, Record::fromJson(trip)));
        // 24,000 of the 80,000 target, so the photo goal shows 30% progress.
        waitTask(data.save(Kind::goalContributions,
                           Record::fromJson(jsonOf(("{'goalSyncId':'" + photoGoal.toStdString() +
                                                    "','amount':24000,'date':'2026-12-01T10:00:00','note':'Bonus'}").c_str()))));
        // Completed by its own flag, without a contribution, so the page has a reached goal too.
        waitTask(data.save(Kind::goals, Record::fromJson(jsonOf("{'name':'Phone','targetAmount':30000,"
                                                                 "'coverImage':'preset:tech','isCompleted':true}"))));
        return settle();
    }
    int depth() const { return root->property("stack").value<QObject*>()->property("depth").toInt(); }
    // The task is detached, so this returns before the page exists; a caller has to wait for an
    // item of the page.
    void open(const char* page, QVariantMap properties = {}) {
        app->services().detach(app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + QLatin1String(page)),
                                                     std::move(properties)));
    }
    // Lets the provider's workers decode the photos and the cards' fades end.
    bool still() {
        return elmaro::test::waitUntil([this] {
            // Collected again on each poll, as items can appear while the page is still being
            // built.
            const auto images = window.contentItem()->findChildren<QQuickItem*>();
            for (QQuickItem* item : images)
                if (item->inherits("QQuickImage") && item->property("status").toInt() == 2) return false; // Loading
            return true;
        });
    }
};

// A name other than "page", "detail" or "sheet" gives the editor. In each branch the page must be
// shown first: settling or checking the images earlier could pass on the page beneath.
bool open(GoalsWindow& w, const QString& page) {
    if (page == QLatin1String("page")) {
        w.open("GoalsScreen.qml");
        return elmaro::test::waitUntil([&] { return w.shown("goalCard1"); }) && w.settle() && w.still();
    }
    if (page == QLatin1String("detail")) {
        w.open("GoalDetailScreen.qml", {{QStringLiteral("goalId"), w.photoGoal}});
        return elmaro::test::waitUntil([&] { return w.shown("goalDetailScreen"); }) && w.settle() && w.still();
    }
    // The editor takes the goal's value and not its id, so the goal must already be in the
    // snapshot; signIn ensures that by waiting for the save.
    const Goal goal = *w.app->scope().data().state()->goalById().constFind(w.photoGoal);
    w.open("GoalEditor.qml", {{QStringLiteral("goal"), goalValue(goal)}});
    if (!elmaro::test::waitUntil([&] { return w.shown("goalEditor"); }) || !w.settle() || !w.still()) return false;
    // The sheet lies over the editor, so it shares the steps above and only adds the click.
    if (page == QLatin1String("sheet")) {
        if (!w.click("editorCover")) return false;
        return elmaro::test::waitUntil([&] { return w.shown("preset_health"); }) && w.still();
    }
    return true;
}
} // namespace

class TestGoalScreenshots : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the rows; if it fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestGoalScreenshots::pictures_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    for (const char* page : {"page", "detail", "editor", "sheet"}) {
        QTest::addRow("%s light", page) << QString::fromLatin1(page) << false;
        QTest::addRow("%s dark", page) << QString::fromLatin1(page) << true;
    }
}

void TestGoalScreenshots::pictures() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    GoalsWindow w;
    QVERIFY(w.signIn());
    // Set before the page opens, so that the page is created in its final theme.
    QVERIFY(w.setDark(dark));
    QVERIFY(open(w, page));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    // For example goals_sheet_dark.png; the page and the theme together keep the eight names
    // distinct.
    const QString name = QStringLiteral("goals_%1_%2.png").arg(page, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(savePicture(picture, name));
}

QTEST_MAIN(TestGoalScreenshots)
#include "test_goal_screenshots.moc"
