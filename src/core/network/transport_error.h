#pragma once
// The failure of one HTTP exchange, before the API's envelope is looked at.

#include "core/json/record.h"

#include <exception>
#include <optional>

namespace elmaro {

class TransportError : public std::exception {
public:
    enum class Kind {
        connectionTimeout,
        sendTimeout,
        receiveTimeout,
        badCertificate,
        badResponse, // an answer with a status outside 200 to 299
        cancelled,
        connectionFailure,
        answerTooLarge, // longer than the client's cap; the rest was never read
        other,
    };

    explicit TransportError(Kind kind, std::optional<int> status = std::nullopt, OrderedJson body = nullptr)
        : kind_(kind), status_(status), body_(std::move(body)) {}

    Kind kind() const { return kind_; }
    // The answer's status when there was an answer.
    std::optional<int> status() const { return status_; }
    // The answer's decoded body (see HttpResponse), null when none.
    const OrderedJson& body() const { return body_; }

    // Names the kind only: bodies may hold anything the server echoed.
    const char* what() const noexcept override;

private:
    Kind kind_;
    std::optional<int> status_;
    OrderedJson body_;
};

} // namespace elmaro
