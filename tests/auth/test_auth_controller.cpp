// The authentication controller inside a composition root built with fakes: the loopback server, an
// in-memory credential store and preferences, a fixed clock and account files in a temporary folder.

#include "app/app_scope.h"
#include "core/auth/secure_store_error.h"
#include "core/errors/api_exception.h"
#include "core/json/json_read.h"
#include "data/auth/google_auth.h"
#include "data/local/file_lock.h"
#include "data/local/store_error.h"
#include "data/models/kind.h"
#include "failing_vfs.h"
#include "fake_server.h"
#include "fixed_clock.h"
#include "json_text.h"
#include "manual_timers.h"
#include "memory_secure_store.h"
#include "raw_sqlite.h"
#include "short_timeouts.h"
#include "wait_task.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;
using Entries = QMap<QString, QString>;

namespace {

// The keyring entries of a signed-in server account. The sign-in tests compare the store with the
// same three keys after a login as the sample user, so this is both the input of a restore and the
// expected result of a sign-in. A demo session has kivora_local in place of kivora_token.
const Entries aminaEntries{
    {"kivora_token", "token-abc"}, {"kivora_user", "amina"}, {"kivora_account", "u-1"}};

// Builds a login answer. The user inside it, not the name typed at sign-in, decides which account
// opens, so a test picks the account by the record it passes as me.
FakeReply sessionReply(const QString& token, const OrderedJson& me) {
    OrderedJson data = OrderedJson::object();
    data["token"] = token.toStdString();
    data["me"] = me;
    return FakeReply::envelope(data);
}

// One run of the application with its surroundings. Members are destroyed in reverse order, so the
// spy and the scope go before the store, preferences, folder and server the scope was built on;
// keep scope below them when adding members.
struct Rig {
    FakeServer server;
    MemoryPreferences prefs;
    MemorySecureStore store;
    QTemporaryDir dir;
    // No time-out passes unless a test moves these on, however slow the machine.
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    // Read by start() when it builds the scope, so a test that wants other time-outs must set them
    // before start() or restore().
    Timeouts timeouts = shortTimeouts();
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<QSignalSpy> notices;
    // These counters run on across restarts: start() does not set them back to 0, so a test that
    // starts twice has to compare with an earlier value.
    int syncs = 0;
    int forcedSyncs = 0;
    int reminderCancels = 0;

    // Only a path below the temporary folder; nothing is created here. That lets a test put a
    // plain file in its place before the scope starts.
    QString folder() const { return dir.filePath(QStringLiteral("docs")); }

    // Builds a new scope on the same store, preferences, server and folder, so calling it a second
    // time acts as the next launch of the application. Without an argument it uses the rig's own
    // folder; a test with two instances passes the folder of the other rig.
    void start(QString documents = {}) {
        AppScopeParts parts{prefs,
                            store,
                            std::make_shared<FixedClock>(2026, 12, 15),
                            documents.isEmpty() ? folder() : documents,
                            server.baseUrl(),
                            DeviceIdentity(QStringLiteral("dev-1")),
                            timeouts};
        parts.timers = timers;
        // The old scope must be gone before the new one is built. Assigning the new scope directly
        // would construct it while the old one still held the account's file and lock, and the
        // restart would look like a second instance.
        scope.reset();
        scope = std::make_unique<AppScope>(std::move(parts));
        // Made anew with the scope, so noticeTexts() lists the notices of the current run only.
        notices = std::make_unique<QSignalSpy>(scope.get(), &AppScope::notice);
        // Stands in for the real sync and only counts. The conditional yields a reference to one
        // of the two counters, so one call raises either forcedSyncs or syncs by 1, not both.
        scope->setSyncNow([this](bool force) { ++(force ? forcedSyncs : syncs); });
        scope->setCancelReminders([this] { ++reminderCancels; });
    }
    AuthController& auth() { return scope->auth(); }
    bool restoring() const { return std::holds_alternative<AuthRestoring>(scope->auth().state()); }
    // Points into the controller's current state and is null in the other states. The pointer does
    // not survive a change of state, so tests call this again after each step instead of keeping
    // the result.
    const SignedIn* signedIn() const { return std::get_if<SignedIn>(&scope->auth().state()); }
    const SignedOut* signedOut() const { return std::get_if<SignedOut>(&scope->auth().state()); }
    QStringList noticeTexts() const {
        QStringList texts;
        for (const QList<QVariant>& args : *notices)
            texts << args.at(0).toString();
        return texts;
    }
    // Looks in this rig's own folder, also when start() was given another one. With two rigs on
    // one folder, ask the rig that owns the folder.
    QString accountFile(const QString& account) const {
        return QDir(folder()).filePath(LocalDbFactory::fileName(account));
    }
    // Starts, waits for the restore to settle and lets the work it queued run.
    void restore() {
        // start() comes back while the controller is still restoring, and the wait below runs the
        // event loop until that ends. A time-out there leaves only this helper, so callers check
        // the state they need themselves.
        start();
        QTRY_VERIFY(!restoring());
        QCoreApplication::processEvents();
    }
    // Registers the login answer and signs in with a name that plays no part: the session follows
    // me. Any earlier answer set for the login path is replaced. The result is not checked here,
    // so a test that depends on it verifies signedIn().
    void signInAs(const QString& token, const OrderedJson& me) {
        server.reply("POST", QStringLiteral("/v1/auth/login"), sessionReply(token, me));
        waitTask(auth().signIn(QStringLiteral("someone"), QStringLiteral("pw")));
        QCoreApplication::processEvents();
    }
    // Leaves a cached user record in the account's file, as an earlier run would.
    void cacheMe(const QString& account, const QString& text) {
        // Opens the account through a factory of its own, which also creates the file and its
        // tables; tests that insert raw rows rely on that. Both locals end with the helper, so the
        // file is free when the scope opens it. Call this before start().
        LocalDbFactory files(folder());
        auto db = waitTask(files.open(account));
        waitTask(db->setMeta(QStringLiteral("me"), text));
    }
};

// Lets a test see whether a task has finished without blocking on it. The task is taken by value
// so that it lives as long as this coroutine. The flag stays false if the task throws, and the
// bool must outlive the wait.
QCoro::Task<> markDone(QCoro::Task<> task, bool* done) {
    co_await task;
    *done = true;
}

// The sample user under another name and id; the remaining fields, the display name among them,
// stay as in the sample. The id becomes the account: meOf("bob", "u-b") gives a session for
// account u-b with its own file.
OrderedJson meOf(const char* userName, const char* userOid) {
    OrderedJson me = FakeServer::sampleMe();
    me["userName"] = userName;
    me["userOid"] = userOid;
    return me;
}

} // namespace

// Qt Test runs the private slots as test functions and takes a function's rows from the slot of
// the same name ending in _data. Each test builds its own Rig, so order does not matter between
// them; the failing file layer is the one thing shared by the process, and tests that use it set
// it back.
class TestAuthController : public QObject {
    Q_OBJECT
private slots:
    void restore_data();
    void restore();
    void restoreWhileOtherSignInStands();
    void unreadableRowsAreLeftOut();
    void damagedFileIsKeptAsideAndReplaced_data();
    void damagedFileIsKeptAsideAndReplaced();
    void secondInstanceOnTheSameAccountOpensNothing_data();
    void secondInstanceOnTheSameAccountOpensNothing();
    void dataThatCannotBeOpenedKeepsTheSession_data();
    void dataThatCannotBeOpenedKeepsTheSession();
    void cachedUserWriteFails_data();
    void cachedUserWriteFails();
    void signInKinds_data();
    void signInKinds();
    void signInWithEmptyUserId();
    void signInFailureStoresNothing();
    void signInWhoseDatabaseFailsStoresNothing();
    void signInLocal();
    void keyringLeftLocked_data();
    void keyringLeftLocked();
    void googleRestoreSendsRememberedToken();
    void googleWithoutProvider_data();
    void googleWithoutProvider();
    void signOut_data();
    void signOut();
    void signOutWithKeyringUnavailableHolds();
    void signOutIsLocalFirst();
    void signingOutLetsGoOfTheAccountFile_data();
    void signingOutLetsGoOfTheAccountFile();
    void logoutHasItsOwnDeadline();
    void expiredDuringSignedInCall();
    void staleUnauthorizedKeepsNewerSession();
    void expiryClearThenSignInKeepsNewEntries();
    void accountOperationsInDemoDoNothing();
    void sendCode_data();
    void sendCode();
    void deleteAccount_data();
    void deleteAccount();
    void changePasswordReplacesMe();
    void meProviderFollows();
    void syncAccountFollowsSession();
    void errorReporterFollowsSession_data();
    void errorReporterFollowsSession();
};

