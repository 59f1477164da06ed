// The e-mail code page's view model against the loopback server through the whole application: the
// two start states, the resend countdown driven by ticks, sending a code, the code filter and the
// submit once per six digits, the reset with its new password, the failures and the back button.

#include "auth_fixture.h"
#include "features/auth/verify_view_model.h"

#include <QSignalSpy>
#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {
// A verification page asks for a new code through resendPath, a reset page through forgotPath, so
// tests count requests on the path that fits their page.
const QString verifyPath = QStringLiteral("/v1/auth/otp/verify");
const QString resetPath = QStringLiteral("/v1/auth/password/reset");
const QString forgotPath = QStringLiteral("/v1/auth/password/forgot");
const QString resendPath = QStringLiteral("/v1/auth/otp/resend");
const QString mail = QStringLiteral("amina@example.com");

// A page as the router builds it; its countdown only moves with tick().
std::unique_ptr<VerifyViewModel> page(AuthFixture& f, bool reset, const QString& email = mail,
                                      const QString& devCode = {}) {
    // Built on the fixture's services, so a test declares the fixture first and the page goes
    // before it. The interval is a day, 86,400,000 ms, far longer than a test runs.
    auto vm = std::make_unique<VerifyViewModel>(f.services());
    vm->setTickInterval(24 * 3600 * 1000);
    vm->setReset(reset);
    vm->setEmail(email);
    vm->setDevCode(devCode);
    vm->start();
    return vm;
}

// The condition already holds when no request is running, so a test that must see one start checks
// busy() first or counts the server's requests afterwards.
bool settle(VerifyViewModel& vm) { return elmaro::test::waitUntil([&] { return !vm.busy(); }); }

QString bodyText(const SeenRequest& request, const char* key) {
    return QString::fromStdString(request.json().value(key, std::string("<none>")));
}
} // namespace

// Qt Test runs each slot by itself, and a slot ending in _data fills the rows for the slot of the
// same name. Each test builds its own fixture, so no request counts, routes or sign-in carry over.
class TestVerifyViewModel : public QObject {
    Q_OBJECT
private slots:
    void startState_data();
    void startState();
    void countdownByTicks();
    void sendAnswers_data();
    void sendAnswers();
    void sendFailures_data();
    void sendFailures();
    void codeFilter_data();
    void codeFilter();
    void sixDigitsSubmitOnceOnTheVerificationPage();
    void aSubmitWhileOneRunsIsIgnored();
    void submitChecks_data();
    void submitChecks();
    void resetFlow();
    void checkFailureThatIsNoRefusal();
    void withoutAddress();
    void back_data();
    void back();
    void aGonePageDropsTheAnswer();
};

// A verification page opens as if a code had just gone out, with the full 60 seconds to wait; a
// reset page opens on its address step with no count.
void TestVerifyViewModel::startState_data() {
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<int>("seconds");
    QTest::newRow("verification") << false << true << 60;
    QTest::newRow("reset") << true << false << 0;
}

void TestVerifyViewModel::startState() {
    QFETCH(bool, reset);
    QFETCH(bool, sent);
    QFETCH(int, seconds);
    AuthFixture f;
    auto vm = page(f, reset, mail, QStringLiteral("123456"));
    QCOMPARE(vm->sent(), sent);
    QCOMPARE(vm->secondsLeft(), seconds);
    // The count runs exactly when a code counts as sent: 60 seconds with true, 0 seconds with
    // false.
    QCOMPARE(vm->countingDown(), sent);
    QCOMPARE(vm->email(), mail);
    QCOMPARE(vm->devCode(), QStringLiteral("123456"));
    QCOMPARE(vm->errorText(), QString());
    QVERIFY(f.server.requestsTo(resendPath).isEmpty()); // the server sent the first code itself
}

void TestVerifyViewModel::countdownByTicks() {
    AuthFixture f;
    auto vm = page(f, false);
    QCOMPARE(vm->secondsLeft(), 60);
    vm->tick();
    QCOMPARE(vm->secondsLeft(), 59);
    // 59 - 58 = 1, the last value that still counts as running; the next tick ends the count.
    for (int i = 0; i < 58; ++i) vm->tick();
    QCOMPARE(vm->secondsLeft(), 1);
    QVERIFY(vm->countingDown());
    vm->tick();
    QCOMPARE(vm->secondsLeft(), 0);
    QVERIFY(!vm->countingDown());

    // A new code restarts the count with the server's wait.
    f.server.reply("POST", resendPath, FakeReply::envelope(OrderedJson::parse(R"({"retryAfter":5})")));
    // The count stands at 0 here, so the 5 below can only come from the answer, not from what was
    // left or from the usual 60.
    vm->send();
    QVERIFY(settle(*vm));
    QCOMPARE(vm->secondsLeft(), 5);
    QVERIFY(vm->countingDown());
}

