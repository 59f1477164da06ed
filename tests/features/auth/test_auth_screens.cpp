// The sign-in page and the e-mail code page as QML: they load over the application's services, their
// controls carry the names the whole-road tests drive, and typing and tapping reach the view models;
// the code pages open with the focus in their entry, Tab walks them in order and Enter submits them.

#include "auth_fixture.h"
#include "features/auth/verify_view_model.h"
#include "features/theme/app_look.h"
#include "quick_items.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

// Refers to the module's static plugin so that the linker keeps it. Screen loads its pages from
// qrc:/qt/qml/Elmaro/, which needs that module in the test program.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
// One page of the module in a window, over the fixture's services.
struct Screen {
    // The order of the members matters: they are destroyed from the last to the first, so the page
    // goes while its window and its engine still exist.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;

    // Leaves `page` null when the file does not load or its root is no item, after writing the QML
    // errors to the log. A test therefore checks `page` before it uses any helper.
    Screen(AuthFixture& f, const char* file, const QVariantMap& properties = {}) {
        // The engine gets the application before the component is created, because the page's
        // bindings already run during creation.
        f.app->attachTo(engine);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + QLatin1String(file)));
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return;
        }
        // Initial properties are set before the page completes, so its first evaluation sees them;
        // setting them afterwards would show the page in another state first.
        std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
        if (!object) qWarning().noquote() << component.errorString();
        // A failed creation passes through release() and the cast as null, so the check below
        // covers it too.
        page.reset(qobject_cast<QQuickItem*>(object.release()));
        if (!page) return;
        window.resize(440, 1100);
        // This sets only the visual parent; the page stays owned by `page`.
        page->setParentItem(window.contentItem());
        page->setSize(QSizeF(440, 1100));
        window.show();
    }
    QQuickItem* item(const char* name) const { return findItem(window.contentItem(), QLatin1String(name)); }
    // isVisible() takes the ancestors into account, so an item inside a hidden part counts as not
    // shown. So does an item that does not exist, which means a negated check also passes for a
    // name that no item carries.
    bool shown(const char* name) const {
        QQuickItem* hit = item(name);
        return hit && hit->isVisible();
    }
    void click(const char* name) {
        // A failed QVERIFY2 returns from this helper only. The failure is recorded, but the
        // calling test runs on.
        QQuickItem* hit = item(name);
        QVERIFY2(hit, name);
        QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(hit));
    }
    // Sends one key click per character to the item after giving it the focus. The text is added
    // to what the field holds, so a test that needs a fresh value empties the field first. Keep to
    // Latin-1 characters: toLatin1() turns others into 0.
    void type(const char* name, const QString& text) {
        QQuickItem* hit = item(name);
        QVERIFY2(hit, name);
        hit->forceActiveFocus();
        for (const QChar c : text) QTest::keyClick(&window, c.toLatin1());
    }
    // Empty when nothing has the focus, and also when the focused item has no object name.
    QString focused() const { return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString(); }
    // The resend countdown no longer moves by itself, so the resend button stays as it is.
    void holdCountdown() {
        // 24 * 3600 * 1000 is 86,400,000, a day in milliseconds, which still fits an int. The view
        // model is found through the page's object tree.
        if (auto* vm = page->findChild<VerifyViewModel*>()) vm->setTickInterval(24 * 3600 * 1000);
    }
};

// The start properties of the code page. A null address makes the reset page ask for one first,
// while the verification page gets its address here. The code hint stays without a value in both.
QVariantMap codePage(bool reset) {
    return {{QStringLiteral("reset"), reset},
            {QStringLiteral("email"), reset ? QVariant() : QVariant(QStringLiteral("amina@example.com"))},
            {QStringLiteral("devCode"), QVariant()}};
}
} // namespace

// Each test builds its own application and windows, so no sign-in, request count or focus carries
// over from one to the next.
class TestAuthScreens : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests; if it fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(AppLook::install()); }
    void loginScreenDrivesItsViewModel();
    void verifyScreenSubmitsTheSixthDigit();
    void resetScreenAsksForTheAddress();
    void codePagesFocusAndTab_data();
    void codePagesFocusAndTab();
    void enterSubmitsTheCodeForms();
};

