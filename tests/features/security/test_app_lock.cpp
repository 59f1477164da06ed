// The app lock's rules over a fake verifier and a hand-moved boot-time clock: the away time, the gate's
// one prompt, sign-in and restore, switching the lock on and off, the one-time offer and the texts of
// every verifier outcome.

#include "app_fixture.h"
#include "features/security/biometrics.h"
#include "features/security/null_verifier.h"
#include "wait_task.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;
using namespace std::chrono_literals;

namespace {

// Called from a fixture's setup callback, so the entries are in the store when the session is
// restored; the restore then ends in the demo signed in, without a server reply.
void storeDemoSession(AppFixture& a) {
    a.store.entries.insert(QStringLiteral("kivora_local"), QStringLiteral("1"));
    a.store.entries.insert(QStringLiteral("kivora_user"), QStringLiteral("demo"));
}

// Writes the preference straight into the store, as an earlier run would have left it. Going
// through setEnabled(true) would ask the verifier first and change its count and its queued
// outcomes.
void lockOn(AppFixture& a) { a.prefs.setBool(AppLockController::enabledKey, true); }

// A signed-in demo with the lock on and unlocked, the gate shown.
struct Unlocked : AppFixture {
    // The session and the preference have to be there before the restore: the controller is locked
    // from the start, and only a stored session makes that lock show.
    Unlocked()
        : AppFixture([](AppFixture& a) {
              storeDemoSession(a);
              lockOn(a);
          }) {}
    AppLock& lock() { return app->lock(); }
    // Call it first in a test and check its result; false means that the restore or the unlocking
    // did not end in time. It needs a check that passes, so a test queues outcomes or sets hold
    // only afterwards. With an empty queue and hold off, the fake verifier lets a check succeed.
    bool ready() {
        if (!restored()) return false;
        lock().setGateShown(true);
        lock().ask();
        return waitUntil([&] { return !lock().controller().state().locked; });
    }
};

} // namespace

// Each slot builds its own fixture or verifier, so no lock state, preference or count passes from
// one to the next. Qt Test runs a slot once for every row of the slot with the same name and the
// ending _data.
class TestAppLock : public QObject {
    Q_OBJECT
private slots:
    void awayTime_data();
    void awayTime();
    void backgroundWindowLocksWithoutComingBack_data();
    void backgroundWindowLocksWithoutComingBack();
    void resumeWithoutPauseDoesNotLock();
    void wallClockSetBackDoesNotMatter();
    void silentCancelKeepsTheEarlierError();
    void requestWhilePromptOpenIsDropped();
    void freshSignInIsNeverLocked();
    void restoredSessionAndDemoAreLocked();
    void switchingOn_data();
    void switchingOn();
    void switchingOffStoresAndOpens();
    void usePasswordInstead();
    void signingInWithThePasswordFreesAHeldAccount_data();
    void signingInWithThePasswordFreesAHeldAccount();
    void accountLeftLockedStaysLocked();
    void offerOncePerInstallation();
    void offerNotMadeWithoutVerification();
    void offerTurnOnShowsFailure();
    void outcomeTexts_data();
    void outcomeTexts();
    void uncodedFailureAndNullVerifier();
    void availability_data();
    void availability();
};

// The limit itself does not lock: 60,000,000 us away stays open and 60,000,001 us locks.
// Microseconds let the rows stand one unit apart at that edge, and the qint64 casts match the
// column's type.
void TestAppLock::awayTime_data() {
    QTest::addColumn<qint64>("awayMicroseconds");
    QTest::addColumn<bool>("locks");
    QTest::newRow("59 s") << qint64(59'000'000) << false;
    QTest::newRow("60 s") << qint64(60'000'000) << false;
    QTest::newRow("60 s and 1 us") << qint64(60'000'001) << true;
    QTest::newRow("61 s") << qint64(61'000'000) << true;
}

