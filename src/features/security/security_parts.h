#pragma once
// What the app lock takes from the outside world: the user verification and the boot-time clock of the
// away time. Left empty, the application uses the platform's (PAM, or nothing where PAM cannot be used).

#include "core/utils/boot_clock.h"
#include "features/security/password_prompt.h"
#include "features/security/user_verifier.h"

#include <memory>

namespace elmaro {

struct SecurityParts {
    std::shared_ptr<UserVerifier> verifier;
    std::shared_ptr<const BootClock> bootClock;
};

// The desktop user's password through the build's PAM service, asked in the lock's own prompt; the null
// verifier when no desktop user is known.
std::shared_ptr<UserVerifier> platformVerifier(PasswordPrompt& prompt);

} // namespace elmaro
