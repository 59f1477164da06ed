/*
 * Holds the authentication state and moves it between restoring, signed in and signed out. At
 * start, build() leads through _restore to the stored account, the demo or the signed-out state.
 * Sign-ins that yield a SessionPair meet in _open, which opens the data, stores the session and
 * only then changes the state. Each change passes through setState, which maintains the identity,
 * releases the database left behind and signals. The controller can vanish or change session while
 * a coroutine waits, hence the QPointer and session checks after waits.
 */
#include "data/auth/auth_controller.h"

#include "core/auth/secure_store_error.h"
#include "core/errors/api_exception.h"
#include "core/json/json_read.h"
#include "core/utils/dates.h"
#include "data/auth/google_auth.h"
#include "data/local/demo_seed.h"
#include "data/local/store_error.h"

#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace elmaro {

namespace {

const QString meKey = QStringLiteral("me");

QString meText(const Me& me) {
    return QString::fromStdString(me.toJson().dump());
}

// The cached user record, or none when it is not a JSON object.
std::optional<Me> decodeMe(const QString& text) {
    // Exceptions are switched off for this parse, so broken text gives a discarded value instead
    // of throwing.
    const OrderedJson map = OrderedJson::parse(text.toStdString(), nullptr, false);
    if (map.is_discarded() || !map.is_object()) return std::nullopt;
    return Me::fromJson(map);
}

} // namespace

AuthController::AuthController(SessionStorage& storage, const HttpClientFactory& clients,
                               LocalDbFactory& databases, AppSettingsController& settings,
                               std::shared_ptr<const Clock> clock, QObject* parent)
    : SyncAccount(parent), storage_(storage), clients_(clients), databases_(databases), settings_(settings),
      clock_(std::move(clock)), idToken_(&GoogleAuth::idToken) {}

// The restore begins on a later turn of the event loop, so the caller gets control back with the
// state still at AuthRestoring. With the controller as context, the call is dropped if it is
// destroyed first.
void AuthController::build() {
    setState(AuthRestoring{});
    QTimer::singleShot(0, this, [this] {
        auto restoring = _restore();
        Q_UNUSED(restoring); // runs on by itself and never raises
    });
}

Me AuthController::demoUser() {
    Me me;
    me.userName = QStringLiteral("Admin");
    me.displayName = QStringLiteral("Demo");
    return me;
}

// Stands in until a cached or server record is at hand, with the one known name used for both
// fields.
Me AuthController::defaultUser(const QString& user) {
    Me me;
    me.userName = user;
    me.displayName = user;
    return me;
}

// The hook remembers the token its client was made with, so handleUnauthorized can tell a late
// refusal of an old token from one of the current session. The QPointer covers a client that
// outlives the controller.
KivoraApi AuthController::_api(QString token) {
    QPointer<AuthController> self(this);
    return KivoraApi(clients_.tokenClient(token, [self, token] {
        if (self) self->handleUnauthorized(token);
    }));
}

std::shared_ptr<LocalDb> AuthController::database() const {
    if (const auto* in = std::get_if<SignedIn>(&state_)) return in->db;
    return nullptr;
}

bool AuthController::isDemo() const {
    const auto* in = std::get_if<SignedIn>(&state_);
    return in && in->session.local;
}

// None for the demo as well, so a value here means a session with the server.
std::optional<QString> AuthController::token() const {
    const auto* in = std::get_if<SignedIn>(&state_);
    if (!in || in->session.local) return std::nullopt;
    return in->session.token;
}

void AuthController::setState(AuthState next) {
    // Every new session gets a new identity; a new user record of the same session keeps it.
    const auto* before = std::get_if<SignedIn>(&state_);
    const auto* after = std::get_if<SignedIn>(&next);
    if (after && (!before || before->session != after->session || before->db != after->db)) ++identity_;
    // The file of an account left goes (with its lock) once the last of its users lets go of it.
    std::shared_ptr<LocalDb> left;
    // Copied out now, because `before` points into state_ and must not be used once state_ is
    // assigned.
    if (before && (!after || before->db != after->db)) left = before->db;
    state_ = std::move(next);
    // Called after the assignment, when the state no longer holds its own share of the database.
    if (left) databases_.release(left);
    // Last, so that listeners read the new state and identity. It is also sent when only the user
    // record has changed.
    emit changed();
}

