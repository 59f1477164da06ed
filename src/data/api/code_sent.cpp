/*
 * Reads the answer to a code request: absent values fall back to defaults, while a wait time of
 * the wrong type is an error.
 */
#include "data/api/code_sent.h"

#include "core/json/json_read.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace elmaro {

CodeSent CodeSent::fromJson(const OrderedJson& data) {
    CodeSent sent;
    const JsonRead read(data);
    // Truncation goes toward zero: 59.9 gives 59 and -1.5 gives -1, while 1e12 is held to
    // 2147483647.
    if (const OrderedJson* retry = read.value("retryAfter"); retry && !retry->is_null()) {
        if (!retry->is_number()) throw std::invalid_argument("retryAfter is not a number");
        // Clamped first: a double beyond an int's range has no int value.
        const double seconds = std::clamp(std::trunc(retry->get<double>()),
                                          double(std::numeric_limits<int>::min()),
                                          double(std::numeric_limits<int>::max()));
        sent.retryAfter = static_cast<int>(seconds);
    }
    if (const OrderedJson* code = read.value("devCode"); code && !code->is_null())
        sent.devCode = JsonRead::textOf(*code);
    return sent;
}

} // namespace elmaro