// The rows cover where the user record can come from (the server's answer, the cached record, the
// saved user name) and what ends a restore signed out. The expected text holds both the outcome
// and the value to compare: "in:" is followed by a display name, "out:" by a message.
void TestAuthController::restore_data() {
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QString>("cachedMe");   // "" for none
    QTest::addColumn<int>("meStatus");       // 0: the server cannot be reached
    QTest::addColumn<QString>("storeFails"); // "", "unavailable" or "locked"
    QTest::addColumn<QString>("expected");   // "in:<displayName>" or "out:<message>"
    QTest::addColumn<bool>("storeKept");
    QTest::addColumn<int>("syncs");

    // The same user with another display name, so that the name on show tells which source won:
    // "Amina Otieno" can only be the server's answer and "Cached Amina" only the record in the
    // file.
    const QString cached = QString::fromStdString(meOf("amina", "u-1").dump())
                               .replace(QStringLiteral("Amina Otieno"), QStringLiteral("Cached Amina"));
    const Entries demo{{"kivora_local", "1"}, {"kivora_user", "Admin"}, {"kivora_account", "demo"}};
    // "out:" with nothing after it means signed out without a message, as on a first start.
    QTest::newRow("nothing stored") << Entries{} << "" << 200 << "" << "out:" << true << 0;
    QTest::newRow("demo") << demo << "" << 200 << "" << "in:Demo" << true << 0;
    QTest::newRow("server answers") << aminaEntries << cached << 200 << "" << "in:Amina Otieno" << true << 1;
    QTest::newRow("offline: cached user")
        << aminaEntries << cached << 0 << "" << "in:Cached Amina" << true << 1;
    // Only a 401 ends the session. Another error status counts like being offline: the cached user
    // stays and the sync is still scheduled.
    QTest::newRow("other server error ignored")
        << aminaEntries << cached << 500 << "" << "in:Cached Amina" << true << 1;
    // With neither an answer nor a usable cached record, the saved user name serves as display
    // name, hence "amina" in lower case.
    QTest::newRow("no cached user") << aminaEntries << "" << 0 << "" << "in:amina" << true << 1;
    QTest::newRow("cached user not JSON")
        << aminaEntries << "{not json" << 0 << "" << "in:amina" << true << 1;
    // The one row in which the stored entries are removed: the server has refused the token, so it
    // is no use to a later start.
    QTest::newRow("401 on me") << aminaEntries << cached << 401 << ""
                               << "out:" + AuthController::expiredMessage << false << 0;
    // A store that cannot be read is not the same as an empty one. The user gets a reason, and the
    // entries must still be there for the next start.
    QTest::newRow("store cannot be read") << aminaEntries << "" << 200 << "unavailable"
                                          << "out:" + AuthController::storeUnreadableMessage << true << 0;
    QTest::newRow("keyring left locked") << aminaEntries << "" << 200 << "locked"
                                         << "out:" + AuthController::keyringLockedMessage << true << 0;
}

void TestAuthController::restore() {
    QFETCH(Entries, entries);
    QFETCH(QString, cachedMe);
    QFETCH(int, meStatus);
    QFETCH(QString, storeFails);
    QFETCH(QString, expected);
    QFETCH(bool, storeKept);
    QFETCH(int, syncs);

    Rig rig;
    rig.store.entries = entries;
    rig.store.unavailable = storeFails == "unavailable";
    rig.store.locked = storeFails == "locked";
    // The record has to be in the file before the scope opens it, so this comes ahead of
    // restore(). An empty text means no record at all, and then no account file is made beforehand
    // either.
    if (!cachedMe.isEmpty()) rig.cacheMe(QStringLiteral("u-1"), cachedMe);
    // Status 0 drops the connection and another status answers with an error body. For 200 nothing
    // is registered, and the fake server's default answer, the sample user, is used.
    if (meStatus == 0)
        rig.server.reply("GET", "/v1/auth/me", FakeReply::envelope(nullptr).dropped());
    else if (meStatus != 200)
        rig.server.reply("GET", "/v1/auth/me", FakeReply::json(meStatus, jsonOf("{'message':'no'}")));
    rig.restore();
    // The restore's last step: the sync it schedules, the answer that replaces the user, or signing out.
    QTRY_COMPARE(rig.syncs, syncs);
    // The prefix is cut off before comparing: mid(3) drops "in:" and mid(4) drops "out:".
    if (expected.startsWith("in:")) {
        QVERIFY(rig.signedIn());
        // Waits, because the session opens first with the user known on the device and the
        // server's answer replaces that user afterwards.
        QTRY_COMPARE(rig.signedIn()->me.displayName, expected.mid(3));
        // The data controller must work on the very database the session holds, not on a second
        // handle to the same file.
        QCOMPARE(rig.scope->data().db(), rig.signedIn()->db);
    } else {
        QTRY_VERIFY(rig.signedOut());
        QCOMPARE(rig.signedOut()->message.value_or(QString()), expected.mid(4));
    }
    QCoreApplication::processEvents();
    rig.store.unavailable = rig.store.locked = false;
    QCOMPARE(rig.store.entries, storeKept ? entries : Entries{});
    // Compared a second time after the queued events have run, so that an extra sync scheduled
    // late would show up as a count above the expected one.
    QTRY_COMPARE(rig.syncs, syncs);
    QCOMPARE(rig.forcedSyncs, 0);
    // The server is asked only when a token could be read. The demo has none, and with a failing
    // store the token never reaches the controller, so in those rows no request may be seen.
    const bool asksServer = entries.contains("kivora_token") && storeFails.isEmpty();
    // A dropped connection is tried again by the client, so an offline restore may ask twice.
    QCOMPARE(!rig.server.requestsTo("/v1/auth/me").isEmpty(), asksServer);
    if (asksServer) {
        QCOMPARE(rig.server.requestsTo("/v1/auth/me").first().header("Authorization"),
                 std::optional<QByteArray>("Bearer token-abc"));
    }
}

void TestAuthController::restoreWhileOtherSignInStands() {
    // The restore's late answer never replaces the state of a sign-in made meanwhile.
    Rig rig;
    rig.store.entries = aminaEntries;
    // Holds the answer to the restore's request for the user, which leaves the restore half done
    // while the test signs in to the demo.
    rig.server.holdAnswers();
    rig.start();
    // The session already stands on the stored entries here, before the server has answered.
    QTRY_VERIFY(rig.signedIn());
    // Kept by the test because signedIn()->db is the demo's database after the next sign-in, while
    // the late answer is written to the restored account's file.
    const std::shared_ptr<LocalDb> restored = rig.signedIn()->db;
    waitTask(rig.auth().signInLocal());
    // The request must have reached the server before the answers are released; otherwise the test
    // might pass without a late answer ever arriving.
    QVERIFY(rig.server.waitForRequests(1));
    rig.server.releaseAnswers();
    // The answer is in the restored account's file once a read queued behind its write sees it; by then
    // the restore has gone on from that write.
    QVERIFY(elmaro::test::waitUntil([&] { return waitTask(restored->meta(QStringLiteral("me"))).has_value(); }));
    QVERIFY(rig.signedIn());
    // The demo session is the newer one and stays. The sync that a finished restore schedules must
    // not run for it either, so the count remains 0.
    QVERIFY(rig.signedIn()->session.local);
    QCOMPARE(rig.syncs, 0);
}

