#pragma once
// What every client of one application run shares: the device's identity for the headers, the
// time-outs and the timers that count them. Built once by the composition root; tests pass short
// time-outs, or timers of their own.

#include "core/device/device_identity.h"
#include "core/network/timeouts.h"
#include "core/utils/timer_source.h"

#include <memory>

namespace elmaro {

struct HttpClientConfig {
    static constexpr qint64 defaultMaxAnswerBytes = 64LL * 1024 * 1024;

    DeviceIdentity device;
    Timeouts timeouts;
    std::shared_ptr<TimerSource> timers = std::make_shared<SystemTimerSource>();
    // An answer longer than this is not read on: it fails as too large.
    qint64 maxAnswerBytes = defaultMaxAnswerBytes;
};

} // namespace elmaro
