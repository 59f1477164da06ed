#include "data/api/code_sent.h"

#include "core/json/json_read.h"

#include <cmath>
#include <stdexcept>

namespace elmaro {

CodeSent CodeSent::fromJson(const OrderedJson& data) {
    CodeSent sent;
    const JsonRead read(data);
    if (const OrderedJson* retry = read.value("retryAfter"); retry && !retry->is_null()) {
        if (!retry->is_number()) throw std::invalid_argument("retryAfter is not a number");
        sent.retryAfter = static_cast<int>(std::trunc(retry->get<double>()));
    }
    if (const OrderedJson* code = read.value("devCode"); code && !code->is_null())
        sent.devCode = JsonRead::textOf(*code);
    return sent;
}

} // namespace elmaro