void TestAuthController::unreadableRowsAreLeftOut() {
    // Rows that cannot be read are left in the file and out of the snapshot; the user stays signed in
    // with the rest and is told how many were left out.
    Rig rig;
    rig.store.entries = aminaEntries;
    // Beside caching the user, this creates the records table that the raw inserts below need.
    rig.cacheMe(QStringLiteral("u-1"), QString::fromStdString(FakeServer::sampleMe().dump()));
    const QString file = rig.accountFile("u-1");
    {
        // The block closes the raw connection before the scope opens the same file.
        RawSqlite raw(file);
        // The first bad row is not JSON at all. The second is valid JSON, but its syncId is an
        // object instead of a text. The two fail at different steps of reading and both have to be
        // counted.
        raw.exec("INSERT INTO records (kind, sync_id, data, updated_at) VALUES ('wallets', 'x', 'not json', '')");
        raw.exec(QStringLiteral("INSERT INTO records (kind, sync_id, data, updated_at) VALUES "
                                "('wallets', '{}', '%1', '')")
                     .arg(QString::fromStdString(quoted("{'syncId':{}}"))));
        raw.exec(QStringLiteral("INSERT INTO records (kind, sync_id, data, updated_at) VALUES "
                                "('wallets', 'w1', '%1', '')")
                     .arg(QString::fromStdString(quoted("{'syncId':'w1','name':'Cash'}"))));
    }
    rig.restore();
    QTRY_VERIFY(rig.scope->data().state()->loaded());
    QVERIFY(rig.signedIn());
    // Three rows went in: two unreadable and w1. So one wallet is loaded, the notice says 2, and
    // the count at the end still finds 3 rows in the file.
    QCOMPARE(rig.scope->data().state()->wallets().size(), 1);
    QTRY_COMPARE(rig.noticeTexts(),
                 QStringList{QStringLiteral("2 records on this device could not be read and were left out.")});
    QCOMPARE(rig.store.entries, aminaEntries);
    // Reminders are cancelled when a session ends. Zero shows that the user was not signed out and
    // in again on the way.
    QCOMPARE(rig.reminderCancels, 0);
    QCOMPARE(RawSqlite(file).integer(QStringLiteral("SELECT count(*) FROM records")), 3);
}

void TestAuthController::damagedFileIsKeptAsideAndReplaced_data() {
    QTest::addColumn<QString>("account");
    QTest::newRow("server account: downloaded again") << "server";
    QTest::newRow("demo: set up again") << "demo";
}

void TestAuthController::damagedFileIsKeptAsideAndReplaced() {
    // A page of the records is garbage: the file is moved aside whole, the user stays signed in on a fresh
    // file and is told so; a server account syncs in full (no cursor), even with automatic sync off.
    QFETCH(QString, account);
    const bool demo = account == "demo";
    Rig rig;
    // Automatic sync is off so that the forced sync expected below can only come from the replaced
    // file, not from the usual setting.
    rig.prefs.setBool(SyncController::autoKey, false);
    const QString file = demo ? rig.accountFile("demo") : rig.accountFile("u-1");
    if (demo) {
        // The demo has to be opened once by the application itself, so that its file holds the
        // demo's records. The scope is then dropped, because the file must be closed before it is
        // overwritten from outside.
        rig.restore();
        waitTask(rig.auth().signInLocal());
        QTRY_VERIFY(rig.scope->data().state()->loaded());
        rig.scope.reset();
    } else {
        rig.store.entries = aminaEntries;
        rig.cacheMe(QStringLiteral("u-1"), QString::fromStdString(FakeServer::sampleMe().dump()));
        RawSqlite raw(file);
        // A stored cursor stands for an account that has synced before. If it survived the damage,
        // the next sync would ask only for later changes and the lost records would not come back.
        raw.exec(QStringLiteral("INSERT INTO meta (key, value) VALUES ('sync_cursor', 'c-1')"));
        raw.exec(QStringLiteral("INSERT INTO records (kind, sync_id, data, updated_at) VALUES "
                                "('wallets', 'w1', '%1', '')")
                     .arg(QString::fromStdString(quoted("{'syncId':'w1'}"))));
    }
    // Taken after the set-up, since in the demo case the sign-in has written the entries. They are
    // compared again once the damaged file has been replaced.
    const Entries entries = rig.store.entries;
    {
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        // Bytes 4096 to 8191 are overwritten. The first 4096 bytes, with SQLite's file header,
        // stay whole, so the file still looks like a database and the damage shows only when the
        // records are read.
        damaged.seek(4096); // the records table's first page
        damaged.write(QByteArray(4096, '\x5A'));
    }
    // The counter belongs to the rig and runs on over the restart, so the check below takes the
    // difference.
    const qsizetype forcedBefore = rig.forcedSyncs;
    rig.restore();
    QTRY_VERIFY(rig.scope->data().state()->loaded());
    QVERIFY(rig.signedIn());
    // The one row of the account sat on the overwritten page: it is counted as lost.
    QTRY_COMPARE(rig.noticeTexts(), QStringList{demo ? DataController::damagedDemoMessage
                                                     : DataController::damagedFileNotice(
                                                           file + QStringLiteral(".damaged-1"), 0, 1, 0)});
    // The old file is moved, not deleted: its content stays available beside the fresh one under
    // the name with the suffix.
    QVERIFY(QFile::exists(file + QStringLiteral(".damaged-1")));
    QCOMPARE(rig.store.entries, entries);
    if (demo) {
        // The demo has no server to download from, so its records must have been set up again on
        // the fresh file.
        QVERIFY(!rig.scope->data().state()->wallets().isEmpty());
    } else {
        // Exactly one full sync was asked for, and the cursor c-1 is gone with the old file, so
        // that sync starts from the beginning.
        QCOMPARE(rig.forcedSyncs - forcedBefore, 1);
        QCOMPARE(waitTask(rig.signedIn()->db->meta(QStringLiteral("sync_cursor"))), std::nullopt);
    }
}

// A second instance of the application on the same home folder, with the same saved sign-in (a scope of its
// own, its own handle on the files, as another process has): it opens nothing of the account and says so,
// whether it restores the session, signs in again or opens the demo the first one has open; the first keeps
// its session, its data and its writes, and the saved sign-in stays in the keyring for both.
void TestAuthController::secondInstanceOnTheSameAccountOpensNothing_data() {
    QTest::addColumn<QString>("second");
    QTest::newRow("restores the session") << "restore";
    QTest::newRow("signs in again") << "sign-in";
    QTest::newRow("opens the demo") << "demo";
}

// The first rig opens the account and stays alive throughout, so that its hold on the file is what
// the second one meets. Each rig has its own keyring and server; only the folder is shared.
void TestAuthController::secondInstanceOnTheSameAccountOpensNothing() {
    QFETCH(QString, second);
    const bool demo = second == "demo";
    Rig first;
    if (demo) {
        first.restore();
        waitTask(first.auth().signInLocal());
    } else {
        first.store.entries = aminaEntries;
        first.restore();
    }
    QTRY_VERIFY(first.scope->data().state()->loaded());
    QVERIFY(first.signedIn());
    // A record saved before the second instance starts. Finding it at the end shows that the
    // attempt did not replace or empty the file.
    waitTask(first.scope->data().save(Kind::wallets, Record::fromJson(jsonOf("{'syncId':'w-first','name':'Cash'}"))));
    const Entries entries = first.store.entries;

    Rig other;
    other.store.entries = entries;
    if (second == "restore") {
        // Passes the first rig's folder. With its own folder the second instance would simply open
        // a file of its own and the test would show nothing.
        other.start(first.folder());
        QTRY_VERIFY(!other.restoring());
        QCoreApplication::processEvents();
        QVERIFY(other.signedOut());
        QCOMPARE(other.signedOut()->message, std::optional<QString>(AuthController::accountInUseMessage));
    } else {
        // Without saved entries this instance starts signed out, so the failure below comes from
        // the sign-in and not from a restore that failed earlier.
        other.store.entries.clear();
        other.start(first.folder());
        QTRY_VERIFY(!other.restoring());
        try {
            if (demo) {
                waitTask(other.auth().signInLocal());
            } else {
                // The user id is again u-1, which leads to the account file the first instance
                // holds; the new token makes no difference to that.
                other.server.reply("POST", QStringLiteral("/v1/auth/login"),
                                   sessionReply(QStringLiteral("token-2"), meOf("amina", "u-1")));
                waitTask(other.auth().signIn(QStringLiteral("amina"), QStringLiteral("pw")));
            }
            // Reached only if no exception was thrown. Another exception type than ApiException
            // would not be caught below and fails the test too.
            QFAIL("the second instance opened the account");
        } catch (const ApiException& e) {
            QCOMPARE(e.message(), AuthController::accountInUseMessage);
        }
        QVERIFY(!other.signedIn());
        // The refused sign-in must not leave entries behind; a later start would take them for a
        // session.
        QCOMPARE(other.store.entries, Entries{});
    }
    QCoreApplication::processEvents();
    if (second == "restore") QCOMPARE(other.store.entries, entries);
    // A file held by another instance must not be mistaken for a damaged one: moving it aside
    // would pull it from under the first instance.
    QVERIFY(!QFile::exists(first.accountFile(demo ? "demo" : "u-1") + QStringLiteral(".damaged-1")));

    QVERIFY(first.signedIn());
    QCOMPARE(first.store.entries, entries);
    // The first instance writes once more after the attempt. The final query reads the file
    // through a separate connection and expects 2, one row from before and one from after.
    waitTask(first.scope->data().save(Kind::wallets, Record::fromJson(jsonOf("{'syncId':'w-later'}"))));
    QVERIFY(first.scope->data().state()->record(Kind::wallets, QStringLiteral("w-first")));
    QCOMPARE(RawSqlite(first.accountFile(demo ? "demo" : "u-1"))
                 .integer(QStringLiteral("SELECT count(*) FROM records WHERE sync_id IN ('w-first', 'w-later')")),
             2);
}

