// The error reporter: sent only while signed in, de-duplicated, at most 20 a run, cut for sending, with a
// stack from each way in (Qt's message handler, chained; detached tasks; event dispatch; the QML engine);
// Qt messages raised during an upload are queued behind it.

#include "core/errors/error_reporter.h"
#include "core/errors/reporting_application.h"
#include "core/errors/stack_trace.h"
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

// Needed for the table columns that hold an optional text, such as a missing token or a missing
// stack.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_LOGGING_CATEGORY(lcLedger, "elmaro.ledger")

namespace {

// Kept at file level because a Qt message handler is a plain function and cannot carry state of
// its own.
QStringList seenByPrevious;
void previousHandler(QtMsgType, const QMessageLogContext&, const QString& message) {
    seenByPrevious.append(message);
}

// The bodies of the log uploads in the order they arrived; requests to other paths are left out.
QList<OrderedJson> reports(const FakeServer& server) {
    QList<OrderedJson> out;
    for (const SeenRequest& r : server.requestsTo(QStringLiteral("/v1/logs")))
        out.append(r.json());
    return out;
}

// Throws after a co_await, so the exception leaves from inside the coroutine and is held by the
// task. It surfaces for whoever awaits the task, which for a detached one is the reporter.
QCoro::Task<int> failing() {
    co_await QCoro::Task<>([]() -> QCoro::Task<> { co_return; }());
    throw std::runtime_error("boom in a task");
}

class Throwing : public QObject {
public:
    bool event(QEvent* e) override {
        // User events throw and the others are handled as usual, so a test decides when the
        // exception happens.
        if (e->type() == QEvent::User) throw std::runtime_error("boom in a handler");
        return QObject::event(e);
    }
};

} // namespace

namespace elmaro::test {
// A frame of the program's own code, kept out of line so that the trace holds it.
[[gnu::noinline]] QString traceFromOwnCode() {
    // Taken into a local first, not returned directly, so that this function is still running
    // during the capture.
    const QString text = StackTrace::capture().text();
    asm volatile("" ::: "memory"); // no tail call: this frame stays on the stack while it is taken
    return text;
}
} // namespace elmaro::test

// A reporter under test sends to a fake server on this machine. Errors are fed in directly,
// through Qt's message handler, from a detached task, from event dispatch or as a QML error, and
// the uploads the server saw are compared. Apart from direct calls awaited with waitTask(),
// uploads run on their own, so those tests first wait for the server to count the requests.
class TestErrorReporter : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeServer> server;
    // Made anew for each run, as its count and its memory of sent errors last as long as the
    // object.
    std::unique_ptr<ErrorReporter> reporter;

    // The reporter needs both an address and a token before it sends; nothingWhileSignedOut()
    // leaves out one at a time.
    void signIn() {
        reporter->setBaseUrl(server->baseUrl());
        reporter->setToken(QStringLiteral("secret-token"));
    }

