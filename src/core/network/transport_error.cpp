/*
 * Gives each failure kind a fixed text. The texts are string literals, so the pointer outlives the
 * error object and what() allocates nothing.
 */
#include "core/network/transport_error.h"

namespace elmaro {

const char* TransportError::what() const noexcept {
    switch (kind_) {
    case Kind::connectionTimeout:
        return "connection time-out";
    case Kind::sendTimeout:
        return "send time-out";
    case Kind::receiveTimeout:
        return "receive time-out";
    case Kind::badCertificate:
        return "bad certificate";
    case Kind::badResponse:
        return "bad answer";
    case Kind::cancelled:
        return "cancelled";
    case Kind::connectionFailure:
        return "connection failure";
    case Kind::answerTooLarge:
        return "answer too large";
    // Shares the text after the switch, which also answers for a value that matches no case.
    case Kind::other:
        break;
    }
    return "transport failure";
}

} // namespace elmaro
