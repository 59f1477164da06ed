#pragma once
// Sends each new uncaught error once to the server's log endpoint while a server account is signed in.
// Reached from: the Qt message handler (critical and fatal messages, chained to the previous handler),
// std::terminate (best effort), the QML engine's warnings (reportToolkitError), exceptions escaping
// event handlers (ReportingApplication) and detached tasks (detach). Diagnostics only: nothing waits for
// a report, a failed upload is dropped, and a report never starts another one.
//
// The only process-wide value is the pointer the C message and terminate handlers need, set by install
// and cleared by uninstall.

#include "core/network/http_client_config.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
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
    // Reports an exception without waiting.
    void reportException(std::exception_ptr error, QString severity = QStringLiteral("critical"),
                         std::optional<QString> where = std::nullopt);

    // Lets a task run on its own; whatever escapes it is reported.
    template <typename T> void detach(QCoro::Task<T>&& task) {
        guard(std::move(task), QPointer<ErrorReporter>(this));
    }

    // The de-duplication keys used so far in this run.
    int sentCount() const { return static_cast<int>(_sent.size()); }

    // "<type name>: <what()>" of an exception.
    static QString describe(std::exception_ptr error);

public slots:
    // For the QML engine's warnings (each QQmlError's text, and "qml" or the file as the library).
    void reportToolkitError(const QString& description, const QString& library);

private:
    template <typename T> static QCoro::Task<> guard(QCoro::Task<T> task, QPointer<ErrorReporter> reporter) {
        try {
            co_await task;
        } catch (...) {
            if (reporter) reporter->reportException(std::current_exception());
        }
    }
    static QCoro::Task<> upload(QPointer<ErrorReporter> self, QString baseUrl, QString token,
                                HttpClientConfig config, QByteArray body);
    static void handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static void handleTerminate();
    void onQtMessage(QtMsgType type, const QString& category, const QString& message);

    HttpClientConfig config_;
    std::optional<QString> baseUrl_;
    std::optional<QString> token_;
    QSet<QString> _sent;
    // Reports being built or uploaded; Qt messages meanwhile are not reported, so an upload's own
    // complaints cannot start another upload.
    int busy_ = 0;
    QtMessageHandler previousHandler_ = nullptr;
    std::terminate_handler previousTerminate_ = nullptr;
};

} // namespace elmaro