// The wait falls back to 60 when the answer names none.
void TestVerifyViewModel::sendAnswers_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("devCode");
    QTest::newRow("no wait named") << QByteArray("{}") << 60 << QString();
    QTest::newRow("wait and test-mode code") << QByteArray(R"({"retryAfter":30,"devCode":"654321"})") << 30
                                             << QStringLiteral("654321");
    // The fraction is cut, not rounded: 45.9 gives 45, where rounding would give 46.
    QTest::newRow("fractional wait") << QByteArray(R"({"retryAfter":45.9})") << 45 << QString();
}

void TestVerifyViewModel::sendAnswers() {
    QFETCH(QByteArray, first);
    QFETCH(int, seconds);
    QFETCH(QString, devCode);
    AuthFixture f;
    f.server.reply("POST", forgotPath, FakeReply::envelope(OrderedJson::parse(first.toStdString())));
    // The blanks around the address must be gone from the request, which is compared with the bare
    // address below.
    auto vm = page(f, true, QStringLiteral("  ") + mail + QStringLiteral(" "));
    // A spy only records signals sent after it was made, so it has to exist before send().
    QSignalSpy focus(vm.get(), &VerifyViewModel::codeFocusRequested);
    vm->send();
    // busy() turns true inside send() itself, before the event loop runs; otherwise settle() could
    // return before the request had begun.
    QVERIFY(vm->busy());
    QVERIFY(settle(*vm));
    QVERIFY(vm->sent());
    QCOMPARE(vm->secondsLeft(), seconds);
    QCOMPARE(vm->devCode(), devCode);
    QCOMPARE(focus.size(), 1);
    const QList<SeenRequest> sent = f.server.requestsTo(forgotPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(bodyText(sent.first(), "email"), mail);
    QCOMPARE(bodyText(sent.first(), "purpose"), QStringLiteral("reset"));

    // A later answer without a code removes the hint.
    f.server.reply("POST", forgotPath, FakeReply::envelope(OrderedJson::parse(R"({"retryAfter":10})")));
    // The count from the first answer is still at 60, 30 or 45, and this request goes out all the
    // same: send() does not wait for the count to end.
    vm->send();
    QVERIFY(settle(*vm));
    QCOMPARE(vm->devCode(), QString());
    QCOMPARE(vm->secondsLeft(), 10);
}

// The last column tells the two sorts of failure apart: 0 requests when the address is turned down
// on the page, 1 when the server was asked. A refusal shows the server's own words, other failures
// a fixed text.
void TestVerifyViewModel::sendFailures_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("requests");
    // A good answer for the rows that must not reach the server: if a request went out after all,
    // sent() would turn true and the test would fail.
    const FakeReply fine = FakeReply::envelope(OrderedJson::parse("{}"));
    QTest::newRow("empty address") << QString() << fine << QStringLiteral("Enter your email address.") << 0;
    QTest::newRow("no address") << QStringLiteral("amina") << fine << QStringLiteral("Enter your email address.") << 0;
    QTest::newRow("refused") << mail << AuthFixture::refusal(429, QStringLiteral("Too many codes. Wait a minute."))
                             << QStringLiteral("Too many codes. Wait a minute.") << 1;
    // The request itself succeeds, but a wait that is text and not a number makes the whole answer
    // count as a failure.
    QTest::newRow("unreadable answer") << mail << FakeReply::envelope(OrderedJson::parse(R"({"retryAfter":"soon"})"))
                                       << QStringLiteral("Could not send the code. Try again.") << 1;
}

void TestVerifyViewModel::sendFailures() {
    QFETCH(QString, email);
    QFETCH(FakeReply, reply);
    QFETCH(QString, error);
    QFETCH(int, requests);
    AuthFixture f;
    f.server.reply("POST", forgotPath, reply);
    auto vm = page(f, true, email);
    vm->send();
    QVERIFY(settle(*vm));
    QCOMPARE(vm->errorText(), error);
    QVERIFY(!vm->sent()); // a reset that never sent stays on the address step
    QCOMPARE(f.server.requestsTo(forgotPath).size(), requests);
}

void TestVerifyViewModel::codeFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::newRow("digits") << QStringLiteral("123") << QStringLiteral("123");
    QTest::newRow("letters dropped") << QStringLiteral("1a2b3") << QStringLiteral("123");
    QTest::newRow("pasted with blank and dash") << QStringLiteral("123 4-56") << QStringLiteral("123456");
    QTest::newRow("cut after six digits") << QStringLiteral("12345678") << QStringLiteral("123456");
    // Cutting first would leave "a1b2c3" and so only 123; dropping the letters first keeps all of
    // 123456.
    QTest::newRow("dropped first, then cut") << QStringLiteral("a1b2c3d4e5f6g7") << QStringLiteral("123456");
    // Arabic-Indic digits are digits to Unicode, and QChar::isDigit() accepts them, but the code
    // takes only 0 to 9.
    QTest::newRow("other digits") << QStringLiteral("\u0661\u0662\u0663") << QString();
}