// The remembered user name "amina" is expected in the login field without any typing.
void TestAuthScreens::loginScreenDrivesItsViewModel() {
    AuthFixture f(QStringLiteral("amina"));
    Screen s(f, "LoginScreen.qml");
    QVERIFY(s.page);
    for (const char* name : {"loginField", "passwordField", "passwordEye", "submitButton", "modeSwitch", "openDemo",
                             "forgotPassword"})
        QVERIFY2(s.shown(name), name);
    QVERIFY(!s.shown("nameField"));
    QVERIFY(!s.shown("googleButton"));
    QCOMPARE(s.item("loginField")->property("text").toString(), QStringLiteral("amina"));

    s.click("modeSwitch");
    QTRY_VERIFY(s.shown("nameField"));
    QVERIFY(!s.shown("openDemo"));
    // The login is still "amina", which is no address, and the password is empty, yet the error
    // names the missing name: that check comes first.
    s.click("submitButton");
    QTRY_VERIFY(s.shown("errorBox"));
    QCOMPARE(s.item("errorText")->property("text").toString(), QStringLiteral("Enter your name."));

    s.type("nameField", QStringLiteral("Amina"));
    // type() adds to the text, so the remembered "amina" has to go before the address is typed.
    s.item("loginField")->setProperty("text", QString());
    s.type("loginField", QStringLiteral("amina@example.com"));
    // Eight letters satisfy the length, so it is the missing digit that brings the error.
    s.type("passwordField", QStringLiteral("abcdefgh"));
    s.click("submitButton");
    QTRY_COMPARE(s.item("errorText")->property("text").toString(),
                 QStringLiteral("Use at least 8 characters with letters and numbers."));

    // Going back to sign-in mode also takes the error of the other mode away.
    s.click("modeSwitch");
    QTRY_VERIFY(s.shown("openDemo"));
    QVERIFY(!s.shown("errorBox"));
    s.click("openDemo");
    QTRY_VERIFY(f.signedIn());
}

void TestAuthScreens::verifyScreenSubmitsTheSixthDigit() {
    AuthFixture f;
    f.server.reply("POST", QStringLiteral("/v1/auth/otp/verify"),
                   AuthFixture::refusal(400, QStringLiteral("That code is not right.")));
    Screen s(f, "VerifyScreen.qml",
             {{QStringLiteral("reset"), false}, {QStringLiteral("email"), QStringLiteral("amina@example.com")},
              {QStringLiteral("devCode"), QStringLiteral("123456")}});
    QVERIFY(s.page);
    for (const char* name : {"codeField", "verifyMain", "resendButton", "verifyBack", "devCodeHint"})
        QVERIFY2(s.shown(name), name);
    QVERIFY(!s.shown("verifyEmailField"));
    QCOMPARE(s.item("verifyMain")->property("text").toString(), QStringLiteral("Confirm email"));
    // The countdown is not held in this test, so the text is read without waiting, while it still
    // stands at its start.
    QCOMPARE(s.item("resendButton")->property("text").toString(), QStringLiteral("Resend in 60s"));
    QCOMPARE(s.item("verifyLead")->property("text").toString(),
             QStringLiteral("We sent a 6-digit code to amina@example.com. It expires in 10 minutes."));

    // The letter and the blank are dropped, which leaves the five digits 12345. That is one short,
    // so no request may have gone yet.
    s.type("codeField", QStringLiteral("12a3 45"));
    QCOMPARE(s.item("codeField")->property("text").toString(), QStringLiteral("12345"));
    QVERIFY(f.server.requestsTo(QStringLiteral("/v1/auth/otp/verify")).isEmpty());
    // The sixth digit alone sends the code; no button is pressed.
    s.type("codeField", QStringLiteral("6"));
    QTRY_COMPARE(f.server.requestsTo(QStringLiteral("/v1/auth/otp/verify")).size(), 1);
    QTRY_COMPARE(s.item("verifyError")->property("text").toString(), QStringLiteral("That code is not right."));
    QCOMPARE(s.item("codeField")->property("text").toString(), QString()); // emptied for the next try
}

// The reset runs in two steps on one page: first the address, then the code with the new password.
// The main button's text tells which step is showing.
void TestAuthScreens::resetScreenAsksForTheAddress() {
    AuthFixture f;
    Screen s(f, "VerifyScreen.qml", {{QStringLiteral("reset"), true}, {QStringLiteral("email"), QVariant()},
                                     {QStringLiteral("devCode"), QVariant()}});
    QVERIFY(s.page);
    QVERIFY(s.shown("verifyEmailField"));
    QVERIFY(!s.shown("codeField"));
    QCOMPARE(s.item("verifyMain")->property("text").toString(), QStringLiteral("Send code"));
    s.click("verifyMain");
    QTRY_COMPARE(s.item("verifyError")->property("text").toString(), QStringLiteral("Enter your email address."));
    s.type("verifyEmailField", QStringLiteral("amina@example.com"));
    s.click("verifyMain");
    QTRY_VERIFY(s.shown("codeField"));
    QVERIFY(s.shown("newPasswordField"));
    QCOMPARE(s.item("verifyMain")->property("text").toString(), QStringLiteral("Set new password"));
    // One request in all: the click with the empty address was stopped on the page.
    QCOMPARE(f.server.requestsTo(QStringLiteral("/v1/auth/password/forgot")).size(), 1);
}