// Only the boot-time clock moves here, not the timers, so a lock can come from nothing but the
// comparison made at the resume.
void TestAppLock::awayTime() {
    QFETCH(qint64, awayMicroseconds);
    QFETCH(bool, locks);
    Unlocked f;
    QVERIFY(f.ready());
    // Held, the prompt cannot pass and clear the lock before the compares below have read it.
    f.verifier->hold = true;
    // The unlocking in ready() has already used the verifier, so requests are counted from here
    // and not from zero.
    const int asked = f.verifier->asked;
    f.app->services().lifecycle().pause();
    f.bootClock->advance(std::chrono::microseconds(awayMicroseconds));
    f.app->services().lifecycle().resume();
    QCOMPARE(f.lock().controller().state().locked, locks);
    QCOMPARE(f.lock().shown(), locks);
    // A lock asks at once; an open application asks nothing.
    QTRY_COMPARE(f.verifier->asked, asked + (locks ? 1 : 0));
    f.verifier->release();
}

void TestAppLock::backgroundWindowLocksWithoutComingBack_data() {
    QTest::addColumn<int>("awaySeconds");
    QTest::addColumn<bool>("locks");
    QTest::newRow("59 s") << 59 << false;
    QTest::newRow("60 s") << 60 << false;
    QTest::newRow("61 s") << 61 << true;
    QTest::newRow("ten minutes") << 600 << true;
}

// The counterpart of awayTime: the timers run while the application is away, and the lock has to
// be set before any resume.
void TestAppLock::backgroundWindowLocksWithoutComingBack() {
    QFETCH(int, awaySeconds);
    QFETCH(bool, locks);
    Unlocked f;
    QVERIFY(f.ready());
    f.verifier->hold = true;
    const int asked = f.verifier->asked;
    // The window loses the focus and stays without it: the boot-time clock and the timers move together.
    f.app->services().lifecycle().pause();
    // One-second steps let a timer fire at the moment it is due, as it would in a real wait. The
    // boot-time clock goes first, so a timer due in this second already reads the new time.
    for (int second = 0; second < awaySeconds; ++second) {
        f.bootClock->advance(1s);
        f.timers->advance(1s);
    }
    // Read before the resume below; afterwards the resume's own comparison could have set the
    // lock, and the timers would no longer be what is tested.
    QCOMPARE(f.lock().controller().state().locked, locks);
    QCOMPARE(f.lock().shown(), locks);
    // Coming back finds the prompt open (one only), or nothing to ask.
    f.app->services().lifecycle().resume();
    // With a lock, wait until the prompt is really held; without one there is nothing to wait for,
    // and the turn of the event loop below gives a stray request its chance to show in the count.
    if (locks) QTRY_VERIFY(f.verifier->holding());
    QCoreApplication::processEvents();
    QCOMPARE(f.verifier->asked, asked + (locks ? 1 : 0));
    QCOMPARE(f.lock().controller().state().locked, locks);
    f.verifier->release();
}

// Talks to the controller directly, past the lifecycle, so that a resume can arrive without its
// pause.
void TestAppLock::resumeWithoutPauseDoesNotLock() {
    Unlocked f;
    QVERIFY(f.ready());
    f.bootClock->advance(10min);
    f.app->lock().controller().resumed();
    QVERIFY(!f.lock().controller().state().locked);
    // A second resume after one pause counts from that pause only once.
    f.lock().controller().paused();
    // This resume uses up the pause. Were the pause time kept, the next resume would find ten
    // minutes away, far over the 60 s limit, and lock.
    f.lock().controller().resumed();
    f.bootClock->advance(10min);
    f.lock().controller().resumed();
    QVERIFY(!f.lock().controller().state().locked);
}

