#pragma once
// A whole application over fakes (in-memory preferences and secure store, a fixed clock, short
// time-outs, a server address nobody answers), waited on until the stored session has been read.

#include "app/kivora_app.h"
#include "fixed_clock.h"
#include "memory_secure_store.h"
#include "short_timeouts.h"

#include <QTemporaryDir>
#include <QTest>

namespace elmaro::test {

struct AppFixture {
    MemoryPreferences prefs;
    MemorySecureStore store;
    QTemporaryDir dir;
    KivoraApp app{AppScopeParts{prefs, store, std::make_shared<FixedClock>(2026, 12, 15),
                                dir.filePath(QStringLiteral("docs")), QStringLiteral("http://127.0.0.1:9"),
                                DeviceIdentity(QStringLiteral("dev-1")), shortTimeouts()}};

    // True once the restore has ended (with no stored session: signed out).
    [[nodiscard]] bool restored() {
        return QTest::qWaitFor([this] { return !std::holds_alternative<AuthRestoring>(app.scope().auth().state()); });
    }
};

} // namespace elmaro::test
