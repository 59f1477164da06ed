// The app tour in the window: five steps over the home page's and the shell's keys in the narrow and the
// wide layout, five
// in a scene with every key, the card's place, the hole by pixel, "Skip tour" recorded for the lower-cased
// user, the older device-wide flag, one tour at a time, and a target scrolled into view.

#include "app_window.h"
#include "features/shell/app_shell_controller.h"
#include "wait_task.h"

#include <QQmlComponent>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {

const QString legacyFlag = QStringLiteral("tour_done");

void freshDevice(AppFixture& a) {
    a.prefs.remove(QStringLiteral("tour_done"));
    a.prefs.setBool(QStringLiteral("onboarding_seen"), true);
}

QString text(AppWindow& w, const char* name) {
    QQuickItem* item = w.shown(name);
    return item ? item->property("text").toString() : QStringLiteral("<not shown>");
}
QString counter(AppWindow& w) { return text(w, "tourCounter"); }
QString title(AppWindow& w) { return text(w, "tourTitle"); }

QRectF sceneRect(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// The demo signed in, its home page loaded and the shell's start-up job run.
bool shellStarted(AppWindow& w) {
    if (!waitUntil([&] { return w.router().location() == QStringLiteral("/login"); })) return false;
    waitTask(w.app->scope().auth().signInLocal());
    if (!waitUntil([&] { return w.shown("appShell") != nullptr && w.settle(); })) return false;
    // The cards have risen into place (the balance card is the third).
    if (!waitUntil([&] {
            QQuickItem* slot = w.shown("homeCard2");
            return slot && w.shown("smsBanner") && !slot->childItems().isEmpty() && slot->childItems().first()->opacity() == 1.0;
        }))
        return false;
    w.timers->advance(AppShellController::startDelay);
    return true;
}

// A scene of the tests' qml folder over the window's root.
std::unique_ptr<QQuickItem> loadScene(AppWindow& w, const char* file) {
    QQmlComponent component(&w.engine, QUrl::fromLocalFile(QStringLiteral(ELMARO_TEST_QML_DIR "/") + QLatin1String(file)));
    auto* item = qobject_cast<QQuickItem*>(component.create());
    if (!item) qWarning().noquote() << component.errorString();
    if (item) {
        item->setParentItem(w.root.get());
        item->setZ(-1); // below the tour's overlay, above nothing that matters
    }
    return std::unique_ptr<QQuickItem>(item);
}

} // namespace

class TestAppTour : public QObject {
    Q_OBJECT
private slots:
    void fiveStepsOverTheHomeAndTheShell_data();
    void fiveStepsOverTheHomeAndTheShell();
    void skipIsRecordedForTheLowerCasedUser();
    void olderFlagCountsAsDone();
    void fiveKeysAndTheCardsPlace();
    void holeByPixel();
    void oneTourAtATime();
    void targetScrolledIntoView();
    void waitsForTheAccountToLoad();
};

void TestAppTour::fiveStepsOverTheHomeAndTheShell_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("transactions");
    QTest::addColumn<bool>("cardBelow");
    QTest::newRow("narrow: the bar") << QSize(420, 760) << QStringLiteral("barAdd") << QStringLiteral("barTab1") << false;
    QTest::newRow("wide: the rail") << QSize(1100, 760) << QStringLiteral("railAdd") << QStringLiteral("railTab1") << true;
}

void TestAppTour::fiveStepsOverTheHomeAndTheShell() {
    QFETCH(QSize, size);
    QFETCH(QString, add);
    QFETCH(QString, transactions);
    QFETCH(bool, cardBelow);
    AppWindow w(size, freshDevice);
    QVERIFY(shellStarted(w));
    // The home page's balance card and SMS banner, then the add button and the two tabs.
    QTRY_VERIFY(w.shown("tourOverlay"));
    QCOMPARE(w.app->tour().count(), 5);
    QCOMPARE(title(w), QStringLiteral("Your money at a glance"));
    QCOMPARE(counter(w), QStringLiteral("1/5"));
    QCOMPARE(w.app->tour().target(), sceneRect(w.shown("balanceCard")).adjusted(-8, -8, 8, 8));
    QTRY_VERIFY(w.shown("tourNext")->hasActiveFocus());
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_COMPARE(counter(w), QStringLiteral("2/5"));
    QCOMPARE(title(w), QStringLiteral("SMS inbox"));
    QCOMPARE(w.app->tour().target(), sceneRect(w.shown("smsBanner")).adjusted(-8, -8, 8, 8));
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_COMPARE(counter(w), QStringLiteral("3/5"));
    QCOMPARE(title(w), QStringLiteral("Add a transaction"));
    // The hole is the add button grown by 8, with the ring on it.
    const QRectF target = sceneRect(w.shown(add.toLatin1().constData())).adjusted(-8, -8, 8, 8);
    QCOMPARE(w.app->tour().target(), target);
    QCOMPARE(sceneRect(w.shown("tourRing")), target);
    // The card: below the rail's add button at the top, above the bar's at the bottom, 16 from the sides.
    const QRectF card = sceneRect(w.shown("tourCard"));
    if (cardBelow) QCOMPARE(card.top(), target.bottom() + 14);
    else QCOMPARE(card.bottom(), target.top() - 14);
    QCOMPARE(card.left(), 16.0);
    QCOMPARE(card.right(), size.width() - 16.0);
    // The tour has the keyboard; the pages below do not.
    QTRY_VERIFY(w.shown("tourNext")->hasActiveFocus());

    // A press outside the card goes on, like "Next"; it reaches nothing below (the bar's Account tab in
    // the narrow window).
    const int branch = w.router().branch();
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, QPoint(size.width() - 40, size.height() - 30));
    QTRY_COMPARE(counter(w), QStringLiteral("4/5"));
    QCOMPARE(w.router().branch(), branch);
    QCOMPARE(title(w), QStringLiteral("Transactions"));
    QCOMPARE(w.app->tour().target(), sceneRect(w.shown(transactions.toLatin1().constData())).adjusted(-8, -8, 8, 8));
    // Enter on "Next"; the last step says "Done".
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_COMPARE(counter(w), QStringLiteral("5/5"));
    QCOMPARE(title(w), QStringLiteral("Budgets"));
    QCOMPARE(w.shown("tourNext")->property("text").toString(), QStringLiteral("Done"));
    QVERIFY(w.click("tourNext"));
    QTRY_VERIFY(!w.shown("tourOverlay"));
    QCOMPARE(w.prefs.getBool(QStringLiteral("tour_done:admin")), std::optional<bool>(true));
    QVERIFY(!AppTour::onScreen());
}