private slots:
    // QTest calls this before each test slot and before each row of a table, so no run sees the
    // count or the requests of another.
    void init() {
        server = std::make_unique<FakeServer>();
        reporter = std::make_unique<ErrorReporter>(testClientConfig());
    }
    // The reporter goes first, while the server it talks to still exists.
    void cleanup() {
        reporter.reset();
        server.reset();
    }

    void nothingWhileSignedOut_data() {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<bool>("withBase");
        QTest::newRow("no token") << std::optional<QString>() << true;
        // An empty token is treated like none at all.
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
        // Looks at all requests, not just the log path, so a stray call elsewhere would show up
        // too.
        QVERIFY(server->requests().isEmpty());
        // Not counted: once signed in, the same error goes out.
        signIn();
        // Same type and message as before. If the refused attempt had been remembered, this one
        // would be dropped as a duplicate.
        waitTask(reporter->report("Error", "one"));
        QCOMPARE(reports(*server).size(), 1);
    }

    void reportBody() {
        signIn();
        // 50 lines, ten more than are sent, so the cut can be seen.
        QStringList stack;
        for (int i = 1; i <= 50; ++i)
            stack.append(QStringLiteral("#%1 frame").arg(i));
        waitTask(
            reporter->report("TypeError", QString(300, 'x'), stack.join('\n'), "critical", QString("qml")));
        const QList<SeenRequest> seen = server->requestsTo(QStringLiteral("/v1/logs"));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].header("Authorization"), QByteArray("Bearer secret-token"));
        // The token belongs in the header alone and must not leak into the logged text.
        QVERIFY(!seen[0].body.contains("secret-token"));
        QCOMPARE(server->requests().size(), 1); // no pre-flight
        const OrderedJson body = seen[0].json();
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        // Also pins the order of the keys, which an ordered JSON object keeps.
        QCOMPARE(keys, (QStringList{"severity", "type", "source", "action", "description", "context"}));
        QVERIFY(body["severity"] == "critical");
        QVERIFY(body["type"] == "client");
        QVERIFY(body["source"] == "mobile");
        const QString action = QString::fromStdString(body["action"].get<std::string>());
        // "TypeError: " is 11 characters and the message 300, so 311 are cut to 255.
        QCOMPARE(action.size(), 255);
        QVERIFY(action.startsWith(QLatin1String("TypeError: xxx")));
        const QString description = QString::fromStdString(body["description"].get<std::string>());
        // The first 40 lines are kept, those nearest to the error.
        QCOMPARE(description, stack.mid(0, 40).join('\n'));
        QVERIFY(body["context"]["platform"] == "linux");
        // The value depends on the machine, so just its type is checked.
        QVERIFY(body["context"]["osVersion"].is_string());
        QVERIFY(body["context"]["library"] == "qml");
    }

    void withoutStackOrLibrary() {
        signIn();
        waitTask(reporter->report("Error", "plain"));
        const OrderedJson body = reports(*server).value(0);
        // A missing stack or library is sent as null, not as an empty text.
        QVERIFY(body["description"].is_null());
        QVERIFY(body["context"]["library"].is_null());
        // The severity used when the caller names none.
        QVERIFY(body["severity"] == "error");
    }

    void limitsAndDeduplication() {
        signIn();
        // All different, so nothing is dropped as a duplicate and the limit alone stops the last
        // five.
        for (int i = 0; i < 25; ++i)
            waitTask(reporter->report("Error", QStringLiteral("distinct %1").arg(i)));
        QCOMPARE(reports(*server).size(), 20);
        QCOMPARE(reporter->sentCount(), 20);
        // Still refused, both as a repeat and because the 20 are used up.
        waitTask(reporter->report("Error", "distinct 0"));
        QCOMPARE(reports(*server).size(), 20);
    }

    void sameFirst200CharactersCountOnce() {
        signIn();
        const QString prefix(193, 'p'); // "Error: " + 193 = 200
        // Duplicates are judged by the first 200 characters of type and message together. The two
        // endings start at character 201, so the second report counts as a repeat.
        waitTask(reporter->report("Error", prefix + "AAA"));
        waitTask(reporter->report("Error", prefix + "BBB"));
        waitTask(reporter->report("Error", "other"));
        waitTask(reporter->report("Error", "other"));
        // One for the shared prefix and one for "other".
        QCOMPARE(reports(*server).size(), 2);
    }

    void failedUploadIsDroppedAndCounted() {
        signIn();
        // The upload is refused, which must not lead to another try, nor let the same error
        // through later.
        server->reply("POST", QStringLiteral("/v1/logs"), FakeReply::json(401, OrderedJson::object()));
        waitTask(reporter->report("Error", "once"));
        waitTask(reporter->report("Error", "once"));
        QCOMPARE(reports(*server).size(), 1);
        // Nothing listens at this address, so the upload fails before any response. It still adds
        // to the count, giving 2.
        reporter->setBaseUrl(FakeServer::closedBaseUrl());
        waitTask(reporter->report("Error", "unreachable"));
        QCOMPARE(reporter->sentCount(), 2);
    }

    // Critical messages raised while an upload is under way (as the network stack's might be) wait for it
    // and then go out one after another, each once; the same complaint from those uploads is not sent
    // again, so nothing recurses.
    void criticalsDuringUploadAreSentAfterIt() {
        signIn();
        // From here on qCritical() reaches the reporter, which is how the server's handler below
        // can raise errors in the middle of an upload.
        reporter->install();
        int uploads = 0;
        int sentDuringFirst = -1;
        server->on("POST", QStringLiteral("/v1/logs"), [&](const SeenRequest&) {
            // Each call covers one message, so it is repeated for each critical raised; QTest
            // fails the test if an announced message never comes.
            QTest::ignoreMessage(QtCriticalMsg, "upload went wrong");
            qCritical("upload went wrong");
            // The ledger messages belong to the first upload alone, while the complaint above
            // returns with each upload and has to be dropped as a duplicate.
            if (++uploads == 1) {
                QTest::ignoreMessage(QtCriticalMsg, "ledger broke");
                QTest::ignoreMessage(QtCriticalMsg, "ledger broke");
                qCritical("ledger broke");
                qCritical("ledger broke");
                // Read while the first upload is still open: a count above 1 would mean that a
                // queued message had started its own upload.
                sentDuringFirst = reporter->sentCount();
            }
            // A failed upload must not stop the queue behind it.
            return FakeReply::json(500, OrderedJson::object());
        });
        waitTask(reporter->report("Error", "first"));
        // waitTask() covers the first report; the two queued ones follow by themselves, so the
        // server is waited for.
        QVERIFY(server->waitForRequests(3));
        QCOMPARE(sentDuringFirst, 1); // nothing else started while the first upload ran
        QStringList actions;
        for (const OrderedJson& body : reports(*server))
            actions.append(QString::fromStdString(body["action"].get<std::string>()));
        // They leave in the order they were raised, and the second "ledger broke" is gone.
        QCOMPARE(actions,
                 (QStringList{"Error: first", "QtCritical: upload went wrong", "QtCritical: ledger broke"}));
        QCOMPARE(reporter->sentCount(), 3);
        // The queued ones count toward the 20 and are not sent twice.
        QTest::ignoreMessage(QtCriticalMsg, "ledger broke");
        qCritical("ledger broke");
        // A new error sent after the repeat: a total of 4 shows that the repeat did not go out,
        // whereas checking at once could miss a late upload.
        waitTask(reporter->report("Error", "last"));
        QCOMPARE(reports(*server).size(), 4);
        reporter->uninstall();
    }

    void qtMessagesAreChainedAndCriticalOnesReported() {
        signIn();
        seenByPrevious.clear();
        // Must be in place before install(), since the reporter passes messages on to the handler
        // it finds there. The old one is kept to be put back at the end.
        const QtMessageHandler before = qInstallMessageHandler(previousHandler);
        reporter->install();
        QVERIFY(reporter->installed());
        qCWarning(lcLedger) << "just a warning";
        qCCritical(lcLedger) << "ledger broke";
        QVERIFY(server->waitForRequests(1));
        // Both messages were passed on, so the reporter adds to the normal log and does not
        // replace it.
        QCOMPARE(seenByPrevious, (QStringList{"just a warning", "ledger broke"}));
        const OrderedJson body = reports(*server).value(0);
        QVERIFY(body["action"] == "QtCritical: ledger broke");
        QVERIFY(body["severity"] == "error");
        // The logging category serves as the library.
        QVERIFY(body["context"]["library"] == "elmaro.ledger");
        // The warning came first and was not uploaded; critical messages are.
        QCOMPARE(reports(*server).size(), 1);

        reporter->uninstall();
        QVERIFY(!reporter->installed());
        // The earlier handler is active again and gets the message directly, while the count stays
        // at 1.
        qCCritical(lcLedger) << "after uninstall";
        QCOMPARE(seenByPrevious.last(), QStringLiteral("after uninstall"));
        QCOMPARE(reporter->sentCount(), 1);
        qInstallMessageHandler(before);
    }

    void escapesOfDetachedTasks() {
        signIn();
        // Nobody awaits the task, so without the reporter its exception would go unseen.
        reporter->detach(failing());
        QVERIFY(server->waitForRequests(1));
        const OrderedJson body = reports(*server).value(0);
        // The action is made of the exception's type name and its what() text.
        QVERIFY(body["action"] == "std::runtime_error: boom in a task");
        // An escaped exception is rated higher than a critical Qt message, which goes out as
        // "error".
        QVERIFY(body["severity"] == "critical");
    }

    void escapesOfEventHandlers() {
        signIn();
        // The cast holds because main() creates an application of exactly this type.
        auto* app = static_cast<ReportingApplication<QCoreApplication>*>(QCoreApplication::instance());
        app->setErrorReporter(reporter.get());
        Throwing target;
        QEvent event(QEvent::User);
        // The exception is caught inside the dispatch: sendEvent() returns false, as for an event
        // not handled, and the program goes on.
        QCOMPARE(QCoreApplication::sendEvent(&target, &event), false);
        QVERIFY(server->waitForRequests(1));
        QVERIFY(reports(*server).value(0)["action"] == "std::runtime_error: boom in a handler");
        // The application outlives this test's reporter, which cleanup() destroys, so the pointer
        // is taken back.
        app->setErrorReporter(nullptr);
    }

    void qmlEngineErrors_data() {
        QTest::addColumn<QUrl>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("library");
        QTest::addColumn<std::optional<QString>>("stack");
        // The library is the file name without its path; the stack is the full address followed by
        // the line.
        QTest::newRow("file and line") << QUrl("qrc:/qt/qml/Elmaro/Main.qml") << 12 << "Main.qml"
                                       << std::optional<QString>("qrc:/qt/qml/Elmaro/Main.qml:12");
        // A line of -1 means unknown, and the stack then ends without a colon and number.
        QTest::newRow("file without line") << QUrl("qrc:/qt/qml/Elmaro/Main.qml") << -1 << "Main.qml"
                                           << std::optional<QString>("qrc:/qt/qml/Elmaro/Main.qml");
        // With no file there is nothing to point at: the library falls back to "qml" and no stack
        // is sent.
        QTest::newRow("no file") << QUrl() << 0 << "qml" << std::optional<QString>();
    }
    void qmlEngineErrors() {
        QFETCH(QUrl, file);
        QFETCH(int, line);
        QFETCH(QString, library);
        QFETCH(std::optional<QString>, stack);
        signIn();
        reporter->reportToolkitError(QStringLiteral("ReferenceError: x is not defined"), file, line);
        QVERIFY(server->waitForRequests(1));
        const OrderedJson body = reports(*server).value(0);
        QVERIFY(body["action"] == "QmlError: ReferenceError: x is not defined");
        QVERIFY(body["severity"] == "error");
        QCOMPARE(QString::fromStdString(body["context"]["library"].get<std::string>()), library);
        // An absent stack has to arrive as JSON null, so the two cases need different checks.
        if (stack)
            QCOMPARE(QString::fromStdString(body["description"].get<std::string>()), *stack);
        else
            QVERIFY(body["description"].is_null());
    }

    // Each way in sends a stack of at most 40 lines that shows where the error came from: the code that
    // logged, the place a detached task was started, the dispatch an exception escaped from.
    void stacks_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("shows");
        QTest::newRow("Qt critical message") << "critical" << "QMessageLogger::critical";
        // Ends in a colon because the line number is not known here; stacks() appends it.
        QTest::newRow("detached task") << "detached" << "started at tests/network/test_error_reporter.cpp:";
        QTest::newRow("event handler") << "handler" << "QCoreApplication::notifyInternal2";
    }
    void stacks() {
        QFETCH(QString, source);
        QFETCH(QString, shows);
        signIn();
        // Stays 0 for the other two sources, which skips the check of the starting line.
        int detachedOn = 0;
        auto* app = static_cast<ReportingApplication<QCoreApplication>*>(QCoreApplication::instance());
        if (source == "critical") {
            reporter->install();
            QTest::ignoreMessage(QtCriticalMsg, "stack wanted");
            qCritical("stack wanted");
            reporter->uninstall();
        } else if (source == "detached") {
            // The detach() call has to stay on the very next line. Anything put between the two,
            // even a comment, makes the expected number wrong.
            detachedOn = __LINE__ + 1;
            reporter->detach(failing());
        } else {
            app->setErrorReporter(reporter.get());
            Throwing target;
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&target, &event);
            app->setErrorReporter(nullptr);
        }
        QVERIFY(server->waitForRequests(1));
        const OrderedJson body = reports(*server).value(0);
        QVERIFY(body["description"].is_string());
        const QString stack = QString::fromStdString(body["description"].get<std::string>());
        const QStringList lines = stack.split('\n');
        // The whole stack is printed on failure, since frames differ between builds and a bare
        // "false" would not help.
        QVERIFY2(stack.contains(shows), qPrintable(stack));
        QVERIFY(lines.size() > 1);
        QVERIFY(lines.size() <= ErrorReporter::stackLines);
        // For a detached task the first line names the file and line of the detach() call, as the
        // coroutine's own frames no longer show who started it.
        if (detachedOn) QVERIFY(lines.first().startsWith(shows + QString::number(detachedOn) + " ("));
        // The first line is left out because it may be that "started at" line; the rest must be
        // numbered frames.
        for (const QString& frame : lines.mid(1))
            QVERIFY2(frame.startsWith('#'), qPrintable(frame));
        QVERIFY(!server->requestsTo(QStringLiteral("/v1/logs")).first().body.contains("secret-token"));
    }

    // The program exports the symbols of its own code, so a frame there is named, as the toolkit's are.
    void stackNamesTheProgramsOwnFunctions() {
        const QString stack = traceFromOwnCode();
        // The function itself must be frame 0, so capture() leaves out its own frames. The offset
        // after +0x varies with the build and is not compared.
        QVERIFY2(stack.startsWith(QStringLiteral("#0 elmaro::test::traceFromOwnCode()+0x")), qPrintable(stack));
    }

    void onlyOneReporterHoldsTheHandler() {
        ErrorReporter other(testClientConfig());
        reporter->install();
        // The second install() has no effect while another reporter holds the handler, so messages
        // are not reported twice.
        other.install();
        QVERIFY(reporter->installed());
        QVERIFY(!other.installed());
        reporter->uninstall();
    }
};

// Written out instead of using a QTest macro, because the tests on event handlers need the
// reporting application, whose dispatch catches what they throw. The result of qExec() is the exit
// code, 0 when all tests pass.
int main(int argc, char** argv) {
    ReportingApplication<QCoreApplication> app(argc, argv);
    TestErrorReporter test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_error_reporter.moc"
