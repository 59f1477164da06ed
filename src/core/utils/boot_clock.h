#pragma once
// The time since the machine booted, counting through suspend and blind to changes of the wall clock, for
// away times that neither a sleeping laptop nor a clock set back may shorten. Injected so tests move it.

#include <chrono>

namespace elmaro {

class BootClock {
public:
    virtual ~BootClock() = default;
    virtual std::chrono::microseconds sinceBoot() const = 0;
};

// CLOCK_BOOTTIME.
class SystemBootClock final : public BootClock {
public:
    std::chrono::microseconds sinceBoot() const override;
};

} // namespace elmaro
