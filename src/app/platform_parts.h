#pragma once
// The real outside world of the application, for the composition root: QSettings preferences, the
// operating system's credential store, the wall clock, the user's documents folder and the build's
// server address.

#include "app/app_scope.h"
#include "core/auth/keychain_store.h"
#include "core/config/settings_preferences.h"

namespace elmaro {

class PlatformParts {
public:
    PlatformParts() = default;
    PlatformParts(const PlatformParts&) = delete;
    PlatformParts& operator=(const PlatformParts&) = delete;

    // The parts refer to this object, which must outlive the scope built from them.
    AppScopeParts parts();

private:
    SettingsPreferences preferences_;
    KeychainStore secureStore_;
};

} // namespace elmaro
