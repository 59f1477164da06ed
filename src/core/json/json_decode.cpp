// Server answers decoded into ordered_json in one pass of simdjson's on-demand reader. Time grows with
// the text alone: an object gathers its entries and moves them into its ordered map in one exactly sized
// step (the map's own insert scans every key), and only a large object keeps a hash of its keys to find
// one given twice (the last value wins, in the first one's place, as nlohmann's parser does).
// Nesting deeper than maxJsonDepth is never descended (the reader steps over it without recursing) and is
// marked in its place, so nothing recurses unbounded on what a server sends; numbers are read from their
// own text (json_number.h), and one beyond the largest double is marked in its place; so is a text or a
// key with bytes that are not UTF-8 (the text is read with each such byte made ASCII, and where those bytes
// were is kept). A reader can set aside the record holding a mark and keep the rest.

#include "core/json/json_number.h"
#include "core/json/json_read.h"

#include <algorithm>
#include <optional>
#include <simdjson.h>
#include <vector>

namespace elmaro {

namespace {

namespace od = simdjson::ondemand;
using Map = OrderedJson::object_t;
using Entries = Map::Container;

[[noreturn]] void refuse(const std::string& why) {
    throw OrderedJson::parse_error::create(101, 0, why, nullptr);
}

void check(simdjson::error_code error) {
    if (error) refuse(simdjson::error_message(error));
}

// The places of the bytes that are not UTF-8 in the text being decoded, in order, and where its copy
// starts; empty for the usual text, which is all UTF-8.
struct BadBytes {
    const char* base = nullptr;
    std::vector<size_t> at;
    // Whether one lies in the `size` bytes from `start`.
    bool within(const char* start, size_t size) const {
        if (at.empty()) return false;
        const size_t from = static_cast<size_t>(start - base);
        const auto it = std::lower_bound(at.begin(), at.end(), from);
        return it != at.end() && *it < from + size;
    }
};
thread_local BadBytes badBytes;

// The length of the UTF-8 sequence at `p` (at most `left` bytes), or 0 when none starts there: no overlong
// form, no surrogate, nothing past U+10FFFF.
size_t sequenceAt(const unsigned char* p, size_t left) {
    const unsigned char b = p[0];
    if (b < 0x80) return 1;
    size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    else if (b == 0xE0)
        n = 3, low = 0xA0;
    else if (b == 0xED)
        n = 3, high = 0x9F;
    else if (b >= 0xE1 && b <= 0xEF)
        n = 3;
    else if (b == 0xF0)
        n = 4, low = 0x90;
    else if (b == 0xF4)
        n = 4, high = 0x8F;
    else if (b >= 0xF1 && b <= 0xF3)
        n = 4;
    else
        return 0;
    if (left < n || p[1] < low || p[1] > high) return 0;
    for (size_t i = 2; i < n; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return n;
}

// Makes each byte of `text` that starts no UTF-8 sequence a "?", and gives where they were.
std::vector<size_t> replaceBadBytes(char* text, size_t size) {
    std::vector<size_t> at;
    auto* p = reinterpret_cast<unsigned char*>(text);
    for (size_t i = 0; i < size;) {
        const size_t n = sequenceAt(p + i, size - i);
        if (n) {
            i += n;
            continue;
        }
        at.push_back(i);
        p[i++] = '?';
    }
    return at;
}

// Where the key whose text starts at `raw` (after its quote) ends: its closing quote.
size_t keyLength(const char* raw) {
    size_t n = 0;
    while (raw[n] != '"')
        n += raw[n] == '\\' ? 2 : 1;
    return n;
}

// Objects up to this many keys look for a repeated key by scanning; larger ones hash.
constexpr size_t scanLimit = 16;

// Open addressing over positions of the entries being gathered: finds a key given twice in constant time.
class KeyTable {
public:
    // Every position so far; after that, add() each new one in turn.
    template <class KeyAt> void start(size_t count, KeyAt&& keyAt) {
        slots_.assign(capacityFor(count * 2), Slot{});
        count_ = count;
        for (std::uint32_t i = 0; i < count; ++i) place(hashOf(keyAt(i)), i);
    }
    // The earlier position holding the same key, else none (and position is added).
    template <class KeyAt> std::optional<std::uint32_t> add(std::uint32_t position, KeyAt&& keyAt) {
        if ((count_ + 1) * 2 > slots_.size()) start(position, keyAt);
        const std::string_view key = keyAt(position);
        const std::uint32_t hash = hashOf(key);
        const size_t mask = slots_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.position == 0) {
                slot = Slot{hash, position + 1};
                ++count_;
                return std::nullopt;
            }
            if (slot.hash == hash && keyAt(slot.position - 1) == key) return slot.position - 1;
        }
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t position = 0; // plus one; 0 is empty
    };
    static size_t capacityFor(size_t n) {
        size_t c = 64;
        while (c < n) c *= 2;
        return c;
    }
    static std::uint32_t hashOf(std::string_view key) {
        return static_cast<std::uint32_t>(std::hash<std::string_view>()(key));
    }
    void place(std::uint32_t hash, std::uint32_t position) {
        const size_t mask = slots_.size() - 1;
        size_t at = hash & mask;
        while (slots_[at].position != 0) at = (at + 1) & mask;
        slots_[at] = Slot{hash, position + 1};
    }
    std::vector<Slot> slots_;
    size_t count_ = 0;
};

OrderedJson number(std::string_view token) {
    const std::optional<JsonNumber> n = readJsonNumber(token);
    if (!n && isJsonNumberText(token)) return unreadableNumber();
    if (!n) refuse("a number that cannot be read");
    switch (n->kind) {
    case JsonNumber::Kind::Signed: return OrderedJson(static_cast<OrderedJson::number_integer_t>(n->integer));
    case JsonNumber::Kind::Unsigned: return OrderedJson(static_cast<OrderedJson::number_unsigned_t>(n->natural));
    case JsonNumber::Kind::Double: break;
    }
    return OrderedJson(n->number);
}

void decodeValue(od::value value, OrderedJson& out, int depth);

void decodeArray(od::array array, OrderedJson& out, int depth) {
    out = OrderedJson::array();
    auto& items = out.get_ref<OrderedJson::array_t&>();
    for (auto element : array) {
        od::value item;
        check(element.get(item));
        decodeValue(item, items.emplace_back(), depth);
    }
}

// The entries of the objects being decoded, innermost last: an object gathers its own at the end and
// moves them, in one exactly sized step, into its map when it closes.
thread_local std::vector<std::pair<std::string, OrderedJson>> gathered;

void decodeObject(od::object object, OrderedJson& out, int depth) {
    auto& entries = gathered;
    const size_t base = entries.size();
    const auto keyAt = [&](std::uint32_t i) { return std::string_view(entries[base + i].first); };
    std::optional<KeyTable> table;
    try {
        for (auto field : object) {
            od::raw_json_string rawKey;
            check(field.key().get(rawKey));
            const bool badKey =
                !badBytes.at.empty() && badBytes.within(rawKey.raw(), keyLength(rawKey.raw()));
            std::string_view key;
            check(field.unescaped_key().get(key));
            const auto position = static_cast<std::uint32_t>(entries.size() - base);
            entries.emplace_back(std::string(key), nullptr);
            std::optional<std::uint32_t> earlier;
            if (table) {
                earlier = table->add(position, keyAt);
            } else {
                for (std::uint32_t i = 0; i < position && !earlier; ++i)
                    if (keyAt(i) == key) earlier = i;
                if (!earlier && position + 1 > scanLimit) {
                    table.emplace();
                    table->start(position + 1, keyAt);
                }
            }
            if (earlier) entries.pop_back();
            od::value item;
            check(field.value().get(item));
            // Nested objects gather behind this one's entries, which may move meanwhile.
            OrderedJson value;
            if (badKey)
                value = unreadableValue(Unreadable::text); // its value is stepped over
            else
                decodeValue(item, value, depth);
            entries[base + earlier.value_or(position)].second = std::move(value);
        }
    } catch (...) {
        entries.resize(base);
        throw;
    }
    out = OrderedJson::object();
    Entries& map = out.get_ref<Map&>();
    map.reserve(entries.size() - base);
    for (size_t i = base; i < entries.size(); ++i)
        map.emplace_back(std::move(entries[i].first), std::move(entries[i].second));
    entries.resize(base);
}

// depth: the lists and objects around value.
void decodeValue(od::value value, OrderedJson& out, int depth) {
    od::json_type type;
    check(value.type().get(type));
    switch (type) {
    case od::json_type::array: {
        if (depth >= maxJsonDepth) {
            out = unreadableValue(Unreadable::nesting); // stepped over by the one that holds it
            return;
        }
        od::array array;
        check(value.get_array().get(array));
        decodeArray(array, out, depth + 1);
        return;
    }
    case od::json_type::object: {
        if (depth >= maxJsonDepth) {
            out = unreadableValue(Unreadable::nesting);
            return;
        }
        od::object object;
        check(value.get_object().get(object));
        decodeObject(object, out, depth + 1);
        return;
    }
    case od::json_type::string: {
        if (!badBytes.at.empty()) {
            const std::string_view raw = value.raw_json_token();
            if (badBytes.within(raw.data(), raw.size())) {
                out = unreadableValue(Unreadable::text);
                return;
            }
        }
        std::string_view text;
        check(value.get_string().get(text));
        out = std::string(text);
        return;
    }
    case od::json_type::number: {
        out = number(value.raw_json_token());
        return;
    }
    case od::json_type::boolean: {
        bool flag = false;
        check(value.get_bool().get(flag));
        out = flag;
        return;
    }
    case od::json_type::null: {
        bool null = false;
        check(value.is_null().get(null));
        if (!null) refuse("not null");
        out = nullptr;
        return;
    }
    }
    refuse("an unknown value");
}

// Small texts reuse one parser per thread; a large one gets its own, so no thread keeps its buffers.
constexpr size_t sharedParserLimit = 1 << 20;

OrderedJson decodeRoot(od::parser& parser, const simdjson::padded_string& text) {
    od::document doc;
    check(parser.iterate(text).get(doc));
    od::json_type type;
    check(doc.type().get(type));
    OrderedJson out;
    switch (type) {
    case od::json_type::array:
    case od::json_type::object: {
        od::value root;
        check(doc.get_value().get(root));
        decodeValue(root, out, 0);
        // Anything after the root value is not JSON.
        const char* rest = nullptr;
        if (!doc.current_location().get(rest)) refuse("text after the value");
        return out;
    }
    case od::json_type::string: {
        std::string_view s;
        check(doc.get_string().get(s));
        if (!badBytes.at.empty()) return unreadableValue(Unreadable::text);
        return std::string(s);
    }
    case od::json_type::number: {
        od::number_type kind;
        check(doc.get_number_type().get(kind)); // refuses text after the number
        std::string_view token;
        check(doc.raw_json_token().get(token));
        return number(token);
    }
    case od::json_type::boolean: {
        bool flag = false;
        check(doc.get_bool().get(flag));
        return flag;
    }
    case od::json_type::null: {
        bool null = false;
        check(doc.is_null().get(null));
        if (!null) refuse("not null");
        return nullptr;
    }
    }
    refuse("an unknown value");
}

} // namespace

OrderedJson decodeJsonValue(std::string_view text) {
    simdjson::padded_string padded(text);
    badBytes.at.clear();
    if (!simdjson::validate_utf8(text.data(), text.size())) {
        badBytes.base = padded.data();
        badBytes.at = replaceBadBytes(padded.data(), text.size());
    }
    struct Done {
        ~Done() { badBytes = {}; }
    } done;
    OrderedJson out;
    if (text.size() <= sharedParserLimit) {
        thread_local od::parser shared;
        out = decodeRoot(shared, padded);
    } else {
        od::parser own;
        out = decodeRoot(own, padded);
    }
    // A large object's entries are not kept for the next text.
    if (gathered.capacity() > 4096) gathered = {};
    return out;
}

OrderedJson decodeJson(std::string_view text) {
    OrderedJson v = decodeJsonValue(text);
    if (!v.is_object()) return OrderedJson::object();
    return v;
}

OrderedJson decodeJson(const QByteArray& text) {
    return decodeJson(std::string_view(text.constData(), static_cast<size_t>(text.size())));
}

} // namespace elmaro
