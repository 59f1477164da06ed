#include "core/network/request_deadline.h"

#include <QNetworkReply>

namespace elmaro {

RequestDeadline::RequestDeadline(TimerSource& timers, std::chrono::milliseconds limit)
    : timer_(timers.create(this)) {
    timer_->setSingleShot(true);
    QObject::connect(timer_, &Timer::timeout, this, [this] { expire(); });
    if (limit.count() > 0) {
        timer_->setInterval(limit);
        timer_->start();
    }
}

void RequestDeadline::watch(QNetworkReply* reply) {
    reply_ = reply;
}

void RequestDeadline::stop() {
    timer_->stop();
    reply_ = nullptr;
}

void RequestDeadline::expire() {
    passed_ = true;
    // Queued, as the watchdog does: the waiting coroutine never resumes inside this slot.
    if (reply_) QMetaObject::invokeMethod(reply_.data(), &QNetworkReply::abort, Qt::QueuedConnection);
}

} // namespace elmaro
