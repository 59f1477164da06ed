#pragma once
// Where no user verification can be used: nothing is available, and a lock that is already on fails as
// "not available" so the lock screen's way out through the password stays.

#include "features/security/user_verifier.h"

namespace elmaro {

class NullVerifier final : public UserVerifier {
public:
    QCoro::Task<bool> canCheckBiometrics() override { co_return false; }
    QCoro::Task<bool> deviceSupported() override { co_return false; }
    QCoro::Task<VerifyOutcome> verify(QString reason) override;
};

} // namespace elmaro
