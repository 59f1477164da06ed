// The sign-in page's view model against the loopback server through the whole application: the form
// checks of both modes, the server's refusals, the code page for an unverified address, the restore
// question, the options, the demo and the forgotten password.

#include "auth_fixture.h"
#include "features/auth/login_view_model.h"

#include <QSignalSpy>
#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {
// The same constants set the fake answers and look up the requests, so a test counts exactly the
// path it answered.
const QString loginPath = QStringLiteral("/v1/auth/login");
const QString registerPath = QStringLiteral("/v1/auth/register");
const QString googlePath = QStringLiteral("/v1/auth/google");
// Plain text from the fake server. The restore question has to repeat it word for word, so nothing
// here works out the date.
const QString deletionMessage =
    QStringLiteral("Your account is deactivated and will be deleted on 14/1/2027. Sign in before then to keep it.");

// The data part of a refusal. The page acts on "email_unverified" and "deletion_pending"; with
// another code, such as "signup_closed", it shows the message.
OrderedJson codeData(const char* code) {
    OrderedJson data = OrderedJson::object();
    data["code"] = code;
    return data;
}

// A filled form of the mode, submitted.
void submitForm(LoginViewModel& vm, bool signUp, const QString& login, const QString& password) {
    // switchMode() toggles, so the view model has to be in sign-in mode when it comes here, as a
    // new one is. The call returns with the action still running; settle() waits for its end.
    if (signUp) vm.switchMode();
    vm.setName(QStringLiteral("Amina"));
    vm.setLogin(login);
    vm.setPassword(password);
    vm.submit();
}

// Waits for the view model's action to end.
bool settle(LoginViewModel& vm) { return elmaro::test::waitUntil([&] { return !vm.busy(); }); }
} // namespace

// In each test the view model is made after the fixture whose services it uses, and it is gone
// before the fixture is.
class TestLoginViewModel : public QObject {
    Q_OBJECT
private slots:
    void startValues_data();
    void startValues();
    void sessionExpiredMessageShowsUntilTheNextSwitch();
    void formChecks_data();
    void formChecks();
    void serverRefusalsShowTheirMessage_data();
    void serverRefusalsShowTheirMessage();
    void otherFailuresShowTheFallback_data();
    void otherFailuresShowTheFallback();
    void unverifiedAddressOpensTheCodePage_data();
    void unverifiedAddressOpensTheCodePage();
    void deletionPendingAsksToRestore_data();
    void deletionPendingAsksToRestore();
    void options_data();
    void options();
    void demoSignsInLocally();
    void forgotPasswordOpensTheResetPage_data();
    void forgotPasswordOpensTheResetPage();
    void onlyTheEyeReactsWhileBusy();
    void aGonePageDropsTheResult();
};

void TestLoginViewModel::startValues_data() {
    QTest::addColumn<std::optional<QString>>("remembered");
    QTest::addColumn<QString>("login");
    // With a value the fixture writes the preference before the application is built; without one
    // the preference is never set, and the login starts empty.
    QTest::newRow("remembered") << std::optional<QString>(QStringLiteral("amina")) << QStringLiteral("amina");
    QTest::newRow("none") << std::optional<QString>() << QString();
}

void TestLoginViewModel::startValues() {
    QFETCH(std::optional<QString>, remembered);
    QFETCH(QString, login);
    AuthFixture f(remembered);
    LoginViewModel vm(f.services());
    QCOMPARE(vm.login(), login);
    QCOMPARE(vm.errorText(), QString());
    QVERIFY(!vm.signUp());
    QVERIFY(!vm.busy());
    QVERIFY(!vm.passwordShown());
}

