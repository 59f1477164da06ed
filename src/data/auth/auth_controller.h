#pragma once
// Holds the authentication state, replaced whole on every change: restores the stored session at start-up
// offline first, performs every kind of sign-in, requests codes, changes the password, asks for the
// account's deletion, signs out and reacts to an expired session. As the SyncAccount it tells the data
// controller and the synchronisation which account is open.
//
// The expired-session hook of each token client is bound to that client's token: a 401 to a call made
// with an older session's token never signs out a newer session.
//
// A keyring the user leaves locked is said so plainly: at start-up as the sign-in page's message, on a
// server sign-in as its error. The demo keeps no secret, so it opens for this run even when its session
// cannot be stored.
//
// Sign-out is local first: the device records that it is signed out (the restore honours that record even
// when the keyring kept the session, until the keyring is cleared), the state is signed out at once, then
// the keyring is cleared (a failure is told to the user) and only then does the logout call go out, holding the token for itself
// and ended by its own deadline. The logout client has no expired-session hook, so its late answer never
// touches a session signed in meanwhile.
//
// The cached user record is only a cache: when it cannot be written the problem is reported and the
// session goes on.

#include "core/auth/session_storage.h"
#include "core/config/app_settings_controller.h"
#include "core/network/http_client_factory.h"
#include "core/utils/clock.h"
#include "data/api/code_sent.h"
#include "data/api/kivora_api.h"
#include "data/auth/auth_state.h"
#include "data/local/local_db_factory.h"
#include "data/sync/sync_account.h"

#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AuthController : public SyncAccount {
    Q_OBJECT
public:
    using IdTokenProvider = std::function<QCoro::Task<std::optional<QString>>(std::optional<QString>)>;

    static inline const QString expiredMessage =
        QStringLiteral("Your session has expired. Please sign in again.");
    // The data of the account could not be opened or read in `folder`, for `reason`; the sign-in is kept.
    static QString openFailedMessage(const QString& folder, const QString& reason);
    static inline const QString accountInUseMessage = QStringLiteral(
        "This account is open in another Elmaro window. Close it there to open it here.");
    static inline const QString storeUnreadableMessage =
        QStringLiteral("Could not read your saved sign-in on this device. Please sign in again.");
    static inline const QString keyringLockedMessage =
        QStringLiteral("The keyring stayed locked, so Elmaro could not read or keep your sign-in.");
    static inline const QString signOutNotClearedMessage = QStringLiteral(
        "You are signed out, but the keyring could not be reached to remove your saved sign-in. Elmaro "
        "will not use it again.");
    // How long the logout call may take in all; the sign-out itself never waits for the server.
    static constexpr std::chrono::milliseconds logoutDeadline{10000};

    // Every part must outlive the controller.
    AuthController(SessionStorage& storage, const HttpClientFactory& clients, LocalDbFactory& databases,
                   AppSettingsController& settings, std::shared_ptr<const Clock> clock,
                   QObject* parent = nullptr);

    const AuthState& state() const { return state_; }
    // The last Google identity token used, sent again by a retry with `restore`.
    const std::optional<QString>& lastGoogleToken() const { return lastGoogleToken_; }

    // The quiet synchronisation after a sign-in (force true) or a restore (force false).
    void setSyncNow(std::function<void(bool force)> hook) { syncNow_ = std::move(hook); }
    // Called on every sign-out.
    void setCancelReminders(std::function<void()> hook) { cancelReminders_ = std::move(hook); }
    // GoogleAuth::idToken unless replaced.
    void setIdTokenProvider(IdTokenProvider provider) { idToken_ = std::move(provider); }
    // Where problems that do not stop the user go (the error reporter).
    void setReportProblem(std::function<void(std::exception_ptr)> hook) { reportProblem_ = std::move(hook); }

    // Sets AuthRestoring and schedules the restore on the event loop.
    void build();

    [[nodiscard]] QCoro::Task<> signIn(QString login, QString password, bool restore = false);
    [[nodiscard]] QCoro::Task<> registerAccount(QString email, QString name, QString password);
    // False when the user cancelled.
    [[nodiscard]] QCoro::Task<bool> signInWithGoogle(bool restore = false);
    [[nodiscard]] QCoro::Task<> signInLocal();
    [[nodiscard]] QCoro::Task<CodeSent> sendCode(QString email, QString purpose);
    [[nodiscard]] QCoro::Task<> verifyEmail(QString code, QString email);
    [[nodiscard]] QCoro::Task<> resetPassword(QString code, QString email, QString password);
    [[nodiscard]] QCoro::Task<> changePassword(QString currentPassword, QString newPassword);
    // The message for the user; "" when nothing was done.
    [[nodiscard]] QCoro::Task<QString> deleteAccount(std::optional<QString> details,
                                                     std::optional<QString> password, QString reason);
    // Ends once the keyring was cleared and the logout call has answered or passed its deadline; the
    // state is SignedOut before the first wait.
    // The account's data could not be opened or read: the signed-out page shows `message`, and the stored
    // session stays (and so does the server's), so the next start opens the account again.
    void leaveData(QString message);
    // True only while the change to signed in of a sign-in with the account's password is told: the
    // password was proven just now, as a restore or another kind of sign-in does not.
    bool signingInWithPassword() const { return signingInWithPassword_; }
    [[nodiscard]] QCoro::Task<> signOut(std::optional<QString> message = std::nullopt);
    // The expired-session hook of the clients that carry `token`.
    void handleUnauthorized(const QString& token) override;

    KivoraApi _api(QString token);
    HttpClient _publicDio() const { return clients_.publicClient(); }

    std::shared_ptr<LocalDb> database() const override;
    bool isDemo() const override;
    bool signedIn() const override { return std::holds_alternative<SignedIn>(state_); }
    std::optional<QString> token() const override;
    QString serverUrl() const override { return clients_.serverUrl(); }
    HttpClientConfig clientConfig() const override { return clients_.config(); }
    quint64 identity() const override { return identity_; }

    static Me demoUser();
    // The user of a restored account without a cached record.
    static Me defaultUser(const QString& user);
    // "Your account is deactivated[ and will be deleted on d/m/yyyy. Sign in before then to keep it]."
    static QString deletionMessage(const QString& deleteAfter);

