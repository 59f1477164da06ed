#pragma once
// What every client of one application run shares: the device's identity for the headers and the
// time-outs. Built once by the composition root; tests pass short time-outs.

#include "core/device/device_identity.h"
#include "core/network/timeouts.h"

namespace elmaro {

struct HttpClientConfig {
    DeviceIdentity device;
    Timeouts timeouts;
};

} // namespace elmaro
