// The error reporter: sent only while signed in, de-duplicated, at most 20 a run, cut for sending,
// hooked into Qt's message handler (chained), detached tasks and event dispatch, never re-entrant.

#include "core/errors/error_reporter.h"
#include "core/errors/reporting_application.h"
#include "fake_server.h"
#include "json_text.h"
#include "short_timeouts.h"
#include "wait_task.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTest>
#include <stdexcept>

using namespace elmaro;
using namespace elmaro::test;

Q_DECLARE_METATYPE(std::optional<QString>)
Q_LOGGING_CATEGORY(lcLedger, "elmaro.ledger")

namespace {

QStringList seenByPrevious;
void previousHandler(QtMsgType, const QMessageLogContext&, const QString& message) {
    seenByPrevious.append(message);
}

QList<OrderedJson> reports(const FakeServer& server) {
    QList<OrderedJson> out;
    for (const SeenRequest& r : server.requestsTo(QStringLiteral("/v1/logs")))
        out.append(r.json());
    return out;
}

QCoro::Task<int> failing() {
    co_await QCoro::Task<>([]() -> QCoro::Task<> { co_return; }());
    throw std::runtime_error("boom in a task");
}

class Throwing : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("boom in a handler");
        return QObject::event(e);
    }
};

} // namespace

class TestErrorReporter : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeServer> server;
    std::unique_ptr<ErrorReporter> reporter;

    void signIn() {
        reporter->setBaseUrl(server->baseUrl());
        reporter->setToken(QStringLiteral("secret-token"));
    }

