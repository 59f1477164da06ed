// Pictures of the transactions list on the OpenGL scene graph, under a virtual X server, on the demo: the
// month view of the tab, a search, the view by category and a list for one category, each in the light and
// the dark theme; they land in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "app_window.h"
#include "features/theme/app_look.h"
#include "features/transactions/transactions_screen_view_model.h"
#include "wait_task.h"

#include <QDir>
#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

// Each data row builds its own window, signs in locally, sets the theme, brings the list to the
// requested state and saves one picture. The helpers report failure as false instead of asserting,
// so the test function can stop at the first step that fails. Sign-in has to come before open(),
// which reads the loaded categories or clicks a tab of the shell.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;
using namespace std::chrono_literals;

namespace {
struct ListWindow : AppWindow {
    ListWindow() : AppWindow({420, 820}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {}
    // The sign-in result itself is not examined: success means that the data is loaded and the
    // shell is shown within the wait. The && order lets settle() run only after that.
    [[nodiscard]] bool signIn() {
        if (!root || !restored()) return false;
        waitTask(app->scope().auth().signInLocal());
        return elmaro::test::waitUntil([this] { return app->scope().data().state()->loaded() && shown("appShell"); }) && settle();
    }
    // Reads root without a null test, so call it only after signIn() has returned true.
    int depth() const { return root->property("stack").value<QObject*>()->property("depth").toInt(); }
    // Null while the screen is not shown, so callers test the result before using it.
    TransactionsScreenViewModel* vm() {
        QQuickItem* screen = shown("transactionsScreen");
        return screen ? screen->property("vm").value<TransactionsScreenViewModel*>() : nullptr;
    }
};

bool openTab(ListWindow& w) {
    if (!w.click("barTab1") || !elmaro::test::waitUntil([&] { return w.shown("txnRow"); }) || !w.settle()) return false;
    // The pointer leaves the tab so that its tooltip does not cover the list.
    QTest::mouseMove(&w.window, QPoint(w.window.width() / 2, 140));
    return true;
}

// The category page is pushed directly and returns early; the other three pages start from the
// tab, and "month" needs nothing more.
bool open(ListWindow& w, const QString& page) {
    if (page == QLatin1String("category")) {
        QString food;
        for (const Category& c : w.app->scope().data().state()->categories())
            if (c.name() == QLatin1String("Food")) food = c.syncId();
        if (food.isEmpty()) food = w.app->scope().data().state()->categories().first().syncId();
        w.app->services().detach(w.app->pages().openPage(TransactionsScreenViewModel::listPage,
                                                         {{QStringLiteral("categoryId"), food}, {QStringLiteral("title"), QStringLiteral("Food")}}));
        // A row alone would not prove that the pushed page is there, so the stack must also be
        // deeper than one.
        return elmaro::test::waitUntil([&] { return w.depth() > 1 && w.shown("txnRow"); }) && w.settle();
    }
    if (!openTab(w)) return false;
    if (page == QLatin1String("search")) {
        if (!w.click("searchButton")) return false;
        for (const char c : QByteArray("fare")) QTest::keyClick(&w.window, c);
        // Keys arrive one at a time, so the wait is for the whole word: a query of "far" does not
        // end it.
        return elmaro::test::waitUntil([&] { return w.vm() && w.vm()->state().query == QLatin1String("fare"); });
    }
    if (page == QLatin1String("by_category")) {
        if (!w.vm()) return false;
        w.vm()->toggleByCategory();
        return elmaro::test::waitUntil([&] { return w.shown("categoryGroup"); });
    }
    return true;
}

} // namespace

class TestTransactionsScreenScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestTransactionsScreenScreenshot::pictures_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    // Four pages in two themes give eight rows; "search dark" ends up as
    // transactions_search_dark.png.
    for (const char* page : {"month", "search", "by_category", "category"}) {
        QTest::addRow("%s light", page) << QString::fromLatin1(page) << false;
        QTest::addRow("%s dark", page) << QString::fromLatin1(page) << true;
    }
}

void TestTransactionsScreenScreenshot::pictures() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    ListWindow w;
    QVERIFY(w.signIn());
    QVERIFY(w.setDark(dark));
    QVERIFY(open(w, page));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    const QString name = QStringLiteral("transactions_%1_%2.png").arg(page, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(savePicture(picture, name));
}

QTEST_MAIN(TestTransactionsScreenScreenshot)
#include "test_transactions_screen_screenshot.moc"
