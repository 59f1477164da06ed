#pragma once
// The overall deadline of one request, across its redirects: started with the request, it aborts
// whichever reply is under way when it passes, however steadily that reply's bytes arrive.

#include "core/utils/timer_source.h"

#include <QObject>
#include <QPointer>
#include <chrono>

class QNetworkReply;

namespace elmaro {

class RequestDeadline : public QObject {
public:
    // No limit when limit is zero.
    RequestDeadline(TimerSource& timers, std::chrono::milliseconds limit);

    // The reply of the current hop.
    void watch(QNetworkReply* reply);
    // Once the answer is in: nothing more to end.
    void stop();
    bool passed() const { return passed_; }

private:
    void expire();

    Timer* timer_;
    QPointer<QNetworkReply> reply_;
    bool passed_ = false;
};

} // namespace elmaro
