/*
 * Reads CLOCK_BOOTTIME in whole microseconds; the nanosecond part is cut, not rounded, so 1999 ns
 * count as 1 microsecond.
 */
#include "core/utils/boot_clock.h"

#include <ctime>

namespace elmaro {

std::chrono::microseconds SystemBootClock::sinceBoot() const {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::duration_cast<std::chrono::microseconds>(
                                                  std::chrono::nanoseconds(now.tv_nsec));
}

} // namespace elmaro
