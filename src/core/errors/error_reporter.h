#pragma once
// Sends each new uncaught error once to the server's log endpoint while a server account is signed in.
// Reached from: the Qt message handler (critical and fatal messages, chained to the previous handler),
// std::terminate (best effort), the QML engine's warnings (reportToolkitError), exceptions escaping
// event handlers (ReportingApplication) and detached tasks (detach). Each report carries a stack: the
// backtrace where the error was seen, the QML file and line, or where a detached task was started.
// Diagnostics only: nothing waits for a report and a failed upload is dropped. A Qt message that arrives
// while a report is being built or uploaded (perhaps the upload's own complaint) waits in a queue and is
// sent once nothing is in flight, so it is neither lost nor able to start uploads without end.
//
// The only process-wide value is the pointer the C message and terminate handlers need, set by install
// and cleared by uninstall.

#include "core/errors/source_place.h"
#include "core/errors/stack_trace.h"
#include "core/network/http_client_config.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class ErrorReporter : public QObject {
    Q_OBJECT
public:
    static constexpr int maxReports = 20;
    static constexpr int keyLength = 200;
    static constexpr int actionLength = 255;
    static constexpr int stackLines = 40;

    explicit ErrorReporter(HttpClientConfig config, QObject* parent = nullptr);
    ~ErrorReporter() override;

    // Hooks the Qt message handler and the terminate handler; uninstall puts the previous ones back.
    void install();
    void uninstall();
    bool installed() const;

    // Given on every change of the authentication state: both none while signed out or in the demo.
    void setBaseUrl(std::optional<QString> baseUrl) { baseUrl_ = std::move(baseUrl); }
    void setToken(std::optional<QString> token) { token_ = std::move(token); }

    // Posts "<typeName>: <text>" unless signed out, already sent, or 20 were sent; never raises.
    QCoro::Task<> report(QString typeName, QString text, std::optional<QString> stack = std::nullopt,
                         QString severity = QStringLiteral("error"),
                         std::optional<QString> where = std::nullopt);
    // Reports an exception without waiting, with the given stack or else the caller's.
    void reportException(std::exception_ptr error, QString severity = QStringLiteral("critical"),
                         std::optional<QString> where = std::nullopt,
                         std::optional<StackTrace> stack = std::nullopt);

    // Lets a task run on its own; whatever escapes it is reported with the place the task was started.
    template <typename T>
    void detach(QCoro::Task<T>&& task, SourcePlace started = SourcePlace::current()) {
        guard(std::move(task), QPointer<ErrorReporter>(this), StackTrace::capture(), started);
    }

    // The de-duplication keys used so far in this run.
    int sentCount() const { return static_cast<int>(_sent.size()); }

    // "<type name>: <what()>" of an exception.
    static QString describe(std::exception_ptr error);

public slots:
    // For the QML engine's warnings: a QQmlError's description, file and line. The library is the file's
    // name ("qml" without a file) and the stack is "<file>:<line>".
    void reportToolkitError(const QString& description, const QUrl& file, int line);

private:
    struct QueuedMessage {
        QString key;
        QString type;
        QString message;
        QString category;
        StackTrace stack;
    };

    template <typename T>
    static QCoro::Task<> guard(QCoro::Task<T> task, QPointer<ErrorReporter> reporter, StackTrace started,
                               SourcePlace where) {
        try {
            co_await task;
        } catch (...) {
            if (reporter)
                reporter->reportException(
                    std::current_exception(), QStringLiteral("critical"), std::nullopt,
                    started.withHead(QStringLiteral("started at ") + StackTrace::place(where)));
        }
    }
    static QString keyOf(const QString& type, const QString& message);
    // Signed in, fewer than 20 sent and this key not among them.
    bool accepts(const QString& key) const;
    QCoro::Task<> send(QString type, QString message, StackTrace stack, QString severity,
                       std::optional<QString> where);
    static QCoro::Task<> upload(QString baseUrl, QString token, HttpClientConfig config, QByteArray body);
    static void handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static void handleTerminate();
    void onQtMessage(QtMsgType type, const QString& category, const QString& message, StackTrace stack);
    void sendQueued();

    HttpClientConfig config_;
    std::optional<QString> baseUrl_;
    std::optional<QString> token_;
    QSet<QString> _sent;
    // Reports being built or uploaded.
    int busy_ = 0;
    // Qt messages that arrived while busy, in order, each key once; sent one at a time when idle.
    QList<QueuedMessage> queued_;
    QtMessageHandler previousHandler_ = nullptr;
    std::terminate_handler previousTerminate_ = nullptr;
};

} // namespace elmaro
