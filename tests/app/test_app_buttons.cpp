// The buttons of the application's window: each page's buttons are as high as the page asks, with their
// painted shape filling that whole height (the base style's insets would cut it short), and the buttons
// that show only an icon carry a name for assistive technology.

#include "app_window.h"
#include "features/theme/app_look.h"
#include "fake_reply.h"
#include "json_text.h"

#include <QAccessible>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

// Drives the application's window to the page a test row names, then reads the geometry or the
// accessibility data of the buttons found there. Both tests go through open(), which turns a
// page's short name into routes, clicks and a window size. Each row builds a window of its own, so
// no row leans on the state another left behind. Items are looked up by name through
// AppWindow::shown(), and the lookup is retried until it finds something before a property is read
// from it.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
// One button of a page: its name and its height, exact or at least.
struct Expected {
    // Held as a bare pointer and copied with the row, so it has to be a string literal or
    // something else that outlives the test.
    const char* name;
    double height;
    // With true, height is a lower bound: {"welcomeSkip", 44, true} passes at 48 but fails at 43.
    // With false, the height must equal the number.
    bool atLeast;
};
using Expectations = QList<Expected>;

// Shows the page in the window and waits until it is still.
bool open(AppWindow& w, const QString& page) {
    // The window reaches the welcome page by itself while onboarding_seen is unset, so this case
    // only waits, and it has to return before the preference is set below.
    if (page == QLatin1String("welcome")) return elmaro::test::waitUntil([&] { return w.router().location() == "/welcome"; });
    // "sign-in" has no branch of its own: /login is already its page. A misspelt page name would
    // end there too, and the row would fail later, on its missing button.
    w.app->services().preferences().setBool(QStringLiteral("onboarding_seen"), true);
    w.router().go(QStringLiteral("/login"));
    if (!elmaro::test::waitUntil([&] { return w.router().location() == "/login"; }) || !w.settle()) return false;
    // Signing up shares the /login route and is reached by the mode switch; the name field's
    // appearance tells that the switch has taken effect.
    if (page == QLatin1String("sign-up")) {
        if (!elmaro::test::waitUntil([&] { return w.shown("modeSwitch"); }) || !w.click("modeSwitch")) return false;
        if (!elmaro::test::waitUntil([&] { return w.shown("nameField"); })) return false;
    } else if (page == QLatin1String("code")) {
        // The address travels inside a query string, so its at sign is written as %40.
        w.router().push(QStringLiteral("/verify?email=amina%40example.com"));
    } else if (page == QLatin1String("reset")) {
        w.router().push(QStringLiteral("/forgot"));
    } else if (page.startsWith(QLatin1String("shell"))) {
        w.openDemo();
        if (!elmaro::test::waitUntil([&] { return w.shown("appShell"); })) return false;
        // "shell narrow" keeps the width its caller gave the window, 420 in both tests. The wide
        // row is widened only after the shell shows, and the settle below then covers the change
        // of layout too.
        if (page == QLatin1String("shell wide")) w.resize({1100, 900});
    }
    return w.settle();
}
} // namespace

// Test columns need a type that Qt's metatype system knows, and this macro has to stand outside
// every namespace.
Q_DECLARE_METATYPE(Expectations)

class TestAppButtons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void heights_data();
    void heights();
    void iconButtonsAreNamed_data();
    void iconButtonsAreNamed();
};

// The first column must be a name open() understands, and the buttons listed must be visible on
// that page at the same time, since one window serves the whole row.
void TestAppButtons::heights_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<Expectations>("buttons");
    QTest::newRow("welcome") << "welcome" << Expectations{{"welcomeNext", 54, false}, {"welcomeSkip", 44, true}};
    QTest::newRow("sign-in") << "sign-in"
                             << Expectations{{"submitButton", 52, false}, {"googleButton", 50, false},
                                             {"modeSwitch", 50, false}, {"forgotPassword", 44, true},
                                             {"openDemo", 44, true}, {"passwordEye", 40, true}};
    QTest::newRow("sign-up") << "sign-up" << Expectations{{"submitButton", 52, false}, {"modeSwitch", 50, false}};
    QTest::newRow("code page") << "code"
                               << Expectations{{"verifyMain", 50, false}, {"verifyBack", 40, true},
                                               {"resendButton", 44, true}};
    QTest::newRow("reset page") << "reset" << Expectations{{"verifyMain", 50, false}, {"verifyBack", 40, true}};
    QTest::newRow("shell narrow") << "shell narrow" << Expectations{{"barAdd", 54, false}};
    QTest::newRow("shell wide") << "shell wide" << Expectations{{"railAdd", 56, false}};
}

