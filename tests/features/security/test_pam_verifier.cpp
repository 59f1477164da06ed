// The PAM verifier against real PAM: libpam-wrapper's pam_matrix with a private service folder and
// password file (the test command sets both up and preloads the wrapper). Right, wrong and cancelled; the
// check offered only where it can pass (the account check, the stored password).

#include "features/security/pam_verifier.h"
#include "wait_task.h"

#include <QFile>
#include <QRegularExpression>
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
    void supported_data();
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

void TestPamVerifier::supported_data() {
    QTest::addColumn<QString>("who");
    QTest::addColumn<QVariant>("stored"); // the stored hash; invalid: none readable; "system": the real lookup
    QTest::addColumn<bool>("supported");
    QTest::newRow("known user") << user << QVariant(QStringLiteral("system")) << true;
    QTest::newRow("a password hash") << user << QVariant(QByteArray("$6$salt$hash")) << true;
    QTest::newRow("no entry readable") << user << QVariant() << true;
    QTest::newRow("account check refuses") << QStringLiteral("otieno") << QVariant() << false;
    QTest::newRow("unknown user") << QStringLiteral("baraka") << QVariant() << false;
    QTest::newRow("password locked") << user << QVariant(QByteArray("!$6$salt$hash")) << false;
    QTest::newRow("no password set") << user << QVariant(QByteArray("*")) << false;
    QTest::newRow("empty password") << user << QVariant(QByteArray("")) << false;
}

void TestPamVerifier::supported() {
    QFETCH(QString, who);
    QFETCH(QVariant, stored);
    QFETCH(bool, supported);
    PasswordPrompt prompt;
    PamVerifier::StoredHash hash;
    if (stored != QVariant(QStringLiteral("system")))
        hash = [stored](const QByteArray&) {
            return stored.isValid() ? std::optional<QByteArray>(stored.toByteArray()) : std::nullopt;
        };
    PamVerifier verifier(service, prompt, who, hash);
    if (!supported) QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^The app lock is not offered: ")));
    QCOMPARE(waitTask(verifier.deviceSupported()), supported);
    QVERIFY(!waitTask(verifier.canCheckBiometrics()));
}

void TestPamVerifier::check_data() {
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("failure");
    QTest::newRow("right") << user << false << QStringLiteral("mango-42") << int(VerifyFailure::none);
    QTest::newRow("wrong") << user << false << QStringLiteral("mango-43") << int(VerifyFailure::notRecognised);
    QTest::newRow("empty") << user << false << QString() << int(VerifyFailure::notRecognised);
    QTest::newRow("cancelled") << user << true << QString() << int(VerifyFailure::cancelled);
    // The right password of an account the service's account check refuses does not unlock.
    QTest::newRow("account refused") << QStringLiteral("otieno") << false << QStringLiteral("pear-7")
                                     << int(VerifyFailure::other);
}

void TestPamVerifier::check() {
    QFETCH(QString, who);
    QFETCH(bool, cancel);
    QFETCH(QString, password);
    QFETCH(int, failure);
    PasswordPrompt prompt;
    PamVerifier verifier(service, prompt, who);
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
