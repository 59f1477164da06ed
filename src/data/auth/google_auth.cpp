#include "data/auth/google_auth.h"

#include "core/errors/api_exception.h"

namespace elmaro {

QCoro::Task<std::optional<QString>> GoogleAuth::idToken(std::optional<QString> clientId) {
    if (!clientId)
        throw ApiException(
            QStringLiteral("Google sign-in is not set up on the server yet. Use your email instead."));
    throw GoogleSignInUnavailable();
    co_return std::nullopt;
}

} // namespace elmaro
