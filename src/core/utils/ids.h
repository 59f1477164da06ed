#pragma once
// Record ids: lower-case version-4 UUID text, random or derived from a seed.

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace elmaro {

// A fresh id from 16 bytes of the system's secure random source.
QString newSyncId();

// The id made of the first 16 bytes of SHA-256(seed as UTF-8); the same seed gives the same id.
QString stableUuid(const QString& seed);
// The same id from the seed's UTF-8 bytes, as 36 characters of text.
std::string stableUuidText(std::string_view utf8Seed);

// Formats 16 bytes as 8-4-4-4-12 hex digits with the version-4 and variant bits set.
QString formatUuid(std::array<std::uint8_t, 16> bytes);

} // namespace elmaro
