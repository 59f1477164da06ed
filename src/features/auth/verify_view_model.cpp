/*
 * Runs the page that takes an emailed code, either to verify an address or, when reset_ is set, to
 * choose a new password. In verify mode start treats the code as already sent and begins the
 * countdown; in reset mode that waits for a successful _send. setCode filters the input and may
 * call submit itself, which checks the form before _submit asks the server. send and submit share
 * busy_, so neither request starts while the other runs.
 */
#include "features/auth/verify_view_model.h"

#include "core/errors/api_exception.h"
#include "features/auth/credential_rules.h"
#include "features/navigation/app_services.h"

namespace elmaro {

namespace {
constexpr int codeLength = 6;
// Seconds for the countdown that start begins without a server answer; later ones use the answer's
// retryAfter.
constexpr int firstWait = 60;

// Drops everything but 0 to 9, so a pasted "123 456" or "123-456" becomes "123456".
QString digitsOf(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9') out.append(c);
    return out;
}
} // namespace

VerifyViewModel::VerifyViewModel(QObject* parent) : QObject(parent) {
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &VerifyViewModel::tick);
}

VerifyViewModel::VerifyViewModel(AppServices& services, QObject* parent) : VerifyViewModel(parent) {
    // Nothing starts here: reset and email can still be set before componentComplete is called.
    services_ = &services;
}

void VerifyViewModel::classBegin() {
    services_ = AppServices::of(this);
}

void VerifyViewModel::componentComplete() {
    // QML has set the properties by now, so start sees the final reset_; in classBegin it would be
    // too early.
    if (services_) start();
}

void VerifyViewModel::start() {
    sent_ = !reset_;
    emit sentChanged();
    if (sent_) _countdown(firstWait);
}

void VerifyViewModel::setReset(bool reset) {
    if (reset == reset_) return;
    reset_ = reset;
    emit resetChanged();
}

void VerifyViewModel::setEmail(const QString& email) {
    if (email == email_) return;
    email_ = email;
    emit emailChanged();
}

void VerifyViewModel::setDevCode(const QString& code) {
    if (code == devCode_) return;
    devCode_ = code;
    emit devCodeChanged();
}

void VerifyViewModel::setCode(const QString& text) {
    const QString code = digitsOf(text).left(codeLength);
    if (code == code_) return;
    code_ = code;
    emit codeChanged();
    // The sixth digit submits on its own in verify mode; a reset still needs the new password.
    // code_ must be stored first because submit reads it.
    if (code_.size() == codeLength && sent_ && !reset_) submit();
}

void VerifyViewModel::setNewPassword(const QString& text) {
    if (text == newPassword_) return;
    newPassword_ = text;
    emit newPasswordChanged();
}

void VerifyViewModel::setPasswordShown(bool shown) {
    if (shown == passwordShown_) return;
    passwordShown_ = shown;
    emit passwordShownChanged();
}

void VerifyViewModel::setTickInterval(int ms) {
    if (ms == timer_.interval()) return;
    timer_.setInterval(ms);
    emit tickIntervalChanged();
}

void VerifyViewModel::setBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    emit busyChanged();
}

void VerifyViewModel::setErrorText(const QString& text) {
    if (text == errorText_) return;
    errorText_ = text;
    emit errorTextChanged();
}

void VerifyViewModel::setSecondsLeft(int seconds) {
    if (seconds == secondsLeft_) return;
    secondsLeft_ = seconds;
    emit secondsLeftChanged();
}

void VerifyViewModel::_countdown(int seconds) {
    timer_.stop();
    setSecondsLeft(seconds);
    timer_.start();
}

void VerifyViewModel::tick() {
    // From 2 the ticks give 1, then 0 and a stop. A countdown begun at 0 or below also ends at 0
    // on its first tick.
    if (secondsLeft_ <= 1) {
        timer_.stop();
        setSecondsLeft(0);
        return;
    }
    setSecondsLeft(secondsLeft_ - 1);
}

void VerifyViewModel::back() {
    Router& router = services_->router();
    // With no page beneath, as when this one was opened directly, back leads to the login page.
    if (router.canPop()) router.pop();
    else router.go(QStringLiteral("/login"));
}

void VerifyViewModel::send() {
    // One request at a time: a second tap while one runs is dropped.
    if (busy_) return;
    if (!CredentialRules::isEmail(email_.trimmed())) {
        setErrorText(QStringLiteral("Enter your email address."));
        return;
    }
    services_->detach(_send());
}

QCoro::Task<> VerifyViewModel::_send() {
    QPointer<VerifyViewModel> self(this);
    setBusy(true);
    setErrorText(QString());
    try {
        auto sending = services_->auth().sendCode(email_.trimmed(), reset_ ? QStringLiteral("reset")
                                                                           : QStringLiteral("verify"));
        const CodeSent answer = co_await sending;
        if (!self) co_return;
        if (!sent_) {
            sent_ = true;
            emit sentChanged();
        }
        // An answer without a code clears the one from an earlier send, which would otherwise stay
        // on view.
        setDevCode(answer.devCode.value_or(QString()));
        _countdown(answer.retryAfter);
        emit codeFocusRequested();
    } catch (const ApiException& e) {
        // A failed send leaves sent_ and a running countdown as they were.
        if (self) setErrorText(e.message());
    } catch (...) {
        if (self) setErrorText(QStringLiteral("Could not send the code. Try again."));
    }
    if (self) setBusy(false);
}

void VerifyViewModel::submit() {
    // A code completed while its check still runs does not start a second one.
    if (busy_) return;
    // The code holds digits only (setCode filters what is typed or pasted).
    const QString code = code_;
    // setCode cuts the text at six digits, so this catches only a code that is too short.
    if (code.size() != codeLength) {
        setErrorText(QStringLiteral("Enter the 6-digit code from the email."));
        return;
    }
    if (reset_ && !CredentialRules::isStrongPassword(newPassword_)) {
        setErrorText(CredentialRules::weakPasswordMessage);
        return;
    }
    services_->detach(_submit(code));
}

// The code is a copy, so clearing code_ after a refusal does not affect the request.
QCoro::Task<> VerifyViewModel::_submit(QString code) {
    QPointer<VerifyViewModel> self(this);
    setBusy(true);
    setErrorText(QString());
    try {
        AuthController& auth = services_->auth();
        auto checking = reset_ ? auth.resetPassword(code, email_.trimmed(), newPassword_)
                               : auth.verifyEmail(code, email_.trimmed());
        co_await checking;
    } catch (const ApiException& e) {
        if (self) {
            setErrorText(e.message());
            // With the code emptied, pasting the same six digits again counts as a change in
            // setCode and submits again.
            code_.clear();
            emit codeChanged();
        }
    } catch (...) {
        // Other failures, such as an unexpected exception, keep the code, so it can be submitted
        // again without retyping.
        if (self) setErrorText(QStringLiteral("That did not work. Try again."));
    }
    if (self) setBusy(false);
}

} // namespace elmaro
