#pragma once
// What a successful exchange gives.

#include "core/json/record.h"

namespace elmaro {

// An answer with a status in 200 to 299. The body is the decoded JSON, the raw text as a JSON string
// when it is not JSON, or null when it is empty.
struct HttpResponse {
    int status = 0;
    OrderedJson body;
};

} // namespace elmaro
