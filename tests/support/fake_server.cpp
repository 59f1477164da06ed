/*
 * Runs a small HTTP/1.1 server on loopback, driven by Qt's event loop, so it answers only while
 * events are processed. A connection goes through accept, then readFrom, which gathers bytes until
 * a request is whole, records it and passes it to dispatch for a reply; answer then writes that
 * reply, holds it back or spoils it as its misbehaviour asks. Completed answers end by closing the
 * connection. Code that runs later, from timers or releaseAnswers, reaches sockets through guarded
 * pointers or connections tied to the socket, because a client may leave at any time.
 */
#include "fake_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace elmaro::test {

namespace {

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Gives strings such as "GET /v1/auth/me". Prefix handlers are stored in the same form, so a
// prefix match compares the method too.
QString key(const QByteArray& method, const QString& path) {
    return QString::fromLatin1(method) + ' ' + path;
}

FakeReply cannedSession() {
    OrderedJson data = OrderedJson::object();
    data["token"] = FakeServer::sampleToken().toStdString();
    data["me"] = FakeServer::sampleMe();
    return FakeReply::envelope(data);
}

} // namespace

FakeServer::FakeServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &FakeServer::accept);
    // Port 0 lets the system pick a free one, so servers running side by side do not collide.
    if (!server_.listen(QHostAddress::LocalHost, 0)) qFatal("fake server: cannot listen on loopback");
    resetHandlers();
}

FakeServer::~FakeServer() {
    // The sockets are children of server_ and can emit disconnected while they are destroyed with
    // it. Without this, the handler from accept could then use buffers_ after it is gone.
    for (auto it = buffers_.begin(); it != buffers_.end(); ++it)
        it.key()->disconnect(this);
}

quint16 FakeServer::port() const {
    return server_.serverPort();
}

QString FakeServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/api").arg(port());
}

QString FakeServer::closedBaseUrl() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) qFatal("fake server: cannot listen on loopback");
    // The port is read while the probe still listens; the probe closes on return, so a connection
    // to this address is refused unless something else takes the port meanwhile.
    return QStringLiteral("http://127.0.0.1:%1/api").arg(probe.serverPort());
}

OrderedJson FakeServer::sampleMe() {
    return OrderedJson::parse(R"({"userName":"amina","userOid":"u-1","displayName":"Amina Otieno",
        "baseCurrency":"KES","roles":["user"],"isAdministrator":false,"mustChangePassword":false,"status":"active"})");
}

void FakeServer::on(const QByteArray& method, const QString& path, Handler handler) {
    // Replaces an earlier handler for the same method and path, which is how a test overrides a
    // default from resetHandlers.
    handlers_.insert(key(method, path), std::move(handler));
}

void FakeServer::reply(const QByteArray& method, const QString& path, FakeReply answer) {
    on(method, path, [answer](const SeenRequest&) { return answer; });
}

void FakeServer::onPrefix(const QByteArray& method, const QString& prefix, Handler handler) {
    // Prepended so that the prefix added last is tried first and can override an earlier,
    // overlapping one.
    prefixHandlers_.prepend({key(method, prefix), std::move(handler)});
}

