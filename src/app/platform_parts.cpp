/*
 * Gathers the real preferences, credential store, clock, folder and server address for the scope.
 */
#include "app/platform_parts.h"

#include "app/freedesktop_notifications.h"

#include "core/config/server_url.h"
#include "data/local/local_db_factory.h"

namespace elmaro {

AppScopeParts PlatformParts::parts() {
    AppScopeParts parts{preferences_, secureStore_, std::make_shared<SystemClock>(),
                        LocalDbFactory::platformDocumentsFolder(), defaultServerUrl()};
    // Shares the parts' own clock and timers, so reminders follow the scope's time.
    parts.notifications = std::make_shared<FreedesktopNotifications>(parts.clock, parts.timers);
    return parts;
}

} // namespace elmaro
