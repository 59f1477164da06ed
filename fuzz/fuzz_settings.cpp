// Texts the user or an older version left in the settings: the server address through its normaliser, and
// the stored map of the notices seen. The address comes out with a scheme and "/api", the same when
// normalised again, and in plain http only for a host of this machine or a private network as the
// network layer reads it; a map that reads writes back as text that reads to the same map.

#include "core/config/server_url.h"
#include "core/config/text_map.h"

#include <QHostAddress>
#include <QUrl>
#include <cstdint>
#include <cstdlib>

using namespace elmaro;

namespace {

bool localHost(const QString& host) {
    if (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1")) return true;
    QHostAddress address;
    if (!address.setAddress(host) || address.protocol() != QAbstractSocket::IPv4Protocol) return false;
    return address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8) ||
           address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
}

void checkAddress(const QString& text) {
    const QString url = normalizeServerUrl(text, QStringLiteral("https://default.example/api"));
    if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://"))) std::abort();
    if (!url.endsWith(QLatin1String("/api"))) std::abort();
    if (normalizeServerUrl(url, QStringLiteral("https://other.example/api")) != url) std::abort();
    if (url.startsWith(QLatin1String("http://")) && !text.trimmed().startsWith(QLatin1String("http://"))) {
        const QUrl parsed(url);
        if (parsed.isValid() && !parsed.host().isEmpty() && !localHost(parsed.host())) std::abort();
    }
}

void checkTextMap(const QString& text) {
    const auto map = readTextMap(text);
    if (!map) return;
    const auto again = readTextMap(writeTextMap(*map));
    if (!again || *again != *map) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    checkAddress(text);
    checkTextMap(text);
    return 0;
}
