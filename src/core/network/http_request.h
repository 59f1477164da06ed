#pragma once
// One request as the API class describes it; the client adds its default headers and steps.

#include "core/json/record.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>
#include <utility>

namespace elmaro {

struct HttpRequest {
    QByteArray method = "GET";
    // Appended to the client's base address; already percent-encoded where it must be.
    QString path;
    QList<std::pair<QString, QString>> query;
    // The JSON text of the body; none sends no body.
    std::optional<QByteArray> body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // This request's own receive and send limits instead of the client's.
    std::optional<std::chrono::milliseconds> receiveTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    // This request's own overall deadline instead of the client's.
    std::optional<std::chrono::milliseconds> deadline;

    static HttpRequest get(QString path) { return {"GET", std::move(path), {}, {}, {}, {}, {}, {}}; }
    static HttpRequest post(QString path, const OrderedJson& body) {
        return {"POST",
                std::move(path),
                {},
                QByteArray::fromStdString(body.dump(-1, ' ', false, OrderedJson::error_handler_t::replace)),
                {},
                {},
                {},
                {}};
    }
};

} // namespace elmaro