void TestAuthScreens::codePagesFocusAndTab_data() {
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("sendFirst");
    QTest::addColumn<QStringList>("order"); // from the entry that has the focus, round to it again
    QTest::newRow("verification") << false << false
                                  << QStringList{"codeField", "verifyMain", "verifyBack", "codeField"};
    QTest::newRow("reset, the address") << true << false
                                        << QStringList{"verifyEmailField", "verifyMain", "verifyBack", "verifyEmailField"};
    // The address has to be sent first to reach this step, where the password's eye button is a
    // Tab stop too.
    QTest::newRow("reset, the code sent")
        << true << true
        << QStringList{"codeField", "newPasswordField", "newPasswordEye", "verifyMain", "verifyBack", "codeField"};
}

void TestAuthScreens::codePagesFocusAndTab() {
    QFETCH(bool, reset);
    QFETCH(bool, sendFirst);
    QFETCH(QStringList, order);
    AuthFixture f;
    Screen s(f, "VerifyScreen.qml", codePage(reset));
    QVERIFY(s.page);
    // The expected orders leave the resend button out. With the countdown held, it cannot change
    // in the middle of the walk.
    s.holdCountdown();
    if (sendFirst) {
        // Checked before type(), which forces the focus itself and would hide a page that opened
        // without it.
        QTRY_COMPARE(s.focused(), QStringLiteral("verifyEmailField"));
        s.type("verifyEmailField", QStringLiteral("amina@example.com"));
        s.click("verifyMain");
        QTRY_VERIFY(s.shown("codeField"));
        s.holdCountdown();
    }
    QTRY_COMPARE(s.focused(), order.first());
    QStringList walked{s.focused()};
    // An order of four names takes three Tabs, the last of which has to come back to the start.
    // The names are collected first and compared as one list.
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(&s.window, Qt::Key_Tab);
        walked << s.focused();
    }
    QCOMPARE(walked, order);
}

// Enter sends the address, checks the code and sets the new password, as the main button does.
void TestAuthScreens::enterSubmitsTheCodeForms() {
    AuthFixture f;
    {
        // The inner scope closes the first page and its window before the second opens; both use
        // the same application and server.
        Screen s(f, "VerifyScreen.qml", codePage(false));
        QVERIFY(s.page);
        s.type("codeField", QStringLiteral("123"));
        // Three digits do not submit by themselves, so the error can only come from Enter.
        QTest::keyClick(&s.window, Qt::Key_Return);
        QTRY_COMPARE(s.item("verifyError")->property("text").toString(),
                     QStringLiteral("Enter the 6-digit code from the email."));
        QVERIFY(f.server.requestsTo(QStringLiteral("/v1/auth/otp/verify")).isEmpty());
    }
    Screen s(f, "VerifyScreen.qml", codePage(true));
    QVERIFY(s.page);
    s.type("verifyEmailField", QStringLiteral("amina@example.com"));
    QTest::keyClick(&s.window, Qt::Key_Return);
    QTRY_VERIFY(s.shown("codeField"));
    QCOMPARE(f.server.requestsTo(QStringLiteral("/v1/auth/password/forgot")).size(), 1);
    QTRY_COMPARE(s.focused(), QStringLiteral("codeField"));
    s.type("codeField", QStringLiteral("123456"));
    // The new password is still empty, so Enter brings the password rule instead of a request.
    QTest::keyClick(&s.window, Qt::Key_Return);
    QTRY_COMPARE(s.item("verifyError")->property("text").toString(),
                 QStringLiteral("Use at least 8 characters with letters and numbers."));
    s.type("newPasswordField", QStringLiteral("secret123"));
    // Key_Enter is the key of the number pad, Key_Return the main one; the forms have to take
    // both.
    QTest::keyClick(&s.window, Qt::Key_Enter);
    QTRY_COMPARE(f.server.requestsTo(QStringLiteral("/v1/auth/password/reset")).size(), 1);
}

// The .moc file holds the meta-object code of the Q_OBJECT class above, so it is included after
// the class.
QTEST_MAIN(TestAuthScreens)
#include "test_auth_screens.moc"