// Moves the two clocks apart in both directions, to show that the away time is taken from the
// boot-time clock alone.
void TestAppLock::wallClockSetBackDoesNotMatter() {
    Unlocked f;
    QVERIFY(f.ready());
    AppLockController& lock = f.lock().controller();
    // Ten seconds away while the wall clock jumps two hours forward: not locked.
    lock.paused();
    // By the wall clock this would be 7200 s away and would lock; by the boot-time clock it is 10
    // s and does not.
    f.clock->advanceSecs(7200);
    f.bootClock->advance(10s);
    lock.resumed();
    QVERIFY(!lock.state().locked);
    // Two minutes away (through a suspend) while the wall clock is set back a day: locked.
    lock.paused();
    // By the wall clock the away time would now be negative and could not reach the limit; the
    // boot-time clock counts 120 s, which is over 60 s.
    f.clock->advanceDays(-1);
    f.bootClock->advance(2min);
    lock.resumed();
    QVERIFY(lock.state().locked);
}

void TestAppLock::silentCancelKeepsTheEarlierError() {
    Unlocked f;
    QVERIFY(f.ready());
    AppLockController& lock = f.lock().controller();
    lock.paused();
    f.bootClock->advance(2min);
    // Each check takes the next outcome in order: first not recognised, then the cancel. The third
    // check finds the queue empty and passes.
    f.verifier->outcomes = {VerifyOutcome{VerifyFailure::notRecognised, {}, {}},
                            VerifyOutcome{VerifyFailure::cancelled, QStringLiteral("10"), QStringLiteral("cancelled")}};
    lock.resumed(); // locked; the gate asks: not recognised
    // The gate's request and this unlock() share a single check. Had each taken an outcome, the
    // cancel would be spent already and the next unlock() would open the lock instead of leaving
    // it shut.
    waitTask(f.lock().controller().unlock());
    QVERIFY(lock.state().locked);
    QCOMPARE(lock.state().error, std::optional<QString>(Biometrics::notRecognised));
    // The page reads plain text and the controller keeps an optional; both have to carry the same
    // error.
    QCOMPARE(f.lock().error(), Biometrics::notRecognised);
    // A silent cancel leaves everything as it was; "Unlock" asks again and may succeed.
    waitTask(f.lock().controller().unlock());
    QVERIFY(lock.state().locked);
    QCOMPARE(lock.state().error, std::optional<QString>(Biometrics::notRecognised));
    waitTask(f.lock().controller().unlock());
    QVERIFY(!lock.state().locked);
    // A passed check also clears the old error, so it cannot reappear with the next lock.
    QCOMPARE(lock.state().error, std::nullopt);
}

// Opens one held prompt and then sends further requests by different ways; none may reach the
// verifier, now or after the first has ended.
void TestAppLock::requestWhilePromptOpenIsDropped() {
    Unlocked f;
    QVERIFY(f.ready());
    f.verifier->hold = true;
    const int asked = f.verifier->asked;
    f.app->services().lifecycle().pause();
    f.bootClock->advance(2min);
    f.app->services().lifecycle().resume(); // locks and asks
    QTRY_VERIFY(f.verifier->holding());
    // The button, another resume and the authentication listener all find the prompt open.
    f.lock().ask();
    f.lock().ask();
    // The boot-time clock stands still between these two, so this resume adds no away time; what
    // is tested is only that a resume on a locked application opens no second prompt.
    f.app->services().lifecycle().pause();
    f.app->services().lifecycle().resume();
    QCOMPARE(f.verifier->asked, asked + 1);
    f.verifier->release();
    QTRY_VERIFY(!f.lock().controller().state().locked);
    // The asking mark has to fall once the prompt ends, since requests are dropped while one is
    // open; left set, it would keep a later lock from being answered.
    QVERIFY(!f.lock().asking());
}

