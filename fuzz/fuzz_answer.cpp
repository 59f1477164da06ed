// Server answers as the client decodes them: any text either decodes or is refused with one of the JSON
// library's errors, never crashes or hangs, and what it accepts writes back as text that decodes to the
// same; a number beyond a double is marked where it stood, and its mark writes back as JSON too.

#include "core/json/json_read.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace elmaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    OrderedJson decoded;
    try {
        decoded = decodeJson(text);
    } catch (const OrderedJson::exception&) {
        return 0;
    }
    if (!decoded.is_object()) std::abort();
    // Accepted text is valid UTF-8, so writing it back cannot fail.
    const std::string again = decoded.dump();
    const OrderedJson back = decodeJson(std::string_view(again));
    if (holdsUnreadable(back) || (!holdsUnreadable(decoded) && back != decoded)) std::abort();
    return 0;
}