void TestLoginViewModel::sessionExpiredMessageShowsUntilTheNextSwitch() {
    AuthFixture f;
    {
        // A session has to exist before it can expire. The inner scope removes this first page, so
        // the message below is read by a page made after the expiry, as a user would meet it.
        LoginViewModel first(f.services());
        first.setLogin(QStringLiteral("amina"));
        first.setPassword(QStringLiteral("pw"));
        first.submit();
        QVERIFY(settle(first));
        QVERIFY(f.signedIn());
    }
    // Ends the session with the fake server's sample token as the refused one. The state changes
    // only after the call, hence the wait.
    f.auth().handleUnauthorized(FakeServer::sampleToken());
    QTRY_VERIFY(std::holds_alternative<SignedOut>(f.auth().state()));
    QCOMPARE(f.router().location(), QStringLiteral("/login"));

    LoginViewModel vm(f.services());
    // The new page finds the message when it is made; nothing has been submitted on it.
    QCOMPARE(vm.errorText(), AuthController::expiredMessage);
    QCOMPARE(vm.login(), QStringLiteral("amina")); // remembered by the sign-in
    vm.switchMode();
    QVERIFY(vm.signUp());
    QCOMPARE(vm.errorText(), QString());
    QCOMPARE(vm.login(), QStringLiteral("amina")); // the texts stay
}

// In a failing row just one field that the mode checks is wrong, so the expected error belongs to
// one rule. Sign-in asks only for a login that is not blank; sign-up checks the name, the address
// and the password.
void TestLoginViewModel::formChecks_data() {
    QTest::addColumn<bool>("signUp");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error"); // empty: the form passes and the request goes

    const QString noLogin = QStringLiteral("Enter your email address or user name.");
    const QString noName = QStringLiteral("Enter your name.");
    const QString badEmail = QStringLiteral("Enter a valid email address.");
    const QString weak = QStringLiteral("Use at least 8 characters with letters and numbers.");
    const QString good = QStringLiteral("abcdefg1");
    const QString mail = QStringLiteral("amina@example.com");
    QTest::newRow("sign-in without login") << false << QString() << QString() << good << noLogin;
    QTest::newRow("sign-in with blanks only") << false << QString() << QStringLiteral("   ") << good << noLogin;
    // An empty password goes to the server, which decides about it; the password rule holds for
    // new accounts only.
    QTest::newRow("sign-in, password not checked") << false << QString() << QStringLiteral("amina") << QString()
                                                   << QString();
    QTest::newRow("sign-up without name") << true << QString() << mail << good << noName;
    QTest::newRow("sign-up with a blank name") << true << QStringLiteral("   ") << mail << good << noName;
    // One character in each part of the address is enough. The blanks around the name are cut off
    // before it is sent.
    QTest::newRow("shortest address") << true << QStringLiteral(" Amina ") << QStringLiteral("a@b.c") << good
                                      << QString();
    QTest::newRow("address in blanks") << true << QStringLiteral("Amina") << QStringLiteral("  a@b.c  ") << good
                                       << QString();
    QTest::newRow("no dot after the at-sign") << true << QStringLiteral("Amina") << QStringLiteral("a@bc") << good
                                              << badEmail;
    // Blanks at the ends are trimmed, as in the row above with the address in blanks, but one
    // inside makes the address invalid.
    QTest::newRow("blank inside") << true << QStringLiteral("Amina") << QStringLiteral("a b@c.d") << good
                                  << badEmail;
    QTest::newRow("nothing before the at-sign") << true << QStringLiteral("Amina") << QStringLiteral("@b.c")
                                                << good << badEmail;
    QTest::newRow("empty address") << true << QStringLiteral("Amina") << QString() << good << badEmail;
    // "abcdefg1" has exactly eight characters, the lowest length that passes.
    QTest::newRow("seven letters and a digit") << true << QStringLiteral("Amina") << mail << good << QString();
    // This row and the next have the length but only one of the two kinds of character. "abc123"
    // has both kinds but only six characters.
    QTest::newRow("eight letters") << true << QStringLiteral("Amina") << mail << QStringLiteral("abcdefgh") << weak;
    QTest::newRow("eight digits") << true << QStringLiteral("Amina") << mail << QStringLiteral("12345678") << weak;
    QTest::newRow("six characters") << true << QStringLiteral("Amina") << mail << QStringLiteral("abc123") << weak;
    QTest::newRow("accented letters") << true << QStringLiteral("Amina") << mail
                                      << QStringLiteral("\u00e4\u00f6\u00fc\u00e9\u00e8\u00e0\u00e71") << weak;
    // Two blanks and "abc123" make eight characters. The same six without the blanks are refused
    // above, so the password is measured as typed.
    QTest::newRow("leading blanks count") << true << QStringLiteral("Amina") << mail << QStringLiteral("  abc123")
                                          << QString();
}

