/*
 * Chooses the verifier: PAM when the process's user has a name, otherwise the one that offers
 * nothing. The prompt must outlive the PAM verifier, which keeps a reference to it.
 */
#include "features/security/null_verifier.h"
#include "features/security/pam_verifier.h"
#include "features/security/security_parts.h"

namespace elmaro {

std::shared_ptr<UserVerifier> platformVerifier(PasswordPrompt& prompt) {
    if (PamVerifier::desktopUser().isEmpty()) return std::make_shared<NullVerifier>();
    return std::make_shared<PamVerifier>(QStringLiteral(ELMARO_PAM_SERVICE), prompt);
}

} // namespace elmaro
