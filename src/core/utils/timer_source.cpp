/*
 * Backs the timer interface with QTimer and builds one-shot calls on whatever create() returns, so
 * another source gets the same one-shot behaviour from its own timers.
 */
#include "core/utils/timer_source.h"

#include <QTimer>

namespace elmaro {

namespace {

class SystemTimer final : public Timer {
public:
    explicit SystemTimer(QObject* parent) : Timer(parent) {
        connect(&timer_, &QTimer::timeout, this, &Timer::timeout);
    }
    void start() override {
        // Mode and interval are handed over at each start, so a setter called on a running timer
        // counts only from the next start.
        timer_.setSingleShot(isSingleShot());
        timer_.start(interval());
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

} // namespace

void TimerSource::singleShot(std::chrono::milliseconds delay, QObject* context, std::function<void()> call) {
    // The timer belongs to the context, so it goes (unfired) with it.
    Timer* timer = create(context);
    timer->setSingleShot(true);
    timer->setInterval(delay);
    QObject::connect(timer, &Timer::timeout, context, [timer, call = std::move(call)] {
        // Deferred to the event loop, because this runs inside the timer's own signal.
        timer->deleteLater();
        call();
    });
    timer->start();
}

Timer* SystemTimerSource::create(QObject* parent) {
    return new SystemTimer(parent);
}

} // namespace elmaro
