/*
 * Guards one reply with a single one-shot timer that serves three phases in turn: connecting,
 * sending, receiving. The reply's signals lead to enter(), which picks the phase's limit and
 * starts the timer again; the byte counts are held against the size cap on the way. Whichever
 * limit passes first goes through end(), which records the reason in fired_. From then on the
 * signal handlers return early, so nothing the abort sets off can restart the timer or change the
 * reason.
 */
#include "core/network/transfer_watchdog.h"

#include <QNetworkReply>

namespace elmaro {

// The reply is not owned and must stay alive while the timer can still fire, because end() uses
// the plain pointer.
TransferWatchdog::TransferWatchdog(QNetworkReply* reply, TimerSource& timers, bool uploads,
                                   std::chrono::milliseconds connect, std::chrono::milliseconds send,
                                   std::chrono::milliseconds receive, qint64 maxBytes)
    : reply_(reply), uploads_(uploads), connect_(connect), send_(send), receive_(receive), maxBytes_(maxBytes),
      timer_(timers.create(this)) {
    timer_->setSingleShot(true);
    QObject::connect(timer_, &Timer::timeout, this, &TransferWatchdog::expire);
    QObject::connect(reply, &QNetworkReply::requestSent, this, &TransferWatchdog::connected);
    QObject::connect(reply, &QNetworkReply::encrypted, this, &TransferWatchdog::connected);
    QObject::connect(reply, &QNetworkReply::uploadProgress, this, &TransferWatchdog::uploaded);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, this, &TransferWatchdog::headers);
    QObject::connect(reply, &QNetworkReply::readyRead, this, &TransferWatchdog::received);
    QObject::connect(reply, &QNetworkReply::downloadProgress, this,
                     [this](qint64 bytes, qint64) { progress(bytes); });
    // The connect limit counts from construction, so the object belongs right after the request is
    // started.
    enter(Phase::connecting);
}

void TransferWatchdog::enter(Phase phase) {
    phase_ = phase;
    // Entering the current phase again is how traffic resets its limit. A limit of zero must stop
    // the timer, or the previous phase's limit would keep running.
    const auto limit = phase == Phase::connecting ? connect_ : phase == Phase::sending ? send_ : receive_;
    if (limit.count() > 0) {
        timer_->setInterval(limit);
        timer_->start();
    } else {
        timer_->stop();
    }
}

void TransferWatchdog::connected() {
    // Both requestSent and encrypted lead here; whichever comes first leaves the connecting phase
    // and the other changes nothing.
    if (phase_ != Phase::connecting || fired_) return;
    enter(uploads_ && !uploadDone_ ? Phase::sending : Phase::receiving);
}

void TransferWatchdog::uploaded(qint64 sent, qint64 total) {
    if (fired_) return;
    // An unknown total arrives as -1, so only a positive total can mark the upload as finished.
    if (total > 0 && sent >= total) uploadDone_ = true;
    // A report of zero bytes is not progress and must not end the connecting phase.
    if (sent <= 0 && !uploadDone_) return;
    // Once the answer has begun, late upload reports neither go back to the send limit nor prolong
    // the receive limit.
    if (phase_ == Phase::receiving) return;
    enter(uploadDone_ || !uploads_ ? Phase::receiving : Phase::sending);
}

void TransferWatchdog::received() {
    if (fired_) return;
    // An answer that arrives while the upload is still going (an early refusal) is answer traffic too.
    enter(Phase::receiving);
}

void TransferWatchdog::headers() {
    if (fired_) return;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    // An answer of exactly maxBytes_ still passes, and a cap of zero turns the check off.
    if (maxBytes_ > 0 && length.isValid() && length.toLongLong() > maxBytes_) return end(TransportError::Kind::answerTooLarge);
    received();
}

void TransferWatchdog::progress(qint64 bytes) {
    if (fired_) return;
    if (maxBytes_ > 0 && bytes > maxBytes_) return end(TransportError::Kind::answerTooLarge);
    received();
}

void TransferWatchdog::expire() {
    end(phase_ == Phase::connecting ? TransportError::Kind::connectionTimeout
        : phase_ == Phase::sending  ? TransportError::Kind::sendTimeout
                                    : TransportError::Kind::receiveTimeout);
}

void TransferWatchdog::end(TransportError::Kind why) {
    // Set before the abort, so that fired() already holds the reason when the reply finishes.
    fired_ = why;
    timer_->stop();
    QMetaObject::invokeMethod(reply_, &QNetworkReply::abort, Qt::QueuedConnection);
}

} // namespace elmaro
