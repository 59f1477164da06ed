#include "core/config/server_url.h"

namespace elmaro {

QString defaultServerUrl() {
    return QStringLiteral(ELMARO_DEFAULT_SERVER_URL);
}

QString normalizeServerUrl(const QString& text, const QString& defaultUrl) {
    QString url = text.trimmed();
    if (url.isEmpty()) return defaultUrl;
    if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://"))) {
        const bool local = url.startsWith(QLatin1String("localhost")) ||
                           url.startsWith(QLatin1String("10.")) ||
                           url.startsWith(QLatin1String("192.168.")) || url.startsWith(QLatin1String("127."));
        url.prepend(local ? QLatin1String("http://") : QLatin1String("https://"));
    }
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    if (!url.endsWith(QLatin1String("/api"))) url.append(QLatin1String("/api"));
    return url;
}

} // namespace elmaro
