#pragma once
// The answer to a code request as the code page gets it.

#include "core/json/record.h"

#include <QString>
#include <optional>

namespace elmaro {

struct CodeSent {
    // A code the server returns in test mode (without a mail server); none normally.
    std::optional<QString> devCode;
    // Seconds before another code may be asked.
    int retryAfter = 60;

    // From the data map of the code request: "retryAfter" as a whole number (fraction cut off, held to an
    // int's range), 60 when missing or null; "devCode" as text, none when missing or null. A "retryAfter"
    // that is not a number throws std::invalid_argument.
    static CodeSent fromJson(const OrderedJson& data);

    bool operator==(const CodeSent&) const = default;
};

} // namespace elmaro