// The lock is on but no session is stored, so the restore ends signed out, which is where this
// rule starts.
void TestAppLock::freshSignInIsNeverLocked() {
    AppFixture f([](AppFixture& a) { lockOn(a); });
    QVERIFY(f.restored());
    QVERIFY(std::holds_alternative<SignedOut>(f.app->scope().auth().state()));
    f.app->lock().setGateShown(true);
    // A long time away while signed out still sets the lock...
    f.app->services().lifecycle().pause();
    f.bootClock->advance(5min);
    f.app->services().lifecycle().resume();
    QVERIFY(f.app->lock().controller().state().locked);
    // Being locked and being shown are separate: the controller holds the lock, but the lock
    // screen covers nothing while nobody is signed in.
    QVERIFY(!f.app->lock().shown());
    // ...but a sign-in from the signed-out state clears it at once, and nothing is asked.
    waitTask(f.app->scope().auth().signInLocal());
    QVERIFY(std::holds_alternative<SignedIn>(f.app->scope().auth().state()));
    QVERIFY(!f.app->lock().controller().state().locked);
    // The sign-in clears only the present lock; the switch stays on, and a later time away can
    // lock again.
    QVERIFY(f.app->lock().controller().state().enabled);
    QVERIFY(!f.app->lock().shown());
    // Requests from the gate come a turn later, so the count is read only after the event loop has
    // run once.
    QCoreApplication::processEvents();
    QCOMPARE(f.verifier->asked, 0);
}

void TestAppLock::restoredSessionAndDemoAreLocked() {
    AppFixture f([](AppFixture& a) {
        storeDemoSession(a);
        lockOn(a);
    });
    // Set before the restore, because the gate asks by itself once the session is read; a check
    // that passed at once could take the lock screen away before it is looked at.
    f.verifier->hold = true;
    f.app->lock().setGateShown(true);
    // Locked from the start, but nothing covers the splash while the session is read.
    QVERIFY(f.app->lock().controller().state().locked);
    QVERIFY(!f.app->lock().shown());
    QVERIFY(f.restored());
    // The demo counts as signed in: the lock shows, and the gate asks after the next turn.
    QVERIFY(f.app->lock().shown());
    QTRY_COMPARE(f.verifier->asked, 1);
    QCOMPARE(f.verifier->reasons.value(0), QStringLiteral("Unlock Elmaro"));
    f.verifier->release();
    QTRY_VERIFY(!f.app->lock().shown());
}

// The failure travels as an int and is cast back in the test. An empty text stands for success, so
// every failure here needs a text of its own. A cancelled or busy check, silent when unlocking,
// reads "Cancelled." here, as the user has to learn why the switch did not move.
void TestAppLock::switchingOn_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("success") << int(VerifyFailure::none) << QString();
    QTest::newRow("silent cancel") << int(VerifyFailure::cancelled) << QStringLiteral("Cancelled.");
    QTest::newRow("busy is silent too") << int(VerifyFailure::busy) << QStringLiteral("Cancelled.");
    QTest::newRow("not recognised") << int(VerifyFailure::notRecognised) << Biometrics::notRecognised;
    QTest::newRow("locked out") << int(VerifyFailure::lockedOut)
                                << QStringLiteral("Too many attempts. Wait a moment and try again.");
}

void TestAppLock::switchingOn() {
    QFETCH(int, failure);
    QFETCH(QString, text);
    AppFixture f;
    QVERIFY(f.restored());
    f.verifier->outcomes = {VerifyOutcome{VerifyFailure(failure), {}, {}}};
    std::optional<QString> result;
    // The result is the text to show, or nothing when the lock is on. The check comes before the
    // store, so a failed one leaves no trace in the preferences.
    result = waitTask(f.app->lock().controller().setEnabled(true));
    QCOMPARE(f.verifier->reasons.value(0), QStringLiteral("Confirm to use this computer's password for Elmaro"));
    const bool ok = text.isEmpty();
    QCOMPARE(result, ok ? std::nullopt : std::optional<QString>(text));
    // A failure stores and changes nothing.
    QCOMPARE(f.prefs.getBool(AppLockController::enabledKey), ok ? std::optional<bool>(true) : std::nullopt);
    // The state's fields are enabled, locked and error, in that order. Switching on does not lock
    // the session in use, and a failure is returned to the caller, not kept in the state.
    QCOMPARE(f.app->lock().controller().state(), (AppLockState{ok, false, std::nullopt}));
}

