#include "features/profile/change_password_view_model.h"

#include "core/errors/api_exception.h"
#include "features/auth/credential_rules.h"
#include "features/navigation/app_services.h"
#include "features/profile/secret_free.h"

#include <QPointer>

namespace elmaro {

ChangePasswordViewModel::ChangePasswordViewModel(QObject* parent) : QObject(parent) {}

ChangePasswordViewModel::ChangePasswordViewModel(AppServices& services, QObject* parent)
    : QObject(parent), services_(&services) {}

ChangePasswordViewModel::~ChangePasswordViewModel() { clearFields(); }

void ChangePasswordViewModel::classBegin() { services_ = AppServices::of(this); }

void ChangePasswordViewModel::setCurrent(const QString& v) {
    if (v == current_) return;
    current_ = v;
    emit fieldsChanged();
}

void ChangePasswordViewModel::setFresh(const QString& v) {
    if (v == fresh_) return;
    fresh_ = v;
    emit fieldsChanged();
}

void ChangePasswordViewModel::setRepeat(const QString& v) {
    if (v == repeat_) return;
    repeat_ = v;
    emit fieldsChanged();
}

void ChangePasswordViewModel::clearFields() {
    current_.fill(QChar(0));
    fresh_.fill(QChar(0));
    repeat_.fill(QChar(0));
    current_.clear();
    fresh_.clear();
    repeat_.clear();
    emit fieldsChanged();
}

void ChangePasswordViewModel::setBusy(bool on) {
    if (on == busy_) return;
    busy_ = on;
    emit busyChanged();
}

void ChangePasswordViewModel::setErrorText(const QString& text) {
    if (text == errorText_) return;
    errorText_ = text;
    emit errorTextChanged();
}

void ChangePasswordViewModel::submit() {
    if (busy_ || !services_) return;
    services_->detach(_submit());
}

QCoro::Task<> ChangePasswordViewModel::_submit() {
    if (!CredentialRules::isStrongPassword(fresh_)) {
        setErrorText(CredentialRules::weakPasswordMessage);
        co_return;
    }
    if (repeat_ != fresh_) {
        setErrorText(mismatchMessage);
        co_return;
    }
    QPointer<ChangePasswordViewModel> self(this);
    AppServices& services = *services_;
    setBusy(true);
    setErrorText({});
    const QStringList secrets{current_, fresh_, services.auth().token().value_or(QString())};
    std::exception_ptr other;
    try {
        auto changing = services.auth().changePassword(current_, fresh_);
        co_await changing;
    } catch (const ApiException& e) {
        if (self) {
            setErrorText(e.message());
            setBusy(false);
        }
        co_return;
    } catch (...) {
        other = withoutSecrets(std::current_exception(), secrets);
    }
    if (other) {
        if (self) setBusy(false);
        std::rethrow_exception(other);
    }
    if (!self) co_return;
    setBusy(false);
    Router& router = services.router();
    if (router.canPop()) router.pop();
    else router.go(QStringLiteral("/home"));
}

} // namespace elmaro