private slots:
    void init() {
        server = std::make_unique<FakeServer>();
        reporter = std::make_unique<ErrorReporter>(testClientConfig());
    }
    void cleanup() {
        reporter.reset();
        server.reset();
    }

    void nothingWhileSignedOut_data() {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<bool>("withBase");
        QTest::newRow("no token") << std::optional<QString>() << true;
        QTest::newRow("empty token (demo)") << std::optional<QString>("") << true;
        QTest::newRow("no address") << std::optional<QString>("tok") << false;
    }
    void nothingWhileSignedOut() {
        QFETCH(std::optional<QString>, token);
        QFETCH(bool, withBase);
        if (withBase) reporter->setBaseUrl(server->baseUrl());
        reporter->setToken(token);
        waitTask(reporter->report("Error", "one"));
        QCOMPARE(reporter->sentCount(), 0);
        QVERIFY(server->requests().isEmpty());
        // Not counted: once signed in, the same error goes out.
        signIn();
        waitTask(reporter->report("Error", "one"));
        QCOMPARE(reports(*server).size(), 1);
    }

    void reportBody() {
        signIn();
        QStringList stack;
        for (int i = 1; i <= 50; ++i)
            stack.append(QStringLiteral("#%1 frame").arg(i));
        waitTask(
            reporter->report("TypeError", QString(300, 'x'), stack.join('\n'), "critical", QString("qml")));
        const QList<SeenRequest> seen = server->requestsTo(QStringLiteral("/v1/logs"));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].header("Authorization"), QByteArray("Bearer secret-token"));
        QVERIFY(!seen[0].body.contains("secret-token"));
        QCOMPARE(server->requests().size(), 1); // no pre-flight
        const OrderedJson body = seen[0].json();
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        QCOMPARE(keys, (QStringList{"severity", "type", "source", "action", "description", "context"}));
        QVERIFY(body["severity"] == "critical");
        QVERIFY(body["type"] == "client");
        QVERIFY(body["source"] == "mobile");
        const QString action = QString::fromStdString(body["action"].get<std::string>());
        QCOMPARE(action.size(), 255);
        QVERIFY(action.startsWith(QLatin1String("TypeError: xxx")));
        const QString description = QString::fromStdString(body["description"].get<std::string>());
        QCOMPARE(description, stack.mid(0, 40).join('\n'));
        QVERIFY(body["context"]["platform"] == "linux");
        QVERIFY(body["context"]["osVersion"].is_string());
        QVERIFY(body["context"]["library"] == "qml");
    }

    void withoutStackOrLibrary() {
        signIn();
        waitTask(reporter->report("Error", "plain"));
        const OrderedJson body = reports(*server).value(0);
        QVERIFY(body["description"].is_null());
        QVERIFY(body["context"]["library"].is_null());
        QVERIFY(body["severity"] == "error");
    }

    void limitsAndDeduplication() {
        signIn();
        for (int i = 0; i < 25; ++i)
            waitTask(reporter->report("Error", QStringLiteral("distinct %1").arg(i)));
        QCOMPARE(reports(*server).size(), 20);
        QCOMPARE(reporter->sentCount(), 20);
        waitTask(reporter->report("Error", "distinct 0"));
        QCOMPARE(reports(*server).size(), 20);
    }

    void sameFirst200CharactersCountOnce() {
        signIn();
        const QString prefix(193, 'p'); // "Error: " + 193 = 200
        waitTask(reporter->report("Error", prefix + "AAA"));
        waitTask(reporter->report("Error", prefix + "BBB"));
        waitTask(reporter->report("Error", "other"));
        waitTask(reporter->report("Error", "other"));
        QCOMPARE(reports(*server).size(), 2);
    }

    void failedUploadIsDroppedAndCounted() {
        signIn();
        server->reply("POST", QStringLiteral("/v1/logs"), FakeReply::json(401, OrderedJson::object()));
        waitTask(reporter->report("Error", "once"));
        waitTask(reporter->report("Error", "once"));
        QCOMPARE(reports(*server).size(), 1);
        reporter->setBaseUrl(FakeServer::closedBaseUrl());
        waitTask(reporter->report("Error", "unreachable"));
        QCOMPARE(reporter->sentCount(), 2);
    }

    // A critical message raised while an upload is under way (as the network stack might) starts no
    // second upload.
    void uploadFailureDoesNotRecurse() {
        signIn();
        reporter->install();
        server->on("POST", QStringLiteral("/v1/logs"), [](const SeenRequest&) {
            QTest::ignoreMessage(QtCriticalMsg, "upload went wrong");
            qCritical("upload went wrong");
            return FakeReply::json(500, OrderedJson::object());
        });
        waitTask(reporter->report("Error", "first"));
        QCOMPARE(reporter->sentCount(), 1);
        QCOMPARE(reports(*server).size(), 1);
        reporter->uninstall();
    }

    void qtMessagesAreChainedAndCriticalOnesReported() {
        signIn();
        seenByPrevious.clear();
        const QtMessageHandler before = qInstallMessageHandler(previousHandler);
        reporter->install();
        QVERIFY(reporter->installed());
        qCWarning(lcLedger) << "just a warning";
        qCCritical(lcLedger) << "ledger broke";
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(seenByPrevious, (QStringList{"just a warning", "ledger broke"}));
        const OrderedJson body = reports(*server).value(0);
        QVERIFY(body["action"] == "QtCritical: ledger broke");
        QVERIFY(body["severity"] == "error");
        QVERIFY(body["context"]["library"] == "elmaro.ledger");
        QCOMPARE(reports(*server).size(), 1);

        reporter->uninstall();
        QVERIFY(!reporter->installed());
        qCCritical(lcLedger) << "after uninstall";
        QCOMPARE(seenByPrevious.last(), QStringLiteral("after uninstall"));
        QCOMPARE(reporter->sentCount(), 1);
        qInstallMessageHandler(before);
    }

    void escapesOfDetachedTasks() {
        signIn();
        reporter->detach(failing());
        QVERIFY(server->waitForRequests(1));
        const OrderedJson body = reports(*server).value(0);
        QVERIFY(body["action"] == "std::runtime_error: boom in a task");
        QVERIFY(body["severity"] == "critical");
    }

    void escapesOfEventHandlers() {
        signIn();
        auto* app = static_cast<ReportingApplication<QCoreApplication>*>(QCoreApplication::instance());
        app->setErrorReporter(reporter.get());
        Throwing target;
        QEvent event(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&target, &event), false);
        QVERIFY(server->waitForRequests(1));
        QVERIFY(reports(*server).value(0)["action"] == "std::runtime_error: boom in a handler");
        app->setErrorReporter(nullptr);
    }

    void qmlEngineErrors() {
        signIn();
        reporter->reportToolkitError(QStringLiteral("qrc:/Main.qml:12: ReferenceError: x is not defined"),
                                     QStringLiteral("qml"));
        QVERIFY(server->waitForRequests(1));
        const OrderedJson body = reports(*server).value(0);
        QVERIFY(body["action"] == "QmlError: qrc:/Main.qml:12: ReferenceError: x is not defined");
        QVERIFY(body["severity"] == "error");
        QVERIFY(body["context"]["library"] == "qml");
    }

    void onlyOneReporterHoldsTheHandler() {
        ErrorReporter other(testClientConfig());
        reporter->install();
        other.install();
        QVERIFY(reporter->installed());
        QVERIFY(!other.installed());
        reporter->uninstall();
    }
};

int main(int argc, char** argv) {
    ReportingApplication<QCoreApplication> app(argc, argv);
    TestErrorReporter test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_error_reporter.moc"
