// The PAM verifier against real PAM: libpam-wrapper's pam_matrix with a private service folder and
// password file (the test command sets both up and preloads the wrapper). Right, wrong and cancelled.

#include "features/security/pam_verifier.h"
#include "wait_task.h"

#include <QFile>
#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {
const QString service = QStringLiteral("elmaro-test");
const QString user = QStringLiteral("wanjiru");

// The wrapper must be loaded into this process, else PAM would ask the machine's real services.
bool wrapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return qEnvironmentVariable("PAM_WRAPPER") == QStringLiteral("1") && maps.open(QIODevice::ReadOnly) &&
           maps.readAll().contains("libpam_wrapper");
}
} // namespace

class TestPamVerifier : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void supported();
    void check_data();
    void check();
    void busyWhilePromptIsOpen();
};

void TestPamVerifier::initTestCase() {
    if (!wrapped())
        QFAIL("libpam-wrapper is not loaded: run this suite through ctest (it preloads libpam_wrapper.so and "
              "points PAM_WRAPPER_SERVICE_DIR and PAM_MATRIX_PASSWD at the test's files); install libpam-wrapper");
    QVERIFY(QFile::exists(qEnvironmentVariable("PAM_MATRIX_PASSWD")));
}

void TestPamVerifier::supported() {
    PasswordPrompt prompt;
    PamVerifier verifier(service, prompt, user);
    QVERIFY(waitTask(verifier.deviceSupported()));
    QVERIFY(!waitTask(verifier.canCheckBiometrics()));
}

void TestPamVerifier::check_data() {
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("failure");
    QTest::newRow("right") << false << QStringLiteral("mango-42") << int(VerifyFailure::none);
    QTest::newRow("wrong") << false << QStringLiteral("mango-43") << int(VerifyFailure::notRecognised);
    QTest::newRow("empty") << false << QString() << int(VerifyFailure::notRecognised);
    QTest::newRow("cancelled") << true << QString() << int(VerifyFailure::cancelled);
}

void TestPamVerifier::check() {
    QFETCH(bool, cancel);
    QFETCH(QString, password);
    QFETCH(int, failure);
    PasswordPrompt prompt;
    PamVerifier verifier(service, prompt, user);
    // Answered as the card answers: once the prompt is open and waiting.
    QObject::connect(&prompt, &PasswordPrompt::openChanged, &prompt, [&] {
        if (!prompt.isOpen()) return;
        QCOMPARE(prompt.reason(), QStringLiteral("Unlock Elmaro"));
        QMetaObject::invokeMethod(&prompt, [&] { cancel ? prompt.cancel() : prompt.submit(password); }, Qt::QueuedConnection);
    });
    const VerifyOutcome outcome = waitTask(verifier.verify(QStringLiteral("Unlock Elmaro")));
    QCOMPARE(int(outcome.failure), failure);
    QVERIFY(!prompt.isOpen());
    // The typed text is never part of what comes back.
    if (!password.isEmpty()) {
        QVERIFY(!outcome.description.contains(password));
        QVERIFY(!outcome.code.contains(password));
    }
}

void TestPamVerifier::busyWhilePromptIsOpen() {
    PasswordPrompt prompt;
    PamVerifier verifier(service, prompt, user);
    auto first = verifier.verify(QStringLiteral("Unlock Elmaro"));
    QTRY_VERIFY(prompt.isOpen());
    const VerifyOutcome second = waitTask(verifier.verify(QStringLiteral("Unlock Elmaro")));
    QCOMPARE(int(second.failure), int(VerifyFailure::busy));
    prompt.submit(QStringLiteral("mango-42"));
    QVERIFY(waitTask(std::move(first)).ok());
}

QTEST_MAIN(TestPamVerifier)
#include "test_pam_verifier.moc"