void TestAppLock::switchingOffStoresAndOpens() {
    Unlocked f;
    QVERIFY(f.ready());
    f.lock().controller().paused();
    f.bootClock->advance(2min);
    f.lock().controller().resumed();
    QVERIFY(f.lock().controller().state().locked);
    // Starts with a text so that the compare with nullopt can pass only if the call has really
    // given its result.
    std::optional<QString> result = QStringLiteral("unset");
    result = waitTask(f.lock().controller().setEnabled(false));
    QCOMPARE(result, std::nullopt);
    QCOMPARE(f.prefs.getBool(AppLockController::enabledKey), std::optional<bool>(false));
    // Switching off while locked also opens the lock; otherwise the lock screen would stay up for
    // a lock that is no longer on.
    QCOMPARE(f.lock().controller().state(), (AppLockState{false, false, std::nullopt}));
    // Off asks nothing; reset keeps the switch and opens.
    f.lock().controller().reset();
    QCOMPARE(f.lock().controller().state().enabled, false);
}

// The way out for someone who cannot pass the check: it signs out, leaves a message for the
// sign-in page and stores the lock as off.
void TestAppLock::usePasswordInstead() {
    AppFixture f([](AppFixture& a) {
        storeDemoSession(a);
        lockOn(a);
    });
    f.verifier->outcomes = {VerifyOutcome{VerifyFailure::notRecognised, {}, {}}};
    QVERIFY(f.restored());
    f.app->lock().usePasswordInstead();
    // The sign-out runs on after the call returns, so its end is waited for before the message and
    // the preference are read.
    QTRY_VERIFY(std::holds_alternative<SignedOut>(f.app->scope().auth().state()));
    QCOMPARE(std::get<SignedOut>(f.app->scope().auth().state()).message, std::optional<QString>(AppLock::passwordMessage));
    QCOMPARE(f.prefs.getBool(AppLockController::enabledKey), std::optional<bool>(false));
    QVERIFY(!f.app->lock().controller().state().locked);
}

// An exception to the rule in freshSignInIsNeverLocked: leaving by the password way marks the
// account, and the mark brings back the lock screen at the next sign-in although the lock is off.
void TestAppLock::accountLeftLockedStaysLocked() {
    AppFixture f([](AppFixture& a) {
        storeDemoSession(a);
        lockOn(a);
    });
    f.verifier->outcomes = {VerifyOutcome{VerifyFailure::notRecognised, {}, {}}};
    f.app->lock().setGateShown(true);
    QVERIFY(f.restored());
    // Waits for the first check to fail, so that its outcome is used up and it counts as the first
    // of the two requests compared below.
    QTRY_COMPARE(f.app->lock().error(), Biometrics::notRecognised);
    f.app->lock().usePasswordInstead();
    QTRY_VERIFY(std::holds_alternative<SignedOut>(f.app->scope().auth().state()));
    QCOMPARE(f.prefs.getBool(AppLockController::enabledKey), std::optional<bool>(false));
    // "Open demo" opens the same saved demo, behind the lock screen, and asks.
    f.verifier->hold = true;
    waitTask(f.app->scope().auth().signInLocal());
    QVERIFY(f.app->lock().shown());
    QTRY_VERIFY(f.verifier->holding());
    // One request for the failed check and one for this sign-in.
    QCOMPARE(f.verifier->asked, 2);
    // Passing the check frees the account for good, though the lock itself stays off.
    f.verifier->release();
    QTRY_VERIFY(!f.app->lock().shown());
    waitTask(f.app->scope().auth().signOut());
    waitTask(f.app->scope().auth().signInLocal());
    QVERIFY(!f.app->lock().shown());
    QCoreApplication::processEvents();
    QCOMPARE(f.verifier->asked, 2);
}

