#pragma once
// Timers come from a source injected like the clock: the application's are QTimers, and tests give
// timers that fire only when the test moves their time on, so no check depends on the machine's speed.

#include <QObject>
#include <chrono>
#include <functional>

namespace elmaro {

// One timer: single-shot or periodic, restarted from its full interval by start().
class Timer : public QObject {
    Q_OBJECT
public:
    void setInterval(std::chrono::milliseconds interval) { interval_ = interval; }
    std::chrono::milliseconds interval() const { return interval_; }
    void setSingleShot(bool singleShot) { singleShot_ = singleShot; }
    bool isSingleShot() const { return singleShot_; }

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();

protected:
    explicit Timer(QObject* parent) : QObject(parent) {}

private:
    std::chrono::milliseconds interval_{0};
    bool singleShot_ = false;
};

class TimerSource {
public:
    virtual ~TimerSource() = default;
    // A stopped timer owned by parent.
    virtual Timer* create(QObject* parent) = 0;
    // Calls `call` once after `delay`; nothing happens when `context` is gone by then.
    void singleShot(std::chrono::milliseconds delay, QObject* context, std::function<void()> call);
};

class SystemTimerSource final : public TimerSource {
public:
    Timer* create(QObject* parent) override;
};

} // namespace elmaro