// A data folder that cannot be written (a read-only file layer, which also stops root, or a file where the
// folder should be) shows the signed-out page with the folder and the reason, and forgets nothing: the
// keyring keeps the session, and once the folder is put right the next start opens the account.
void TestAuthController::dataThatCannotBeOpenedKeepsTheSession_data() {
    // The reason column holds a piece of text the message must contain, not the whole message,
    // because the message also names a folder that differs on each run.
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("server account, read-only") << "server"
                                               << "read-only"
                                               << "readonly database";
    QTest::newRow("server account, a file in its place") << "server"
                                                         << "file"
                                                         << "a file has its name";
    QTest::newRow("demo, read-only") << "demo"
                                     << "read-only"
                                     << "readonly database";
}

void TestAuthController::dataThatCannotBeOpenedKeepsTheSession() {
    QFETCH(QString, account);
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    // Put in place before any database is opened, so that the files opened later go through the
    // layer that can refuse writes.
    FailingVfs::install();
    // A failed check returns from the test at once. The destructor still lifts the failure then,
    // which would otherwise carry over into the tests that follow. It is declared before the rig
    // and so runs after the rig is gone.
    struct Heal {
        ~Heal() { FailingVfs::failWrites(0); }
    } heal;
    Rig rig;
    const Entries demo{{"kivora_local", "1"}, {"kivora_user", "Admin"}, {"kivora_account", "demo"}};
    rig.store.entries = account == "demo" ? demo : aminaEntries;
    rig.server.reply("GET", "/v1/auth/me", FakeReply::envelope(meOf("amina", "u-1")));
    if (damage == "file") {
        // Clears the path first so that a plain file can take the folder's name. The file is
        // closed again at the end of the block.
        QDir(rig.folder()).removeRecursively();
        QFile file(rig.folder());
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        // The folder exists here, so the refused write is the only thing in the way and the
        // message gives that as its reason.
        QDir().mkpath(rig.folder());
        if (account == "demo") {
            // The demo's file is created while writes still work; the restore then meets an
            // existing file that it cannot write to.
            LocalDbFactory files(rig.folder());
            waitTask(files.openDemo());
        }
        FailingVfs::failWrites(SQLITE_READONLY);
    }
    const Entries before = rig.store.entries;
    rig.restore();
    QVERIFY(rig.signedOut());
    const QString message = rig.signedOut()->message.value_or(QString());
    QVERIFY2(message.contains(QDir::toNativeSeparators(rig.folder())), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    // Signing in again would not help, since the folder is at fault and the session is still
    // saved. The message must not send the user that way.
    QVERIFY(!message.contains(QStringLiteral("sign in again")));
    QCoreApplication::processEvents();
    QCOMPARE(rig.store.entries, before);

    // The cause is removed and the same rig starts again with an untouched keyring. Being signed
    // in afterwards shows that nothing needed for the session was lost.
    FailingVfs::failWrites(0);
    if (damage == "file") QVERIFY(QFile::remove(rig.folder()));
    rig.restore();
    QTRY_VERIFY(rig.signedIn());
}

void TestAuthController::cachedUserWriteFails_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("failure");
    // File modes do not stop root: the engine's own file layer refuses the writes instead.
    QTest::newRow("restore, full disk") << "restore" << SQLITE_FULL;
    QTest::newRow("restore, read-only file") << "restore" << SQLITE_READONLY;
    QTest::newRow("sign-in, full disk") << "sign-in" << SQLITE_FULL;
    QTest::newRow("password change, read-only file") << "password" << SQLITE_READONLY;
}

void TestAuthController::cachedUserWriteFails() {
    // The cached user record is only a cache: its write failing is reported and the session stays.
    QFETCH(QString, when);
    QFETCH(int, failure);
    FailingVfs::install();
    struct Heal {
        ~Heal() { FailingVfs::failWrites(0); }
    } heal;
    Rig rig;
    // The record already in the file. It differs from fresh in the display name, so the test can
    // tell what the session shows from what the file kept. Creating the file now also means that
    // the later failure hits the record's write, not the making of the file.
    const QString before = QString::fromStdString(meOf("amina", "u-1").dump());
    rig.cacheMe(QStringLiteral("u-1"), before);
    OrderedJson fresh = meOf("amina", "u-1");
    fresh["displayName"] = "Amina Fresh";
    if (when == "restore") {
        rig.store.entries = aminaEntries;
        // The answer is held so that the account can open with writes working. The order matters:
        // signed in, request seen, writes refused, answer released. Then the first write to fail
        // is that of the new user record.
        rig.server.reply("GET", "/v1/auth/me", FakeReply::envelope(fresh).held());
        rig.start();
        QTRY_VERIFY(rig.signedIn());
        QVERIFY(rig.server.waitForRequests(1));
        FailingVfs::failWrites(failure);
        rig.server.releaseAnswers();
        QTRY_COMPARE(rig.signedIn()->me.displayName, QStringLiteral("Amina Fresh"));
        // The failed write does not stop the rest of the restore: the sync is scheduled as usual.
        QTRY_COMPARE(rig.syncs, 1);
    } else if (when == "sign-in") {
        rig.restore();
        FailingVfs::failWrites(failure);
        rig.signInAs("token-abc", fresh);
        QCOMPARE(rig.signedIn()->me.displayName, QStringLiteral("Amina Fresh"));
    } else {
        rig.restore();
        // Signs in while writes still work and only then lets them fail, so that the password
        // change is the step under test.
        rig.signInAs("token-abc", meOf("amina", "u-1"));
        rig.server.reply("POST", "/v1/auth/change-password", FakeReply::envelope(fresh));
        FailingVfs::failWrites(failure);
        waitTask(rig.auth().changePassword(QStringLiteral("a"), QStringLiteral("b")));
        QCOMPARE(rig.signedIn()->me.displayName, QStringLiteral("Amina Fresh"));
    }
    QVERIFY(rig.signedIn());
    // Holds in all the cases, because the sign-ins here use the same token and user as the saved
    // entries.
    QCOMPARE(rig.store.entries, aminaEntries);
    // Reported through the error reporter, with the store's reason and no stored value.
    QVERIFY(elmaro::test::waitUntil([&] { return !rig.server.requestsTo("/v1/logs").isEmpty(); }));
    const QByteArray report = rig.server.requestsTo("/v1/logs").first().body;
    QVERIFY(report.contains("StoreError"));
    // The display name was part of the value being written. The report may give the kind of error
    // but must not carry the user's data to the log.
    QVERIFY(!report.contains("Amina Fresh"));
    FailingVfs::failWrites(0);
    // The refused write must leave the old text whole. The password case is left out because its
    // sign-in has already rewritten the record while writes worked, so the text need not equal the
    // one stored at the start.
    if (when != "password") {
        QCOMPARE(RawSqlite(rig.accountFile("u-1")).text(QStringLiteral("SELECT value FROM meta WHERE key = 'me'")),
                 before);
    }
}