void TestLoginViewModel::formChecks() {
    QFETCH(bool, signUp);
    QFETCH(QString, name);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, error);
    AuthFixture f;
    LoginViewModel vm(f.services());
    if (signUp) vm.switchMode();
    vm.setName(name);
    vm.setLogin(login);
    vm.setPassword(password);
    vm.submit();
    QVERIFY(settle(vm));
    QCOMPARE(vm.errorText(), error);
    // Each mode has its own path; looking at the wrong one would make the check for no request
    // pass without meaning.
    const QString path = signUp ? registerPath : loginPath;
    const QList<SeenRequest> sent = f.server.requestsTo(path);
    if (!error.isEmpty()) {
        QVERIFY(sent.isEmpty());
        QVERIFY(!f.signedIn());
        return;
    }
    // An empty expected error means that the form passed: one request went out, and the fake
    // server's usual answer signs the user in.
    QCOMPARE(sent.size(), 1);
    // value() gives "" for an absent key, so in the row with the empty password a missing field
    // and an empty one look the same.
    const OrderedJson body = sent.first().json();
    QCOMPARE(QString::fromStdString(body.value("password", "")), password); // never trimmed
    if (signUp) {
        QCOMPARE(QString::fromStdString(body.value("name", "")), name.trimmed());
        QCOMPARE(QString::fromStdString(body.value("email", "")), login.trimmed());
    }
    QVERIFY(f.signedIn());
}

void TestLoginViewModel::serverRefusalsShowTheirMessage_data() {
    QTest::addColumn<bool>("signUp");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("error");
    QTest::newRow("wrong password") << false << AuthFixture::refusal(401, QStringLiteral("Wrong email or password."))
                                    << QStringLiteral("Wrong email or password.");
    // An empty body carries no message, so the page shows a text of its own for the status.
    QTest::newRow("forbidden without message") << false << FakeReply::text(403, QByteArray())
                                               << QStringLiteral("You don't have permission to do that.");
    // The body is no answer envelope. Its HTML must not reach the user, who gets the status number
    // in a plain sentence.
    QTest::newRow("server fault") << false << FakeReply::text(500, "<html>oops</html>", "text/html")
                                  << QStringLiteral("The server ran into a problem (500). Please try again shortly.");
    // The status is 200 but the envelope says success is false, and that alone makes it a refusal.
    QTest::newRow("refused in a successful answer")
        << false << AuthFixture::refusal(200, QStringLiteral("Too many attempts."))
        << QStringLiteral("Too many attempts.");
    QTest::newRow("address taken") << true << AuthFixture::refusal(409, QStringLiteral("That email is already used."))
                                   << QStringLiteral("That email is already used.");
    // A code that the page does not act on must not hide the server's message.
    QTest::newRow("unknown code shows its message")
        << true << AuthFixture::refusal(400, QStringLiteral("Sign-up is closed."), codeData("signup_closed"))
        << QStringLiteral("Sign-up is closed.");
}

void TestLoginViewModel::serverRefusalsShowTheirMessage() {
    QFETCH(bool, signUp);
    QFETCH(FakeReply, reply);
    QFETCH(QString, error);
    AuthFixture f;
    f.server.reply("POST", signUp ? registerPath : loginPath, reply);
    LoginViewModel vm(f.services());
    submitForm(vm, signUp, QStringLiteral("amina@example.com"), QStringLiteral("secret-pass-1"));
    // Read before the event loop runs again, so the action must be busy as soon as submit()
    // returns.
    QVERIFY(vm.busy());
    QVERIFY(settle(vm));
    QCOMPARE(vm.errorText(), error);
    // The password that was just sent must never turn up in the text on the page.
    QVERIFY(!vm.errorText().contains(QStringLiteral("secret-pass-1")));
    QVERIFY(!f.signedIn());
    QCOMPARE(f.router().location(), QStringLiteral("/login"));
}

