#pragma once
// The desktop user's password checked through PAM. The lock's own prompt asks for the password on the
// user-interface thread; PAM runs on a worker with a copy that is wiped as soon as the check ends.
// The check is offered only where it can pass: the service's account check accepts the user, and the
// user's local password entry, when this process may read it, holds a password at all (not locked,
// not empty); otherwise every attempt would end in "Not recognised".

#include "features/security/password_prompt.h"
#include "features/security/user_verifier.h"

#include <QByteArray>
#include <functional>
#include <optional>

namespace elmaro {

class PamVerifier final : public UserVerifier {
public:
    // The stored password hash of a user, or none when there is no local entry or it cannot be read.
    using StoredHash = std::function<std::optional<QByteArray>(const QByteArray& user)>;

    // `user` empty: the user running the process. `storedHash` empty: the system's shadow entry.
    PamVerifier(QString service, PasswordPrompt& prompt, QString user = {}, StoredHash storedHash = {});

    QCoro::Task<bool> canCheckBiometrics() override { co_return false; }
    QCoro::Task<bool> deviceSupported() override;
    QCoro::Task<VerifyOutcome> verify(QString reason) override;

    // The user running the process, or empty.
    static QString desktopUser();

private:
    QString service_;
    QString user_;
    PasswordPrompt& prompt_;
    StoredHash storedHash_;
};

} // namespace elmaro
