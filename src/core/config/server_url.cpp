#include "core/config/server_url.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace elmaro {

namespace {

// The host of an address without a scheme: before any path, query or fragment, after any user part,
// without the port.
QString hostOf(const QString& address) {
    QString authority = address.section(QRegularExpression(QStringLiteral("[/?#]")), 0, 0);
    authority = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
    const qsizetype colon = authority.indexOf(QLatin1Char(':'));
    return colon < 0 ? authority : authority.left(colon);
}

// Plain http only where nobody else can listen: this machine, or the private ranges 10.0.0.0/8 and
// 192.168.0.0/16, each given as a whole dotted address.
bool isLocalHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    if (host == QLatin1String("127.0.0.1")) return true;
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    QHostAddress address;
    if (!dotted.match(host).hasMatch() || !address.setAddress(host)) return false;
    return address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8) ||
           address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
}

} // namespace

QString defaultServerUrl() {
    return QStringLiteral(ELMARO_DEFAULT_SERVER_URL);
}

QString normalizeServerUrl(const QString& text, const QString& defaultUrl) {
    QString url = text.trimmed();
    if (url.isEmpty()) return defaultUrl;
    if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://"))) {
        // Local also as the network layer reads the address, so plain http never reaches another host.
        const QUrl asRead(QStringLiteral("http://") + url);
        const bool local = isLocalHost(hostOf(url)) && asRead.isValid() && isLocalHost(asRead.host());
        url.prepend(local ? QLatin1String("http://") : QLatin1String("https://"));
    }
    const qsizetype afterScheme = url.indexOf(QLatin1String("://")) + 3;
    while (url.size() > afterScheme && url.endsWith(QLatin1Char('/')))
        url.chop(1);
    if (!url.endsWith(QLatin1String("/api"))) url.append(QLatin1String("/api"));
    return url;
}

} // namespace elmaro