void TestVerifyViewModel::codeFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, code);
    AuthFixture f;
    auto vm = page(f, true); // the reset page never submits by itself
    vm->setCode(typed);
    QCOMPARE(vm->code(), code);
}

// Follows one page through a refused code and then an accepted one. The refusal empties the field
// but keeps the page on its code step, so the next six digits start a new request.
void TestVerifyViewModel::sixDigitsSubmitOnceOnTheVerificationPage() {
    AuthFixture f;
    f.server.reply("POST", verifyPath, AuthFixture::refusal(400, QStringLiteral("That code is not right.")));
    auto vm = page(f, false);
    vm->setCode(QStringLiteral("12345"));
    QVERIFY(!vm->busy());
    // The blank is dropped before the digits are counted, so these seven characters make a full
    // code.
    vm->setCode(QStringLiteral("123 456")); // pasted: six digits submit at once
    QVERIFY(vm->busy());
    QVERIFY(settle(*vm));
    QCOMPARE(f.server.requestsTo(verifyPath).size(), 1);
    QCOMPARE(bodyText(f.server.requestsTo(verifyPath).first(), "code"), QStringLiteral("123456"));
    QCOMPARE(bodyText(f.server.requestsTo(verifyPath).first(), "email"), mail);
    QCOMPARE(vm->errorText(), QStringLiteral("That code is not right."));
    QCOMPARE(vm->code(), QString()); // emptied for the next try
    QVERIFY(vm->sent());

    // Takes away the scripted refusal, so the server's usual answer accepts the next code.
    f.server.resetHandlers();
    vm->setCode(QStringLiteral("654321")); // six new digits submit again
    QVERIFY(settle(*vm));
    // The server's record of requests outlives resetHandlers(): the refused one and this one make
    // 2.
    QCOMPARE(f.server.requestsTo(verifyPath).size(), 2);
    QVERIFY(f.signedIn());
    QCOMPARE(f.router().location(), QStringLiteral("/home"));
}

void TestVerifyViewModel::aSubmitWhileOneRunsIsIgnored() {
    AuthFixture f;
    // A held answer stays back until releaseAnswers(), which keeps the page busy while the extra
    // calls are made.
    f.server.reply("POST", verifyPath, AuthFixture::refusal(400, QStringLiteral("That code is not right.")).held());
    auto vm = page(f, false);
    vm->setCode(QStringLiteral("123456"));
    QVERIFY(vm->busy());
    vm->submit();
    // One running request blocks both actions, so a new code cannot be asked for while the old one
    // is being checked.
    vm->send();
    // Runs the event loop until the request has reached the server; only then is there an answer
    // to release.
    QTRY_COMPARE(f.server.requestsTo(verifyPath).size(), 1);
    f.server.releaseAnswers();
    QVERIFY(settle(*vm));
    // Counted again after the answer, because a submit that had been queued and not dropped would
    // show up only now.
    QCOMPARE(f.server.requestsTo(verifyPath).size(), 1);
    QVERIFY(f.server.requestsTo(resendPath).isEmpty());
}

// The code is checked before the password. Each password row breaks one rule: "abcdefgh" has its 8
// characters but no number, "abc123" has both sorts but only 6 characters.
void TestVerifyViewModel::submitChecks_data() {
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");
    const QString shortCode = QStringLiteral("Enter the 6-digit code from the email.");
    const QString weak = QStringLiteral("Use at least 8 characters with letters and numbers.");
    QTest::newRow("no code") << false << QString() << QString() << shortCode;
    QTest::newRow("five digits") << true << QStringLiteral("12345") << QStringLiteral("abcdefg1") << shortCode;
    QTest::newRow("weak password") << true << QStringLiteral("123456") << QStringLiteral("abcdefgh") << weak;
    QTest::newRow("short password") << true << QStringLiteral("123456") << QStringLiteral("abc123") << weak;
}

void TestVerifyViewModel::submitChecks() {
    QFETCH(bool, reset);
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, error);
    AuthFixture f;
    auto vm = page(f, reset);
    if (reset) {
        // Brings the reset page past its address step, to where the code and the new password are
        // entered.
        vm->send();
        QVERIFY(settle(*vm));
    }
    vm->setCode(code);
    vm->setNewPassword(password);
    vm->submit();
    // No waiting here: a failed check ends within submit(), before any request starts.
    QVERIFY(!vm->busy());
    QCOMPARE(vm->errorText(), error);
    QVERIFY(f.server.requestsTo(reset ? resetPath : verifyPath).isEmpty());
}

