/*
 * Looks up headers and decodes the body of a recorded request.
 */
#include "seen_request.h"

namespace elmaro::test {

std::optional<QByteArray> SeenRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return std::nullopt;
}

// A body holding the JSON literal null gives the same result as an unreadable one.
OrderedJson SeenRequest::json() const {
    if (body.isEmpty()) return nullptr;
    try {
        return OrderedJson::parse(body.constBegin(), body.constEnd());
    } catch (const OrderedJson::exception&) {
        return nullptr;
    }
}

} // namespace elmaro::test
