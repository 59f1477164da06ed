#include "core/network/http_client.h"

#include "core/json/json_read.h"
#include "core/network/request_deadline.h"
#include "core/network/transfer_watchdog.h"
#include "core/network/transport_error.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

namespace elmaro {

struct HttpClient::State {
    QString baseUrl;
    HttpClientConfig config;
    std::optional<QString> token;
    std::function<void()> onUnauthorized;
    QNetworkAccessManager* network = nullptr;

    QNetworkAccessManager& manager() {
        if (!network) network = new QNetworkAccessManager;
        return *network;
    }

    // The last copy of a client often goes inside a reply's own signal (the request's coroutine resumes in
    // "finished" and returns): the manager and the replies it owns are deleted once that signal is over.
    ~State() {
        if (network) network->deleteLater();
    }
};

namespace {

constexpr int maxRedirects = 5;
// What Qt's network thread may hold of an answer before we take it: with a limit it reads on only as we
// drain it, so the size cap holds however fast the bytes come.
constexpr qint64 readAhead = 256 * 1024;

struct DeleteLater {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// Answers up to this size decode where they arrive; larger ones on a worker thread, off the interface's.
constexpr qsizetype decodeInPlaceBytes = 64 * 1024;

OrderedJson decodeBodyNow(const QByteArray& bytes) {
    return HttpClient::decodeBody(bytes);
}

QCoro::Task<OrderedJson> decodeBody(QByteArray bytes) {
    if (bytes.size() <= decodeInPlaceBytes) co_return decodeBodyNow(bytes);
    // A shared pointer, so the tree is handed over, never copied, when the future gives its result.
    QFuture<std::shared_ptr<OrderedJson>> decoding = QtConcurrent::run(
        [bytes = std::move(bytes)] { return std::make_shared<OrderedJson>(decodeBodyNow(bytes)); });
    const std::shared_ptr<OrderedJson> decoded = co_await decoding;
    co_return std::move(*decoded);
}

} // namespace

OrderedJson HttpClient::decodeBody(const QByteArray& bytes) {
    if (bytes.isEmpty()) return nullptr;
    try {
        return decodeJsonValue(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    } catch (const OrderedJson::exception&) {
        // Not JSON (or nested beyond any wire format): the raw text, with malformed UTF-8 replaced.
        return QString::fromUtf8(bytes).toStdString();
    }
}

namespace {

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const QString scheme = a.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort) == b.port(defaultPort);
}

TransportError::Kind kindOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::TimeoutError:
        return TransportError::Kind::connectionTimeout;
    case QNetworkReply::OperationCanceledError:
        return TransportError::Kind::cancelled;
    case QNetworkReply::SslHandshakeFailedError:
        return TransportError::Kind::badCertificate;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
        return TransportError::Kind::connectionFailure;
    default:
        if (error >= QNetworkReply::ProxyConnectionRefusedError && error <= QNetworkReply::UnknownProxyError)
            return TransportError::Kind::connectionFailure;
        return TransportError::Kind::other;
    }
}

// Errors that Qt derives from the answer's status rather than from the transport.
bool isStatusError(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::NoError ||
           (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownServerError &&
            error != QNetworkReply::ProtocolUnknownError && error != QNetworkReply::ProtocolFailure);
}

// Whether the connection closed before the announced length came in. Qt may end such an answer as complete
// when it sees the close after the bytes it had, so it is checked here; a compressed body is counted by Qt
// after it is unpacked, so only an uncompressed one can be compared with its Content-Length.
bool cutShort(const QNetworkReply& reply, const QByteArray& method, int status, qsizetype received) {
    if (method == "HEAD" || status == 204 || status == 304) return false;
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") return false;
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    return announced.isValid() && received < announced.toLongLong();
}

QUrl requestUrl(const QString& baseUrl, const HttpRequest& request) {
    QString text = baseUrl;
    QString path = request.path;
    if (!path.isEmpty() && !path.startsWith(QLatin1Char('/')) && !text.endsWith(QLatin1Char('/')))
        text.append(QLatin1Char('/'));
    else if (path.startsWith(QLatin1Char('/')) && text.endsWith(QLatin1Char('/')))
        path.remove(0, 1);
    text.append(path);
    if (!request.query.isEmpty()) {
        QByteArray query;
        for (const auto& [key, value] : request.query) {
            if (!query.isEmpty()) query.append('&');
            query.append(QUrl::toPercentEncoding(key)).append('=').append(QUrl::toPercentEncoding(value));
        }
        text.append(QLatin1Char('?')).append(QString::fromLatin1(query));
    }
    return QUrl(text, QUrl::TolerantMode);
}

struct Limits {
    std::chrono::milliseconds connect, send, receive, overall;
};

// The last hop's status and bytes, not yet decoded.
struct RawAnswer {
    int status = 0;
    QByteArray bytes;
};

