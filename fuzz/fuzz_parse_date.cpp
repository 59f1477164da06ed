// Date texts from records and servers: parseDate never crashes, and what it accepts it writes back and
// reads again to the same moment.

#include "core/utils/dates.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = elmaro::parseDate(text);
    const auto key = elmaro::dateSortKey(text);
    if (parsed.has_value() != key.has_value()) std::abort();
    if (parsed) {
        const QString iso = elmaro::isoString(*parsed);
        const auto again = elmaro::parseDate(iso);
        if (!again || elmaro::isoString(*again) != iso) std::abort();
    }
    return 0;
}
