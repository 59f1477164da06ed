#pragma once
// The top-level members of a JSON object's text, cut out as they stand (every value's bytes kept), for
// edits of a whole record in one pass: a key given twice, keys dropped, a value set.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace elmaro {

struct JsonMember {
    std::string_view rawKey; // with its quotes and escapes, as written
    std::string key;         // unescaped
    std::string_view value;  // the value's JSON text
};

// The members of `object`, which must be valid JSON text of an object, in order.
std::vector<JsonMember> jsonMembers(std::string_view object);

// The object again with each key once, where it first stood and with the value it was last given (what
// every decoder here reads), without the keys in `drop`, and with each key of `set` given its JSON text
// (in its place, or at the end when absent). Linear in the text, however many keys repeat.
std::string jsonWithUniqueKeys(std::string_view object, std::span<const std::string_view> drop = {},
                               std::span<const std::pair<std::string_view, std::string_view>> set = {});

} // namespace elmaro
