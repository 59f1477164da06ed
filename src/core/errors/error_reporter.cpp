#include "core/errors/error_reporter.h"

#include "core/device/device_identity.h"
#include "core/network/http_client.h"
#include "core/json/record.h"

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
    if (!installedReporter.compare_exchange_strong(expected, this)) return;
    previousHandler_ = qInstallMessageHandler(&ErrorReporter::handleQtMessage);
    previousTerminate_ = std::set_terminate(&ErrorReporter::handleTerminate);
}

void ErrorReporter::uninstall() {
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
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return typeName(typeid(e)) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception: ");
    }
}

void ErrorReporter::reportException(std::exception_ptr error, QString severity,
                                    std::optional<QString> where) {
    if (!error) return;
    const QString text = describe(error);
    const qsizetype colon = text.indexOf(QStringLiteral(": "));
    auto task =
        report(text.left(colon), text.mid(colon + 2), std::nullopt, std::move(severity), std::move(where));
    Q_UNUSED(task); // runs on its own
}

void ErrorReporter::reportToolkitError(const QString& description, const QString& library) {
    auto task =
        report(QStringLiteral("QmlError"), description, std::nullopt, QStringLiteral("error"), library);
    Q_UNUSED(task);
}

QCoro::Task<> ErrorReporter::report(QString type, QString message, std::optional<QString> stack,
                                    QString severity, std::optional<QString> where) {
    if (!token_ || !baseUrl_ || token_->isEmpty() || baseUrl_->isEmpty()) co_return;
    const QString text = type + QStringLiteral(": ") + message;
    const QString key = text.left(keyLength);
    if (_sent.size() >= maxReports || _sent.contains(key)) co_return;
    _sent.insert(key);

    OrderedJson context = OrderedJson::object();
    context["platform"] = utf8(DeviceIdentity::osName());
    context["osVersion"] = utf8(QSysInfo::prettyProductName());
    context["library"] = where ? OrderedJson(utf8(*where)) : OrderedJson(nullptr);
    OrderedJson body = OrderedJson::object();
    body["severity"] = utf8(severity);
    body["type"] = "client";
    body["source"] = "mobile";
    body["action"] = utf8(text.left(actionLength));
    if (stack) {
        const QStringList lines = stack->split(QLatin1Char('\n'));
        body["description"] = utf8(lines.mid(0, stackLines).join(QLatin1Char('\n')));
    } else {
        body["description"] = nullptr;
    }
    body["context"] = std::move(context);

    co_await upload(
        QPointer<ErrorReporter>(this), *baseUrl_, *token_, config_,
        QByteArray::fromStdString(body.dump(-1, ' ', false, OrderedJson::error_handler_t::replace)));
}

QCoro::Task<> ErrorReporter::upload(QPointer<ErrorReporter> self, QString baseUrl, QString token,
                                    HttpClientConfig config, QByteArray body) {
    ++self->busy_;
    try {
        // No expired-session hook: a 401 here signs nobody out.
        const HttpClient client = createDio(std::move(baseUrl), config, std::move(token));
        HttpRequest request = HttpRequest::get(QStringLiteral("/v1/logs"));
        request.method = "POST";
        request.body = std::move(body);
        co_await client.send(std::move(request));
    } catch (...) {
        // Dropped: the key stays counted, so this error is not tried again in this run.
    }
    if (self) --self->busy_;
}

void ErrorReporter::onQtMessage(QtMsgType type, const QString& category, const QString& message) {
    if (busy_ > 0) return;
    ++busy_;
    auto task = report(type == QtFatalMsg ? QStringLiteral("QtFatal") : QStringLiteral("QtCritical"), message,
                       std::nullopt, QStringLiteral("error"), category);
    Q_UNUSED(task);
    --busy_;
}

void ErrorReporter::handleQtMessage(QtMsgType type, const QMessageLogContext& context,
                                    const QString& message) {
    ErrorReporter* reporter = installedReporter.load();
    if (!reporter) return;
    if (reporter->previousHandler_) reporter->previousHandler_(type, context, message);
    if (type != QtCriticalMsg && type != QtFatalMsg) return;
    const QString category = QString::fromUtf8(context.category ? context.category : "default");
    if (QThread::currentThread() == reporter->thread()) {
        reporter->onQtMessage(type, category, message);
    } else {
        QMetaObject::invokeMethod(
            reporter, [reporter, type, category, message] { reporter->onQtMessage(type, category, message); },
            Qt::QueuedConnection);
    }
}

void ErrorReporter::handleTerminate() {
    ErrorReporter* reporter = installedReporter.load();
    std::terminate_handler previous = reporter ? reporter->previousTerminate_ : nullptr;
    // Best effort: the upload starts, but the process ends before it can finish.
    if (reporter && QThread::currentThread() == reporter->thread()) {
        if (auto error = std::current_exception()) reporter->reportException(error);
    }
    if (previous) previous();
    std::abort();
}

} // namespace elmaro