void FakeServer::resetHandlers() {
    // Drops the test's own handlers as well as the defaults. The paths below lack "/api" because
    // readFrom strips it before dispatch looks them up.
    handlers_.clear();
    prefixHandlers_.clear();
    OrderedJson csrf = OrderedJson::object();
    csrf["token"] = sampleCsrfToken().toStdString();
    reply("GET", QStringLiteral("/v1/auth/csrf"), FakeReply::envelope(csrf));
    for (const char* path : {"/v1/auth/login", "/v1/auth/google", "/v1/auth/register", "/v1/auth/otp/verify",
                             "/v1/auth/password/reset"})
        reply("POST", QString::fromLatin1(path), cannedSession());
    const OrderedJson codeSent = OrderedJson::parse(R"({"retryAfter":60})");
    reply("POST", QStringLiteral("/v1/auth/otp/resend"), FakeReply::envelope(codeSent));
    reply("POST", QStringLiteral("/v1/auth/password/forgot"), FakeReply::envelope(codeSent));
    reply("GET", QStringLiteral("/v1/auth/options"),
          FakeReply::envelope(OrderedJson::parse(R"({"googleClientId":"","signup":true})")));
    reply("POST", QStringLiteral("/v1/auth/logout"), FakeReply::envelope(nullptr));
    reply("GET", QStringLiteral("/v1/auth/me"), FakeReply::envelope(sampleMe()));
    reply("POST", QStringLiteral("/v1/auth/change-password"), FakeReply::envelope(sampleMe()));
    reply("POST", QStringLiteral("/v1/auth/delete-account"),
          FakeReply::envelope(OrderedJson::parse(R"({"deleteAfter":"2027-01-14"})")));
    reply("GET", QStringLiteral("/v1/settings/lookups"), FakeReply::envelope(OrderedJson::object()));
    reply("POST", QStringLiteral("/v1/sync"),
          FakeReply::envelope(OrderedJson::parse(
              R"({"rejected":[],"changes":{},"full":false,"serverTime":"2026-12-15T10:00:00.000Z"})")));
    reply("GET", QStringLiteral("/v1/app-info"),
          FakeReply::envelope(OrderedJson::parse(R"({"name":"Elmaro"})")));
    reply("GET", QStringLiteral("/v1/admin/stats"), FakeReply::envelope(OrderedJson::object()));
    reply("GET", QStringLiteral("/v1/admin/users"),
          FakeReply::envelope(OrderedJson::parse(R"({"items":[],"total":0,"page":1})")));
    reply("POST", QStringLiteral("/v1/admin/users"), FakeReply::envelope(OrderedJson::object()));
    onPrefix("PATCH", QStringLiteral("/v1/admin/users/"),
             [](const SeenRequest&) { return FakeReply::envelope(nullptr); });
    reply("POST", QStringLiteral("/v1/logs"), FakeReply::envelope(nullptr));
}

QList<SeenRequest> FakeServer::requestsTo(const QString& path) const {
    QList<SeenRequest> out;
    for (const auto& r : requests_)
        if (r.path == path) out.append(r);
    return out;
}

bool FakeServer::waitForRequests(int count, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    // Events have to be processed here, as a plain blocking wait would keep the server from
    // reading on this thread. The count is compared with the whole of requests_, not with what
    // arrived since the call.
    while (requests_.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return requests_.size() >= count;
}

void FakeServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        buffers_.insert(socket, QByteArray());
        // Once its 1024-byte buffer is full, Qt stops taking bytes from the kernel, whose own
        // buffers then fill up until the client can send no more.
        if (stallUploads_) socket->setReadBufferSize(1024);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            // Deleted later, not here, because the socket is still emitting the signal that runs
            // this code.
            socket->deleteLater();
        });
    }
}