// These failures come from inside the application and not from a server's refusal, so there is no
// message to pass on and each action has its own text.
void TestLoginViewModel::otherFailuresShowTheFallback_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("error");
    QTest::newRow("sign-in") << "signIn" << QStringLiteral("Sign-in failed. Please try again.");
    QTest::newRow("registration") << "register" << QStringLiteral("Could not create the account. Please try again.");
    QTest::newRow("google") << "google" << QStringLiteral("Google sign-in failed. Please try again.");
    QTest::newRow("demo") << "demo" << QStringLiteral("Could not open the demo.");
}

void TestLoginViewModel::otherFailuresShowTheFallback() {
    QFETCH(QString, action);
    QFETCH(QString, error);
    // The server accepts the request, but the account cannot be opened afterwards. The demo opens
    // an account too and fails in the same way.
    AuthFixture f(std::nullopt, false); // no documents folder: no account opens
    // Gives the Google sign-in a token at once, so that it gets past that step and fails at the
    // account like the others. The lambda captures nothing, so the coroutine does not depend on
    // how long the lambda object lives.
    f.auth().setIdTokenProvider([](std::optional<QString>) -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("id-token-1");
    });
    LoginViewModel vm(f.services());
    vm.setName(QStringLiteral("Amina"));
    vm.setLogin(QStringLiteral("amina@example.com"));
    vm.setPassword(QStringLiteral("abcdefg1"));
    // Switching after the fields are filled is fine, because the texts stay when the mode changes.
    if (action == QLatin1String("register")) vm.switchMode();
    if (action == QLatin1String("google")) vm.google();
    else if (action == QLatin1String("demo")) vm.demo();
    else vm.submit();
    QVERIFY(settle(vm));
    QCOMPARE(vm.errorText(), error);
    QVERIFY(!f.signedIn());
}

void TestLoginViewModel::unverifiedAddressOpensTheCodePage_data() {
    QTest::addColumn<bool>("signUp");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("location");
    // The answer to a registration that worked but still needs its address confirmed. It is a
    // success envelope, so the page has to look at verificationRequired and not only at errors.
    OrderedJson pending = OrderedJson::object();
    pending["verificationRequired"] = true;
    pending["email"] = "amina@example.com";
    pending["devCode"] = "123456";
    // The address and the code travel in the query of the location, where the at-sign is written
    // as %40.
    QTest::newRow("registration with a test-mode code")
        << true << FakeReply::envelope(pending, QStringLiteral("Check your email."))
        << QStringLiteral("/verify?email=amina%40example.com&devCode=123456");
    // This refusal names no address, so the one in the form is used, and without a code the query
    // ends after it.
    QTest::newRow("sign-in refused, address from the form")
        << false << AuthFixture::refusal(403, QStringLiteral("Confirm your email first."), codeData("email_unverified"))
        << QStringLiteral("/verify?email=amina%40example.com");
}

void TestLoginViewModel::unverifiedAddressOpensTheCodePage() {
    QFETCH(bool, signUp);
    QFETCH(FakeReply, reply);
    QFETCH(QString, location);
    AuthFixture f;
    f.server.reply("POST", signUp ? registerPath : loginPath, reply);
    LoginViewModel vm(f.services());
    // The blanks around the address must not show up in the location expected below.
    submitForm(vm, signUp, QStringLiteral("  amina@example.com "), QStringLiteral("abcdefg1"));
    QVERIFY(settle(vm));
    QCOMPARE(f.router().location(), location);
    QVERIFY(f.router().canPop()); // over the sign-in page
    QCOMPARE(vm.errorText(), QString());
    QVERIFY(!f.signedIn());
}

// Both ways to sign in, each with the question accepted and declined.
void TestLoginViewModel::deletionPendingAsksToRestore_data() {
    QTest::addColumn<bool>("google");
    QTest::addColumn<bool>("restore");
    QTest::newRow("sign-in, restore") << false << true;
    QTest::newRow("sign-in, not now") << false << false;
    QTest::newRow("google, restore") << true << true;
    QTest::newRow("google, not now") << true << false;
}

