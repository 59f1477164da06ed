#include "core/utils/ids.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace elmaro {

QString formatUuid(std::array<std::uint8_t, 16> bytes) {
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.append(QLatin1Char('-'));
        out.append(QLatin1Char(hex[bytes[i] >> 4]));
        out.append(QLatin1Char(hex[bytes[i] & 0x0F]));
    }
    return out;
}

QString newSyncId() {
    std::array<std::uint8_t, 16> bytes{};
    auto* rng = QRandomGenerator::system();
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng->bounded(256));
    return formatUuid(bytes);
}

QString stableUuid(const QString& seed) {
    const QByteArray digest = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Sha256);
    std::array<std::uint8_t, 16> bytes{};
    for (int i = 0; i < 16; ++i) bytes[i] = static_cast<std::uint8_t>(digest[i]);
    return formatUuid(bytes);
}

} // namespace elmaro
