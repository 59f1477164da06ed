#include "data/models/entity.h"

#include "core/utils/dates.h"
#include "core/utils/number_text.h"

#include <cmath>
#include <limits>
#include <typeinfo>

namespace elmaro {

std::optional<QString> Entity::s(std::string_view key) const {
    const JsonField f = data_.field(key);
    if (f.isMissing()) return std::nullopt;
    const std::string text = f.textForm();
    if (text.empty()) return std::nullopt;
    return QString::fromStdString(text);
}

std::int64_t Entity::i(std::string_view key, std::int64_t fallback) const {
    const JsonField f = data_.field(key);
    if (f.type == JsonField::Type::Int) return f.integer;
    if (f.type == JsonField::Type::Double) {
        if (!std::isfinite(f.number)) return fallback;
        const double t = std::trunc(f.number);
        if (t >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
        if (t <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(t);
    }
    if (f.type == JsonField::Type::String) return parseInteger(f.text).value_or(fallback);
    return fallback; // absent, null, true/false, lists and objects have no integer text
}

double Entity::d(std::string_view key) const {
    const JsonField f = data_.field(key);
    if (f.isNumber()) return f.number;
    if (f.type == JsonField::Type::String) return parseDouble(f.text).value_or(0.0);
    return 0.0;
}

bool Entity::b(std::string_view key, bool fallback) const {
    const JsonField f = data_.field(key);
    switch (f.type) {
    case JsonField::Type::Bool: return f.boolean;
    case JsonField::Type::Int:
    case JsonField::Type::Double: return f.number != 0;
    case JsonField::Type::String: return f.text == "1" || QString::fromStdString(f.text).toLower() == QLatin1String("true");
    default: return fallback;
    }
}

std::optional<QDateTime> Entity::dateOf(std::string_view key) const {
    const JsonField f = data_.field(key);
    if (f.isMissing()) return std::nullopt;
    return parseDate(std::string_view(f.textForm()));
}

bool Entity::operator==(const Entity& other) const {
    return typeid(*this) == typeid(other) && data_.syncId() == other.data_.syncId();
}

std::size_t Entity::hashCode() const { return std::hash<std::string_view>()(data_.syncId()); }

int Entity::intIn(std::string_view key, std::int64_t fallback, int lo, int hi) const {
    const std::int64_t v = i(key, fallback);
    if (v < lo) return lo;
    if (v > hi) return hi;
    return static_cast<int>(v);
}

} // namespace elmaro
