#pragma once
// The one error of server calls; its message is fit to show to the user unchanged.

#include "core/network/transport_error.h"
#include "core/json/record.h"

#include <QString>
#include <exception>
#include <optional>
#include <string>

namespace elmaro {

class ApiException : public std::exception {
public:
    // What a 401 says when the server gives no message of its own.
    static inline const QString sessionExpiredMessage =
        QStringLiteral("Your session has expired. Please sign in again.");

    explicit ApiException(QString message, std::optional<int> statusCode = std::nullopt,
                          bool sessionExpired = false, bool network = false,
                          std::optional<QString> code = std::nullopt,
                          OrderedJson data = OrderedJson::object());

    const QString& message() const { return message_; }
    std::optional<int> statusCode() const { return statusCode_; }
    bool sessionExpired() const { return sessionExpired_; }
    bool network() const { return network_; }
    // The server's error code (such as "email_unverified"), read from the error body's data.
    const std::optional<QString>& code() const { return code_; }
    // The error body's data object, kept whole when a code was read; else empty.
    const OrderedJson& data() const { return data_; }

    const char* what() const noexcept override { return what_.c_str(); }

    static ApiException fromDio(const TransportError& error);
    // The server's own message in an error body: a non-blank text under "message", "Message", "error",
    // "Error" or "title", or a short plain-text body that is no HTML page; trimmed.
    static std::optional<QString> _serverMessage(const OrderedJson& body);

    // The fixed results of fromDio.
    static const ApiException& timedOut();
    static const ApiException& cancelled();
    static const ApiException& unreachable();
    static const ApiException& tooLarge();

private:
    QString message_;
    std::optional<int> statusCode_;
    bool sessionExpired_;
    bool network_;
    std::optional<QString> code_;
    OrderedJson data_;
    std::string what_;
};

} // namespace elmaro