signals:
    // A plain message for the user that is not an error of the operation asked for.
    void notice(const QString& text);

private:
    [[nodiscard]] QCoro::Task<> _restore();
    // `password`: the session came of the account's password, given just now.
    [[nodiscard]] QCoro::Task<> _open(QString token, Me me, QString login, bool password = false);
    // The restore of a stored server account; ends signed in or signed out.
    [[nodiscard]] QCoro::Task<> restoreAccount(Session session);
    // Finishes a server sign-in once its request answers.
    [[nodiscard]] QCoro::Task<> signInWith(QCoro::Task<SessionPair> request, QString login,
                                           bool password = false);
    // The demo's database, seeded.
    [[nodiscard]] QCoro::Task<std::shared_ptr<LocalDb>> openDemo();
    void setState(AuthState next);
    bool isSignedInAs(const Session& session) const;
    // Clears the stored session without waiting; failures are dropped.
    // The message of a failure to open the account's data: another window has it, or what went wrong where.
    QString openFailure(std::exception_ptr problem) const;
    void startClear();
    void scheduleSync(bool force);
    // Writes meta "me"; a failure is reported, never raised.
    [[nodiscard]] QCoro::Task<> cacheMe(std::shared_ptr<LocalDb> db, Me me);
    // Clears the stored session; false when the keyring could not be reached (the signed-out mark then
    // stays, and is dropped once the keyring holds nothing).
    [[nodiscard]] QCoro::Task<bool> forgetStored();
    // The logout call with its own deadline; failures are dropped.
    [[nodiscard]] QCoro::Task<> logout(QString token);
    void report(std::exception_ptr problem) const;

    SessionStorage& storage_;
    const HttpClientFactory& clients_;
    LocalDbFactory& databases_;
    AppSettingsController& settings_;
    std::shared_ptr<const Clock> clock_;
    std::function<void(bool)> syncNow_;
    std::function<void()> cancelReminders_;
    IdTokenProvider idToken_;
    bool signingInWithPassword_ = false;
    std::function<void(std::exception_ptr)> reportProblem_;
    std::optional<QString> lastGoogleToken_;
    AuthState state_ = AuthRestoring{};
    quint64 identity_ = 0;
};

} // namespace elmaro
