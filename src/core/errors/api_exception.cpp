/*
 * Turns a failed transport call into one exception holding a text for the user, the status and a
 * few flags. fromDio tries its sources in a fixed order: a server code together with a message,
 * then the kind of transport failure, then the HTTP status. The four fixed results are built on
 * first use and handed out by reference.
 */
#include "core/errors/api_exception.h"

#include "core/json/json_read.h"

namespace elmaro {

// what_ is made from the member message_, not the parameter, which has been moved from by then.
// This relies on message_ being declared before what_, since members are initialised in
// declaration order.
ApiException::ApiException(QString message, std::optional<int> statusCode, bool sessionExpired, bool network,
                           std::optional<QString> code, OrderedJson data)
    : message_(std::move(message)), statusCode_(statusCode), sessionExpired_(sessionExpired),
      network_(network), code_(std::move(code)), data_(std::move(data)), what_(message_.toStdString()) {}

const ApiException& ApiException::timedOut() {
    static const ApiException e(QStringLiteral("The server took too long to respond. Please try again."),
                                std::nullopt, false, true);
    return e;
}

const ApiException& ApiException::cancelled() {
    // Not flagged as a network failure, unlike a timeout or an unreachable server.
    static const ApiException e(QStringLiteral("Request cancelled."));
    return e;
}

const ApiException& ApiException::unreachable() {
    static const ApiException e(
        QStringLiteral("Can't reach the Elmaro server. Check your internet connection and try again."),
        std::nullopt, false, true);
    return e;
}

const ApiException& ApiException::tooLarge() {
    static const ApiException e(QStringLiteral("The server's answer is too large."));
    return e;
}

std::optional<QString> ApiException::_serverMessage(const OrderedJson& body) {
    if (body.is_object()) {
        for (const char* key : {"message", "Message", "error", "Error", "title"}) {
            const auto it = body.find(key);
            // A blank or non-text value does not end the search: {"message":"","error":"Busy"}
            // gives "Busy".
            if (it == body.end() || !it->is_string()) continue;
            const QString text = QString::fromStdString(it->get<std::string>()).trimmed();
            if (!text.isEmpty()) return text;
        }
        return std::nullopt;
    }
    if (body.is_string()) {
        const QString text = QString::fromStdString(body.get<std::string>());
        const QString trimmed = text.trimmed();
        // The limit counts the text before trimming: 299 characters pass, 300 do not.
        if (!trimmed.isEmpty() && text.size() < 300 && !text.contains(QLatin1String("<html"))) return trimmed;
    }
    return std::nullopt;
}

ApiException ApiException::fromDio(const TransportError& error) {
    const std::optional<int> status = error.status();
    const std::optional<QString> message = _serverMessage(error.body());

    OrderedJson data = OrderedJson::object();
    if (error.body().is_object()) {
        const auto it = error.body().find("data");
        if (it != error.body().end() && it->is_object()) data = *it;
    }
    std::optional<QString> code;
    if (const auto it = data.find("code"); it != data.end() && !it->is_null()) code = JsonRead::textOf(*it);

    // This is the only return that carries the code and data; a code without a message is dropped.
    // It comes before the status checks, so a 401 with both is not marked as an expired session.
    if (code && message) return ApiException(*message, status, false, false, code, std::move(data));

    switch (error.kind()) {
    case TransportError::Kind::connectionTimeout:
    case TransportError::Kind::sendTimeout:
    case TransportError::Kind::receiveTimeout:
        return timedOut();
    case TransportError::Kind::cancelled:
        return cancelled();
    case TransportError::Kind::connectionFailure:
        return unreachable();
    case TransportError::Kind::answerTooLarge:
        return tooLarge();
    default:
        break;
    }

    const auto orElse = [&](const char* fallback) {
        return message ? *message : QString::fromUtf8(fallback);
    };
    // -1 stands for no status and reaches the general text at the end.
    const int s = status.value_or(-1);
    if (s == 400) return ApiException(orElse("Please check the details and try again."), status);
    if (s == 401) return ApiException(message ? *message : sessionExpiredMessage, status, true);
    if (s == 403) return ApiException(orElse("You don't have permission to do that."), status);
    // A 503 without a message falls through to the text for 500 and above, which does not show the
    // server's own message.
    if (s == 503 && message) return ApiException(*message, status);
    if (s == 404) return ApiException(orElse("Not found."), status);
    if (s >= 500)
        return ApiException(
            QStringLiteral("The server ran into a problem (%1). Please try again shortly.").arg(s), status);
    return ApiException(orElse("Something went wrong. Please try again."), status);
}

} // namespace elmaro
