#pragma once
// A whole application over fakes: the loopback server, in-memory preferences and credential store, a
// fixed clock and timers that move only when a test advances them (the debounced and periodic syncs,
// the shell's jobs, the server client's time-outs), a fake user verification (unavailable unless a test
// says otherwise) and a boot-time clock that moves when the test moves it. The base of the page,
// view-model and window fixtures.

#include "app/kivora_app.h"
#include "fake_notifications.h"
#include "fake_server.h"
#include "fake_verifier.h"
#include "fixed_clock.h"
#include "manual_boot_clock.h"
#include "manual_timers.h"
#include "memory_secure_store.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include "wait_until.h"

namespace elmaro::test {

struct AppFixture {
    FakeServer server;
    MemoryPreferences prefs;
    MemorySecureStore store;
    QTemporaryDir dir;
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(2026, 12, 15);
    std::shared_ptr<FakeVerifier> verifier = std::make_shared<FakeVerifier>();
    std::shared_ptr<ManualBootClock> bootClock = std::make_shared<ManualBootClock>();
    std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
    std::unique_ptr<KivoraApp> app;

    // `prepare` may fill the preferences and the credential store before anything reads them. Without a
    // documents folder every account fails to open. The app tour counts as done (the older device-wide
    // flag) so that it covers no window of a test; the tour's own tests remove the flag.
    explicit AppFixture(const std::function<void(AppFixture&)>& prepare = {}, bool documents = true) {
        prefs.setBool(QStringLiteral("tour_done"), true);
        if (prepare) prepare(*this);
        AppScopeParts parts{prefs, store, clock,
                            documents ? dir.filePath(QStringLiteral("docs")) : QString(), server.baseUrl(),
                            DeviceIdentity(QStringLiteral("dev-1"))};
        parts.timers = timers;
        parts.notifications = notifications;
        app = std::make_unique<KivoraApp>(std::move(parts), SecurityParts{verifier, bootClock});
    }

    // True once every request has ended on the application's side (each holds a running time-out until
    // then); meant for tests in which no other timer of the application runs.
    [[nodiscard]] bool requestsEnded() {
        return elmaro::test::waitUntil([this] { return timers->activeCount() == 0; });
    }

    // True once the restore has ended.
    [[nodiscard]] bool restored() {
        return elmaro::test::waitUntil([this] { return !std::holds_alternative<AuthRestoring>(app->scope().auth().state()); });
    }
};

} // namespace elmaro::test