// An account left locked whose check can no longer pass (the desktop password gone, the system's
// verification changed): signing in with its password again proves what the lock asks and frees it for
// good; any other way in (a sign-in that asks no password here) opens onto the lock screen still.
void TestAppLock::signingInWithThePasswordFreesAHeldAccount_data() {
    QTest::addColumn<bool>("withPassword");
    QTest::newRow("with the password") << true;
    QTest::newRow("with a code sent by e-mail") << false;
}

// Runs the same account through both ways in. The server gives the same session for either, so the
// way of signing in is all that can make the difference.
void TestAppLock::signingInWithThePasswordFreesAHeldAccount() {
    QFETCH(bool, withPassword);
    AppFixture f([](AppFixture& a) {
        // A server account, unlike the demo, needs its token as well. The account entry "u-1" has
        // to agree with the server's userOid and with the key that marks the account as held.
        a.store.entries = {{QStringLiteral("kivora_token"), QStringLiteral("token-abc")},
                           {QStringLiteral("kivora_user"), QStringLiteral("amina")},
                           {QStringLiteral("kivora_account"), QStringLiteral("u-1")}};
        lockOn(a);
    });
    OrderedJson me = FakeServer::sampleMe();
    me["userName"] = "amina";
    me["userOid"] = "u-1";
    OrderedJson session = OrderedJson::object();
    session["token"] = "token-new";
    session["me"] = me;
    // Answers the restore, which reads the stored session from the server; the two replies after
    // it serve the sign-ins.
    f.server.reply("GET", "/v1/auth/me", FakeReply::envelope(me));
    f.server.reply("POST", "/v1/auth/login", FakeReply::envelope(session));
    f.server.reply("POST", "/v1/auth/otp/verify", FakeReply::envelope(session));
    f.verifier->outcomes = {VerifyOutcome{VerifyFailure::notRecognised, {}, {}}};
    f.app->lock().setGateShown(true);
    QVERIFY(f.restored());
    QTRY_COMPARE(f.app->lock().error(), Biometrics::notRecognised);
    f.app->lock().usePasswordInstead();
    QTRY_VERIFY(std::holds_alternative<SignedOut>(f.app->scope().auth().state()));
    // The mark is kept per account, in the preferences, and so outlives the sign-out.
    QCOMPARE(f.prefs.getBool(AppLock::heldKey(QStringLiteral("u-1"))), std::optional<bool>(true));

    // In the row with the code the lock screen asks again; a check that passed there would free
    // the account and hide the difference.
    f.verifier->hold = true;
    if (withPassword)
        waitTask(f.app->scope().auth().signIn(QStringLiteral("amina"), QStringLiteral("pw")));
    else
        waitTask(
            f.app->scope().auth().verifyEmail(QStringLiteral("123456"), QStringLiteral("amina@example.com")));
    QVERIFY(std::holds_alternative<SignedIn>(f.app->scope().auth().state()));
    QCOMPARE(f.app->lock().shown(), !withPassword);
    // Freeing removes the key instead of storing false, hence nullopt.
    QCOMPARE(f.prefs.getBool(AppLock::heldKey(QStringLiteral("u-1"))),
             withPassword ? std::nullopt : std::optional<bool>(true));
    if (!withPassword) return;
    // Freed for good: the next sign-in, of any kind, is not locked.
    waitTask(f.app->scope().auth().signOut());
    waitTask(
        f.app->scope().auth().verifyEmail(QStringLiteral("123456"), QStringLiteral("amina@example.com")));
    QVERIFY(!f.app->lock().shown());
    QCoreApplication::processEvents();
    // The one request is the failed check at the start: neither the password sign-in nor the one
    // after it opened a prompt.
    QCOMPARE(f.verifier->asked, 1);
}

