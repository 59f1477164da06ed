#pragma once
// Tolerant readers of decoded server JSON: exact key first, else the first key equal ignoring case.

#include "core/json/record.h"

#include <QString>
#include <QStringList>
#include <functional>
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

// What a number beyond the largest double decodes to: a value no JSON text gives (an empty binary), so a
// record holding one is told from any record a text could write. It reads as no text (JsonRead::textOf).
OrderedJson unreadableNumber();
bool isUnreadableNumber(const OrderedJson& v);
// Whether v or anything inside it is such a number.
bool holdsUnreadableNumber(const OrderedJson& v);

// Decodes any JSON value, keeping key order; a key given twice keeps its first place and its last value.
// A well-formed number beyond the largest double decodes as unreadableNumber().
// Text that is not JSON, or that nests deeper than maxJsonDepth, throws OrderedJson::parse_error.
OrderedJson decodeJsonValue(std::string_view text);

// Decodes text as JSON: an object as it is, anything else valid as an empty object.
// Text that is not JSON throws OrderedJson::parse_error.
OrderedJson decodeJson(std::string_view text);
OrderedJson decodeJson(const QByteArray& text);

} // namespace elmaro
