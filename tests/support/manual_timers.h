#pragma once
// Timers that fire only when the test moves their time on with advance(): each one due on the way fires
// in the order it falls due (the earlier started first on a tie), and what a firing starts (a restart,
// another timer) is already subject to the rest of the same advance.

#include "core/utils/timer_source.h"

#include <chrono>
#include <memory>

namespace elmaro::test {

class ManualTimers final : public TimerSource {
public:
    ManualTimers();

    Timer* create(QObject* parent) override;

    void advance(std::chrono::milliseconds by);
    // The timers running now; whether one of them counts this interval (a watchdog's phase shows so).
    int activeCount() const;
    bool runs(std::chrono::milliseconds interval) const;
    // Starts (and periodic firings) so far: grows whenever a timer restarts, as a watchdog does on each
    // byte that comes in, so a test can wait until traffic it caused has been seen.
    quint64 starts() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace elmaro::test
