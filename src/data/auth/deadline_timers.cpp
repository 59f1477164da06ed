#include "data/auth/deadline_timers.h"

namespace elmaro {

// A timer of the wrapped source, which also fires when the deadline passes.
class DeadlineTimers::Wrapped final : public Timer {
public:
    Wrapped(TimerSource& source, QObject* parent) : Timer(parent), inner_(source.create(this)) {
        QObject::connect(inner_, &Timer::timeout, this, &Timer::timeout);
    }
    void start() override {
        inner_->setInterval(interval());
        inner_->setSingleShot(isSingleShot());
        inner_->start();
    }
    void stop() override { inner_->stop(); }
    bool isActive() const override { return inner_->isActive(); }
    void fire() {
        inner_->stop();
        emit timeout();
    }

private:
    Timer* inner_;
};

DeadlineTimers::DeadlineTimers(std::shared_ptr<TimerSource> inner, std::chrono::milliseconds deadline)
    : inner_(std::move(inner)), deadline_(inner_->create(&owner_)) {
    deadline_->setSingleShot(true);
    deadline_->setInterval(deadline);
    QObject::connect(deadline_, &Timer::timeout, &owner_, [this] { expire(); });
    deadline_->start();
}

DeadlineTimers::~DeadlineTimers() = default;

Timer* DeadlineTimers::create(QObject* parent) {
    auto* timer = new Wrapped(*inner_, parent);
    made_.append(timer);
    if (passed_) QMetaObject::invokeMethod(timer, [timer] { timer->fire(); }, Qt::QueuedConnection);
    return timer;
}

void DeadlineTimers::expire() {
    passed_ = true;
    const QList<QPointer<Timer>> made = made_;
    for (const QPointer<Timer>& timer : made)
        if (timer) static_cast<Wrapped*>(timer.data())->fire();
}

} // namespace elmaro
