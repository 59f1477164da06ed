// The QtKeychain store against a real Secret Service (started by run_keyring_test.sh): the four entries
// of the stored session are written, read back and deleted.

#include "core/auth/keychain_store.h"
#include "core/auth/session_storage.h"
#include "wait_task.h"

#include <QCoreApplication>
#include <QTest>

using namespace elmaro;
using elmaro::test::waitTask;

// Takes the store through write, read, overwrite and delete on a live keyring, first one key at a
// time, then as whole sessions through SessionStorage on top of the same store. waitTask runs each
// asynchronous call to its end before the next starts. Both tests share one service name for the
// whole process, so they expect to find its keys absent and delete what they wrote.
class TestKeychainStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void entries_data();
    void entries();
    void sessionRoundTrip_data();
    void sessionRoundTrip();

private:
    // The process id keeps two runs at the same time apart: process 4711 uses elmaro-test-4711. It
    // stays the same between rows, so a row that fails before its deletes leaves entries behind
    // for later rows.
    QString service() const {
        return QStringLiteral("elmaro-test-%1").arg(QCoreApplication::applicationPid());
    }
};

void TestKeychainStore::initTestCase() {
    // Without the private bus the suite would talk to (or fail on) the user's own keyring.
    QVERIFY2(qEnvironmentVariableIsSet("ELMARO_KEYRING_BUS"), "run through tests/auth/run_keyring_test.sh");
}

void TestKeychainStore::entries_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The escaped letter lies outside ASCII, so a store that mangles the encoding fails the read
    // back.
    QTest::newRow("token") << SessionStorage::tokenKey << "tok-\u00e9-123";
    QTest::newRow("user") << SessionStorage::userKey << "amina@example.com";
    QTest::newRow("local") << SessionStorage::localKey << "1";
    QTest::newRow("account") << SessionStorage::accountKey << "u-1";
}

void TestKeychainStore::entries() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    KeychainStore store(service());
    // A key that was never written reads as nullopt, not as an error.
    QCOMPARE(waitTask(store.read(key)), std::nullopt);
    waitTask(store.write(key, value));
    QCOMPARE(waitTask(store.read(key)), std::optional<QString>(value));
    // Writing to an existing key replaces its value: "1" becomes "1-2".
    waitTask(store.write(key, value + QStringLiteral("-2")));
    QCOMPARE(waitTask(store.read(key)), std::optional<QString>(value + QStringLiteral("-2")));
    waitTask(store.remove(key));
    QCOMPARE(waitTask(store.read(key)), std::nullopt);
    waitTask(store.remove(key)); // deleting what is gone succeeds
}

void TestKeychainStore::sessionRoundTrip_data() {
    QTest::addColumn<Session>("session");
    QTest::newRow("server account") << Session{"tok-1", "amina", "u-1", false};
    QTest::newRow("demo") << Session::demo();
}

void TestKeychainStore::sessionRoundTrip() {
    QFETCH(Session, session);
    KeychainStore store(service());
    SessionStorage storage(store);
    // A server session goes in first, so the demo row proves that its token "old" is removed.
    waitTask(storage.write(Session{"old", "x", "x", false}));
    waitTask(storage.write(session));
    QCOMPARE(waitTask(storage.read()), std::optional<Session>(session));
    QCOMPARE(waitTask(store.read(SessionStorage::tokenKey)).has_value(), !session.local);
    QCOMPARE(waitTask(store.read(SessionStorage::localKey)).has_value(), session.local);
    waitTask(storage.clear());
    QCOMPARE(waitTask(storage.read()), std::nullopt);
    // An empty session read is not proof enough, since a leftover user entry alone also reads as
    // no session.
    for (const QString& key : {SessionStorage::tokenKey, SessionStorage::userKey, SessionStorage::localKey,
                               SessionStorage::accountKey})
        QCOMPARE(waitTask(store.read(key)), std::nullopt);
}

QTEST_GUILESS_MAIN(TestKeychainStore)
#include "test_keychain_store.moc"
