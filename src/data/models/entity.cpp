/*
 * Implements the typed reads that the record views are built on, each looking its key up in the
 * record anew.
 */
#include "data/models/entity.h"

#include "core/utils/dates.h"

namespace elmaro {

std::optional<QString> Entity::s(std::string_view key) const {
    const JsonField f = data_.field(key);
    if (f.isMissing()) return std::nullopt;
    const std::string text = f.textForm();
    if (text.empty()) return std::nullopt;
    return QString::fromStdString(text);
}

std::int64_t Entity::i(std::string_view key, std::int64_t fallback) const { return data_.field(key).toInteger(fallback); }

double Entity::d(std::string_view key) const { return data_.field(key).toDouble(); }

bool Entity::b(std::string_view key, bool fallback) const { return data_.field(key).toFlag(fallback); }

std::optional<QDateTime> Entity::dateOf(std::string_view key) const {
    const JsonField f = data_.field(key);
    if (f.isMissing()) return std::nullopt;
    // None can thus mean a missing value or a text that is no date; dateOr() treats both alike.
    return parseDate(std::string_view(f.textForm()));
}

// Hashes the same syncId that equality compares, so equal views have equal hashes.
std::size_t Entity::hashCode() const { return std::hash<std::string_view>()(data_.syncId()); }

// The range is checked in 64 bits before narrowing: 3000000000 with hi at INT_MAX gives 2147483647
// instead of a wrapped value. A fallback outside the range is clamped too.
int Entity::intIn(std::string_view key, std::int64_t fallback, int lo, int hi) const {
    const std::int64_t v = i(key, fallback);
    if (v < lo) return lo;
    if (v > hi) return hi;
    return static_cast<int>(v);
}

} // namespace elmaro
