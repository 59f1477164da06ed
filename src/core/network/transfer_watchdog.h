#pragma once
// Our own limits for one QNetworkReply: the time-outs (connect until the request has gone out, send
// between bytes of the upload, receive from the end of the upload until the answer is complete, reset by
// every byte) and the answer's size (a Content-Length above the cap ends it at once, any other answer as
// soon as its bytes pass it). When a limit passes it notes which one and aborts the reply (queued, so
// the waiting coroutine never resumes inside this object's slot).

#include "core/network/transport_error.h"
#include "core/utils/timer_source.h"

#include <QObject>
#include <chrono>
#include <optional>

class QNetworkReply;

namespace elmaro {

class TransferWatchdog : public QObject {
    Q_OBJECT
public:
    TransferWatchdog(QNetworkReply* reply, TimerSource& timers, bool uploads,
                     std::chrono::milliseconds connect, std::chrono::milliseconds send,
                     std::chrono::milliseconds receive, qint64 maxBytes);

    // The limit that ended the transfer, if one did.
    std::optional<TransportError::Kind> fired() const { return fired_; }

private:
    enum class Phase { connecting, sending, receiving };
    void enter(Phase phase);
    void connected();
    void uploaded(qint64 sent, qint64 total);
    void received();
    void headers();
    void progress(qint64 bytes);
    void expire();
    void end(TransportError::Kind why);

    QNetworkReply* reply_;
    bool uploads_;
    std::chrono::milliseconds connect_, send_, receive_;
    qint64 maxBytes_;
    Phase phase_ = Phase::connecting;
    bool uploadDone_ = false;
    Timer* timer_;
    std::optional<TransportError::Kind> fired_;
};

} // namespace elmaro
