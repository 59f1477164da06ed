/*
 * Fails each check with an exception, for systems where no verification can be used.
 */
#include "features/security/null_verifier.h"

#include <stdexcept>

namespace elmaro {

QCoro::Task<VerifyOutcome> NullVerifier::verify(QString) {
    throw std::runtime_error("no user verification on this system");
    // Never reached, but it makes the function a coroutine: the exception is kept in the task and
    // appears at the caller's wait, where Biometrics::authenticate() catches it.
    co_return VerifyOutcome{};
}

} // namespace elmaro
