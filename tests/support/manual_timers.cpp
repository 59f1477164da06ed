/*
 * Fires timers against a time in milliseconds that moves by hand. The source and the timers it
 * creates share one State: starting a timer takes the current time and the next start number from
 * it, and advance() picks the earliest due timer again and again, sets the time to that moment and
 * fires it.
 */
#include "manual_timers.h"

#include <QList>
#include <QPointer>
#include <algorithm>

namespace elmaro::test {

using std::chrono::milliseconds;

namespace {
class ManualTimer;
}

// Shared ownership lets a timer that outlives its ManualTimers still start and stop.
struct ManualTimers::State {
    milliseconds now{0};
    quint64 starts = 0;
    QList<QPointer<ManualTimer>> timers;
};

namespace {

class ManualTimer final : public Timer {
public:
    ManualTimer(QObject* parent, std::shared_ptr<ManualTimers::State> state)
        : Timer(parent), state_(std::move(state)) {}

    void start() override {
        due_ = state_->now + interval();
        order_ = ++state_->starts;
        active_ = true;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }

    milliseconds due() const { return due_; }
    quint64 order() const { return order_; }
    // The timer's own state is settled before the signal goes out, so a slot may stop, restart or
    // delete it.
    void fire() {
        if (isSingleShot()) {
            active_ = false;
        } else {
            // A periodic timer of no interval still moves time on, so an advance always ends.
            due_ += std::max(interval(), milliseconds(1));
            order_ = ++state_->starts;
        }
        emit timeout();
    }

private:
    std::shared_ptr<ManualTimers::State> state_;
    milliseconds due_{0};
    quint64 order_ = 0;
    bool active_ = false;
};

} // namespace

ManualTimers::ManualTimers() : state_(std::make_shared<State>()) {}

Timer* ManualTimers::create(QObject* parent) {
    auto* timer = new ManualTimer(parent, state_);
    // The parent owns the timer; the list only watches it, and its entry turns null on deletion.
    state_->timers.append(timer);
    return timer;
}

void ManualTimers::advance(milliseconds by) {
    const milliseconds until = state_->now + by;
    // Searches afresh after each firing, because a slot may have changed the timers. From 0,
    // advance(10) fires a 4 ms periodic timer at 4 and 8, leaves it due at 12 and ends at 10.
    for (;;) {
        state_->timers.removeAll(nullptr);
        ManualTimer* next = nullptr;
        for (const QPointer<ManualTimer>& t : std::as_const(state_->timers)) {
            if (!t || !t->isActive() || t->due() > until) continue;
            if (!next || t->due() < next->due() || (t->due() == next->due() && t->order() < next->order()))
                next = t;
        }
        if (!next) break;
        state_->now = std::max(state_->now, next->due());
        next->fire();
    }
    state_->now = until;
}

int ManualTimers::activeCount() const {
    return static_cast<int>(std::count_if(state_->timers.begin(), state_->timers.end(),
                                          [](const QPointer<ManualTimer>& t) { return t && t->isActive(); }));
}

quint64 ManualTimers::starts() const {
    return state_->starts;
}

bool ManualTimers::runs(milliseconds interval) const {
    return std::any_of(state_->timers.begin(), state_->timers.end(), [&](const QPointer<ManualTimer>& t) {
        return t && t->isActive() && t->interval() == interval;
    });
}

} // namespace elmaro::test