void FakeServer::readFrom(QTcpSocket* socket) {
    if (stallUploads_) return; // leave the bytes in the kernel: the client's upload stalls
    auto it = buffers_.find(socket);
    if (it == buffers_.end()) return;
    QByteArray& buffer = *it;
    buffer.append(socket->readAll());
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    // The headers are not complete yet; what came so far stays in the buffer, and the next
    // readyRead starts again from its beginning.
    if (headerEnd < 0) return;

    SeenRequest request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request.method = start.value(0);
    const QByteArray target = start.value(1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) contentLength = value.toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n": with headers ending at 120 and a Content-Length of 30,
    // the request is whole at 154 bytes. Without a Content-Length the body counts as empty.
    if (buffer.size() < headerEnd + 4 + contentLength) return;
    request.body = buffer.mid(headerEnd + 4, contentLength);
    // Emptied before the answer goes out, so that a later readyRead does not handle the same
    // request twice.
    buffer.clear();

    const qsizetype question = target.indexOf('?');
    request.rawPath = QString::fromLatin1(question < 0 ? target : target.left(question));
    request.rawQuery = question < 0 ? QString() : QString::fromLatin1(target.mid(question + 1));
    // Dropping 4 characters keeps the second slash: "/api/v1/sync" becomes "/v1/sync". Other paths
    // are left as they are.
    request.path =
        request.rawPath.startsWith(QLatin1String("/api/")) ? request.rawPath.mid(4) : request.rawPath;
    if (!request.rawQuery.isEmpty()) {
        for (const QString& pair : request.rawQuery.split(QLatin1Char('&'))) {
            // "a=1+2&b" gives ("a", "1 2") and ("b", ""): without an equals sign eq is -1, and
            // left(-1) returns the whole string. Plus signs become spaces before percent-decoding,
            // so an encoded %2B still comes out as a plus.
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            const auto decode = [](const QString& s) {
                return QUrl::fromPercentEncoding(
                    QString(s).replace(QLatin1Char('+'), QLatin1Char(' ')).toLatin1());
            };
            request.query.append({decode(pair.left(eq)), eq < 0 ? QString() : decode(pair.mid(eq + 1))});
        }
    }
    requests_.append(request);
    // Emitted after the request is recorded and before dispatch, so a directly connected slot can
    // still change the handler that will answer it.
    emit requestSeen();
    answer(socket, dispatch(request));
}

FakeReply FakeServer::dispatch(const SeenRequest& request) const {
    // An exact match beats any prefix; prefixes are then tried in list order, and a request nobody
    // handles gets a 404 envelope.
    if (auto it = handlers_.constFind(key(request.method, request.path)); it != handlers_.constEnd())
        return (*it)(request);
    const QString full = key(request.method, request.path);
    for (const auto& [prefix, handler] : prefixHandlers_)
        if (full.startsWith(prefix)) return handler(request);
    return FakeReply::json(404, OrderedJson::parse(R"({"success":false,"message":"Not found","data":null})"));
}

void FakeServer::releaseAnswers() {
    // Must be cleared first, or answer would put each reply straight back into held_. The list is
    // swapped out so that anything held during the loop does not disturb it.
    holding_ = false;
    const auto held = std::exchange(held_, {});
    for (const auto& [socket, reply] : held)
        if (socket && socket->state() == QAbstractSocket::ConnectedState) answer(socket, reply);
}

void FakeServer::answer(QTcpSocket* socket, const FakeReply& reply) {
    using M = FakeReply::Misbehaviour;
    if (holding_ || reply.misbehaviour == M::hold) {
        FakeReply later = reply;
        // Only hold is cleared, since it would hold the reply again on release. A reply kept back
        // by holding_ keeps its other misbehaviour, so a delay starts counting at the release.
        if (later.misbehaviour == M::hold) later.misbehaviour = M::none;
        held_.append({QPointer<QTcpSocket>(socket), later});
        return;
    }
    if (reply.misbehaviour == M::dropBeforeAnswer) {
        socket->abort();
        return;
    }
    if (reply.misbehaviour == M::delayAnswer) {
        // The copy goes through answer again with the delay removed, keeping its framing and
        // streamBytes. If holding_ was switched on meanwhile, it is held at that point.
        FakeReply onTime = reply;
        onTime.misbehaviour = M::none;
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.delayMs, this, [this, guard, onTime] {
            if (guard && guard->state() == QAbstractSocket::ConnectedState) answer(guard, onTime);
        });
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    const qint64 length = reply.streamBytes > 0 ? reply.streamBytes : reply.body.size();
    // With untilClose neither header is sent, so only the closed connection tells the client where
    // the body ends.
    if (reply.framing == FakeReply::Framing::contentLength)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    else if (reply.framing == FakeReply::Framing::chunked)
        head += "Transfer-Encoding: chunked\r\n";
    head += "Connection: close\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";

    // Comes before the half-body branch, so a reply with streamBytes is streamed whole even if it
    // also asks to stall or drop midway.
    if (reply.streamBytes > 0 || reply.misbehaviour == M::trickle) {
        socket->write(head);
        if (reply.misbehaviour == M::trickle) trickle(socket, reply);
        else stream(socket, reply);
        return;
    }
    if (reply.misbehaviour == M::stallAfterHeaders || reply.misbehaviour == M::dropMidAnswer) {
        // A 5-byte body sends 2 bytes now and, when stalling, 3 after the delay. The
        // Content-Length above still says 5, so the client can tell that the answer is incomplete.
        const qsizetype half = reply.body.size() / 2;
        socket->write(head + reply.body.left(half));
        socket->flush();
        if (reply.misbehaviour == M::dropMidAnswer) {
            socket->disconnectFromHost();
            return;
        }
        QPointer<QTcpSocket> guard(socket);
        const QByteArray rest = reply.body.mid(half);
        QTimer::singleShot(reply.delayMs, this, [guard, rest] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState) return;
            guard->write(rest);
            guard->disconnectFromHost();
        });
        return;
    }
    socket->write(head + reply.body);
    // Closes only after the pending bytes are written, unlike abort, which would discard them.
    socket->disconnectFromHost();
}

