#pragma once
// The timers of one request that must end by a deadline, however its answer trickles: they count as the
// source they wrap does, and all of them fire once the deadline passes, so the client's watchdog ends the
// transfer as timed out. Made for the logout call, which the HTTP client has no overall limit for.

#include "core/utils/timer_source.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <memory>

namespace elmaro {

class DeadlineTimers final : public TimerSource {
public:
    // The deadline starts counting now.
    DeadlineTimers(std::shared_ptr<TimerSource> inner, std::chrono::milliseconds deadline);
    ~DeadlineTimers() override;
    DeadlineTimers(const DeadlineTimers&) = delete;
    DeadlineTimers& operator=(const DeadlineTimers&) = delete;

    Timer* create(QObject* parent) override;
    bool passed() const { return passed_; }

private:
    class Wrapped;
    void expire();

    std::shared_ptr<TimerSource> inner_;
    QObject owner_; // parent of the deadline's own timer
    Timer* deadline_;
    QList<QPointer<Timer>> made_;
    bool passed_ = false;
};

} // namespace elmaro