void TestAppButtons::heights() {
    QFETCH(QString, page);
    QFETCH(Expectations, buttons);
    // Tall enough that every button of the sign-in page is on screen; the server offers Google sign-in.
    AppWindow w({420, 1100}, [](AppFixture& a) {
        a.server.reply("GET", QStringLiteral("/v1/auth/options"),
                       FakeReply::envelope(jsonOf("{'googleClientId':'client-1.apps','signup':true}")));
    });
    QVERIFY(open(w, page));
    for (const Expected& expected : buttons) {
        // Waits again although the page is still: a button may depend on an answer that arrives
        // later, as the Google one does on the server's options.
        QTRY_VERIFY2(w.shown(expected.name), expected.name);
        QQuickItem* button = w.shown(expected.name);
        const double height = button->height();
        if (expected.atLeast)
            QVERIFY2(height >= expected.height, qPrintable(QStringLiteral("%1: %2").arg(expected.name).arg(height)));
        else
            QVERIFY2(height == expected.height, qPrintable(QStringLiteral("%1: %2").arg(expected.name).arg(height)));
        // The painted shape is the button's whole box.
        QQuickItem* shape = button->property("background").value<QQuickItem*>();
        QVERIFY2(shape, expected.name);
        // Mapped into the button's own coordinates, so an inset shows as an offset. For a 54 high
        // button, insets of 6 above and below would give y 6 and height 42 instead of 0 and 54.
        const QRectF box = shape->mapRectToItem(button, QRectF(0, 0, shape->width(), shape->height()));
        // QRectF compares its coordinates approximately, so rounding in the mapping does not fail
        // the row.
        QVERIFY2(box == QRectF(0, 0, button->width(), button->height()),
                 qPrintable(QStringLiteral("%1: shape %2,%3 %4x%5 in %6x%7")
                                .arg(expected.name).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                .arg(button->width()).arg(button->height())));
    }
}

void TestAppButtons::iconButtonsAreNamed_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("name");
    // The role is kept as an int so that the column needs no metatype for the enum; the test casts
    // the actual role the same way.
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checked");
    // The shell opens on Home, so this tab is expected to be checked and the other tabs in the
    // table are not.
    QTest::newRow("current bar tab") << "shell narrow" << QByteArray("barTab0") << int(QAccessible::PageTab) << "Home"
                                     << true;
    QTest::newRow("other bar tab") << "shell narrow" << QByteArray("barTab2") << int(QAccessible::PageTab)
                                   << "Budgets" << false;
    QTest::newRow("bar add button") << "shell narrow" << QByteArray("barAdd") << int(QAccessible::Button)
                                    << "Add transaction" << false;
    QTest::newRow("rail tab") << "shell wide" << QByteArray("railTab3") << int(QAccessible::PageTab) << "Account"
                              << false;
    QTest::newRow("rail add button") << "shell wide" << QByteArray("railAdd") << int(QAccessible::Button)
                                     << "Add transaction" << false;
    QTest::newRow("password eye") << "sign-in" << QByteArray("passwordEye") << int(QAccessible::Button)
                                  << "Show password" << false;
    QTest::newRow("back button") << "code" << QByteArray("verifyBack") << int(QAccessible::Button) << "Back" << false;
    // Not a button: the code entry is announced as one editable text, whatever number of boxes it
    // paints.
    QTest::newRow("code boxes") << "code" << QByteArray("codeField") << int(QAccessible::EditableText)
                                << "6-digit code" << false;
}

void TestAppButtons::iconButtonsAreNamed() {
    QFETCH(QString, page);
    QFETCH(QByteArray, name);
    QFETCH(int, role);
    QFETCH(QString, text);
    QFETCH(bool, checked);
    // No sign-in options are set up here, so a row for the Google button would need the server
    // reply that heights() prepares.
    AppWindow w({420, 1100});
    QVERIFY(open(w, page));
    QTRY_VERIFY(w.shown(name.constData()));
    // Qt owns the returned interface, so it is not deleted here; null would mean that the item
    // exposes nothing to assistive technology.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w.shown(name.constData()));
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), text);
    // The state's flags are bit-fields, which cannot bind to the references QCOMPARE takes; the
    // cast makes a plain bool of it.
    QCOMPARE(bool(accessible->state().checked), checked);
}

QTEST_MAIN(TestAppButtons)
#include "test_app_buttons.moc"