// One exchange without steps, following same-origin redirects of GET and HEAD, within one deadline.
QCoro::Task<RawAnswer> exchange(std::shared_ptr<HttpClient::State> d, HttpRequest request, Limits limits) {
    RequestDeadline deadline(*d->config.timers, limits.overall);
    QUrl url = requestUrl(d->baseUrl, request);
    for (int hop = 0;; ++hop) {
        QNetworkRequest req(url);
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        for (const auto& [name, value] : request.headers)
            req.setRawHeader(name, value);
        if (request.body) req.setRawHeader("Content-Type", "application/json");

        std::unique_ptr<QNetworkReply, DeleteLater> reply(
            request.body ? d->manager().sendCustomRequest(req, request.method, *request.body)
                         : d->manager().sendCustomRequest(req, request.method));
        TransferWatchdog watchdog(reply.get(), *d->config.timers, request.body.has_value(), limits.connect,
                                  limits.send, limits.receive, d->config.maxAnswerBytes);
        deadline.watch(reply.get());
        reply->setReadBufferSize(readAhead);
        QByteArray bytes;
        QObject::connect(reply.get(), &QNetworkReply::readyRead, &watchdog,
                         [&bytes, r = reply.get()] { bytes.append(r->readAll()); });
        co_await reply.get();

        if (auto fired = watchdog.fired()) throw TransportError(*fired);
        // An answer still coming in at the deadline ends as a late one does.
        if (deadline.passed()) throw TransportError(TransportError::Kind::receiveTimeout);
        const QNetworkReply::NetworkError error = reply->error();
        const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!statusValue.isValid() || !isStatusError(error)) throw TransportError(kindOf(error));

        const int status = statusValue.toInt();
        bytes.append(reply->readAll());
        if (cutShort(*reply, request.method, status, bytes.size()))
            throw TransportError(TransportError::Kind::connectionFailure);
        if (status >= 200 && status <= 299) co_return RawAnswer{status, std::move(bytes)};

        const bool redirect =
            status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (redirect && hop < maxRedirects && (request.method == "GET" || request.method == "HEAD")) {
            const QUrl target = url.resolved(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
            if (target.isValid() && sameOrigin(url, target)) {
                url = target;
                continue;
            }
        }
        co_return RawAnswer{status, std::move(bytes)};
    }
}

// The exchange with its answer decoded; a status outside 200 to 299 raises it as a bad answer.
QCoro::Task<HttpResponse> transfer(std::shared_ptr<HttpClient::State> d, HttpRequest request, Limits limits) {
    auto exchanging = exchange(std::move(d), std::move(request), limits);
    RawAnswer raw = co_await exchanging;
    auto decoding = decodeBody(std::move(raw.bytes));
    OrderedJson body = co_await decoding;
    if (raw.status >= 200 && raw.status <= 299) co_return HttpResponse{raw.status, std::move(body)};
    throw TransportError(TransportError::Kind::badResponse, raw.status, std::move(body));
}

QCoro::Task<std::optional<QString>> fetchCsrfToken(std::shared_ptr<HttpClient::State> plain) {
    HttpRequest request = HttpRequest::get(QStringLiteral("/v1/auth/csrf"));
    request.headers.append(std::pair<QByteArray, QByteArray>("Accept", "application/json"));
    const Timeouts& t = plain->config.timeouts;
    auto fetching = transfer(plain, std::move(request),
                             {t.preflightConnect, std::chrono::milliseconds(0), t.preflightReceive, t.overall});
    const HttpResponse answer = co_await fetching;
    if (!answer.body.is_object()) co_return std::nullopt;
    const auto data = answer.body.find("data");
    if (data == answer.body.end() || !data->is_object()) co_return std::nullopt;
    const auto token = data->find("token");
    if (token == data->end() || !token->is_string()) co_return std::nullopt;
    co_return QString::fromStdString(token->get<std::string>());
}

} // namespace

HttpClient::HttpClient(QString baseUrl, HttpClientConfig config, std::optional<QString> token,
                       std::function<void()> onUnauthorized)
    : d_(std::make_shared<State>()) {
    d_->baseUrl = std::move(baseUrl);
    d_->config = std::move(config);
    d_->token = std::move(token);
    d_->onUnauthorized = std::move(onUnauthorized);
}

const QString& HttpClient::baseUrl() const {
    return d_->baseUrl;
}
const Timeouts& HttpClient::timeouts() const {
    return d_->config.timeouts;
}

bool HttpClient::csrfProtected(const QString& path) {
    static const QRegularExpression pattern(QStringLiteral(
        "auth/(login|google|register|verify-email|resend-code|forgot-password|reset-password|otp/verify|"
        "otp/resend|password/forgot|password/reset)$"));
    return pattern.match(path).hasMatch();
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) const {
    std::shared_ptr<State> d = d_;
    QList<std::pair<QByteArray, QByteArray>> headers{{"Accept", "application/json"}, {"X-Client", "mobile"}};
    if (!d->config.device.id().isEmpty()) headers.append({"X-Device-Id", d->config.device.id().toUtf8()});
    headers.append({"X-Device-Name", DeviceIdentity::name().toUtf8()});
    if (d->token && !d->token->isEmpty()) headers.append({"Authorization", "Bearer " + d->token->toUtf8()});

    if (request.method == "POST" && csrfProtected(request.path)) {
        // A second, plain client: no default headers and no steps of its own.
        auto plain = std::make_shared<State>();
        plain->baseUrl = d->baseUrl;
        plain->config = d->config;
        std::optional<QString> csrf;
        try {
            csrf = co_await fetchCsrfToken(plain);
        } catch (...) {
            // A failed pre-flight never fails the post; the server judges it without the token.
        }
        if (csrf) headers.append({"X-CSRF-Token", csrf->toUtf8()});
    }
    headers.append(request.headers);
    request.headers = std::move(headers);

    const Timeouts& t = d->config.timeouts;
    const Limits limits{t.connect, request.sendTimeout.value_or(t.send), request.receiveTimeout.value_or(t.receive),
                        request.deadline.value_or(t.overall)};
    try {
        auto sending = transfer(d, std::move(request), limits);
        co_return co_await sending;
    } catch (const TransportError& error) {
        if (error.status() == 401 && d->token && d->onUnauthorized) d->onUnauthorized();
        throw;
    }
}

HttpClient createDio(QString baseUrl, const HttpClientConfig& config, std::optional<QString> token,
                     std::function<void()> onUnauthorized) {
    return HttpClient(std::move(baseUrl), config, std::move(token), std::move(onUnauthorized));
}

} // namespace elmaro