// Five ways to sign in, each with its own path on the server. The test expects the same session,
// entries, cached record and sync from every one of them.
void TestAuthController::signInKinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::newRow("password") << "password"
                              << "/v1/auth/login";
    QTest::newRow("registration") << "register"
                                  << "/v1/auth/register";
    QTest::newRow("e-mail code") << "verify"
                                 << "/v1/auth/otp/verify";
    QTest::newRow("password reset") << "reset"
                                    << "/v1/auth/password/reset";
    QTest::newRow("google") << "google"
                            << "/v1/auth/google";
}

void TestAuthController::signInKinds() {
    QFETCH(QString, kind);
    QFETCH(QString, path);
    Rig rig;
    // Gives the server a Google client id, which the Google case needs before it asks the provider
    // for a token.
    rig.server.reply("GET", "/v1/auth/options", FakeReply::envelope(jsonOf("{'googleClientId':'cid'}")));
    rig.restore();
    QVERIFY(rig.signedOut());
    std::optional<QString> askedFor;
    // The provider takes the place of the Google prompt. It notes the client id it was given, so
    // the test can check that the id from the server's options was passed on.
    rig.auth().setIdTokenProvider(
        [&askedFor](std::optional<QString> clientId) -> QCoro::Task<std::optional<QString>> {
            askedFor = clientId;
            co_return QStringLiteral("gid-1");
        });
    AuthController& auth = rig.auth();
    const QString email = QStringLiteral("amina@example.com");
    // No answer is registered for the sign-in paths: the fake server's defaults reply with
    // token-abc and the sample user, as the checks below expect.
    if (kind == "password") waitTask(auth.signIn(email, QStringLiteral("pw")));
    if (kind == "register")
        waitTask(auth.registerAccount(email, QStringLiteral("Amina"), QStringLiteral("pw")));
    if (kind == "verify") waitTask(auth.verifyEmail(QStringLiteral("123456"), email));
    if (kind == "reset") waitTask(auth.resetPassword(QStringLiteral("123456"), email, QStringLiteral("pw2")));
    if (kind == "google") {
        // The returned true means that a session was made; a cancelled prompt gives false instead,
        // as googleRestoreSendsRememberedToken() shows.
        QVERIFY(waitTask(auth.signInWithGoogle()));
        QCOMPARE(askedFor, std::optional<QString>("cid"));
        QCOMPARE(auth.lastGoogleToken(), std::optional<QString>("gid-1"));
        QVERIFY(rig.server.requestsTo(path).first().body.contains("gid-1"));
    }
    QCOMPARE(rig.server.requestsTo(path).size(), 1);
    QVERIFY(rig.signedIn());
    QCOMPARE(rig.signedIn()->session, (Session{"token-abc", "amina", "u-1", false}));
    QCOMPARE(rig.signedIn()->me, Me::fromJson(FakeServer::sampleMe()));
    QCOMPARE(rig.store.entries, aminaEntries);
    QCOMPARE(rig.scope->settings().state().lastUserName, std::optional<QString>("amina"));
    const auto cached = waitTask(rig.signedIn()->db->meta(QStringLiteral("me")));
    QVERIFY(cached);
    // Both sides are compared as parsed users, so the order of keys or the spacing in the stored
    // text does not matter.
    QCOMPARE(Me::fromJson(decodeJson(cached->toUtf8())), Me::fromJson(FakeServer::sampleMe()));
    // The run waits until the account's rows are in.
    QTRY_COMPARE(rig.forcedSyncs, 1);
    // A sign-in asks for a forced sync, while a restore asks for a plain one, so only one of the
    // two counters may move.
    QCOMPARE(rig.syncs, 0);
}

void TestAuthController::signInWithEmptyUserId() {
    Rig rig;
    rig.restore();
    // The server sends neither a user name nor an id, and the typed name has to supply both.
    rig.server.reply("POST", "/v1/auth/login", sessionReply("tok-k", meOf("", "")));
    waitTask(rig.auth().signIn(QStringLiteral(" Kiwi "), QStringLiteral("pw")));
    QVERIFY(rig.signedIn());
    // " Kiwi " is trimmed to "Kiwi" for the user name and then put in lower case for the account,
    // "kiwi". The entries and the name of the account file follow from those two values.
    QCOMPARE(rig.signedIn()->session, (Session{"tok-k", "Kiwi", "kiwi", false}));
    QCOMPARE(rig.store.entries,
             (Entries{{"kivora_token", "tok-k"}, {"kivora_user", "Kiwi"}, {"kivora_account", "kiwi"}}));
    QCOMPARE(rig.scope->settings().state().lastUserName, std::optional<QString>("Kiwi"));
    QVERIFY(QFile::exists(QDir(rig.folder()).filePath(LocalDbFactory::fileName("kiwi"))));
}

void TestAuthController::signInFailureStoresNothing() {
    Rig rig;
    rig.restore();
    // The body's message has to reach the caller unchanged, since it is what the user gets to
    // read.
    rig.server.reply("POST", "/v1/auth/login", FakeReply::json(400, jsonOf("{'message':'Wrong password.'}")));
    const auto error =
        waitError<ApiException>(rig.auth().signIn(QStringLiteral("amina"), QStringLiteral("pw")));
    QCOMPARE(error.message(), QStringLiteral("Wrong password."));
    QVERIFY(rig.signedOut());
    QVERIFY(rig.store.entries.isEmpty());
}