namespace {
QByteArray chunk(const QByteArray& piece, bool chunked) {
    // 26 bytes are framed as "1a", the size in hexadecimal, then the data. An empty piece gets no
    // frame, because a chunk of size zero would end the body.
    if (!chunked || piece.isEmpty()) return piece;
    return QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
}
} // namespace

// Writes the made-up body as the socket drains, so no answer of any size is held in memory at once.
void FakeServer::stream(QTcpSocket* socket, const FakeReply& reply) {
    const bool chunked = reply.framing == FakeReply::Framing::chunked;
    // Shared by both handlers below, which outlive this call. Above 0 it is the number of bytes
    // still to write; -1 means the answer is over and pump must do nothing more.
    auto left = std::make_shared<qint64>(reply.streamBytes);
    QPointer<QTcpSocket> guard(socket);
    auto pump = [this, guard, left, chunked] {
        if (!guard || *left < 0) return;
        // Tops up to about 256 KiB waiting in the socket, in pieces of at most 64 KiB: a 100 KiB
        // body goes out as 64 and then 36. The next bytesWritten resumes the loop.
        while (*left > 0 && guard->bytesToWrite() < 256 * 1024) {
            const qint64 n = std::min<qint64>(*left, 64 * 1024);
            guard->write(chunk(QByteArray(static_cast<qsizetype>(n), 'x'), chunked));
            *left -= n;
            bodyBytesSent_ += n;
        }
        // Setting -1 before the closing writes keeps the bytesWritten they cause from ending the
        // answer a second time.
        if (*left == 0) {
            *left = -1;
            if (chunked) guard->write("0\r\n\r\n");
            guard->disconnectFromHost();
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    connect(socket, &QTcpSocket::disconnected, this, [this, left] {
        // Bytes left at this point mean that the connection closed before the whole body was
        // handed to the socket.
        if (*left > 0) ++answersCutShort_;
        *left = -1;
    });
    pump();
}

// One byte of the body per tick; the timer belongs to the socket and ends with it.
void FakeServer::trickle(QTcpSocket* socket, const FakeReply& reply) {
    const bool chunked = reply.framing == FakeReply::Framing::chunked;
    Timer* timer = timers_->create(socket);
    timer->setInterval(std::chrono::milliseconds(reply.delayMs));
    // Position of the next byte, kept in shared memory so that it lasts from one tick to the next.
    auto next = std::make_shared<qsizetype>(0);
    const QByteArray body = reply.body;
    connect(timer, &Timer::timeout, socket, [this, socket, timer, next, body, chunked] {
        // The end comes one tick after the last byte, so a 3-byte body takes four ticks, and an
        // empty one ends on the first.
        if (*next >= body.size()) {
            timer->stop();
            if (chunked) socket->write("0\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        socket->write(chunk(body.mid((*next)++, 1), chunked));
        ++bodyBytesSent_;
    });
    timer->start();
}

} // namespace elmaro::test
