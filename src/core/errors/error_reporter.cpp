/*
 * Gathers errors from Qt's message handler, the terminate handler and direct calls, and posts each
 * new one as JSON to the log endpoint. These paths meet in send, which drops repeats, counts the
 * report and keeps busy_ raised during the upload. Qt messages arriving meanwhile wait in queued_,
 * which is worked off when send finishes. The set, the queue and busy_ have no lock, so the Qt
 * handler passes messages from other threads to the reporter's own thread.
 */
#include "core/errors/error_reporter.h"

#include "core/device/device_identity.h"
#include "core/json/record.h"
#include "core/network/http_client.h"

#include <QSysInfo>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace elmaro {

namespace {

// The static handlers get no object argument and find the reporter here. It is atomic because a
// message can be logged on any thread.
std::atomic<ErrorReporter*> installedReporter{nullptr};

QString typeName(const std::type_info& type) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && name) {
        QString out = QString::fromUtf8(name);
        std::free(name);
        return out;
    }
    // free accepts null, so a failed demangling needs no check.
    std::free(name);
#endif
    return QString::fromUtf8(type.name());
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

} // namespace

ErrorReporter::ErrorReporter(HttpClientConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)) {}

ErrorReporter::~ErrorReporter() {
    uninstall();
}

void ErrorReporter::install() {
    ErrorReporter* expected = nullptr;
    // A second install, by this or another reporter, changes nothing. Without this check
    // handleQtMessage could be saved as its own previous handler and call itself without end.
    if (!installedReporter.compare_exchange_strong(expected, this)) return;
    previousHandler_ = qInstallMessageHandler(&ErrorReporter::handleQtMessage);
    previousTerminate_ = std::set_terminate(&ErrorReporter::handleTerminate);
}

void ErrorReporter::uninstall() {
    // The destructor calls this for every reporter, so one that holds no hooks must leave
    // another's in place.
    if (installedReporter.load() != this) return;
    qInstallMessageHandler(previousHandler_);
    std::set_terminate(previousTerminate_);
    installedReporter.store(nullptr);
}

bool ErrorReporter::installed() const {
    return installedReporter.load() == this;
}

QString ErrorReporter::describe(std::exception_ptr error) {
    try {
        // Needs a non-null pointer; reportException checks for that before it calls here.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return typeName(typeid(e)) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception: ");
    }
}

void ErrorReporter::reportException(std::exception_ptr error, QString severity, std::optional<QString> where,
                                    std::optional<StackTrace> stack) {
    if (!error) return;
    const QString text = describe(error);
    // Splits at the first ": ", which describe puts after the type: "std::runtime_error: a: b"
    // becomes the type "std::runtime_error" and the message "a: b".
    const qsizetype colon = text.indexOf(QStringLiteral(": "));
    auto task =
        send(text.left(colon), text.mid(colon + 2), stack ? std::move(*stack) : StackTrace::capture(1),
             std::move(severity), std::move(where));
    Q_UNUSED(task); // runs on its own
}

void ErrorReporter::reportToolkitError(const QString& description, const QUrl& file, int line) {
    // Without a file the trace stays empty, and the report's description is then null.
    StackTrace stack;
    if (!file.isEmpty()) {
        QString place = file.toString();
        if (line > 0) place += QLatin1Char(':') + QString::number(line);
        stack = StackTrace::ofText(std::move(place));
    }
    auto task = send(QStringLiteral("QmlError"), description, std::move(stack), QStringLiteral("error"),
                     file.isEmpty() ? QStringLiteral("qml") : file.fileName());
    Q_UNUSED(task);
}

QCoro::Task<> ErrorReporter::report(QString type, QString message, std::optional<QString> stack,
                                    QString severity, std::optional<QString> where) {
    return send(std::move(type), std::move(message), stack ? StackTrace::ofText(*stack) : StackTrace(),
                std::move(severity), std::move(where));
}

QString ErrorReporter::keyOf(const QString& type, const QString& message) {
    return (type + QStringLiteral(": ") + message).left(keyLength);
}

bool ErrorReporter::accepts(const QString& key) const {
    if (!token_ || !baseUrl_ || token_->isEmpty() || baseUrl_->isEmpty()) return false;
    return _sent.size() < maxReports && !_sent.contains(key);
}

