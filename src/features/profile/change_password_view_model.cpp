/*
 * Checks the new password locally, sends the change and then leaves the page or shows the error.
 * submit does nothing while a change is running; the local checks come before the busy flag is
 * set, so their early returns need not clear it. After the request each path clears it, provided
 * the page still exists.
 */
#include "features/profile/change_password_view_model.h"

#include "core/errors/api_exception.h"
#include "features/auth/credential_rules.h"
#include "features/navigation/app_services.h"
#include "features/profile/secret_free.h"

#include <QPointer>

namespace elmaro {

ChangePasswordViewModel::ChangePasswordViewModel(QObject* parent) : AccountForm(nullptr, parent) {}

ChangePasswordViewModel::ChangePasswordViewModel(AppServices& services, QObject* parent)
    : AccountForm(&services, parent) {}

ChangePasswordViewModel::~ChangePasswordViewModel() { clearFields(); }

void ChangePasswordViewModel::setCurrent(const QString& v) { setField(current_, v); }

void ChangePasswordViewModel::setFresh(const QString& v) { setField(fresh_, v); }

void ChangePasswordViewModel::setRepeat(const QString& v) { setField(repeat_, v); }

void ChangePasswordViewModel::clearFields() {
    wipe(current_);
    wipe(fresh_);
    wipe(repeat_);
    emit fieldsChanged();
}

void ChangePasswordViewModel::submit() {
    if (busy() || !services_) return;
    services_->detach(_submit());
}

QCoro::Task<> ChangePasswordViewModel::_submit() {
    // Strength comes first, so a weak password that also differs from its repeat shows the weak
    // message.
    if (!CredentialRules::isStrongPassword(fresh_)) {
        setErrorText(CredentialRules::weakPasswordMessage);
        co_return;
    }
    if (repeat_ != fresh_) {
        setErrorText(mismatchMessage);
        co_return;
    }
    // The page may be destroyed while the request runs. The guard then turns null, and the
    // services are reached through a local reference instead of a member.
    QPointer<ChangePasswordViewModel> self(this);
    AppServices& services = *services_;
    setBusy(true);
    setErrorText({});
    // Copied before the wait, because closing the page wipes the fields.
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
        // Kept until after the handler, so that busy is cleared before the exception, passed
        // through withoutSecrets, goes on to the task's owner.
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
