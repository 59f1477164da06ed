#pragma once
// The app lock's one door to the user verification: whether it can be used, and one check whose failure
// kinds become the texts the user reads ("" for the silent ones). Every failure is also a debug line.

#include "features/security/user_verifier.h"

#include <optional>

namespace elmaro {

class Biometrics {
public:
    explicit Biometrics(UserVerifier& verifier) : verifier_(verifier) {}

    static inline const QString notRecognised = QStringLiteral("Not recognised. Try again.");
    static inline const QString notAvailable = QStringLiteral("Password unlock is not available on this computer.");

    [[nodiscard]] QCoro::Task<bool> available();
    // None on success, else the text to show ("" says nothing).
    [[nodiscard]] QCoro::Task<std::optional<QString>> authenticate(QString reason);

    // The text of a coded failure.
    static QString textFor(const VerifyOutcome& outcome);

private:
    UserVerifier& verifier_;
};

} // namespace elmaro
