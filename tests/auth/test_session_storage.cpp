// The stored session's four entries: what reads as which session, what a write leaves, and that a store
// which cannot be read keeps its entries while one that holds a malformed entry is erased.

#include "core/auth/secure_store_error.h"
#include "core/auth/session_storage.h"
#include "memory_secure_store.h"
#include "wait_task.h"

#include <QTest>

using namespace elmaro;
using elmaro::test::MemorySecureStore;
using elmaro::test::waitTask;
using Entries = QMap<QString, QString>;

// Drives SessionStorage over an in-memory store whose entries the tests fill and compare directly,
// so both directions of the mapping between a Session and its entries are pinned. The data-driven
// tests cover the plain mapping; the others set the store's unavailable, malformed, stuck or
// yields members to reach failures and overlapping calls. The store is declared before the storage
// that uses it, so it is destroyed after it. The metatype declarations let these types serve as
// test data columns.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(std::optional<elmaro::Session>)

class TestSessionStorage : public QObject {
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void write_data();
    void write();
    void unreadableStoreKeepsEntries();
    void malformedEntryIsErased();
    void clearGoesOnPastFailures();
    void operationsRunOneAfterAnother();
};

// The rows fix an order of choice: a demo mark of "1" together with a user wins, then a token that
// is not empty, otherwise there is no session.
void TestSessionStorage::read_data() {
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<std::optional<Session>>("expected");
    const Session amina{QStringLiteral("tok"), QStringLiteral("amina"), QStringLiteral("u-1"), false};
    QTest::newRow("nothing stored") << Entries{} << std::optional<Session>();
    QTest::newRow("demo") << Entries{{"kivora_local", "1"}, {"kivora_user", "Admin"}}
                          << std::optional<Session>(Session::demo());
    // The mark alone does not make a demo session. The token is used instead, and the missing user
    // becomes an empty name while the account stays u-1.
    QTest::newRow("demo mark without a user falls through to the token")
        << Entries{{"kivora_local", "1"}, {"kivora_token", "tok"}, {"kivora_account", "u-1"}}
        << std::optional<Session>(Session{"tok", "", "u-1", false});
    // The mark is compared as exact text, so "true" does not count, and without a token nothing is
    // left to read.
    QTest::newRow("demo mark other than 1")
        << Entries{{"kivora_local", "true"}, {"kivora_user", "Admin"}} << std::optional<Session>();
    QTest::newRow("server account") << Entries{{"kivora_token", "tok"},
                                               {"kivora_user", "amina"},
                                               {"kivora_account", "u-1"}}
                                    << std::optional<Session>(amina);
    QTest::newRow("empty token") << Entries{{"kivora_token", ""}, {"kivora_user", "amina"}}
                                 << std::optional<Session>();
    // A missing account is filled from the user, so "amina" appears twice in the result.
    QTest::newRow("no account: the user") << Entries{{"kivora_token", "tok"}, {"kivora_user", "amina"}}
                                          << std::optional<Session>(Session{"tok", "amina", "amina", false});
    // With neither account nor user, the account becomes the fixed word "account" and the user
    // stays empty.
    QTest::newRow("token alone") << Entries{{"kivora_token", "tok"}}
                                 << std::optional<Session>(Session{"tok", "", "account", false});
}

void TestSessionStorage::read() {
    QFETCH(Entries, entries);
    QFETCH(std::optional<Session>, expected);
    MemorySecureStore store;
    store.entries = entries;
    SessionStorage storage(store);
    QCOMPARE(waitTask(storage.read()), expected);
    // Reading must not change the store, even where the entries make no session, as with the empty
    // token.
    QCOMPARE(store.entries, entries);
}

void TestSessionStorage::write_data() {
    QTest::addColumn<Session>("session");
    QTest::addColumn<Entries>("expected");
    QTest::newRow("server account") << Session{"tok", "amina", "u-1", false}
                                    << Entries{{"kivora_token", "tok"},
                                               {"kivora_user", "amina"},
                                               {"kivora_account", "u-1"}};
    // The demo session has an account entry but no token entry.
    QTest::newRow("demo") << Session::demo()
                          << Entries{
                                 {"kivora_local", "1"}, {"kivora_user", "Admin"}, {"kivora_account", "demo"}};
}

