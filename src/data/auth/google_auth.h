#pragma once
// The Google identity token for the server's client id. This build has no Google identity provider: with
// a client id the call fails with GoogleSignInUnavailable, which is not an ApiException, so the sign-in
// page shows its own fallback.

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace elmaro {

class GoogleSignInUnavailable : public std::runtime_error {
public:
    GoogleSignInUnavailable() : std::runtime_error("No Google identity provider on this device") {}
};

class GoogleAuth {
public:
    // None when the user cancelled. Without a client id: ApiException "Google sign-in is not set up on
    // the server yet. Use your email instead.".
    [[nodiscard]] static QCoro::Task<std::optional<QString>> idToken(std::optional<QString> clientId);

    GoogleAuth() = delete;
};

} // namespace elmaro