void TestAuthController::signInWhoseDatabaseFailsStoresNothing() {
    // The documents folder lies below a plain file, so no account file can open.
    Rig rig;
    QFile blocker(rig.dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder cannot be made below a plain file, whatever the user's rights, so this fails in the
    // same way on any machine and also for root.
    rig.start(rig.dir.filePath(QStringLiteral("blocker/docs")));
    QTRY_VERIFY(!rig.restoring());
    // The server accepts the login here; it is the opening of the account file that fails. The
    // caller gets that error as a StoreError, not as an ApiException.
    waitError<StoreError>(rig.auth().signIn(QStringLiteral("amina"), QStringLiteral("pw")));
    QVERIFY(rig.signedOut());
    // If the entries or the last user name stayed behind, the next start would try to restore a
    // session that never opened.
    QVERIFY(rig.store.entries.isEmpty());
    QCOMPARE(rig.scope->settings().state().lastUserName, std::nullopt);
}

// The demo runs without the server from end to end: it has its own session, user and records,
// counts no sync of either kind and sends no request.
void TestAuthController::signInLocal() {
    Rig rig;
    rig.restore();
    waitTask(rig.auth().signInLocal());
    QVERIFY(rig.signedIn());
    QCOMPARE(rig.signedIn()->session, Session::demo());
    QCOMPARE(rig.signedIn()->me, AuthController::demoUser());
    QVERIFY(rig.auth().isDemo());
    QCOMPARE(rig.store.entries,
             (Entries{{"kivora_local", "1"}, {"kivora_user", "Admin"}, {"kivora_account", "demo"}}));
    // The records load after the sign-in has returned, so the check for wallets has to wait for
    // loaded().
    QTRY_VERIFY(rig.scope->data().state()->loaded());
    QVERIFY(!rig.scope->data().state()->wallets().isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(rig.syncs + rig.forcedSyncs, 0);
    QVERIFY(rig.server.requests().isEmpty());
}

void TestAuthController::keyringLeftLocked_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("the demo opens for this run") << "demo";
    QTest::newRow("a server sign-in says why it failed") << "password";
}

void TestAuthController::keyringLeftLocked() {
    // The user dismisses the keyring's unlock prompt when the session is to be stored.
    QFETCH(QString, kind);
    Rig rig;
    rig.restore();
    // Locked only after the restore has finished, so that the step that fails is storing the new
    // session and not reading an old one.
    rig.store.locked = true;
    if (kind == "demo") {
        // The demo needs no token later on, so it may go on without being saved; it is then
        // missing at the next start. A server sign-in in the same situation is refused as a whole.
        waitTask(rig.auth().signInLocal());
        QVERIFY(rig.signedIn());
        QVERIFY(rig.auth().isDemo());
        QTRY_VERIFY(rig.scope->data().state()->loaded());
        QVERIFY(!rig.scope->data().state()->wallets().isEmpty());
    } else {
        const auto error =
            waitError<ApiException>(rig.auth().signIn(QStringLiteral("amina"), QStringLiteral("pw")));
        QCOMPARE(error.message(), AuthController::keyringLockedMessage);
        QVERIFY(rig.signedOut());
        QCOMPARE(rig.scope->settings().state().lastUserName, std::nullopt);
    }
    rig.store.locked = false;
    // Nothing was written in either case, so the next start finds no session, not even for the
    // demo that was open in this run.
    QVERIFY(rig.store.entries.isEmpty());
}

void TestAuthController::googleRestoreSendsRememberedToken() {
    Rig rig;
    rig.restore();
    int asked = 0;
    rig.auth().setIdTokenProvider([&asked](std::optional<QString>) -> QCoro::Task<std::optional<QString>> {
        ++asked;
        co_return QStringLiteral("gid-1");
    });
    // The server refuses after the provider has already handed out its token, which is the moment
    // the controller has a token to remember.
    rig.server.reply("POST", "/v1/auth/google", FakeReply::json(409, jsonOf("{'message':'Pending.'}")));
    waitError<ApiException>(rig.auth().signInWithGoogle());
    // Brings back the default answers and forgets the earlier requests, so the counts below cover
    // the second attempt alone.
    rig.server.resetHandlers();
    rig.server.clearRequests();
    // With true the remembered token is sent again: the provider is not asked a second time (asked
    // stays 1) and the server's options are not fetched.
    QVERIFY(waitTask(rig.auth().signInWithGoogle(true)));
    QCOMPARE(asked, 1);
    QCOMPARE(rig.server.requestsTo("/v1/auth/options").size(), 0);
    QCOMPARE(rig.server.requestsTo("/v1/auth/google").size(), 1);
    QVERIFY(rig.server.requestsTo("/v1/auth/google").first().body.contains("gid-1"));
    QVERIFY(rig.signedIn());

    // A cancelled prompt changes nothing.
    waitTask(rig.auth().signOut());
    // An empty result stands for the user closing the prompt. The call then returns false instead
    // of throwing, and the state stays signed out.
    rig.auth().setIdTokenProvider(
        [](std::optional<QString>) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    QVERIFY(!waitTask(rig.auth().signInWithGoogle()));
    QVERIFY(rig.signedOut());
}

// The two rows tell two causes apart: the server has no client id, or it has one and the
// application has no provider to use it with.
void TestAuthController::googleWithoutProvider_data() {
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<bool>("apiError");
    QTest::newRow("no client id") << "" << true;
    QTest::newRow("client id, no provider") << "cid" << false;
}

void TestAuthController::googleWithoutProvider() {
    QFETCH(QString, clientId);
    QFETCH(bool, apiError);
    Rig rig;
    OrderedJson options = OrderedJson::object();
    options["googleClientId"] = clientId.toStdString();
    rig.server.reply("GET", "/v1/auth/options", FakeReply::envelope(options));
    rig.restore();
    // The first cause has a message for the user and arrives as an ApiException; the second has
    // its own exception type, which a caller can handle differently.
    if (apiError) {
        const auto e = waitError<ApiException>(rig.auth().signInWithGoogle());
        QCOMPARE(e.message(),
                 QStringLiteral("Google sign-in is not set up on the server yet. Use your email instead."));
    } else {
        waitError<GoogleSignInUnavailable>(rig.auth().signInWithGoogle());
    }
    QVERIFY(rig.signedOut());
    // Without a token there is nothing to send, so the sign-in path must not be called in either
    // case.
    QCOMPARE(rig.server.requestsTo("/v1/auth/google").size(), 0);
}

void TestAuthController::signOut_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("logoutSent");
    QTest::newRow("server account") << "server" << true;
    QTest::newRow("server account, logout fails") << "server-offline" << true;
    QTest::newRow("demo") << "demo" << false;
    QTest::newRow("signed out") << "out" << false;
}

void TestAuthController::signOut() {
    QFETCH(QString, from);
    QFETCH(bool, logoutSent);
    Rig rig;
    rig.restore();
    // Matches both "server" and "server-offline"; the second differs only in the answer set for
    // the logout below.
    if (from.startsWith("server")) rig.signInAs("token-abc", FakeServer::sampleMe());
    if (from == "demo") waitTask(rig.auth().signInLocal());
    if (from == "server-offline")
        rig.server.reply("POST", "/v1/auth/logout", FakeReply::envelope(nullptr).dropped());
    if (from == "out") rig.store.entries = aminaEntries; // left by someone else: cleared all the same
    // Forgets the sign-in's requests, so that what is found afterwards was sent by the sign-out.
    rig.server.clearRequests();

    waitTask(rig.auth().signOut(QStringLiteral("Bye.")));
    QVERIFY(rig.signedOut());
    QCOMPARE(rig.signedOut()->message, std::optional<QString>("Bye."));
    QVERIFY(rig.store.entries.isEmpty());
    // Expected in every row, also when nobody was signed in: the local clean-up does not depend on
    // the state it starts from.
    QCOMPARE(rig.reminderCancels, 1);
    const auto logouts = rig.server.requestsTo("/v1/auth/logout");
    QCOMPARE(!logouts.isEmpty(), logoutSent);
    // The logout still carries the session's token although the entries are removed, so the token
    // has to be taken before they are cleared.
    if (logoutSent)
        QCOMPARE(logouts.first().header("Authorization"), std::optional<QByteArray>("Bearer token-abc"));
    // Signing out closes the account but keeps its file on the device, so the same user finds the
    // records there after signing in again.
    if (from.startsWith("server"))
        QVERIFY(QFile::exists(QDir(rig.folder()).filePath(LocalDbFactory::fileName("u-1"))));
    QVERIFY(!rig.auth().database());
}

void TestAuthController::signOutWithKeyringUnavailableHolds() {
    // The keyring cannot be reached at sign-out, so it keeps the token: the user is told, and the device's
    // own signed-out mark keeps the next start signed out until a sign-in succeeds.
    Rig rig;
    rig.restore();
    rig.signInAs("token-abc", FakeServer::sampleMe());
    rig.store.unavailable = true;
    waitTask(rig.auth().signOut());
    QVERIFY(rig.signedOut());
    // The mark lies in the device's settings, outside the keyring, and can therefore be written
    // while the keyring cannot be reached.
    QVERIFY(rig.scope->settings().signedOut());
    QCOMPARE(rig.noticeTexts(), QStringList{AuthController::signOutNotClearedMessage});
    rig.store.unavailable = false;
    // The token is still stored, so a restore that looked only at the keyring would sign the user
    // in again. The restart below must not do that.
    QCOMPARE(rig.store.entries, aminaEntries);

    rig.restore();
    QVERIFY(rig.signedOut());
    // The user chose to sign out, so the next start shows the plain signed-out page. No request
    // for the user may go out either, as that would use the token left behind.
    QCOMPARE(rig.signedOut()->message, std::nullopt);
    QVERIFY(rig.server.requestsTo("/v1/auth/me").isEmpty());
    QTRY_VERIFY(rig.store.entries.isEmpty()); // asked once more to let go of it
    // Once the entries are gone the mark has done its work and is taken back. If it stayed, it
    // would hold up later sign-ins at the next start, which the last restart checks.
    QTRY_VERIFY(!rig.scope->settings().signedOut());

    rig.signInAs("token-abc", FakeServer::sampleMe());
    rig.restore();
    QVERIFY(rig.signedIn());
}

void TestAuthController::signOutIsLocalFirst() {
    // The logout answer is held: the user is signed out before it comes, and a sign-in made meanwhile
    // stands when it does.
    Rig rig;
    rig.restore();
    rig.signInAs("token-a", meOf("alice", "u-a"));
    rig.server.reply("POST", "/v1/auth/logout", FakeReply::envelope(nullptr).held());
    rig.server.clearRequests();
    // The task is kept but not waited for. The checks right below run without the event loop in
    // between, so they show that the user is signed out by the time the call returns.
    auto leaving = rig.auth().signOut(QStringLiteral("Bye."));
    QVERIFY(rig.signedOut());
    QCOMPARE(rig.signedOut()->message, std::optional<QString>("Bye."));
    QCOMPARE(rig.reminderCancels, 1);
    QVERIFY(rig.server.waitForRequests(1));
    QCOMPARE(rig.server.requestsTo("/v1/auth/logout").first().header("Authorization"),
             std::optional<QByteArray>("Bearer token-a"));
    // The keyring is already empty while the logout is still unanswered, so a slow server cannot
    // delay the local part.
    QVERIFY(rig.store.entries.isEmpty());

    // Only the logout answer is held, so this login is answered at once and the new session stands
    // before the old logout ends.
    rig.signInAs("token-b", meOf("bob", "u-b"));
    QVERIFY(rig.signedIn());
    rig.server.releaseAnswers();
    // The end of the old sign-out must not touch the new session or its entries; both are checked
    // once the task has finished and the queued events have run.
    waitTask(std::move(leaving));
    QCoreApplication::processEvents();
    QVERIFY(rig.signedIn());
    QCOMPARE(rig.signedIn()->session.token, QStringLiteral("token-b"));
    QCOMPARE(rig.store.entries,
             (Entries{{"kivora_token", "token-b"}, {"kivora_user", "bob"}, {"kivora_account", "u-b"}}));
}

void TestAuthController::logoutHasItsOwnDeadline() {
    // The application's own time-outs, counted by the test's timers: the held logout ends at its deadline,
    // well before any of them could pass.
    Rig rig;
    // Set before restore(), because start() hands the time-outs to the scope.
    rig.timeouts = Timeouts{};
    rig.restore();
    rig.signInAs("token-abc", FakeServer::sampleMe());
    rig.server.reply("POST", "/v1/auth/logout", FakeReply::envelope(nullptr).held());
    rig.server.clearRequests();
    bool done = false;
    // Watches the sign-out without waiting for it, since the test has to move the timers on while
    // it is pending.
    auto watching = markDone(rig.auth().signOut(), &done);
    QVERIFY(rig.signedOut());
    QVERIFY(rig.server.waitForRequests(1));
    // Stops 1 ms short of the deadline and finds the task still running; the last millisecond ends
    // it. Checking both sides pins the exact value, which a single long step would not do.
    rig.timers->advance(AuthController::logoutDeadline - std::chrono::milliseconds(1));
    QCoreApplication::processEvents();
    QVERIFY(!done);
    rig.timers->advance(std::chrono::milliseconds(1));
    QTRY_VERIFY(done);
    QVERIFY(rig.signedOut());
    rig.server.releaseAnswers();
}

void TestAuthController::expiredDuringSignedInCall() {
    Rig rig;
    rig.restore();
    rig.signInAs("token-abc", FakeServer::sampleMe());
    rig.server.reply("POST", "/v1/auth/change-password",
                     FakeReply::json(401, jsonOf("{'message':'Expired'}")));
    // The error reaches the caller and the session ends as well. The state has changed by the time
    // the exception arrives, while the keyring is cleared in the background, so only the entries
    // are waited for.
    const auto e =
        waitError<ApiException>(rig.auth().changePassword(QStringLiteral("a"), QStringLiteral("b")));
    QVERIFY(e.sessionExpired());
    QVERIFY(rig.signedOut());
    QCOMPARE(rig.signedOut()->message, std::optional<QString>(AuthController::expiredMessage));
    QTRY_VERIFY(rig.store.entries.isEmpty());
}

void TestAuthController::staleUnauthorizedKeepsNewerSession() {
    Rig rig;
    rig.restore();
    rig.signInAs("token-a", meOf("alice", "u-a"));
    // A client bound to the first session's token, standing for a slow call that began before the
    // second sign-in.
    const KivoraApi older = rig.auth()._api(QStringLiteral("token-a"));
    rig.signInAs("token-b", meOf("bob", "u-b"));
    const Entries bob{{"kivora_token", "token-b"}, {"kivora_user", "bob"}, {"kivora_account", "u-b"}};
    QCOMPARE(rig.store.entries, bob);

    rig.server.reply("GET", "/v1/auth/me", FakeReply::json(401, jsonOf("{'message':'Expired'}")));
    const auto e = waitError<ApiException>(older.me());
    QVERIFY(e.sessionExpired());
    // Gives a sign-out that was wrongly started time to show before the state is checked.
    QCoreApplication::processEvents();
    QVERIFY(rig.signedIn());
    QCOMPARE(rig.signedIn()->session.token, QStringLiteral("token-b"));
    QCOMPARE(rig.store.entries, bob);

    // The current session's own 401 still signs it out.
    const KivoraApi current = rig.auth()._api(QStringLiteral("token-b"));
    // The same 401, now for the token in use. The pair shows that the token of the failed call
    // decides, not the status alone.
    waitError<ApiException>(current.me());
    QVERIFY(rig.signedOut());
}

void TestAuthController::expiryClearThenSignInKeepsNewEntries() {
    // The expired session's clear runs without waiting; a sign-in right after it keeps its own entries.
    Rig rig;
    rig.restore();
    rig.signInAs("token-a", meOf("alice", "u-a"));
    rig.store.yields = 2;
    // Marks the place in the store's log, so that the removals of the earlier steps are not
    // counted.
    const qsizetype before = rig.store.log.size();
    // Changes the state at once and leaves the clearing of the keyring under way, so the sign-in
    // below starts while old entries may still be being removed.
    rig.auth().handleUnauthorized(QStringLiteral("token-a"));
    QVERIFY(rig.signedOut());
    rig.server.reply("POST", "/v1/auth/login", sessionReply("token-b", meOf("bob", "u-b")));
    waitTask(rig.auth().signIn(QStringLiteral("bob"), QStringLiteral("pw")));
    // Both clears have deleted the last of the four entries: the expired one's and the sign-in's own.
    QTRY_COMPARE(rig.store.log.mid(before).count(QStringLiteral("remove kivora_account")), 2);
    QVERIFY(rig.signedIn());
    QCOMPARE(rig.store.entries,
             (Entries{{"kivora_token", "token-b"}, {"kivora_user", "bob"}, {"kivora_account", "u-b"}}));
}

// The demo has no account on the server, so these calls return without a request and without an
// error. Deleting gives an empty message, and a 401 reported for the empty token does not end the
// session.
void TestAuthController::accountOperationsInDemoDoNothing() {
    Rig rig;
    rig.restore();
    waitTask(rig.auth().signInLocal());
    rig.server.clearRequests();
    waitTask(rig.auth().changePassword(QStringLiteral("a"), QStringLiteral("b")));
    QCOMPARE(waitTask(rig.auth().deleteAccount(std::nullopt, QStringLiteral("pw"), QStringLiteral("why"))),
             QString());
    rig.auth().handleUnauthorized(QString());
    QVERIFY(rig.signedIn());
    QVERIFY(rig.server.requests().isEmpty());
}

void TestAuthController::sendCode_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("retryAfter");
    QTest::addColumn<QString>("devCode");
    // 30.9 seconds become 30: the fraction is dropped, not rounded. The code is absent here and is
    // compared as an empty text.
    QTest::newRow("fraction cut off") << jsonText("{'retryAfter':30.9}") << 30 << "";
    // A missing wait falls back to 60 seconds, and a code sent as a number is turned into text.
    QTest::newRow("missing: 60") << jsonText("{'devCode':123456}") << 60 << "123456";
}

