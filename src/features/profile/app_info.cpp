/*
 * Fetches the server's public texts into a map and hands addresses to the system. Loading turns
 * failures into an empty map, while a refused opening is thrown on to whoever awaits the task. The
 * rating joins both parts: it loads the map, picks the store address and opens it.
 */
#include "features/profile/app_info.h"

#include "core/json/json_read.h"
#include "data/api/kivora_api.h"
#include "features/navigation/app_services.h"

#include <QDebug>
#include <QDesktopServices>
#include <stdexcept>

namespace elmaro {

std::optional<QString> AppInfo::text(const QString& key) const {
    const auto it = values.constFind(key);
    // Absent and empty give the same answer, so a caller's value_or covers both.
    if (it == values.constEnd() || it->isEmpty()) return std::nullopt;
    return *it;
}

QCoro::Task<AppInfo> AppInfo::load(const AppServices& services) {
    AppInfo info;
    try {
        auto asking = KivoraApi::appInfo(services.clients().publicClient());
        const OrderedJson data = co_await asking;
        if (!data.is_object()) co_return info;
        for (const auto& [key, value] : data.items()) {
            if (value.is_null()) continue;
            const QString text = JsonRead::textOf(value);
            if (!text.isEmpty()) info.values.insert(QString::fromStdString(key), text);
        }
    } catch (...) {
        // Entries read before the failure are dropped too, so no half-read answer gets out.
        info.values.clear();
    }
    co_return info;
}

QString AppInfo::builtInStoreUrl() { return QStringLiteral(ELMARO_STORE_URL); }

void openOutside(const QUrl& address) {
    if (!QDesktopServices::openUrl(address)) throw std::runtime_error("The system could not open the address.");
}

QCoro::Task<> openOutsideTask(QUrl address) {
    // Inside a coroutine the exception is kept in the task and raised where it is awaited, not at
    // the call.
    openOutside(address);
    co_return;
}

QCoro::Task<> openServerAddress(QUrl address) {
    const QString scheme = address.scheme().toLower();
    // A relative address has an empty scheme and is ignored as well.
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
        qWarning().noquote() << QStringLiteral("Ignored an address from the server: its scheme \"%1\" is not http or https.")
                                    .arg(scheme.left(32));
        co_return;
    }
    openOutside(address);
}

QCoro::Task<> rateApp(const AppServices& services) {
    auto loading = AppInfo::load(services);
    const AppInfo info = co_await loading;
    // The built-in address passes through the same scheme check as the server's.
    auto opening = openServerAddress(QUrl(info.text(QStringLiteral("playStoreUrl")).value_or(AppInfo::builtInStoreUrl())));
    co_await opening;
}

} // namespace elmaro