void TestLoginViewModel::deletionPendingAsksToRestore() {
    QFETCH(bool, google);
    QFETCH(bool, restore);
    AuthFixture f;
    f.auth().setIdTokenProvider([](std::optional<QString>) -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("id-token-1");
    });
    const OrderedJson session = AuthFixture::session();
    const QString path = google ? googlePath : loginPath;
    // The answer depends on the request: without the restore flag it is the refusal, with it the
    // session. A retry that forgot the flag would be refused again and ask a second time. The
    // session is captured by value because the handler runs later, when requests come in.
    f.server.on("POST", path, [session](const SeenRequest& request) {
        if (request.json().value("restore", false)) return FakeReply::envelope(session);
        return AuthFixture::refusal(403, deletionMessage, codeData("deletion_pending"));
    });
    LoginViewModel vm(f.services());
    vm.setLogin(QStringLiteral("amina"));
    vm.setPassword(QStringLiteral("pw 1"));
    if (google) vm.google();
    else vm.submit();

    // The fixture records the question and leaves it open, so the page can be examined while it
    // waits for the answer.
    QTRY_COMPARE(f.asked.size(), 1);
    const AskedConfirm asked = f.asked.first();
    QCOMPARE(asked.title, QStringLiteral("Restore your account?"));
    // The server's text comes first, then an empty line and the page's own sentence about what
    // restoring does.
    QCOMPARE(asked.message, deletionMessage +
                                QStringLiteral("\n\nRestoring cancels the deletion and keeps everything you recorded."));
    QCOMPARE(asked.action, QStringLiteral("Restore"));
    QCOMPARE(asked.cancel, QStringLiteral("Not now"));
    QVERIFY(!asked.destructive);
    QVERIFY(vm.busy()); // until the question and its retry end

    // Answers the question by its request number, as the dialog would; the action goes on from
    // there.
    f.app->pages().finishConfirm(asked.request, restore);
    QVERIFY(settle(vm));
    const QList<SeenRequest> sent = f.server.requestsTo(path);
    // Restoring sends the first request and the retry, two in all. Declining leaves it at the
    // first one.
    QCOMPARE(sent.size(), restore ? 2 : 1);
    if (restore) {
        // The retry carries the same credentials as the first request, so the user types nothing
        // again. "pw 1" also shows that the blank in the password is kept.
        QVERIFY(sent.last().json().value("restore", false));
        if (google) QCOMPARE(QString::fromStdString(sent.last().json().value("idToken", "")), QStringLiteral("id-token-1"));
        else QCOMPARE(QString::fromStdString(sent.last().json().value("password", "")), QStringLiteral("pw 1"));
    }
    QCOMPARE(f.signedIn(), restore);
    // Declining is no failure: the user stays signed out and sees no error.
    QCOMPARE(vm.errorText(), QString());
    QCOMPARE(f.asked.size(), 1);
}

void TestLoginViewModel::options_data() {
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("google");
    QTest::addColumn<bool>("switchInSignIn");
    const auto answer = [](const char* json) { return FakeReply::envelope(OrderedJson::parse(json)); };
    // An empty client id counts as none, and so does the null in the row with sign-up closed.
    QTest::newRow("defaults") << answer(R"({"googleClientId":"","signup":true})") << false << true;
    QTest::newRow("google client id") << answer(R"({"googleClientId":"client-1.apps","signup":true})") << true
                                      << true;
    QTest::newRow("sign-up closed") << answer(R"({"googleClientId":null,"signup":false})") << false << false;
    // The connection is dropped without an answer. The page falls back to no Google button and an
    // open sign-up, and it still has to report the options as changed.
    QTest::newRow("server unreachable") << answer("{}").dropped() << false << true;
}

void TestLoginViewModel::options() {
    QFETCH(FakeReply, reply);
    QFETCH(bool, google);
    QFETCH(bool, switchInSignIn);
    AuthFixture f;
    // Set before the view model is made, because that asks for the options by itself.
    f.server.reply("GET", QStringLiteral("/v1/auth/options"), reply);
    LoginViewModel vm(f.services());
    QVERIFY(!vm.googleShown()); // none until the server answers
    // No event loop has run since the view model was made, so the spy is in place before the
    // signal can come.
    QSignalSpy answered(&vm, &LoginViewModel::optionsChanged);
    QVERIFY(answered.wait(5000));
    QCOMPARE(vm.googleShown(), google);
    QCOMPARE(vm.modeSwitchShown(), switchInSignIn);
    vm.switchMode();
    QVERIFY(vm.modeSwitchShown()); // a page in sign-up mode can always get back
}