// Follows one offer from opening to refusal and then makes a second, which has to end without
// opening anything.
void TestAppLock::offerOncePerInstallation() {
    AppFixture f;
    QVERIFY(f.restored());
    f.verifier->supported = true;
    f.app->lock().setGateShown(true);
    // The task does not end until answerOffer() is called, so it is kept and waited for only after
    // the answer; waiting here would get nowhere.
    auto offer = f.app->lock().offerBiometrics();
    QTRY_VERIFY(f.app->lock().offerOpen());
    // Marked as made before the answer.
    QCOMPARE(f.prefs.getBool(AppLockController::offeredKey), std::optional<bool>(true));
    f.app->lock().answerOffer(false);
    waitTask(std::move(offer));
    QCOMPARE(f.verifier->asked, 0);
    // A refusal leaves the switch unset, and only the offered mark remembers that the question was
    // put.
    QCOMPARE(f.prefs.getBool(AppLockController::enabledKey), std::nullopt);
    // Never again on this installation, whoever signs in.
    auto again = f.app->lock().offerBiometrics();
    // It ends although nobody answers, which shows that the second offer never gets as far as
    // waiting.
    waitTask(std::move(again));
    QVERIFY(!f.app->lock().offerOpen());
}

void TestAppLock::offerNotMadeWithoutVerification() {
    AppFixture f;
    QVERIFY(f.restored());
    f.app->lock().setGateShown(true);
    waitTask(f.app->lock().offerBiometrics());
    QVERIFY(!f.app->lock().offerOpen());
    // An offer that could not be made is not marked, so it can still come once this computer is
    // able to verify.
    QCOMPARE(f.prefs.getBool(AppLockController::offeredKey), std::nullopt);
    // A lock already on is not offered either.
    AppFixture g([](AppFixture& a) { lockOn(a); });
    g.verifier->supported = true;
    g.app->lock().setGateShown(true);
    waitTask(g.app->lock().offerBiometrics());
    QCOMPARE(g.prefs.getBool(AppLockController::offeredKey), std::nullopt);
}

// Accepting the offer goes through the same check as the switch, and a failure there reaches the
// user as a toast.
void TestAppLock::offerTurnOnShowsFailure() {
    AppFixture f;
    QVERIFY(f.restored());
    f.verifier->supported = true;
    // The second outcome is a success on purpose: if a cancelled check were repeated, the lock
    // would end up on and the last compare would fail.
    f.verifier->outcomes = {VerifyOutcome{VerifyFailure::cancelled, {}, {}}, VerifyOutcome{}};
    f.app->lock().setGateShown(true);
    QSignalSpy toasts(&f.app->pages(), &PageHost::toastRequested);
    auto offer = f.app->lock().offerBiometrics();
    QTRY_VERIFY(f.app->lock().offerOpen());
    f.app->lock().answerOffer(true);
    waitTask(std::move(offer));
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("Cancelled."));
    QCOMPARE(f.prefs.getBool(AppLockController::enabledKey), std::nullopt);
}

void TestAppLock::outcomeTexts_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("text");
    QTest::newRow("success") << int(VerifyFailure::none) << QString() << QStringLiteral("<none>");
    QTest::newRow("cancelled") << int(VerifyFailure::cancelled) << QString() << QString();
    QTest::newRow("in progress") << int(VerifyFailure::busy) << QString() << QString();
    QTest::newRow("no match") << int(VerifyFailure::notRecognised) << QString() << Biometrics::notRecognised;
    QTest::newRow("not enrolled") << int(VerifyFailure::notEnrolled) << QString()
                                  << QStringLiteral("Set a password for your user account on this computer first.");
    QTest::newRow("no credential") << int(VerifyFailure::noDeviceCredential) << QString()
                                   << QStringLiteral("Set a login password on this computer first.");
    QTest::newRow("no sensor") << int(VerifyFailure::noSensor) << QString()
                               << QStringLiteral("This computer has no way to check your password.");
    // The verifier's own description is set aside for a known failure; only the kind "other"
    // passes it on, and falls back on a general text when it is empty.
    QTest::newRow("locked out") << int(VerifyFailure::lockedOut) << QStringLiteral("Maximum number of tries exceeded")
                                << QStringLiteral("Too many attempts. Wait a moment and try again.");
    QTest::newRow("locked until unlocked") << int(VerifyFailure::lockedOutUntilUnlock) << QString()
                                           << QStringLiteral("Password checks are locked. Unlock this computer, then try again.");
    QTest::newRow("no prompt") << int(VerifyFailure::promptUnavailable) << QString()
                               << QStringLiteral("The password prompt could not open. Update the app and try again.");
    QTest::newRow("other with text") << int(VerifyFailure::other) << QStringLiteral("Authentication service cannot retrieve authentication info")
                                     << QStringLiteral("Authentication service cannot retrieve authentication info");
    QTest::newRow("other without text") << int(VerifyFailure::other) << QString()
                                        << QStringLiteral("Password unlock is not available right now.");
}