void TestAppTour::skipIsRecordedForTheLowerCasedUser() {
    AppWindow w({420, 760}, freshDevice);
    QVERIFY(shellStarted(w));
    QTRY_VERIFY(w.shown("tourSkip"));
    QVERIFY(w.click("tourSkip"));
    QTRY_VERIFY(!w.shown("tourOverlay"));
    // The demo's user name is "Admin": one flag for every spelling of it.
    QCOMPARE(w.prefs.getBool(QStringLiteral("tour_done:admin")), std::optional<bool>(true));
    QCOMPARE(w.prefs.getBool(QStringLiteral("tour_done:Admin")), std::nullopt);
    QVERIFY(w.app->tour().done());
    w.app->tour().maybeShow();
    QVERIFY(!w.app->tour().running());
    // Escape skips as well, on a restart from the Account tab.
    waitTask(w.app->tour().reset());
    QCOMPARE(w.prefs.getBool(QStringLiteral("tour_done:admin")), std::optional<bool>(false));
    w.app->tour().maybeShow();
    QTRY_VERIFY(w.shown("tourOverlay"));
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_VERIFY(!w.shown("tourOverlay"));
    QCOMPARE(w.prefs.getBool(QStringLiteral("tour_done:admin")), std::optional<bool>(true));
}

void TestAppTour::olderFlagCountsAsDone() {
    AppWindow w({420, 760}, [](AppFixture& a) {
        freshDevice(a);
        a.prefs.setBool(QStringLiteral("tour_done"), true);
    });
    QVERIFY(shellStarted(w));
    // Done for a user without a flag of their own: the shell offers the lock instead of the tour.
    QVERIFY(w.app->tour().done());
    QVERIFY(!w.app->tour().running());
    // A restart from the Account tab drops the older flag.
    waitTask(w.app->tour().reset());
    QCOMPARE(w.prefs.getBool(legacyFlag), std::nullopt);
    QVERIFY(!w.app->tour().done());
    w.app->tour().maybeShow();
    QVERIFY(w.app->tour().running());
    w.app->tour().skip();
}

void TestAppTour::fiveKeysAndTheCardsPlace() {
    AppWindow w({420, 760}, freshDevice);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    std::unique_ptr<QQuickItem> scene = loadScene(w, "TourScene.qml");
    QVERIFY(scene);
    w.app->tour().maybeShow();
    QTRY_VERIFY(w.shown("tourOverlay"));
    const QStringList titles{QStringLiteral("Your money at a glance"), QStringLiteral("SMS inbox"),
                             QStringLiteral("Add a transaction"), QStringLiteral("Transactions"), QStringLiteral("Budgets")};
    const char* targets[] = {"sceneBalance", "sceneSms", "sceneAdd", "sceneTransactions", "sceneBudgets"};
    for (int i = 0; i < 5; ++i) {
        QTRY_COMPARE(counter(w), QStringLiteral("%1/5").arg(i + 1));
        QCOMPARE(title(w), titles.at(i));
        const QRectF target = sceneRect(w.shown(targets[i])).adjusted(-8, -8, 8, 8);
        QCOMPARE(w.app->tour().target(), target);
        const QRectF card = sceneRect(w.shown("tourCard"));
        // Upper targets (centre above 55% of the height) get the card below, lower ones above.
        if (i < 2) QCOMPARE(card.top(), target.bottom() + 14);
        else QCOMPARE(card.bottom(), target.top() - 14);
        QVERIFY(w.click("tourNext"));
    }
    QTRY_VERIFY(!w.app->tour().running());
    // Nobody signed in: the key without a user name.
    QCOMPARE(w.prefs.getBool(QStringLiteral("tour_done:")), std::optional<bool>(true));
}