void TestLoginViewModel::demoSignsInLocally() {
    AuthFixture f;
    LoginViewModel vm(f.services());
    vm.demo();
    QVERIFY(settle(vm));
    QVERIFY(f.signedIn());
    // The demo's session is marked as local, which tells it from one that the server gave.
    QVERIFY(std::get<SignedIn>(f.auth().state()).session.local);
    QCOMPARE(vm.errorText(), QString());
    // Nothing in the test moves the router; the sign-in itself leads away from "/login".
    QCOMPARE(f.router().location(), QStringLiteral("/home"));
}

void TestLoginViewModel::forgotPasswordOpensTheResetPage_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("location");
    // The address is trimmed and encoded. When nothing is left after trimming, the location has no
    // query at all, as the other two rows show.
    QTest::newRow("address in blanks") << QStringLiteral("  amina@example.com ")
                                       << QStringLiteral("/forgot?email=amina%40example.com");
    QTest::newRow("empty") << QString() << QStringLiteral("/forgot");
    QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("/forgot");
}

void TestLoginViewModel::forgotPasswordOpensTheResetPage() {
    QFETCH(QString, login);
    QFETCH(QString, location);
    AuthFixture f;
    LoginViewModel vm(f.services());
    vm.setLogin(login);
    vm.forgotPassword();
    QCOMPARE(f.router().location(), location);
    // The reset page lies over the sign-in page, so going back returns there.
    QCOMPARE(f.router().locations().first(), QStringLiteral("/login"));
}

void TestLoginViewModel::onlyTheEyeReactsWhileBusy() {
    AuthFixture f;
    // A held answer keeps the sign-in running until releaseAnswers(), which gives the calls below
    // a busy page to act on.
    f.server.reply("POST", loginPath, FakeReply::envelope(AuthFixture::session()).held());
    LoginViewModel vm(f.services());
    vm.setLogin(QStringLiteral("amina"));
    vm.submit();
    QVERIFY(vm.busy());
    vm.setPasswordShown(true);
    QVERIFY(vm.passwordShown());
    // Each of these calls would leave a trace if it got through: a second request, the sign-up
    // mode, a local session or another location. The checks below look for all four.
    vm.submit();
    vm.switchMode();
    vm.demo();
    vm.forgotPassword();
    QVERIFY(!vm.signUp());
    QCOMPARE(f.router().location(), QStringLiteral("/login"));
    // Waits until the request has reached the server before the answers are released.
    QTRY_COMPARE(f.server.requestsTo(loginPath).size(), 1);
    f.server.releaseAnswers();
    QVERIFY(settle(vm));
    // Counted again at the end, since a second request could have arrived after the first count.
    QCOMPARE(f.server.requestsTo(loginPath).size(), 1);
    QVERIFY(f.signedIn());
    // A local session here would mean that the demo had run after all.
    QVERIFY(!std::get<SignedIn>(f.auth().state()).session.local);
}

void TestLoginViewModel::aGonePageDropsTheResult() {
    AuthFixture f;
    f.server.reply("POST", loginPath, AuthFixture::refusal(401, QStringLiteral("Wrong email or password.")).held());
    // Held by pointer so that the test can destroy it while its request is under way.
    auto vm = std::make_unique<LoginViewModel>(f.services());
    vm->setLogin(QStringLiteral("amina"));
    vm->submit();
    // The request must have left before the page goes; otherwise the test would not cover an
    // answer that comes too late.
    QTRY_COMPARE(f.server.requestsTo(loginPath).size(), 1);
    vm.reset();
    f.server.releaseAnswers(); // the refusal arrives after the page went; nothing may touch it
    // A request holds its time-out until the application has dealt with the answer, so no active
    // timers means that the late refusal has been handled. A use of the destroyed view model would
    // have happened by then.
    QVERIFY(f.requestsEnded());
    QVERIFY(!f.signedIn());
}

// The .moc file has to follow the class, as it defines the meta-object code for its slots.
QTEST_MAIN(TestLoginViewModel)
#include "test_login_view_model.moc"
