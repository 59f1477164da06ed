/*
 * Holds the state of the sign-in form and runs its requests as detached coroutines. Once the
 * services are known, start fills in the remembered login and asks for the server's options. The
 * sign-in actions go through _run, which raises busy, lets perform pick the call on AuthController
 * and turns a refusal into an error text, a move to the code page or a restore question. The
 * public actions return at once while busy is set, so two never overlap. A request can outlive the
 * page, so _loadOptions and _run test a QPointer after waiting before they touch members.
 */
#include "features/auth/login_view_model.h"

#include "core/errors/api_exception.h"
#include "core/json/json_read.h"
#include "features/auth/credential_rules.h"
#include "features/navigation/app_services.h"

#include <optional>

namespace elmaro {

LoginViewModel::LoginViewModel(QObject* parent) : QObject(parent) {}

LoginViewModel::LoginViewModel(AppServices& services, QObject* parent) : QObject(parent), services_(&services) {
    start();
}

void LoginViewModel::classBegin() {
    services_ = AppServices::of(this);
    if (services_) start();
}

void LoginViewModel::start() {
    // Read once: a later sign-out message belongs to a later page.
    if (const auto* out = std::get_if<SignedOut>(&services_->auth().state()); out && out->message)
        errorText_ = *out->message;
    // QML calls classBegin before it sets the object's properties, so a login given there replaces
    // this remembered one.
    login_ = services_->settings().state().lastUserName.value_or(QString());
    services_->detach(_loadOptions());
}

QCoro::Task<> LoginViewModel::_loadOptions() {
    QPointer<LoginViewModel> self(this);
    auto reading = KivoraApi::options(services_->clients().publicClient());
    const SignInOptions options = co_await reading;
    if (!self) co_return;
    // The switch depends on options_ and signUp_ together, so its value is taken before the change
    // and compared after it.
    const bool switchShown = modeSwitchShown();
    options_ = options;
    emit optionsChanged(); // also when the answer gives the defaults: the page knows the server answered
    if (switchShown != modeSwitchShown()) emit modeSwitchShownChanged();
}

void LoginViewModel::setName(const QString& text) {
    // Returning on an equal text keeps a two-way binding with the field from looping.
    if (text == name_) return;
    name_ = text;
    emit nameChanged();
}

void LoginViewModel::setLogin(const QString& text) {
    if (text == login_) return;
    login_ = text;
    emit loginChanged();
}

void LoginViewModel::setPassword(const QString& text) {
    if (text == password_) return;
    password_ = text;
    emit passwordChanged();
}

void LoginViewModel::setPasswordShown(bool shown) {
    if (shown == passwordShown_) return;
    passwordShown_ = shown;
    emit passwordShownChanged();
}

void LoginViewModel::setBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    emit busyChanged();
}

void LoginViewModel::setErrorText(const QString& text) {
    if (text == errorText_) return;
    errorText_ = text;
    emit errorTextChanged();
}

void LoginViewModel::switchMode() {
    if (busy_) return;
    // Where sign-up is closed, leaving sign-up mode also hides the switch: shown goes from true to
    // false.
    const bool switchShown = modeSwitchShown();
    signUp_ = !signUp_;
    setErrorText(QString());
    emit signUpChanged();
    if (switchShown != modeSwitchShown()) emit modeSwitchShownChanged();
}

void LoginViewModel::submit() {
    if (busy_) return;
    // Signing in checks only that the login is not blank: it may be a user name, and the strength
    // rule is for new passwords.
    if (!signUp_) {
        if (login_.trimmed().isEmpty()) {
            setErrorText(QStringLiteral("Enter your email address or user name."));
            return;
        }
        services_->detach(_run(Action::signIn, QStringLiteral("Sign-in failed. Please try again.")));
        return;
    }
    // Name, address and password are checked in this order and the first failure returns, so one
    // message shows at a time.
    if (name_.trimmed().isEmpty()) {
        setErrorText(QStringLiteral("Enter your name."));
        return;
    }
    if (!CredentialRules::isEmail(login_.trimmed())) {
        setErrorText(QStringLiteral("Enter a valid email address."));
        return;
    }
    if (!CredentialRules::isStrongPassword(password_)) {
        setErrorText(CredentialRules::weakPasswordMessage);
        return;
    }
    services_->detach(_run(Action::registerAccount, QStringLiteral("Could not create the account. Please try again.")));
}

