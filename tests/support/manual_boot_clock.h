#pragma once
// A boot-time clock that moves only when a test moves it, to the microsecond.

#include "core/utils/boot_clock.h"

namespace elmaro::test {

class ManualBootClock final : public BootClock {
public:
    std::chrono::microseconds sinceBoot() const override { return now_; }
    void advance(std::chrono::microseconds by) { now_ += by; }

private:
    std::chrono::microseconds now_{5'000'000'000};
};

} // namespace elmaro::test