void TestSessionStorage::write() {
    QFETCH(Session, session);
    QFETCH(Entries, expected);
    MemorySecureStore store;
    // Leftovers of the other kind of session never survive a write.
    store.entries = {{"kivora_local", "1"}, {"kivora_token", "old"}, {"kivora_user", "x"}};
    SessionStorage storage(store);
    waitTask(storage.write(session));
    // The whole map is compared, so an extra entry fails as surely as a missing one. A "1" left in
    // kivora_local beside the new user would match the demo form on the next read.
    QCOMPARE(store.entries, expected);
    QCOMPARE(waitTask(storage.read()), std::optional<Session>(session));
}

void TestSessionStorage::unreadableStoreKeepsEntries() {
    MemorySecureStore store;
    const Entries stored{{"kivora_token", "tok"}, {"kivora_user", "amina"}, {"kivora_account", "u-1"}};
    store.entries = stored;
    store.unavailable = true;
    SessionStorage storage(store);
    // The failure has to reach the caller as an exception; nullopt would look the same as nobody
    // being signed in.
    QVERIFY_THROWS_EXCEPTION(SecureStoreError, waitTask(storage.read()));
    QCOMPARE(store.entries, stored);
    store.unavailable = false;
    // The same storage object works again once the store does, so one failed read leaves no
    // lasting error state.
    QCOMPARE(waitTask(storage.read()), std::optional<Session>(Session{"tok", "amina", "u-1", false}));
}

void TestSessionStorage::malformedEntryIsErased() {
    MemorySecureStore store;
    store.entries = {{"kivora_token", "tok"}, {"kivora_user", "amina"}, {"kivora_account", "u-1"}};
    store.malformed = {QStringLiteral("kivora_user")};
    SessionStorage storage(store);
    // Only the user entry is malformed, yet the read gives no session instead of throwing, and the
    // readable token and account are erased with it.
    QCOMPARE(waitTask(storage.read()), std::optional<Session>());
    QVERIFY(store.entries.isEmpty());
}

void TestSessionStorage::clearGoesOnPastFailures() {
    // Every delete is tried; the failure is raised once they all were, so a sign-out can say so.
    MemorySecureStore store;
    store.entries = {{"kivora_token", "tok"}, {"kivora_user", "amina"}};
    store.unavailable = true;
    SessionStorage storage(store);
    QVERIFY_THROWS_EXCEPTION(SecureStoreError, waitTask(storage.clear()));
    store.unavailable = false;
    // Now a single entry refuses deletion, and it is the one clear tries first, so stopping at the
    // first failure would leave the user in place.
    store.stuck = {QStringLiteral("kivora_token")};
    QVERIFY_THROWS_EXCEPTION(SecureStoreError, waitTask(storage.clear()));
    // The log holds nothing from the first clear and no line for the stuck token, so failed
    // deletes are not recorded in it. Local and account were never stored, but their deletes are
    // still tried.
    QCOMPARE(store.log, (QStringList{"remove kivora_user", "remove kivora_local", "remove kivora_account"}));
    QCOMPARE(store.entries, (Entries{{"kivora_token", "tok"}}));
    store.stuck.clear();
    // A clear can be repeated after a partial failure: the user entry is already gone and deleting
    // it again raises nothing.
    waitTask(storage.clear());
    QVERIFY(store.entries.isEmpty());
}

void TestSessionStorage::operationsRunOneAfterAnother() {
    // A clear started without waiting, then a write: the write's entries stand.
    MemorySecureStore store;
    store.yields = 2;
    store.entries = {{"kivora_token", "old"}, {"kivora_user", "a"}, {"kivora_account", "a"}};
    SessionStorage storage(store);
    auto clearing = storage.clear();
    auto writing = storage.write(Session{"new", "b", "b", false});
    // The write is waited for first, so the order of the calls, not the order of waiting, must
    // decide the result. If the two overlapped, a late delete could remove the "new" token.
    waitTask(std::move(writing));
    waitTask(std::move(clearing));
    QCOMPARE(store.entries,
             (Entries{{"kivora_token", "new"}, {"kivora_user", "b"}, {"kivora_account", "b"}}));
    // The clear's deletes come first and unbroken. Only these four log lines are compared, which
    // leaves open what the write logs after them.
    QCOMPARE(store.log.mid(0, 4), (QStringList{"remove kivora_token", "remove kivora_user",
                                               "remove kivora_local", "remove kivora_account"}));
}

QTEST_GUILESS_MAIN(TestSessionStorage)
#include "test_session_storage.moc"
