// The way in, through the real root against the loopback server: register, land on the code page, type
// the code, reach the shell; sign out; sign in with the password; sign out; open the demo.

#include "app_window.h"
#include "features/theme/app_look.h"
#include "wait_task.h"

#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
OrderedJson session() {
    OrderedJson data = OrderedJson::object();
    data["token"] = "token-1";
    data["me"] = FakeServer::sampleMe();
    return data;
}
} // namespace

class TestSignInRoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void registerVerifySignOutSignInDemo();
};

void TestSignInRoad::registerVerifySignOutSignInDemo() {
    AppWindow w({420, 1000}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    OrderedJson pending = OrderedJson::object();
    pending["verificationRequired"] = true;
    pending["email"] = "amina@example.com";
    w.server.reply("POST", QStringLiteral("/v1/auth/register"), FakeReply::envelope(pending, QStringLiteral("Check your email.")));
    w.server.reply("POST", QStringLiteral("/v1/auth/otp/verify"), FakeReply::envelope(session()));
    w.server.reply("POST", QStringLiteral("/v1/auth/login"), FakeReply::envelope(session()));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));

    // Register: the server wants the address confirmed first.
    QVERIFY(w.click("modeSwitch"));
    QTRY_VERIFY(w.shown("nameField"));
    QVERIFY(w.type("nameField", QStringLiteral("Amina")));
    QVERIFY(w.type("loginField", QStringLiteral("amina@example.com")));
    QVERIFY(w.type("passwordField", QStringLiteral("secret123")));
    QVERIFY(w.click("submitButton"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/verify?email=amina%40example.com"));
    QCOMPARE(w.router().locations().size(), 2); // over the sign-in page
    const QList<SeenRequest> registered = w.server.requestsTo(QStringLiteral("/v1/auth/register"));
    QCOMPARE(registered.size(), 1);
    QVERIFY(registered.first().body.contains("secret123")); // sent as typed

    // The sixth digit confirms the address and signs in.
    QTRY_VERIFY(w.shown("codeField"));
    QVERIFY(w.type("codeField", QStringLiteral("123456")));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/home"));
    QTRY_VERIFY(w.shown("appShell"));
    QCOMPARE(w.server.requestsTo(QStringLiteral("/v1/auth/otp/verify")).size(), 1);

    // Sign out, then back in with the password: the last user name is in the field already.
    waitTask(w.app->scope().auth().signOut());
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    QTRY_VERIFY(w.shown("passwordField"));
    QVERIFY(w.type("passwordField", QStringLiteral("secret123")));
    QVERIFY(w.click("submitButton"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/home"));
    QTRY_VERIFY(w.shown("appShell"));
    const QList<SeenRequest> logins = w.server.requestsTo(QStringLiteral("/v1/auth/login"));
    QCOMPARE(logins.size(), 1);
    QVERIFY(logins.first().body.contains("amina"));

    // And the demo.
    waitTask(w.app->scope().auth().signOut());
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    QVERIFY(w.click("openDemo"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/home"));
    QTRY_VERIFY(w.shown("appShell"));
    QVERIFY(w.app->scope().auth().isDemo());
}

QTEST_MAIN(TestSignInRoad)
#include "test_sign_in_road.moc"