QCoro::Task<> ErrorReporter::send(QString type, QString message, StackTrace stack, QString severity,
                                  std::optional<QString> where) {
    const QString text = type + QStringLiteral(": ") + message;
    // Errors alike in their first 200 characters of type and message count as the same one.
    const QString key = text.left(keyLength);
    if (!accepts(key)) co_return;
    _sent.insert(key); // before sending, so a failed upload also counts
    // Raised before the report is built, so a Qt message logged by the steps below is queued
    // instead of starting another upload from inside this one.
    ++busy_;

    OrderedJson context = OrderedJson::object();
    context["platform"] = utf8(DeviceIdentity::osName());
    context["osVersion"] = utf8(QSysInfo::prettyProductName());
    context["library"] = where ? OrderedJson(utf8(*where)) : OrderedJson(nullptr);
    OrderedJson body = OrderedJson::object();
    body["severity"] = utf8(severity);
    body["type"] = "client";
    body["source"] = "mobile";
    body["action"] = utf8(text.left(actionLength));
    if (!stack.empty()) {
        const QStringList lines = stack.text().split(QLatin1Char('\n'));
        body["description"] = utf8(lines.mid(0, stackLines).join(QLatin1Char('\n')));
    } else {
        body["description"] = nullptr;
    }
    body["context"] = std::move(context);

    // The reporter may be destroyed during the upload. upload is static and takes its arguments by
    // value, so it does not need the object, and the guarded pointer tells afterwards whether
    // members may still be touched.
    QPointer<ErrorReporter> self(this);
    // With the replace handler, dump substitutes invalid UTF-8 instead of throwing.
    auto uploading =
        upload(*baseUrl_, *token_, config_,
               QByteArray::fromStdString(body.dump(-1, ' ', false, OrderedJson::error_handler_t::replace)));
    co_await uploading;
    if (!self) co_return;
    // Reached after a failed upload as well, because upload swallows what is thrown; otherwise
    // busy_ would stay up and the queue would never move.
    --busy_;
    sendQueued();
}

QCoro::Task<> ErrorReporter::upload(QString baseUrl, QString token, HttpClientConfig config,
                                    QByteArray body) {
    try {
        // No expired-session hook: a 401 here signs nobody out.
        const HttpClient client = createDio(std::move(baseUrl), config, std::move(token));
        HttpRequest request = HttpRequest::get(QStringLiteral("/v1/logs"));
        request.method = "POST";
        request.body = std::move(body);
        auto sending = client.send(std::move(request));
        co_await sending;
    } catch (...) {
        // Dropped: the key stays counted, so this error is not tried again in this run.
    }
}

void ErrorReporter::onQtMessage(QtMsgType type, const QString& category, const QString& message,
                                StackTrace stack) {
    const QString name = type == QtFatalMsg ? QStringLiteral("QtFatal") : QStringLiteral("QtCritical");
    if (busy_ == 0) {
        auto task = send(name, message, std::move(stack), QStringLiteral("error"), category);
        Q_UNUSED(task);
        return;
    }
    // A report is being built or uploaded, and may be what complained: this message waits its turn.
    const QString key = keyOf(name, message);
    // Waiting messages use up the limit too: with 15 sent and 5 queued, a further one is dropped.
    if (!accepts(key) || _sent.size() + queued_.size() >= maxReports) return;
    // Waiting keys are not in _sent yet, so accepts cannot see these repeats.
    for (const QueuedMessage& waiting : queued_)
        if (waiting.key == key) return;
    queued_.append(QueuedMessage{key, name, message, category, std::move(stack)});
}

// A message that send turns down, for example after a sign-out, leaves busy_ at 0, so the loop
// goes on to the next one.
void ErrorReporter::sendQueued() {
    // One at a time: a message raised by this upload queues behind the rest.
    while (busy_ == 0 && !queued_.isEmpty()) {
        QueuedMessage next = queued_.takeFirst();
        auto task =
            send(next.type, next.message, std::move(next.stack), QStringLiteral("error"), next.category);
        Q_UNUSED(task);
    }
}

void ErrorReporter::handleQtMessage(QtMsgType type, const QMessageLogContext& context,
                                    const QString& message) {
    ErrorReporter* reporter = installedReporter.load();
    if (!reporter) return;
    // The earlier handler sees every message type, including those that are not reported below.
    if (reporter->previousHandler_) reporter->previousHandler_(type, context, message);
    if (type != QtCriticalMsg && type != QtFatalMsg) return;
    const QString category = QString::fromUtf8(context.category ? context.category : "default");
    StackTrace stack = StackTrace::capture(1); // from the code that logged, without this handler
    if (QThread::currentThread() == reporter->thread()) {
        reporter->onQtMessage(type, category, message, std::move(stack));
    } else {
        // The stack was already taken on the logging thread and travels with the message. With the
        // reporter as context object, Qt discards the call if the reporter is destroyed before it
        // runs.
        QMetaObject::invokeMethod(
            reporter,
            [reporter, type, category, message, stack = std::move(stack)] {
                reporter->onQtMessage(type, category, message, stack);
            },
            Qt::QueuedConnection);
    }
}

void ErrorReporter::handleTerminate() {
    ErrorReporter* reporter = installedReporter.load();
    std::terminate_handler previous = reporter ? reporter->previousTerminate_ : nullptr;
    // Best effort: the upload starts, but the process ends before it can finish.
    if (reporter && QThread::currentThread() == reporter->thread()) {
        // There may be no current exception, as when std::terminate is called directly; then there
        // is nothing to report.
        if (auto error = std::current_exception()) reporter->reportException(error);
    }
    if (previous) previous();
    // A terminate handler must not return, so this covers a previous handler that is absent or
    // comes back.
    std::abort();
}

} // namespace elmaro
