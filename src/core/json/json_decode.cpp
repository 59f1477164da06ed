// Server answers decoded into ordered_json in one pass of simdjson's on-demand reader. Time grows with
// the text alone: an object gathers its entries and moves them into its ordered map in one exactly sized
// step (the map's own insert scans every key), and only a large object keeps a hash of its keys to find
// one given twice (the last value wins, in the first one's place, as nlohmann's parser does).
// Nesting deeper than maxJsonDepth is refused before it is descended, so nothing recurses unbounded on
// what a server sends; numbers are read from their own text (json_number.h), and one beyond the largest
// double is marked in its place, so a reader can set aside the record holding it and keep the rest.

#include "core/json/json_number.h"
#include "core/json/json_read.h"

#include <simdjson.h>

#include <optional>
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
        if (depth >= maxJsonDepth) refuse("nested too deeply");
        od::array array;
        check(value.get_array().get(array));
        decodeArray(array, out, depth + 1);
        return;
    }
    case od::json_type::object: {
        if (depth >= maxJsonDepth) refuse("nested too deeply");
        od::object object;
        check(value.get_object().get(object));
        decodeObject(object, out, depth + 1);
        return;
    }
    case od::json_type::string: {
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
    const simdjson::padded_string padded(text);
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
