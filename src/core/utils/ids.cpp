/*
 * Makes UUID text from 16 bytes that are either random or the start of a SHA-256 digest. Both
 * sources end in uuidChars, which overwrites the version and variant bits, so 122 bits remain of
 * the input. The QString and std::string forms of a seeded id share digestBytes and agree for the
 * same UTF-8 bytes.
 */
#include "core/utils/ids.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace elmaro {

namespace {

std::array<char, 36> uuidChars(std::array<std::uint8_t, 16> bytes) {
    // Byte 6 keeps its low four bits and byte 8 its low six: FF becomes 4F and BF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char hex[] = "0123456789abcdef";
    std::array<char, 36> out{};
    size_t at = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out[at++] = '-';
        out[at++] = hex[bytes[i] >> 4];
        out[at++] = hex[bytes[i] & 0x0F];
    }
    return out;
}

std::array<std::uint8_t, 16> digestBytes(QByteArrayView utf8) {
    // One hasher a thread, reset for each seed: an import derives an id for every row.
    thread_local QCryptographicHash hasher(QCryptographicHash::Sha256);
    hasher.reset();
    hasher.addData(utf8);
    // The view points into the hasher's own buffer, so the bytes are copied out before the next
    // reset.
    const QByteArrayView digest = hasher.resultView();
    std::array<std::uint8_t, 16> bytes{};
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<std::uint8_t>(digest[i]);
    return bytes;
}

} // namespace

QString formatUuid(std::array<std::uint8_t, 16> bytes) {
    const std::array<char, 36> text = uuidChars(bytes);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString newSyncId() {
    std::array<std::uint8_t, 16> bytes{};
    auto* rng = QRandomGenerator::system();
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng->bounded(256));
    return formatUuid(bytes);
}

QString stableUuid(const QString& seed) {
    return formatUuid(digestBytes(seed.toUtf8()));
}

std::string stableUuidText(std::string_view utf8Seed) {
    const std::array<char, 36> text =
        uuidChars(digestBytes(QByteArrayView(utf8Seed.data(), qsizetype(utf8Seed.size()))));
    return std::string(text.data(), text.size());
}

} // namespace elmaro
