#pragma once
// Where the router sends a location: a pure function of the authentication state, whether the welcome
// slides were seen, and the path. The router re-runs it on every navigation and every change of the
// authentication state.

#include "data/auth/auth_state.h"

#include <QString>
#include <optional>

namespace elmaro {

// The path to go to instead, or none to stay. `location` may carry a query; only its path is compared.
std::optional<QString> routerRedirect(const AuthState& auth, bool onboardingSeen, const QString& location);

} // namespace elmaro
