/*
 * Looks up members of a decoded object by name and turns them into the type asked for, giving a
 * fallback or an empty result where the member is absent or does not fit. The readers all find
 * their member through value(), and those that want text share textOf(). The other functions make
 * and find the marks that stand for parts of a text that could not be held.
 */
#include "core/json/json_read.h"

#include "core/utils/number_text.h"

namespace elmaro {

namespace {
// Folds ASCII letters alone; other bytes, such as those of accented letters in UTF-8, must match
// exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
} // namespace

OrderedJson unreadableValue(Unreadable why) {
    return OrderedJson::binary({}, static_cast<std::uint8_t>(why));
}

OrderedJson unreadableNumber() {
    return unreadableValue(Unreadable::number);
}

bool isUnreadable(const OrderedJson& v) {
    return v.is_binary();
}

// Decoded values nest at most maxJsonDepth deep, so this recursion is bounded.
std::optional<Unreadable> unreadableIn(const OrderedJson& v) {
    if (v.is_binary()) {
        const auto& bytes = v.get_binary();
        // The range must follow the values of Unreadable: a reason numbered 4 would be reported as
        // number until it is widened here.
        if (bytes.has_subtype() && bytes.subtype() >= 1 && bytes.subtype() <= 3)
            return static_cast<Unreadable>(bytes.subtype());
        return Unreadable::number;
    }
    if (!v.is_structured()) return std::nullopt;
    // Goes through list items and object values in order, depth first, and stops at the first
    // mark.
    for (const OrderedJson& item : v)
        if (auto why = unreadableIn(item)) return why;
    return std::nullopt;
}

// The exact pass runs over the whole map first, so in {"Id":1,"id":2} the key id gives 2, while ID
// gives 1. The pointer leads into the map and lasts no longer than the value it points to.
const OrderedJson* JsonRead::value(std::string_view key) const {
    if (!map_.is_object()) return nullptr;
    for (auto it = map_.begin(); it != map_.end(); ++it)
        if (it.key() == key) return &it.value();
    for (auto it = map_.begin(); it != map_.end(); ++it)
        if (equalsIgnoringCase(it.key(), key)) return &it.value();
    return nullptr;
}

QString JsonRead::textOf(const OrderedJson& v) {
    switch (v.type()) {
    case OrderedJson::value_t::string:
        return QString::fromStdString(v.get_ref<const std::string&>());
    case OrderedJson::value_t::number_integer:
        return QString::number(v.get<std::int64_t>());
    case OrderedJson::value_t::number_unsigned:
        return QString::number(v.get<std::uint64_t>());
    case OrderedJson::value_t::number_float:
        return doubleQText(v.get<double>());
    case OrderedJson::value_t::boolean:
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case OrderedJson::value_t::null:
    case OrderedJson::value_t::binary:
    case OrderedJson::value_t::discarded:
        return {};
    default:
        // Lists and objects become compact JSON; bytes that are not UTF-8 are replaced, where the
        // default handler would throw.
        return QString::fromStdString(v.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
    }
}

QString JsonRead::str(std::string_view key, const QString& fallback) const {
    const OrderedJson* v = value(key);
    // The fallback is for an absent or null member; an empty string or a mark gives empty text
    // instead.
    if (!v || v->is_null()) return fallback;
    return textOf(*v);
}

std::optional<QString> JsonRead::strOrNull(std::string_view key) const {
    const OrderedJson* v = value(key);
    if (!v || v->is_null()) return std::nullopt;
    QString t = textOf(*v);
    // Empty text counts as none here, so a mark does too.
    if (t.isEmpty()) return std::nullopt;
    return t;
}

double JsonRead::number(std::string_view key, double fallback) const {
    const OrderedJson* v = value(key);
    if (!v || v->is_null()) return fallback;
    if (v->is_number()) return v->get<double>();
    // A value that is no number is tried through its text, so one sent as a string can still be
    // read.
    const QByteArray text = textOf(*v).toUtf8();
    return parseDouble(std::string_view(text.constData(), static_cast<size_t>(text.size())))
        .value_or(fallback);
}

bool JsonRead::flag(std::string_view key) const {
    const OrderedJson* v = value(key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_string())
        return QString::fromStdString(v->get_ref<const std::string&>()).toLower() == QLatin1String("true");
    // Numbers are not taken as flags: 1 gives false, while the string "TRUE" gives true.
    return false;
}

OrderedJson JsonRead::obj(std::string_view key) const {
    const OrderedJson* v = value(key);
    // Returns a copy, which does not depend on the map's lifetime.
    if (v && v->is_object()) return *v;
    return OrderedJson::object();
}

QStringList JsonRead::strings(std::string_view key) const {
    QStringList out;
    const OrderedJson* v = value(key);
    if (!v || !v->is_array()) return out;
    // Each item keeps its position, with null as an empty string: [1,null,"a"] gives "1", "", "a".
    for (const auto& item : *v)
        out.append(textOf(item));
    return out;
}

} // namespace elmaro
