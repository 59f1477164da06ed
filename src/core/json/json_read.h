#pragma once
// Tolerant readers of decoded server JSON: exact key first, else the first key equal ignoring case.

#include "core/json/record.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace elmaro {

class JsonRead {
public:
    explicit JsonRead(const OrderedJson& map) : map_(map) {}

    // The value under the exact key (also when it is null), else under the first key equal ignoring case.
    const OrderedJson* value(std::string_view key) const;

    QString str(std::string_view key, const QString& fallback = QString()) const;
    std::optional<QString> strOrNull(std::string_view key) const;
    double number(std::string_view key, double fallback) const;
    bool flag(std::string_view key) const;
    OrderedJson obj(std::string_view key) const;
    QStringList strings(std::string_view key) const;

    template <typename T>
    std::vector<T> list(std::string_view key, const std::function<T(const OrderedJson&)>& fromJson) const {
        std::vector<T> out;
        const OrderedJson* v = value(key);
        if (!v || !v->is_array()) return out;
        for (const auto& item : *v)
            if (item.is_object()) out.push_back(fromJson(item));
        return out;
    }

    // The text form of any JSON value (a whole double keeps ".0"); empty for null.
    static QString textOf(const OrderedJson& v);

private:
    const OrderedJson& map_;
};

// The deepest nesting of lists and objects a decoded text may have; every wire format here needs far less.
inline constexpr int maxJsonDepth = 64;

// What stands in a decoded value for a part of the text that cannot be held as it was sent: a number
// beyond the largest double, a text that is not UTF-8, or lists and objects nested deeper than
// maxJsonDepth. It is a value no JSON text gives (an empty binary whose subtype says why), so a record
// holding one is told from any record a text could write, and set aside whole. It reads as no text
// (JsonRead::textOf).
enum class Unreadable : std::uint8_t { number = 1, text = 2, nesting = 3 };
OrderedJson unreadableValue(Unreadable why);
OrderedJson unreadableNumber();
bool isUnreadable(const OrderedJson& v);
// Why the first such value in v, or in anything inside it, could not be read; none when v holds none.
std::optional<Unreadable> unreadableIn(const OrderedJson& v);
inline bool holdsUnreadable(const OrderedJson& v) {
    return unreadableIn(v).has_value();
}

// Decodes any JSON value, keeping key order; a key given twice keeps its first place and its last value.
// A well-formed number beyond the largest double, a text or a key with bytes that are not UTF-8 and a list
// or an object nested deeper than maxJsonDepth decode as unreadableValue() in their place (a key's as its
// value). Text that is not JSON throws OrderedJson::parse_error.
OrderedJson decodeJsonValue(std::string_view text);

// Decodes text as JSON: an object as it is, anything else valid as an empty object.
// Text that is not JSON throws OrderedJson::parse_error.
OrderedJson decodeJson(std::string_view text);
OrderedJson decodeJson(const QByteArray& text);

} // namespace elmaro