void LoginViewModel::google() {
    if (busy_) return;
    services_->detach(_run(Action::google, QStringLiteral("Google sign-in failed. Please try again.")));
}

void LoginViewModel::demo() {
    if (busy_) return;
    services_->detach(_run(Action::demo, QStringLiteral("Could not open the demo.")));
}

void LoginViewModel::forgotPassword() {
    if (busy_) return;
    services_->router().push(
        Router::withQuery(QStringLiteral("/forgot"), {{QStringLiteral("email"), login_.trimmed()}}));
}

// Exceptions pass through to _run. `restore` reaches only the two sign-in calls that take it; the
// other cases ignore it.
QCoro::Task<> LoginViewModel::perform(Action action, bool restore) {
    AuthController& auth = services_->auth();
    // Each task is made first and then awaited: GCC 12 mishandles awaiting a temporary task here.
    switch (action) {
    case Action::signIn: {
        auto task = auth.signIn(login_, password_, restore);
        co_await task;
        break;
    }
    case Action::registerAccount: {
        auto task = auth.registerAccount(login_, name_, password_);
        co_await task;
        break;
    }
    case Action::google: {
        auto task = auth.signInWithGoogle(restore);
        co_await task;
        break;
    }
    case Action::demo: {
        auto task = auth.signInLocal();
        co_await task;
        break;
    }
    }
}

// The fallback text is taken by value because the coroutine still needs it after the caller's
// temporary is gone.
QCoro::Task<> LoginViewModel::_run(Action action, QString fallback, bool restore) {
    QPointer<LoginViewModel> self(this);
    setBusy(true);
    setErrorText(QString());

    // C++ forbids co_await inside a catch handler, and the restore question has to wait for an
    // answer, so the error is copied here and handled after the try block.
    std::optional<ApiException> refused;
    bool failed = false;
    try {
        auto acting = perform(action, restore);
        co_await acting;
    } catch (const ApiException& e) {
        refused = e;
    } catch (...) {
        failed = true;
    }
    if (!self) co_return;
    if (failed) {
        setErrorText(fallback);
        setBusy(false);
        co_return;
    }
    if (!refused) {
        setBusy(false);
        co_return;
    }

    // A refusal without a code becomes an empty string, matches neither case below and ends as a
    // plain message.
    const QString code = refused->code().value_or(QString());
    try {
        if (code == QLatin1String("email_unverified")) {
            const JsonRead data(refused->data());
            // The typed login may be a user name, so the address from the error data is preferred.
            const QString email = data.str("email", login_.trimmed());
            QList<std::pair<QString, QString>> query{{QStringLiteral("email"), email}};
            if (const auto dev = data.strOrNull("devCode")) query.append({QStringLiteral("devCode"), *dev});
            services_->router().push(Router::withQuery(QStringLiteral("/verify"), query));
        } else if (code == QLatin1String("deletion_pending")) {
            auto asking = services_->pages().confirm(
                restoreTitle, ConfirmOptions{refused->message() + restoreNote, QStringLiteral("Restore"), false,
                                             QStringLiteral("Not now")});
            // busy stays set while the question is open, so no other action can start behind it.
            const bool restoring = co_await asking;
            if (self && restoring) {
                // A registration waiting for deletion is restored by signing in with its texts.
                const Action retry = action == Action::google ? Action::google : Action::signIn;
                // The nested run clears busy itself when it ends; the setBusy at the end of this
                // one then finds nothing to change.
                auto retrying = _run(retry, fallback, true);
                co_await retrying;
            }
        } else {
            setErrorText(refused->message());
        }
    } catch (...) {
        // busy is cleared before the exception goes on, or the form would stay blocked.
        if (self) setBusy(false);
        throw;
    }
    if (self) setBusy(false);
}

} // namespace elmaro
