/*
 * Cuts the text of one JSON object into its top-level members by scanning for quotes and brackets,
 * and writes an object again from those pieces with the kept values byte for byte. The scanning
 * helpers take a position and return the one just past what they read, so a single walk from left
 * to right finds the members. Raw keys and values are views into the caller's text, which must
 * outlive them; the rewritten object is a string of its own.
 */
#include "core/json/json_members.h"

#include "core/json/record.h"

#include <unordered_map>

namespace elmaro {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// From the opening quote of a string to just past its closing one.
std::size_t stringEnd(std::string_view text, std::size_t at) {
    ++at;
    while (at < text.size() && text[at] != '"') at += text[at] == '\\' ? 2 : 1;
    // A backslash as the last byte steps beyond the end, so the result is held to the size of the
    // text.
    return std::min(at + 1, text.size());
}

// From the first byte of a value to just past it.
std::size_t valueEnd(std::string_view text, std::size_t at) {
    if (at >= text.size()) return at;
    if (text[at] == '"') return stringEnd(text, at);
    if (text[at] == '{' || text[at] == '[') {
        int depth = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '"') {
                // Strings are stepped over whole, so a bracket inside quotes is not counted:
                // {"a":"}"} ends after its ninth byte, not its seventh.
                at = stringEnd(text, at);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') {
                ++at;
                if (--depth == 0) return at;
                continue;
            }
            ++at;
        }
        return at;
    }
    while (at < text.size() && !isBlank(text[at]) && text[at] != ',' && text[at] != '}' && text[at] != ']') ++at;
    return at;
}

std::string unescapedKey(std::string_view raw) {
    const std::string_view inner = raw.substr(1, raw.size() - 2);
    if (inner.find('\\') == std::string_view::npos) return std::string(inner);
    return OrderedJson::parse(raw).get<std::string>();
}

} // namespace

std::vector<JsonMember> jsonMembers(std::string_view object) {
    std::vector<JsonMember> out;
    std::size_t at = object.find('{');
    if (at == std::string_view::npos) return out;
    ++at;
    while (at < object.size()) {
        while (at < object.size() && (isBlank(object[at]) || object[at] == ',')) ++at;
        // The closing brace ends the walk here, so {} gives no members.
        if (at >= object.size() || object[at] != '"') break;
        const std::size_t keyEnd = stringEnd(object, at);
        JsonMember m;
        m.rawKey = object.substr(at, keyEnd - at);
        m.key = unescapedKey(m.rawKey);
        at = keyEnd;
        while (at < object.size() && (isBlank(object[at]) || object[at] == ':')) ++at;
        const std::size_t end = valueEnd(object, at);
        m.value = object.substr(at, end - at);
        at = end;
        out.push_back(std::move(m));
    }
    return out;
}

std::string jsonWithUniqueKeys(std::string_view object, std::span<const std::string_view> drop,
                               std::span<const std::pair<std::string_view, std::string_view>> set) {
    const std::vector<JsonMember> members = jsonMembers(object);
    // The map's keys are views into the strings of members, which must stay unchanged while it is
    // used. For {"a":1,"b":2,"a":3} the later index overwrites the earlier, a maps to 2, and the
    // result is {"a":3,"b":2}.
    std::unordered_map<std::string_view, std::size_t> last; // by key: the member that gives its value
    last.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) last[members[i].key] = i;
    const auto dropped = [&](std::string_view key) {
        for (const std::string_view d : drop)
            if (d == key) return true;
        return false;
    };
    const auto setTo = [&](std::string_view key) -> const std::string_view* {
        for (const auto& [k, json] : set)
            if (k == key) return &json;
        return nullptr;
    };
    std::string out;
    out.reserve(object.size() + 16);
    out.push_back('{');
    const auto add = [&out](std::string_view rawKey, std::string_view value) {
        // Until the first member is added, out holds just the opening brace and needs no comma.
        if (out.size() > 1) out.push_back(',');
        out.append(rawKey).push_back(':');
        out.append(value);
    };
    std::unordered_map<std::string_view, bool> written;
    written.reserve(members.size());
    for (const JsonMember& m : members) {
        // A dropped key is never entered in written, so a key in both drop and set loses its old
        // place and is added at the end with its new value.
        if (dropped(m.key) || !written.emplace(m.key, true).second) continue;
        const std::string_view* value = setTo(m.key);
        add(m.rawKey, value ? *value : members[last[m.key]].value);
    }
    for (const auto& [key, json] : set)
        if (!written.contains(key)) add(OrderedJson(std::string(key)).dump(), json);
    out.push_back('}');
    return out;
}

} // namespace elmaro
