#pragma once
// Record ids: lower-case version-4 UUID text, random or derived from a seed.

#include <QString>
#include <array>
#include <cstdint>

namespace elmaro {

// A fresh id from 16 bytes of the system's secure random source.
QString newSyncId();

// The id made of the first 16 bytes of SHA-256(seed as UTF-8); the same seed gives the same id.
QString stableUuid(const QString& seed);

// Formats 16 bytes as 8-4-4-4-12 hex digits with the version-4 and variant bits set.
QString formatUuid(std::array<std::uint8_t, 16> bytes);

} // namespace elmaro
