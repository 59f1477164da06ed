// The welcome page in a window over a whole application: "Skip" and "Next" on the first slides, "Get
// started" alone on the last, swiping back, the arrows and Enter, and both ways out storing the seen
// flag and opening sign-in.

#include "app_fixture.h"
#include "features/onboarding/welcome_view_model.h"
#include "ui_fixture.h"

#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

// Refers to the plugin's class so that a statically linked QML module stays in the executable.
// Without it the linker can drop the module, and the page under qrc:/qt/qml/Elmaro would not load.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using elmaro::test::AppFixture;
using elmaro::test::UiFixture;

namespace {
const QUrl welcomeScreen(QStringLiteral("qrc:/qt/qml/Elmaro/WelcomeScreen.qml"));

QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The application is declared before the window because the lambda reaches it through this, and
// reverse destruction then takes the window down first. The captured this also means a page must
// stay where it was built, neither copied nor moved.
struct WelcomePage {
    AppFixture f;
    UiFixture ui{[this](QQmlEngine& engine) { f.app->attachTo(engine); }};
    WelcomeViewModel* model = nullptr;

    // Call this before anything else here: the model is created by the QML page, so the pointer
    // stays null until the load has succeeded. The checks stop at the first failure, so the page
    // is not loaded before the stored state is restored.
    bool open() {
        if (!f.restored() || !ui.load(welcomeScreen) || !QTest::qWaitForWindowExposed(&ui.window)) return false;
        model = ui.host->findChild<WelcomeViewModel*>();
        return model != nullptr;
    }
    QQuickItem* skip() const { return ui.item("welcomeSkip"); }
    QQuickItem* next() const { return ui.item("welcomeNext"); }
    QString buttonText() const { return next()->property("text").toString(); }
    void click(QQuickItem* item) { QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(item)); }
    // The scale of a slide's emblem square; -1 when the slide is not there.
    qreal emblemScale(int slide) const {
        // The square is looked up inside its own slide, so the scale read belongs to that slide
        // and not to a neighbour.
        QQuickItem* view = ui.item(qPrintable(QStringLiteral("welcomeSlide%1").arg(slide)));
        QQuickItem* square = view ? view->findChild<QQuickItem*>(QStringLiteral("welcomeSquare")) : nullptr;
        return square ? square->scale() : -1;
    }
    // The slide at the pager's left edge, or -1 while none is.
    int shownSlide() const {
        QQuickItem* pager = ui.item("welcomePager");
        for (int i = 0; i < 3; ++i) {
            QQuickItem* view = ui.item(qPrintable(QStringLiteral("welcomeSlide%1").arg(i)));
            // Positions are compared in the pager's coordinates with a tolerance of one pixel. In
            // a pager 400 wide resting on slide 1, slide 0 lies at -400 and slide 1 at 0, so 1 is
            // returned; halfway through a move no slide matches.
            if (view && qAbs(view->mapToItem(pager, QPointF(0, 0)).x()) < 1) return i;
        }
        return -1;
    }
    // The index is the one expected after a single click, not a target to jump to, so callers go
    // up one slide at a time. False means the model did not get there before the wait ran out.
    bool stepTo(int index) {
        click(next());
        return elmaro::test::waitUntil([&] { return model->currentIndex() == index; });
    }
};
} // namespace

class TestWelcomeScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }

    void nextStepsToTheLastSlide() {
        WelcomePage page;
        QVERIFY(page.open());
        QCOMPARE(page.model->currentIndex(), 0);
        QTRY_COMPARE(page.shownSlide(), 0);
        QVERIFY(page.skip() && page.skip()->isVisible());
        QCOMPARE(page.buttonText(), QStringLiteral("Next"));
        QTRY_COMPARE(page.emblemScale(0), 1.0);

        QVERIFY(page.stepTo(1));
        // Compared without waiting: once the index has changed, the slide must already be in
        // place.
        QCOMPARE(page.shownSlide(), 1);
        QVERIFY(page.skip()->isVisible());
        QCOMPARE(page.buttonText(), QStringLiteral("Next"));

        QVERIFY(page.stepTo(2));
        QCOMPARE(page.shownSlide(), 2);
        QVERIFY(!page.skip()->isVisible());
        QCOMPARE(page.buttonText(), QStringLiteral("Get started"));
        QTRY_COMPARE(page.emblemScale(2), 1.0);
        QTRY_COMPARE(page.emblemScale(1), 0.0);
        // Reaching the last slide is not finishing; the flag stays unset until a way out is taken.
        QVERIFY(!page.f.prefs.getBool(WelcomeViewModel::seenKey).has_value());
    }

    void swipeBackBringsSkipAndNextBack() {
        WelcomePage page;
        QVERIFY(page.open());
        QVERIFY(page.stepTo(1));
        QVERIFY(page.stepTo(2));

        // A slow drag past half the page, held still before the release so it is no fling.
        QQuickItem* pager = page.ui.item("welcomePager");
        const QPoint start = pager->mapToScene(QPointF(60, pager->height() / 2)).toPoint();
        QTest::mousePress(&page.ui.window, Qt::LeftButton, {}, start);
        // Moves of 10 pixels, 20 ms apart, reach 280 pixels in about 560 ms. Dragging right pulls
        // the previous slide into view, so the index goes from 2 to 1.
        for (int step = 1; step <= 28; ++step) QTest::mouseMove(&page.ui.window, start + QPoint(step * 10, 0), 20);
        QTest::mouseMove(&page.ui.window, start + QPoint(280, 0), 250);
        QTest::mouseRelease(&page.ui.window, Qt::LeftButton, {}, start + QPoint(280, 0), 20);

        QTRY_COMPARE(page.model->currentIndex(), 1);
        QTRY_COMPARE(page.shownSlide(), 1);
        QVERIFY(page.skip()->isVisible());
        QCOMPARE(page.buttonText(), QStringLiteral("Next"));
        QTRY_COMPARE(page.emblemScale(1), 1.0);
        QTRY_COMPARE(page.emblemScale(2), 0.0);
    }

    // The arrows step through the slides and Enter is the main button, wherever the focus is.
    void keysStepThroughTheSlides() {
        WelcomePage page;
        QVERIFY(page.open());
        auto press = [&](Qt::Key key) { QTest::keyClick(&page.ui.window, key); };
        press(Qt::Key_Right);
        QTRY_COMPARE(page.model->currentIndex(), 1);
        QTRY_COMPARE(page.shownSlide(), 1);
        press(Qt::Key_Left);
        QTRY_COMPARE(page.model->currentIndex(), 0);
        QTRY_COMPARE(page.shownSlide(), 0);
        // With the button itself focused, one press must still move just one slide, from 0 to 1.
        page.next()->forceActiveFocus();
        press(Qt::Key_Return);
        QTRY_COMPARE(page.model->currentIndex(), 1);
        // Qt reports the keypad's Enter as a different key from Return, so both are tried.
        press(Qt::Key_Enter);
        QTRY_COMPARE(page.model->currentIndex(), 2);
        QTRY_COMPARE(page.shownSlide(), 2);
        press(Qt::Key_Right); // nothing past the last
        QCOMPARE(page.model->currentIndex(), 2);
        QVERIFY(!page.f.prefs.getBool(WelcomeViewModel::seenKey).has_value());
        press(Qt::Key_Return);
        QTRY_COMPARE(page.f.prefs.getBool(WelcomeViewModel::seenKey), std::optional<bool>(true));
        // Not polled: when the flag can be read, the route must already have changed.
        QCOMPARE(page.f.app->router().location(), QStringLiteral("/login"));
    }

    void bothWaysOutStoreTheFlag_data() {
        QTest::addColumn<int>("nexts");
        QTest::newRow("skip on slide 1") << 0;
        QTest::newRow("get started on slide 3") << 2;
    }
    void bothWaysOutStoreTheFlag() {
        QFETCH(int, nexts);
        WelcomePage page;
        QVERIFY(page.open());
        // With 2 this steps to slides 1 and 2, and the click below is then "Get started"; with 0
        // the loop is skipped and "Skip" is clicked on the first slide.
        for (int i = 1; i <= nexts; ++i) QVERIFY(page.stepTo(i));
        page.click(nexts == 0 ? page.skip() : page.next());
        QTRY_COMPARE(page.f.prefs.getBool(WelcomeViewModel::seenKey), std::optional<bool>(true));
        QCOMPARE(page.f.app->router().location(), QStringLiteral("/login"));
    }
};

QTEST_MAIN(TestWelcomeScreen)
#include "test_welcome_screen.moc"
