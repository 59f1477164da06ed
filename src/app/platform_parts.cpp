#include "app/platform_parts.h"

#include "core/config/server_url.h"
#include "data/local/local_db_factory.h"

namespace elmaro {

AppScopeParts PlatformParts::parts() {
    return AppScopeParts{preferences_, secureStore_, std::make_shared<SystemClock>(),
                         LocalDbFactory::platformDocumentsFolder(), defaultServerUrl()};
}

} // namespace elmaro
