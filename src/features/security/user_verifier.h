#pragma once
// The desktop's own user verification as the app lock sees it: two availability questions and one check
// with a reason. Each platform layer sorts its failures into these kinds; Biometrics turns them into texts.

#include <QString>
#include <qcorotask.h>

namespace elmaro {

enum class VerifyFailure {
    none,                 // verified
    notRecognised,        // the check ended without success
    cancelled,            // by the user or the system, or timed out
    busy,                 // another check is in progress
    notEnrolled,          // nothing enrolled to check against
    noDeviceCredential,   // no password or PIN set
    noSensor,
    lockedOut,            // too many attempts, for a while
    lockedOutUntilUnlock, // until the device is unlocked another way
    promptUnavailable,    // the prompt could not be shown
    other,                // another coded failure: `description` says what
};

struct VerifyOutcome {
    VerifyFailure failure = VerifyFailure::none;
    QString code;
    QString description;
    bool ok() const { return failure == VerifyFailure::none; }
};

class UserVerifier {
public:
    virtual ~UserVerifier() = default;
    // Each may throw when the platform cannot answer.
    virtual QCoro::Task<bool> canCheckBiometrics() = 0;
    virtual QCoro::Task<bool> deviceSupported() = 0;
    // Throws for a failure the platform gives without a code.
    virtual QCoro::Task<VerifyOutcome> verify(QString reason) = 0;
};

} // namespace elmaro
