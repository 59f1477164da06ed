/*
 * Ties the controller's locked state to the signed-in account and runs the prompts around it.
 * Authentication changes and the application's pause and resume arrive through the constructor's
 * connections, move the controller's state and, where a check is due, lead to ask(), which starts
 * askNow(). Leaving through the password switches the lock off, marks the account in the
 * preferences and signs out; authChanged() reads that mark at the next sign-in. The coroutines
 * test a QPointer to this object after a wait before they touch its members again.
 */
#include "features/security/app_lock.h"

#include "features/navigation/open_dialogs.h"

#include <QPointer>
#include <QQmlEngine>
#include <qcorosignal.h>

namespace elmaro {

namespace {
const char* const engineProperty = "_elmaro_app_lock";
constexpr int signedOutKind = 2; // the index of SignedOut in AuthState
} // namespace

AppLock::AppLock(AppServices& services, UserVerifier& verifier, PasswordPrompt& prompt,
                 std::shared_ptr<const BootClock> clock, QObject* parent)
    : QObject(parent), services_(services), prompt_(prompt), biometrics_(verifier),
      controller_(services.preferences(), biometrics_, std::move(clock), services.timers()) {
    // Seeded with the present state, so that the first authChanged() compares against a real
    // previous state and not against the default 0.
    authKind_ = static_cast<int>(services_.auth().state().index());
    connect(&controller_, &AppLockController::changed, this, &AppLock::changed);
    connect(&services_.auth(), &AuthController::changed, this, &AppLock::authChanged);
    connect(&services_.lifecycle(), &AppLifecycle::paused, this, [this] { controller_.paused(); });
    connect(&services_.lifecycle(), &AppLifecycle::resumed, this, [this] {
        // The controller decides first whether the time away locks; ask() reads that result and
        // would do nothing if it ran before.
        controller_.resumed();
        ask();
    });
}

bool AppLock::shown() const {
    return std::holds_alternative<SignedIn>(services_.auth().state()) && controller_.state().locked;
}

void AppLock::authChanged() {
    const int previous = authKind_;
    const AuthState& next = services_.auth().state();
    authKind_ = static_cast<int>(next.index());
    const auto* in = std::get_if<SignedIn>(&next);
    // A sign-in is never locked, unless its account was left locked the last time: then it opens onto
    // the lock screen. A sign-in with the password proves what the lock asks, and clears that mark.
    const bool fresh = in && previous == signedOutKind;
    const bool proven = fresh && services_.auth().signingInWithPassword();
    if (proven) holdSignedIn(false);
    const bool held =
        fresh && !proven && services_.preferences().getBool(heldKey(in->session.account)).value_or(false);
    // Going from index 2 to SignedIn with the mark set and no password gives held, so the screen
    // locks even when the preference is off. The same step with a password gives proven: the mark
    // is removed and reset() runs. A restore comes from another index, so neither branch runs and
    // the controller keeps its state, for example locked since the start.
    if (held) controller_.lockNow();
    else if (fresh) controller_.reset();
    // shown() depends on the authentication state too, and the controller stays silent when its
    // own state did not change, so the signal is sent here as well.
    emit changed();
    if (!in || (fresh && !held)) return;
    // A restore, a new user record or a held account: ask once the lock screen had its frame.
    QMetaObject::invokeMethod(this, &AppLock::ask, Qt::QueuedConnection);
}

void AppLock::setGateShown(bool shown) { gateShown_ = shown; }

void AppLock::cancelDialogs(QObject* window) {
    if (shown()) cancelOpenDialogs(window);
}

void AppLock::ask() {
    if (asking_ || !gateShown_ || !std::holds_alternative<SignedIn>(services_.auth().state()) ||
        !controller_.state().locked)
        return;
    services_.detach(askNow());
}

QCoro::Task<> AppLock::askNow() {
    QPointer<AppLock> self(this);
    // Set before the first wait, so a second ask() during the check returns early. A failed check
    // comes back as text and not as an exception, so the flag is cleared after it too.
    asking_ = true;
    auto unlocking = controller_.unlock();
    co_await unlocking;
    if (!self) co_return;
    asking_ = false;
    // A failed or cancelled check leaves the state locked, and then the account's mark must stay.
    if (!controller_.state().locked) holdSignedIn(false);
}

void AppLock::holdSignedIn(bool held) {
    const auto* in = std::get_if<SignedIn>(&services_.auth().state());
    if (!in) return;
    const QString key = heldKey(in->session.account);
    if (held) services_.preferences().setBool(key, true);
    else services_.preferences().remove(key);
}

void AppLock::usePasswordInstead() { services_.detach(leaveWithPassword()); }

QCoro::Task<> AppLock::leaveWithPassword() {
    QPointer<AppLock> self(this);
    // Read before the lock is switched off: setEnabled(false) clears locked, and shown() would
    // then be false.
    const bool wasLocked = shown();
    auto off = controller_.setEnabled(false);
    co_await off;
    if (!self) co_return;
    // Must come before signOut(), because the key is built from the account of the SignedIn state;
    // once signed out, holdSignedIn() returns without writing.
    if (wasLocked) holdSignedIn(true);
    auto out = services_.auth().signOut(passwordMessage);
    co_await out;
}

void AppLock::answerOffer(bool turnOn) {
    if (!offerOpen_) return;
    // Lowered before the signals go out, so a second answer to the same offer is dropped by the
    // check above.
    offerOpen_ = false;
    emit offerChanged();
    emit offerAnswered(turnOn);
}

QCoro::Task<> AppLock::offerBiometrics() {
    QPointer<AppLock> self(this);
    Preferences& prefs = services_.preferences();
    if (prefs.getBool(AppLockController::offeredKey).value_or(false)) co_return;
    if (controller_.state().enabled) co_return;
    auto checking = biometrics_.available();
    const bool available = co_await checking;
    if (!self || !available) co_return;
    // Stored before the dialog opens, so an offer that is dismissed or never answered is not
    // repeated. When no check is available the coroutine ends above this line, and a later call
    // may still offer.
    prefs.setBool(AppLockController::offeredKey, true);
    if (!gateShown_) co_return;
    offerOpen_ = true;
    emit offerChanged();
    auto answer = qCoro(this, &AppLock::offerAnswered);
    const bool turnOn = co_await answer;
    if (!self || !turnOn) co_return;
    auto switching = controller_.setEnabled(true);
    const std::optional<QString> text = co_await switching;
    if (self && text && gateShown_) services_.pages().toast(*text);
}

void AppLock::fillHooks(ShellHooks& shell, AccountHooks& account) {
    // The hooks capture this object, so they must not be called once it is gone.
    shell.offerBiometrics = [this]() { return offerBiometrics(); };
    account.biometricsAvailable = [this]() { return biometrics_.available(); };
    account.appLockEnabled = [this] { return controller_.state().enabled; };
    account.setAppLock = [this](bool on) { return controller_.setEnabled(on); };
    account.resetAppLock = [this] { controller_.reset(); };
}

void AppLock::attachTo(QQmlEngine& engine) {
    engine.setProperty(engineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    // Both objects belong to C++; without this the engine could take them for its own and delete
    // them.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&prompt_, QQmlEngine::CppOwnership);
}

AppLock* AppLock::of(const QQmlEngine& engine) {
    // Null when attachTo() was never called on this engine: the missing property converts to a
    // null pointer.
    return qobject_cast<AppLock*>(engine.property(engineProperty).value<QObject*>());
}

} // namespace elmaro