// Asked after a wait, to learn whether the state still belongs to the session the work began with.
bool AuthController::isSignedInAs(const Session& session) const {
    const auto* in = std::get_if<SignedIn>(&state_);
    return in && in->session == session;
}

QString AuthController::openFailedMessage(const QString& folder, const QString& reason) {
    const QString where = folder.isEmpty() ? QStringLiteral("on this device")
                                           : QStringLiteral("in ") + QDir::toNativeSeparators(folder);
    // Both texts are filled in by one arg() call below, so a folder name that itself contains "%2"
    // is not taken for a placeholder.
    return QStringLiteral(
               "Could not open your data %1 (%2). You are still signed in on this device: your data "
               "opens when Elmaro starts again once that is put right.")
        .arg(where, reason);
}

// Lets callers catch everything in one clause and have it sorted here. A file in use gets its own
// message, without folder or reason. The pointer must not be null, as rethrow_exception requires.
QString AuthController::openFailure(std::exception_ptr problem) const {
    try {
        std::rethrow_exception(problem);
    } catch (const StoreError& e) {
        if (e.inUse()) return accountInUseMessage;
        return openFailedMessage(databases_.folder(), QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        return openFailedMessage(databases_.folder(), QString::fromUtf8(e.what()));
    } catch (...) {
        return openFailedMessage(databases_.folder(), QStringLiteral("an unknown failure"));
    }
}

// Neither the stored session nor the signed-out mark is touched, so the next start can restore the
// session.
void AuthController::leaveData(QString message) {
    if (cancelReminders_) cancelReminders_();
    setState(SignedOut{std::move(message)});
}

// The lambda captures nothing on purpose: captures would live in the lambda object, which is gone
// after this statement, whereas parameters live in the coroutine's frame. The storage itself has
// to outlive the clear.
void AuthController::startClear() {
    [](SessionStorage& storage) -> QCoro::Task<> {
        try {
            auto clearing = storage.clear();
            co_await clearing;
        } catch (...) {
            // A later read treats whatever is left as the stored session would be treated anyway.
        }
    }(storage_);
}

// Queued, so the sync starts after the code that changed the state has returned. The hook is
// looked up when the timer fires, so one set in the meantime is used.
void AuthController::scheduleSync(bool force) {
    QTimer::singleShot(0, this, [this, force] {
        if (syncNow_) syncNow_(force);
    });
}

QCoro::Task<> AuthController::_restore() {
    QPointer<AuthController> self(this);
    // The mark outranks the keyring. It is set before a sign-out clears the store, so a clear that
    // failed or was cut short does not bring the session back.
    if (settings_.signedOut()) {
        // Whatever the keyring still holds stays unused; it is asked once more to let go of it.
        setState(SignedOut{});
        auto forgetting = forgetStored();
        co_await forgetting;
        co_return;
    }
    std::optional<Session> stored;
    std::optional<QString> unreadable;
    try {
        auto reading = storage_.read();
        stored = co_await reading;
    } catch (const SecureStoreError& e) {
        // A locked or missing store keeps its entries: the next start may read them.
        unreadable = e.locked() ? keyringLockedMessage : storeUnreadableMessage;
    } catch (...) {
        unreadable = storeUnreadableMessage;
    }
    if (!self) co_return;
    // An unreadable store is not treated as an empty one: the user is told why, and nothing is
    // cleared.
    if (unreadable) {
        setState(SignedOut{*unreadable});
        co_return;
    }
    if (!stored) {
        setState(SignedOut{});
        co_return;
    }
    if (!stored->local) {
        auto restoring = restoreAccount(*stored);
        co_await restoring;
        co_return;
    }
    std::optional<QString> failure;
    try {
        auto opening = openDemo();
        std::shared_ptr<LocalDb> db = co_await opening;
        if (self) setState(SignedIn{*stored, demoUser(), db});
    } catch (...) {
        failure = openFailure(std::current_exception());
    }
    // The session is kept: another window has the file, or the folder must be put right first, and
    // signing in again would not help either.
    if (failure && self) setState(SignedOut{*failure});
}

// Works in two steps: it opens the account's file and signs in with the cached user, then asks the
// server for the current record. If the second step fails without showing that the session has
// expired, the first one stands and the user keeps working on local data.
QCoro::Task<> AuthController::restoreAccount(Session session) {
    QPointer<AuthController> self(this);
    std::shared_ptr<LocalDb> db;
    Me me = defaultUser(session.user);
    std::optional<QString> failure;
    try {
        auto opening = databases_.open(session.account);
        db = co_await opening;
        auto reading = db->meta(meKey);
        const std::optional<QString> cached = co_await reading;
        // A cached record that does not decode is only a cache: the default user stands in.
        if (cached) me = decodeMe(*cached).value_or(me);
    } catch (...) {
        // The file may have opened before reading the cached record failed; this drops the
        // reference before the state becomes signed out.
        db.reset();
        failure = openFailure(std::current_exception());
    }
    if (!self) co_return;
    if (failure) {
        setState(SignedOut{*failure});
        co_return;
    }
    setState(SignedIn{session, me, db});

    bool expired = false;
    try {
        KivoraApi api = _api(session.token);
        auto asking = api.me();
        const Me answer = co_await asking;
        if (!self) co_return;
        auto caching = cacheMe(db, answer);
        co_await caching;
        // A sign-out or another sign-in may have happened during the two waits. The record then
        // still goes into the old account's file, but the state is left alone.
        if (self && isSignedInAs(session)) setState(std::get<SignedIn>(state_).withMe(answer));
    } catch (const ApiException& e) {
        // Only an error that says the session has expired ends it; any other ApiException keeps
        // the user signed in.
        expired = e.sessionExpired();
    }
    // The client's hook may already have ended this session through handleUnauthorized, in which
    // case nothing is left to do here.
    if (!self || !isSignedInAs(session)) co_return;
    if (expired) {
        startClear();
        setState(SignedOut{expiredMessage});
        co_return;
    }
    scheduleSync(false);
}

// Failures are reported and not passed on, which is what lets _open start this without waiting for
// it. The database is held by value, so it stays alive until the write has ended.
QCoro::Task<> AuthController::cacheMe(std::shared_ptr<LocalDb> db, Me me) {
    QPointer<AuthController> self(this);
    try {
        auto writing = db->setMeta(meKey, meText(me));
        co_await writing;
    } catch (...) {
        if (self) report(std::current_exception());
    }
}

void AuthController::report(std::exception_ptr problem) const {
    if (reportProblem_) reportProblem_(std::move(problem));
}

QCoro::Task<> AuthController::_open(QString token, Me me, QString login, bool password) {
    QPointer<AuthController> self(this);
    // The account picks the data file, so it has to come out the same at each sign-in. Without an
    // oid, the login is trimmed and lowercased: " Ann " gives the account "ann", while the user
    // name below stays "Ann".
    const QString account = me.userOid.isEmpty() ? login.trimmed().toLower() : me.userOid;
    const QString user = me.userName.isEmpty() ? login.trimmed() : me.userName;
    const Session session{token, user, account, false};
    // The database opens first, so a sign-in whose data cannot open leaves no stored session behind.
    std::shared_ptr<LocalDb> db;
    try {
        auto opening = databases_.open(account);
        db = co_await opening;
    } catch (const StoreError& e) {
        if (e.inUse()) throw ApiException(accountInUseMessage);
        throw;
    }
    // Unlike in signInLocal, a failed write ends the sign-in: the state changes only once the
    // session is stored.
    auto storing = storage_.write(session);
    try {
        co_await storing;
    } catch (const SecureStoreError& e) {
        if (e.locked()) throw ApiException(keyringLockedMessage);
        throw;
    }
    if (!self) co_return;
    // Lifted only after the new session is stored. Any earlier, and a failed write would let an
    // older keyring entry be restored at the next start.
    settings_.setSignedOut(false);
    settings_.setLastUserName(user);
    // Raised only while setState runs, so a directly connected listener of changed() can tell a
    // password sign-in; a queued one would find it lowered again.
    signingInWithPassword_ = password;
    setState(SignedIn{session, me, db});
    signingInWithPassword_ = false;
    // Written once signed in, so that a failure reaches the error reporter of this session; it runs on by
    // itself (queued on the file before anything that reads it next) and never raises.
    auto caching = cacheMe(db, me);
    Q_UNUSED(caching);
    scheduleSync(true);
}

// The request is awaited before anything is opened or stored, so a refusal passes to the caller
// with no local trace.
QCoro::Task<> AuthController::signInWith(QCoro::Task<SessionPair> request, QString login, bool password) {
    SessionPair pair = co_await request;
    auto opening = _open(pair.token, pair.me, login, password);
    co_await opening;
}

// Seeding ends before the database is handed over, so no caller gets it half filled. Both the
// restore and the demo sign-in come through here.
QCoro::Task<std::shared_ptr<LocalDb>> AuthController::openDemo() {
    auto opening = databases_.openDemo();
    std::shared_ptr<LocalDb> db = co_await opening;
    auto seeding = DemoSeed::ensure(db, *clock_);
    co_await seeding;
    co_return db;
}

// The login is used twice: it goes to the server, and _open falls back on it when the user record
// has no oid or name.
QCoro::Task<> AuthController::signIn(QString login, QString password, bool restore) {
    return signInWith(KivoraApi::login(_publicDio(), login, password, restore), login, true);
}

QCoro::Task<> AuthController::registerAccount(QString email, QString name, QString password) {
    return signInWith(KivoraApi::registerAccount(_publicDio(), email, name, password), email, true);
}

// With `restore`, the token of the last attempt is used again, so the user need not go through
// Google a second time. Otherwise, or when none is kept, the client id is fetched and a new token
// is asked for. False means that no token was given or the controller is gone; a refusal by the
// server throws.
QCoro::Task<bool> AuthController::signInWithGoogle(bool restore) {
    QPointer<AuthController> self(this);
    std::optional<QString> token = restore ? lastGoogleToken_ : std::nullopt;
    if (!token) {
        auto reading = KivoraApi::options(_publicDio());
        const SignInOptions options = co_await reading;
        if (!self) co_return false;
        auto asking = idToken_(options.googleClientId);
        token = co_await asking;
        if (!token || !self) co_return false;
    }
    // Kept before the request goes out, so it is at hand if the server refuses and the caller
    // tries again with `restore`.
    lastGoogleToken_ = token;
    auto request = KivoraApi::google(_publicDio(), *token, restore);
    SessionPair pair = co_await request;
    if (!self) co_return false;
    auto opening = _open(pair.token, pair.me, pair.me.userName);
    co_await opening;
    co_return true;
}

// The demo file opens first, so nothing is stored when it cannot be opened.
QCoro::Task<> AuthController::signInLocal() {
    QPointer<AuthController> self(this);
    std::shared_ptr<LocalDb> db;
    try {
        auto opening = openDemo();
        db = co_await opening;
    } catch (const StoreError& e) {
        if (e.inUse()) throw ApiException(accountInUseMessage);
        throw;
    }
    const Session session = Session::demo();
    auto storing = storage_.write(session);
    bool stored = true;
    try {
        co_await storing;
    } catch (const SecureStoreError&) {
        // Not remembered for the next start, but nothing secret is lost; the device stays marked signed
        // out, so an older session the keyring may still hold is not restored either.
        stored = false;
    }
    if (!self) co_return;
    if (stored) settings_.setSignedOut(false);
    setState(SignedIn{session, demoUser(), db});
}

QCoro::Task<CodeSent> AuthController::sendCode(QString email, QString purpose) {
    auto request = KivoraApi::resendOtp(_publicDio(), email, purpose);
    // An answer without data comes back as an empty map, which gives the default wait of 60
    // seconds and no code.
    const OrderedJson answer = co_await request;
    co_return CodeSent::fromJson(answer);
}

QCoro::Task<> AuthController::verifyEmail(QString code, QString email) {
    return signInWith(KivoraApi::verifyOtp(_publicDio(), code, email), email);
}

QCoro::Task<> AuthController::resetPassword(QString code, QString email, QString password) {
    return signInWith(KivoraApi::resetPassword(_publicDio(), code, email, password), email, true);
}

QCoro::Task<> AuthController::changePassword(QString currentPassword, QString newPassword) {
    QPointer<AuthController> self(this);
    const auto* in = std::get_if<SignedIn>(&state_);
    if (!in || in->session.local) co_return;
    // A copy, because `in` points into state_, which may be replaced while the request is pending.
    const SignedIn before = *in;
    KivoraApi api = _api(before.session.token);
    auto request = api.changePassword(currentPassword, newPassword);
    const Me answer = co_await request;
    if (!self) co_return;
    auto caching = cacheMe(before.db, answer);
    co_await caching;
    if (self) setState(before.withMe(answer));
}

QString AuthController::deletionMessage(const QString& deleteAfter) {
    const std::optional<QDateTime> moment = parseDate(deleteAfter);
    if (!moment) return QStringLiteral("Your account is deactivated.");
    // The "T" is required because a bare yyyy-MM-dd ends in something like "-05", which would
    // otherwise read as an offset.
    static const QRegularExpression zoned(QStringLiteral("T.*(Z|[+-]\\d{2}(:?\\d{2})?)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // With a zone the day is the UTC one: 23:30 on the 5th at offset -02:00 is 01:30 on the 6th,
    // so the 6th is shown. Without a zone the day stays as written.
    const QDate day = zoned.match(deleteAfter.trimmed()).hasMatch() ? moment->toUTC().date() : moment->date();
    return QStringLiteral(
               "Your account is deactivated and will be deleted on %1/%2/%3. Sign in before then to "
               "keep it.")
        .arg(day.day())
        .arg(day.month())
        .arg(day.year());
}

QCoro::Task<QString> AuthController::deleteAccount(std::optional<QString> details,
                                                   std::optional<QString> password, QString reason) {
    QPointer<AuthController> self(this);
    const auto* in = std::get_if<SignedIn>(&state_);
    if (!in || in->session.local) co_return QString();
    KivoraApi api = _api(in->session.token);
    auto request = api.deleteAccount(details, password, reason);
    // A refusal throws here, so the steps below, which change the mark, the state and the keyring,
    // do not run.
    const OrderedJson answer = co_await request;
    const OrderedJson* after = answer.is_object() ? JsonRead(answer).value("deleteAfter") : nullptr;
    const QString message = deletionMessage(after ? JsonRead::textOf(*after) : QString());
    if (!self) co_return message;
    // Marked before the keyring is cleared, so an interruption between the two does not restore
    // the deactivated account at the next start.
    settings_.setSignedOut(true);
    setState(SignedOut{message});
    auto forgetting = forgetStored();
    const bool cleared = co_await forgetting;
    if (!cleared && self) emit notice(signOutNotClearedMessage);
    co_return message;
}

// Ends the session locally before the first wait, so the user waits for neither the keyring nor
// the network; the server is told last.
QCoro::Task<> AuthController::signOut(std::optional<QString> message) {
    QPointer<AuthController> self(this);
    std::optional<QString> token;
    // Copied now, because the state set below no longer holds the session. The demo leaves it
    // empty, so no server call follows.
    if (const auto* in = std::get_if<SignedIn>(&state_); in && !in->session.local) token = in->session.token;
    settings_.setSignedOut(true);
    if (cancelReminders_) cancelReminders_();
    setState(SignedOut{message});

    // Cleared before anything a later sign-in stores: the credential store runs its callers in order.
    auto forgetting = forgetStored();
    const bool cleared = co_await forgetting;
    if (!self) co_return;
    if (!cleared) emit notice(signOutNotClearedMessage);
    if (token) {
        auto leaving = logout(*token);
        co_await leaving;
    }
}

// When the store refuses, the result is false and the signed-out mark stays up, which makes
// _restore try the clear again at the next start.
QCoro::Task<bool> AuthController::forgetStored() {
    QPointer<AuthController> self(this);
    try {
        auto clearing = storage_.clear();
        co_await clearing;
    } catch (const SecureStoreError&) {
        co_return false;
    }
    // With nothing left in the keyring the mark has done its work (a sign-in meanwhile stored its session
    // after this clear, and is meant to be restored).
    if (self) settings_.setSignedOut(false);
    co_return true;
}

QCoro::Task<> AuthController::logout(QString token) {
    // No expired-session hook: whatever the answer, it concerns a session that has already ended here.
    HttpClient client = createDio(clients_.serverUrl(), clients_.config(), std::move(token));
    try {
        // The deadline bounds how long a sign-out can go on waiting for a server that does not
        // answer.
        auto leaving = KivoraApi::logout(std::move(client), logoutDeadline);
        co_await leaving;
    } catch (...) {
        // The server forgets the token on its own in time; this device has already let it go.
    }
}

// Tokens are compared because a request of an earlier session may be refused after a new sign-in,
// and must not end the new session. When several requests of one session are refused together, the
// first ends it and the rest return here.
void AuthController::handleUnauthorized(const QString& token) {
    const auto* in = std::get_if<SignedIn>(&state_);
    if (!in || in->session.local || in->session.token != token) return;
    // Started before the state changes, so a sign-in that follows the change stores its session
    // after this clear.
    startClear();
    setState(SignedOut{expiredMessage});
}

} // namespace elmaro