void TestAppLock::outcomeTexts() {
    QFETCH(int, failure);
    QFETCH(QString, description);
    QFETCH(QString, text);
    FakeVerifier verifier;
    verifier.outcomes = {VerifyOutcome{VerifyFailure(failure), QStringLiteral("7"), description}};
    Biometrics biometrics(verifier);
    std::optional<QString> result = QStringLiteral("unset");
    // Qt Test wants an expected message announced before the call and fails the test if it never
    // comes, so nothing is announced for a success, which logs none.
    if (failure != int(VerifyFailure::none))
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Biometric unlock failed: 7")));
    result = waitTask(biometrics.authenticate(QStringLiteral("Unlock Elmaro")));
    QCOMPARE(result.value_or(QStringLiteral("<none>")), text);
}

// Covers a verifier that fails with a bare message instead of an outcome, and a computer where
// nothing can verify; both must end in a text for the user.
void TestAppLock::uncodedFailureAndNullVerifier() {
    FakeVerifier verifier;
    verifier.failure = "the platform call failed";
    Biometrics biometrics(verifier);
    std::optional<QString> result;
    QTest::ignoreMessage(QtDebugMsg, "Biometric unlock failed: the platform call failed");
    result = waitTask(biometrics.authenticate(QStringLiteral("Unlock Elmaro")));
    QCOMPARE(result, std::optional<QString>(Biometrics::notAvailable));

    // Where nothing can verify: not available, and a lock already on shows the way out.
    NullVerifier none;
    Biometrics nothing(none);
    // Starts as true, so the false below has to come from the call.
    bool available = true;
    available = waitTask(nothing.available());
    QVERIFY(!available);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Biometric unlock failed: ")));
    result = waitTask(nothing.authenticate(QStringLiteral("Unlock Elmaro")));
    QCOMPARE(result, std::optional<QString>(QStringLiteral("Password unlock is not available on this computer.")));
}

// Either biometrics or a device password is enough. If the question itself fails the answer is no,
// even where both would be there.
void TestAppLock::availability_data() {
    QTest::addColumn<bool>("biometric");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("available");
    QTest::newRow("biometrics") << true << false << false << true;
    QTest::newRow("device password only") << false << true << false << true;
    QTest::newRow("neither") << false << false << false << false;
    QTest::newRow("the question fails") << true << true << true << false;
}

void TestAppLock::availability() {
    QFETCH(bool, biometric);
    QFETCH(bool, supported);
    QFETCH(bool, fails);
    QFETCH(bool, available);
    FakeVerifier verifier;
    verifier.biometric = biometric;
    verifier.supported = supported;
    verifier.failAvailability = fails;
    Biometrics biometrics(verifier);
    // Starts as the opposite of what the row expects, so the compare cannot pass on the starting
    // value.
    bool result = !available;
    result = waitTask(biometrics.available());
    QCOMPARE(result, available);
}

// Supplies main() with an application object, which the event loop turns and the QTRY waits above
// depend on.
QTEST_MAIN(TestAppLock)
#include "test_app_lock.moc"
