/*
 * Maps the sign-in state and a location to the page to show instead, or to nothing when the
 * location may stay. The first matching state decides, and each target is accepted by its own
 * branch, so running the check again on the result stops there.
 */
#include "app/router_redirect.h"

#include <QUrl>

namespace elmaro {

namespace {
bool isOneOf(const QString& path, std::initializer_list<const char*> paths) {
    for (const char* p : paths)
        if (path == QLatin1String(p)) return true;
    return false;
}
} // namespace

std::optional<QString> routerRedirect(const AuthState& auth, bool onboardingSeen, const QString& location) {
    // Only the path is compared: "/login?next=x" counts as "/login".
    const QString path = QUrl(location).path();
    if (std::holds_alternative<AuthRestoring>(auth)) {
        if (path != QLatin1String("/splash")) return QStringLiteral("/splash");
        return std::nullopt;
    }
    if (std::holds_alternative<SignedOut>(auth)) {
        if (!onboardingSeen) {
            if (path != QLatin1String("/welcome")) return QStringLiteral("/welcome");
            return std::nullopt;
        }
        if (!isOneOf(path, {"/login", "/verify", "/forgot", "/welcome"})) return QStringLiteral("/login");
        return std::nullopt;
    }
    const auto& in = std::get<SignedIn>(auth);
    if (in.me.mustChangePassword) {
        if (path != QLatin1String("/change-password")) return QStringLiteral("/change-password");
        return std::nullopt;
    }
    // An administrator in a local session is treated as an ordinary user.
    const bool administrator = in.me.isAdministrator && !in.session.local;
    if (administrator) {
        if (!isOneOf(path, {"/admin", "/change-password"})) return QStringLiteral("/admin");
        return std::nullopt;
    }
    // Ordinary users may still open "/change-password", which is absent here.
    if (isOneOf(path, {"/admin", "/splash", "/login", "/verify", "/forgot", "/welcome"})) return QStringLiteral("/home");
    return std::nullopt;
}

} // namespace elmaro