void TestAuthController::sendCode() {
    QFETCH(QByteArray, answer);
    QFETCH(int, retryAfter);
    QFETCH(QString, devCode);
    Rig rig;
    rig.restore();
    rig.server.reply("POST", "/v1/auth/password/forgot",
                     FakeReply::envelope(OrderedJson::parse(answer.toStdString())));
    const CodeSent sent =
        waitTask(rig.auth().sendCode(QStringLiteral("a@example.com"), QStringLiteral("reset")));
    QCOMPARE(sent.retryAfter, retryAfter);
    QCOMPARE(sent.devCode.value_or(QString()), devCode);
    // Asking for a code is not a sign-in; the state stays as it was.
    QVERIFY(rig.signedOut());
}

void TestAuthController::deleteAccount_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message");
    // The date is shown day first and without leading zeros, so 2025-03-07 reads 7/3/2025.
    QTest::newRow("day")
        << jsonText("{'deleteAfter':'2025-03-07'}")
        << "Your account is deactivated and will be deleted on 7/3/2025. Sign in before then "
           "to keep it.";
    // 23:30 at two hours behind UTC is 01:30 UTC on the next day, so the message names 8/3/2025
    // and not the day written in the text.
    QTest::newRow("zoned moment: its UTC day")
        << jsonText("{'deleteAfter':'2025-03-07T23:30:00-02:00'}")
        << "Your account is deactivated and will be deleted on 8/3/2025. "
           "Sign in before then to keep it.";
    // Without a usable date the message leaves out the deadline instead of showing a wrong one or
    // failing, since the account has been deactivated by then. Text that is no date is handled in
    // the same way.
    QTest::newRow("missing") << jsonText("{}") << "Your account is deactivated.";
    QTest::newRow("not a date") << jsonText("{'deleteAfter':'soon'}") << "Your account is deactivated.";
}

