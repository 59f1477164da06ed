/*
 * Turns the answers and exceptions of a verifier into what the lock works with: a yes or no, or an
 * optional text. In authenticate() no value means success, an empty text a failure to pass over in
 * silence, and other text is for the user. Exceptions end here, so the controller's coroutines
 * need no handling of their own.
 */
#include "features/security/biometrics.h"

#include <QDebug>
#include <exception>

namespace elmaro {

QCoro::Task<bool> Biometrics::available() {
    try {
        auto biometric = verifier_.canCheckBiometrics();
        // A biometric check is enough by itself; the device's own credential is asked about only
        // when there is none.
        if (co_await biometric) co_return true;
        auto supported = verifier_.deviceSupported();
        co_return co_await supported;
    } catch (...) {
        // A verifier that throws counts as unavailable, so the lock is not offered.
        co_return false;
    }
}

QString Biometrics::textFor(const VerifyOutcome& outcome) {
    switch (outcome.failure) {
    case VerifyFailure::none:
    case VerifyFailure::cancelled:
    case VerifyFailure::busy: return QString();
    case VerifyFailure::notRecognised: return notRecognised;
    case VerifyFailure::notEnrolled: return QStringLiteral("Set a password for your user account on this computer first.");
    case VerifyFailure::noDeviceCredential:
        return QStringLiteral("Set a login password on this computer first.");
    case VerifyFailure::noSensor: return QStringLiteral("This computer has no way to check your password.");
    case VerifyFailure::lockedOut: return QStringLiteral("Too many attempts. Wait a moment and try again.");
    case VerifyFailure::lockedOutUntilUnlock:
        return QStringLiteral("Password checks are locked. Unlock this computer, then try again.");
    case VerifyFailure::promptUnavailable:
        return QStringLiteral("The password prompt could not open. Update the app and try again.");
    case VerifyFailure::other: break;
    }
    // Reached for the kind without a fixed text: the verifier's own description is shown, and the
    // general sentence only when that is empty.
    return outcome.description.isEmpty() ? QStringLiteral("Password unlock is not available right now.")
                                         : outcome.description;
}

QCoro::Task<std::optional<QString>> Biometrics::authenticate(QString reason) {
    VerifyOutcome outcome;
    try {
        auto verifying = verifier_.verify(std::move(reason));
        // A verifier's exception is rethrown at this wait, so the wait has to stay inside the try
        // block.
        outcome = co_await verifying;
    } catch (const std::exception& error) {
        qDebug().noquote() << "Biometric unlock failed:" << error.what();
        co_return notAvailable;
    } catch (...) {
        qDebug().noquote() << "Biometric unlock failed: unknown error";
        co_return notAvailable;
    }
    if (outcome.ok()) co_return std::nullopt;
    // The prompt ended without success and without a code.
    if (outcome.failure == VerifyFailure::notRecognised && outcome.code.isEmpty()) co_return notRecognised;
    // Cancelled and busy outcomes are logged here too, although textFor() gives them an empty
    // text.
    qDebug().noquote() << "Biometric unlock failed:" << outcome.code << outcome.description;
    co_return textFor(outcome);
}

} // namespace elmaro
