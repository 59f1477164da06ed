#pragma once
// The desktop user's password checked through PAM. The lock's own prompt asks for the password on the
// user-interface thread; PAM runs on a worker with a copy that is wiped as soon as the check ends.

#include "features/security/password_prompt.h"
#include "features/security/user_verifier.h"

namespace elmaro {

class PamVerifier final : public UserVerifier {
public:
    // `user` empty: the user running the process.
    PamVerifier(QString service, PasswordPrompt& prompt, QString user = {});

    QCoro::Task<bool> canCheckBiometrics() override { co_return false; }
    QCoro::Task<bool> deviceSupported() override;
    QCoro::Task<VerifyOutcome> verify(QString reason) override;

    // The user running the process, or empty.
    static QString desktopUser();

private:
    QString service_;
    QString user_;
    PasswordPrompt& prompt_;
};

} // namespace elmaro