void TestAppTour::holeByPixel() {
    AppWindow w({420, 760}, freshDevice);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    std::unique_ptr<QQuickItem> scene = loadScene(w, "TourScene.qml");
    QVERIFY(scene);
    w.root->property("host").value<QQuickItem*>()->setVisible(false); // the white scene alone below the tour
    w.app->tour().maybeShow();
    QQuickItem* overlay = w.item("tourOverlay");
    QTRY_COMPARE(overlay->opacity(), 1.0);
    const QImage picture = w.window.grabWindow();
    const QRectF hole = w.app->tour().target();
    auto grey = [&](QPointF p) { return qGray(picture.pixel(p.toPoint())); };
    // Inside the hole the white page shows as it is; outside it is dimmed to 38%.
    QCOMPARE(grey(hole.center()), 255);
    QCOMPARE(grey(hole.topLeft() + QPointF(30, 4)), 255);
    QVERIFY(qAbs(grey(QPointF(hole.center().x(), hole.bottom() + 400)) - 97) <= 3);
    QVERIFY(qAbs(grey(QPointF(hole.right() + 10, hole.center().y())) - 97) <= 3);
    // The rounded corner (radius 26) is dimmed at the very corner of the rectangle.
    QVERIFY(grey(hole.topLeft() + QPointF(1, 1)) < 120);
    w.app->tour().skip();
}

void TestAppTour::oneTourAtATime() {
    AppWindow w({420, 760}, freshDevice);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    std::unique_ptr<QQuickItem> scene = loadScene(w, "TourScene.qml");
    w.app->tour().maybeShow();
    QVERIFY(w.app->tour().running());
    w.app->tour().next();
    // The shell's call and a forced restart from the Account tab both find the tour on screen.
    w.app->tour().maybeShow(true);
    w.app->services().accountHooks().maybeShowTour(true);
    QCOMPARE(w.app->tour().index(), 1);
    QCOMPARE(w.app->tour().count(), 5);
    w.app->tour().skip();
    QVERIFY(!AppTour::onScreen());
    // A forced start shows it again although it is done.
    w.app->services().accountHooks().maybeShowTour(true);
    QCOMPARE(w.app->tour().index(), 0);
    QVERIFY(w.app->tour().running());
    w.app->tour().skip();
}

void TestAppTour::targetScrolledIntoView() {
    AppWindow w({420, 760}, freshDevice);
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    std::unique_ptr<QQuickItem> scene = loadScene(w, "TourScrollScene.qml");
    QVERIFY(scene);
    QQuickItem* flick = w.item("sceneFlick");
    w.app->tour().maybeShow();
    QCOMPARE(w.app->tour().count(), 2); // mounted although below the fold
    QVERIFY(w.click("tourNext"));
    // The target stands at 30% of the free height: contentY = 2200 - 0.3 * (760 - 80).
    QTRY_COMPARE(flick->property("contentY").toReal(), 2200 - 0.3 * (760 - 80));
    // 280 ms after the step the hole follows the target.
    w.timers->advance(AppTour::settleTime);
    const QRectF target = sceneRect(w.item("sceneSms")).adjusted(-8, -8, 8, 8);
    QTRY_COMPARE(w.app->tour().target(), target);
    QVERIFY(target.top() > 0 && target.bottom() < 760);
    w.app->tour().skip();
}

// A large account still loading shows the home page's spinner: the tour starts once its cards are in.
void TestAppTour::waitsForTheAccountToLoad() {
    AppWindow w(QSize(420, 760), freshDevice);
    QVERIFY(waitUntil([&] { return w.router().location() == QStringLiteral("/login"); }));
    waitTask(w.app->scope().auth().signInLocal());
    QVERIFY(waitUntil([&] { return w.shown("appShell") != nullptr && w.settle(); }));
    DataController& data = w.app->scope().data();
    const DataSet::Ptr loaded = data.state();
    data.replace(DataSet::loading(w.clock));
    QTRY_VERIFY(w.shown("homeSpinner"));
    w.timers->advance(AppShellController::startDelay);
    QVERIFY(w.settle());
    QVERIFY(!w.app->tour().running());
    QVERIFY(!w.shown("tourOverlay"));

    data.replace(loaded);
    QVERIFY(waitUntil([&] { return !w.shown("homeSpinner") && w.shown("balanceCard") && w.settle(); }));
    QVERIFY(!w.app->tour().running());
    w.timers->advance(AppShellController::startDelay);
    QTRY_VERIFY(w.shown("tourOverlay"));
    QCOMPARE(w.app->tour().count(), 5);
    QCOMPARE(title(w), QStringLiteral("Your money at a glance"));
}

QTEST_MAIN(TestAppTour)
#include "test_app_tour.moc"
