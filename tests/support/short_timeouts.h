#pragma once
// Client settings for the suites: a known device id and time-outs short enough that no test waits long,
// or the application's own time-outs counted by a test's timers, so they pass only when it says.

#include "core/network/http_client_config.h"

namespace elmaro::test {

inline Timeouts shortTimeouts() {
    using namespace std::chrono_literals;
    Timeouts t;
    t.connect = 500ms;
    t.receive = 500ms;
    t.send = 500ms;
    t.syncReceive = 2500ms;
    t.syncSend = 2500ms;
    t.overall = 10000ms;
    t.syncOverall = 10000ms;
    t.preflightConnect = 500ms;
    t.preflightReceive = 500ms;
    return t;
}

inline HttpClientConfig testClientConfig(QString deviceId = QStringLiteral("dev-1")) {
    return HttpClientConfig{DeviceIdentity(std::move(deviceId)), shortTimeouts()};
}

inline HttpClientConfig testClientConfig(std::shared_ptr<TimerSource> timers) {
    return HttpClientConfig{DeviceIdentity(QStringLiteral("dev-1")), Timeouts{}, std::move(timers)};
}

} // namespace elmaro::test