void TestAuthController::deleteAccount() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    Rig rig;
    rig.restore();
    rig.signInAs("token-abc", FakeServer::sampleMe());
    rig.server.reply("POST", "/v1/auth/delete-account",
                     FakeReply::envelope(OrderedJson::parse(answer.toStdString())));
    QCOMPARE(waitTask(rig.auth().deleteAccount(std::nullopt, QStringLiteral("pw"), QStringLiteral("why"))),
             message);
    QVERIFY(rig.signedOut());
    // The returned text is also the signed-out message, so the user can still read it after the
    // page for the account is gone.
    QCOMPARE(rig.signedOut()->message, std::optional<QString>(message));
    QVERIFY(rig.store.entries.isEmpty());
    // Only the session is removed from the device. The account's file stays, as it does after a
    // plain sign-out.
    QVERIFY(QFile::exists(QDir(rig.folder()).filePath(LocalDbFactory::fileName("u-1"))));
}

void TestAuthController::changePasswordReplacesMe() {
    Rig rig;
    rig.restore();
    OrderedJson forced = FakeServer::sampleMe();
    // Signs in as a user who has to change the password. The default answer to the change is the
    // sample user without that demand, so the flag going down shows that the new record was taken
    // over.
    forced["mustChangePassword"] = true;
    rig.signInAs("token-abc", forced);
    QVERIFY(rig.signedIn()->me.mustChangePassword);
    waitTask(rig.auth().changePassword(QStringLiteral("a"), QStringLiteral("b")));
    QVERIFY(rig.signedIn());
    QVERIFY(!rig.signedIn()->me.mustChangePassword);
    const auto cached = waitTask(rig.signedIn()->db->meta(QStringLiteral("me")));
    // The cached record must change as well; an old one would ask for a new password again at the
    // next offline start.
    QCOMPARE(Me::fromJson(decodeJson(cached.value().toUtf8())), Me::fromJson(FakeServer::sampleMe()));
}

void TestAuthController::meProviderFollows() {
    Rig rig;
    rig.restore();
    // Attached after the restore, so the count covers this test's steps only: one change for the
    // sign-in and one for the sign-out make 2.
    QSignalSpy spy(&rig.scope->meProvider(), &MeProvider::changed);
    QCOMPARE(rig.scope->meProvider().me(), std::nullopt);
    waitTask(rig.auth().signInLocal());
    QCOMPARE(rig.scope->meProvider().me(), std::optional<Me>(AuthController::demoUser()));
    waitTask(rig.auth().signOut());
    QCOMPARE(rig.scope->meProvider().me(), std::nullopt);
    QCOMPARE(spy.count(), 2);
}

void TestAuthController::syncAccountFollowsSession() {
    Rig rig;
    rig.restore();
    AuthController& auth = rig.auth();
    QVERIFY(!auth.signedIn());
    QCOMPARE(auth.token(), std::nullopt);
    rig.signInAs("token-abc", FakeServer::sampleMe());
    QVERIFY(auth.signedIn());
    QCOMPARE(auth.token(), std::optional<QString>("token-abc"));
    QCOMPARE(auth.serverUrl(), rig.server.baseUrl());
    // The identity tells one session from another. It stays the same when only the user record
    // changes, and it differs after a new sign-in even with the same token and user, so work begun
    // for the old session can be recognised.
    const quint64 first = auth.identity();
    waitTask(auth.changePassword(QStringLiteral("a"), QStringLiteral("b"))); // same session, new user record
    QCOMPARE(auth.identity(), first);
    waitTask(auth.signOut());
    rig.signInAs("token-abc", FakeServer::sampleMe()); // the same user again is a new session
    QVERIFY(auth.identity() != first);
    waitTask(auth.signInLocal());
    QVERIFY(auth.isDemo());
    // A demo session counts as signed in but has no token to give out.
    QCOMPARE(auth.token(), std::nullopt);
}

void TestAuthController::errorReporterFollowsSession_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("uploads");
    QTest::newRow("server account") << "server" << true;
    QTest::newRow("demo") << "demo" << false;
    QTest::newRow("signed out") << "out" << false;
}

void TestAuthController::errorReporterFollowsSession() {
    QFETCH(QString, state);
    QFETCH(bool, uploads);
    Rig rig;
    rig.restore();
    if (state == "server") rig.signInAs("token-abc", FakeServer::sampleMe());
    if (state == "demo") waitTask(rig.auth().signInLocal());
    // Drops the sign-in's requests, so that the ones counted below come from the report.
    rig.server.clearRequests();
    // The report is made in the same way in all three states; whether it leaves the device depends
    // on there being a server session.
    waitTask(rig.scope->errorReporter().report(QStringLiteral("StateError"), QStringLiteral("boom")));
    if (uploads) rig.server.waitForRequests(1);
    const auto logs = rig.server.requestsTo("/v1/logs");
    QCOMPARE(logs.size(), uploads ? 1 : 0);
    if (uploads)
        QCOMPARE(logs.first().header("Authorization"), std::optional<QByteArray>("Bearer token-abc"));
}

// Signing out of an account lets go of its file and of the lock that keeps other windows out, once the
// last of its users (a load, a sync) is done with it; signing in again takes them back.
void TestAuthController::signingOutLetsGoOfTheAccountFile_data() {
    QTest::addColumn<bool>("demo");
    QTest::newRow("server account") << false;
    QTest::newRow("demo") << true;
}

void TestAuthController::signingOutLetsGoOfTheAccountFile() {
    QFETCH(bool, demo);
    Rig rig;
    rig.restore();
    if (demo)
        waitTask(rig.auth().signInLocal());
    else
        rig.signInAs("token-abc", meOf("amina", "u-1"));
    QVERIFY(rig.signedIn());
    QTRY_VERIFY(rig.scope->data().state()->loaded());
    const QString lock = rig.accountFile(demo ? "demo" : "u-1") + QStringLiteral(".lock");
    // A null result means that someone else holds the lock, here the open account. This check
    // comes first, because otherwise a lock that was never taken would pass for one that was let
    // go.
    QVERIFY(!FileLock::tryTake(lock));
    waitTask(rig.auth().signOut());
    QVERIFY(rig.signedOut());
    // Tried repeatedly, as the file is released only when its last user is done. The lock taken by
    // a successful try is a temporary and is given back at once, so it does not stand in the way
    // of the next sign-in.
    QVERIFY(elmaro::test::waitUntil([&] { return FileLock::tryTake(lock) != nullptr; }));
    // Another window may now open it; this one, signing in again, takes it back.
    if (demo)
        waitTask(rig.auth().signInLocal());
    else
        rig.signInAs("token-abc", meOf("amina", "u-1"));
    QVERIFY(rig.signedIn());
    // The account holds its lock again, which shows that letting go was not a one-time step that
    // left later sessions unprotected.
    QVERIFY(!FileLock::tryTake(lock));
}

// Runs the tests with a QCoreApplication and no display, which is enough for the event loop they
// need. The moc file is included below because the class with Q_OBJECT is defined in a source
// file, not in a header.
QTEST_GUILESS_MAIN(TestAuthController)
#include "test_auth_controller.moc"
