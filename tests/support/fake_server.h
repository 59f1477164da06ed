#pragma once
// The server on loopback that the suites talk to over real HTTP: 127.0.0.1 on a free port, base address
// "http://127.0.0.1:<port>/api". It speaks the answer envelope, answers every endpoint with a canned
// answer until a test scripts its own (a handler per method and path, or per path prefix), records every
// request it saw, and misbehaves on request (see FakeReply). Every answer closes its connection, so each
// request is a connection of its own. Trickled answers tick on the server's own timers (system ones unless
// a test gives its own), so a test can move them apart from the client's.

#include "core/utils/timer_source.h"
#include "fake_reply.h"
#include "seen_request.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace elmaro::test {

class FakeServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeReply(const SeenRequest&)>;

    explicit FakeServer(QObject* parent = nullptr);
    ~FakeServer() override;

    quint16 port() const;
    QString baseUrl() const;

    // Answers method + path (below "/api") with the handler, replacing any earlier one.
    void on(const QByteArray& method, const QString& path, Handler handler);
    void reply(const QByteArray& method, const QString& path, FakeReply answer);
    // Answers every path that starts with prefix, when no exact handler matches.
    void onPrefix(const QByteArray& method, const QString& prefix, Handler handler);
    // Brings back the canned answers of every endpoint.
    void resetHandlers();

    // Stops reading request bodies, so a large upload stalls (for send time-outs).
    void setStallUploads(bool stall) { stallUploads_ = stall; }
    // From now on the requests are seen but their answers wait (as do held replies) until released, in
    // the order they came.
    void holdAnswers() { holding_ = true; }
    void releaseAnswers();
    bool holdingAnswers() const { return holding_; }
    // The timers of trickled answers.
    void setTimers(std::shared_ptr<TimerSource> timers) { timers_ = std::move(timers); }
    // Body bytes of made-up (streamed) answers and of trickled ones handed to the sockets so far.
    qint64 bodyBytesSent() const { return bodyBytesSent_; }
    // Made-up answers whose connection the client closed before their last byte was handed over.
    int answersCutShort() const { return answersCutShort_; }

    const QList<SeenRequest>& requests() const { return requests_; }
    QList<SeenRequest> requestsTo(const QString& path) const;
    void clearRequests() { requests_.clear(); }
    // Spins the event loop until count requests were seen (or the time passed).
    bool waitForRequests(int count, int timeoutMs = 5000) const;

    // A loopback base address where nothing listens (connection refused).
    static QString closedBaseUrl();

    // The canned answers.
    static OrderedJson sampleMe();
    static QString sampleToken() { return QStringLiteral("token-abc"); }
    static QString sampleCsrfToken() { return QStringLiteral("csrf-123"); }

signals:
    void requestSeen();

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const FakeReply& reply);
    FakeReply dispatch(const SeenRequest& request) const;
    void stream(QTcpSocket* socket, const FakeReply& reply);
    void trickle(QTcpSocket* socket, const FakeReply& reply);

    QTcpServer server_;
    QHash<QString, Handler> handlers_; // "METHOD path"
    QList<std::pair<QString, Handler>> prefixHandlers_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QList<SeenRequest> requests_;
    bool stallUploads_ = false;
    bool holding_ = false;
    QList<std::pair<QPointer<QTcpSocket>, FakeReply>> held_;
    std::shared_ptr<TimerSource> timers_ = std::make_shared<SystemTimerSource>();
    qint64 bodyBytesSent_ = 0;
    int answersCutShort_ = 0;
};

} // namespace elmaro::test
