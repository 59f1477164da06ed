#pragma once
// The app lock as the window sees it: the controller with its verifier, the gate's rules (the lock screen
// shows while signed in and locked; one prompt of the gate at a time, asked after the first frame, after
// a restore, on every resume and on "Unlock"; a fresh sign-in is never locked), "Use my password instead"
// and the one-time offer to switch the lock on. QML reaches it as the singleton "AppLock".
//
// An account left locked through "Use my password instead" stays locked on this device: its next open
// shows the lock screen until the check is passed there, or until the account signs in with its password.

#include "features/navigation/app_services.h"
#include "features/security/app_lock_controller.h"
#include "features/security/password_prompt.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace elmaro {

class AppLock : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(elmaro::PasswordPrompt* prompt READ prompt CONSTANT)
    Q_PROPERTY(bool offerOpen READ offerOpen NOTIFY offerChanged)

public:
    // The device preference that marks an account (by its local database's name) as left locked.
    static QString heldKey(const QString& account) { return QStringLiteral("lock_held:") + account; }
    static inline const QString passwordMessage =
        QStringLiteral("Sign in with your account password. You can turn password unlock on again in Account.");

    AppLock(AppServices& services, UserVerifier& verifier, PasswordPrompt& prompt,
            std::shared_ptr<const BootClock> clock, QObject* parent = nullptr);

    AppLockController& controller() { return controller_; }
    Biometrics& biometrics() { return biometrics_; }

    bool shown() const;
    QString error() const { return controller_.state().error.value_or(QString()); }
    PasswordPrompt* prompt() const { return &prompt_; }
    bool offerOpen() const { return offerOpen_; }
    bool asking() const { return asking_; }

    // Asks for verification when no prompt of the gate is open, the gate is shown, someone is signed in
    // and the state is locked; otherwise does nothing.
    Q_INVOKABLE void ask();
    Q_INVOKABLE void usePasswordInstead();
    // The gate is (no longer) in the window.
    Q_INVOKABLE void setGateShown(bool shown);
    // The lock engaged over `window`: its open file dialogs close as cancelled, so that none completes
    // behind the lock screen.
    Q_INVOKABLE void cancelDialogs(QObject* window);
    // The answer to the offer's dialog; dismissing it is "Not now".
    Q_INVOKABLE void answerOffer(bool turnOn);

    [[nodiscard]] QCoro::Task<> offerBiometrics();
    // Fills the shell's and the Account tab's hooks of the lock.
    void fillHooks(ShellHooks& shell, AccountHooks& account);

    void attachTo(QQmlEngine& engine);
    static AppLock* of(const QQmlEngine& engine);

signals:
    void changed();
    void offerChanged();
    void offerAnswered(bool turnOn);

private:
    void authChanged();
    // The signed-in account's mark of a lock left unpassed, set or cleared.
    void holdSignedIn(bool held);
    QCoro::Task<> askNow();
    QCoro::Task<> leaveWithPassword();

    AppServices& services_;
    PasswordPrompt& prompt_;
    Biometrics biometrics_;
    AppLockController controller_;
    int authKind_ = 0; // the index of the last authentication state seen
    bool asking_ = false;
    bool gateShown_ = false;
    bool offerOpen_ = false;
};

} // namespace elmaro