void TestVerifyViewModel::resetFlow() {
    AuthFixture f;
    // Puts the router on the reset page's address, so that /home at the end shows a move made by
    // the finished reset.
    f.router().push(QStringLiteral("/forgot?email=amina%40example.com"));
    auto vm = page(f, true);
    vm->send();
    QVERIFY(settle(*vm));
    QVERIFY(vm->sent());
    vm->setCode(QStringLiteral("123456")); // the reset page waits for the button
    QVERIFY(!vm->busy());
    QVERIFY(f.server.requestsTo(resetPath).isEmpty());
    // Blanks inside and at both ends are part of the password; cutting the ends would save a
    // different one from what the user typed. The address, by contrast, is trimmed.
    vm->setNewPassword(QStringLiteral(" new pass 1 "));
    vm->submit();
    QVERIFY(settle(*vm));
    const QList<SeenRequest> sent = f.server.requestsTo(resetPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(bodyText(sent.first(), "code"), QStringLiteral("123456"));
    QCOMPARE(bodyText(sent.first(), "email"), mail);
    QCOMPARE(bodyText(sent.first(), "password"), QStringLiteral(" new pass 1 ")); // never trimmed
    QVERIFY(f.signedIn());
    QCOMPARE(f.router().location(), QStringLiteral("/home"));
}

// The server takes the code, but signing in fails afterwards. As the code was not refused, it
// stays in the field, unlike in sixDigitsSubmitOnceOnTheVerificationPage, and the error is the
// general text.
void TestVerifyViewModel::checkFailureThatIsNoRefusal() {
    AuthFixture f(std::nullopt, false); // the account cannot open
    auto vm = page(f, false);
    vm->setCode(QStringLiteral("123456"));
    QVERIFY(settle(*vm));
    QCOMPARE(vm->errorText(), QStringLiteral("That did not work. Try again."));
    QCOMPARE(vm->code(), QStringLiteral("123456"));
    // The boxes set the same text again, or a seventh digit is cut off: no second check.
    vm->setCode(QStringLiteral("123456"));
    // Cut to 123456, which equals the code already held, so nothing changed and nothing is
    // submitted.
    vm->setCode(QStringLiteral("1234567"));
    QVERIFY(!vm->busy());
    QCOMPARE(f.server.requestsTo(verifyPath).size(), 1);
    QVERIFY(!f.signedIn());
}

// Only asking for a new code needs an address on the page. Checking a code goes ahead without one
// and sends the email field empty.
void TestVerifyViewModel::withoutAddress() {
    AuthFixture f;
    auto vm = page(f, false, QString());
    vm->tick();
    vm->send();
    QCOMPARE(vm->errorText(), QStringLiteral("Enter your email address."));
    QVERIFY(f.server.requestsTo(resendPath).isEmpty());
    vm->setCode(QStringLiteral("123456"));
    QVERIFY(settle(*vm));
    QCOMPARE(f.server.requestsTo(verifyPath).size(), 1);
    QCOMPARE(bodyText(f.server.requestsTo(verifyPath).first(), "email"), QString());
}

// push() lays the page over the one before it, while go() opens it with nothing beneath to return
// to.
void TestVerifyViewModel::back_data() {
    QTest::addColumn<bool>("pushed");
    QTest::newRow("over the sign-in page") << true;
    QTest::newRow("opened directly") << false;
}

void TestVerifyViewModel::back() {
    QFETCH(bool, pushed);
    AuthFixture f;
    if (pushed) f.router().push(QStringLiteral("/verify?email=amina%40example.com"));
    else f.router().go(QStringLiteral("/verify?email=amina%40example.com"));
    // Makes sure the router really stands on the code page; had it been sent elsewhere, back()
    // would prove nothing.
    QVERIFY(f.router().location().startsWith(QLatin1String("/verify")));
    auto vm = page(f, false);
    vm->back();
    // Compares the whole stack, not just the top: both ways must end with a single sign-in page
    // and no code page left under it.
    QCOMPARE(f.router().locations(), QStringList{QStringLiteral("/login")});
}

void TestVerifyViewModel::aGonePageDropsTheAnswer() {
    AuthFixture f;
    f.server.reply("POST", forgotPath, AuthFixture::refusal(429, QStringLiteral("Too many codes.")).held());
    auto vm = page(f, true);
    vm->send();
    // The request must have reached the server before the page goes, or there would be no late
    // answer to test.
    QTRY_COMPARE(f.server.requestsTo(forgotPath).size(), 1);
    // This is the unique_ptr's reset(): it destroys the view model while its request is still
    // open.
    vm.reset();
    f.server.releaseAnswers(); // the answer arrives after the page went; nothing may touch it
    QVERIFY(f.requestsEnded());
    QVERIFY(!f.signedIn());
}

QTEST_MAIN(TestVerifyViewModel)
#include "test_verify_view_model.moc"
