/*
 * Gathers the reason, details and password, asks for confirmation and sends the deletion. Busy is
 * set only after a yes, so a missing reason or a no returns without having to clear it. A failure
 * ends as text in the error line and is not thrown on.
 */
#include "features/profile/delete_account_view_model.h"

#include "core/errors/api_exception.h"
#include "features/navigation/app_services.h"

#include <QPointer>

namespace elmaro {

DeleteAccountViewModel::DeleteAccountViewModel(QObject* parent) : AccountForm(nullptr, parent) {}

DeleteAccountViewModel::DeleteAccountViewModel(AppServices& services, QObject* parent)
    : AccountForm(&services, parent) {}

DeleteAccountViewModel::~DeleteAccountViewModel() { clearFields(); }

const QStringList& DeleteAccountViewModel::reasonTexts() {
    static const QStringList texts{
        QStringLiteral("I don't use it anymore"),       QStringLiteral("I'm moving to another app"),
        QStringLiteral("It's missing features I need"), QStringLiteral("It's too hard to use"),
        QStringLiteral("Privacy concerns"),             QStringLiteral("I have another account"),
        QStringLiteral("Other")};
    return texts;
}

void DeleteAccountViewModel::setReason(const QString& v) {
    // Only a listed text is taken. The list has no empty entry, so a chosen reason can be replaced
    // but not taken back.
    if (v == reason_ || !reasonTexts().contains(v)) return;
    reason_ = v;
    emit fieldsChanged();
}

void DeleteAccountViewModel::setDetails(const QString& v) { setField(details_, v); }

void DeleteAccountViewModel::setPassword(const QString& v) { setField(password_, v); }

void DeleteAccountViewModel::clearFields() {
    // The password is overwritten, the details are just dropped, and the reason stays.
    wipe(password_);
    details_.clear();
    emit fieldsChanged();
}

void DeleteAccountViewModel::remove() {
    if (busy() || !services_) return;
    services_->detach(_delete());
}

QCoro::Task<> DeleteAccountViewModel::_delete() {
    if (reason_.isEmpty()) {
        setErrorText(noReasonMessage);
        co_return;
    }
    QPointer<DeleteAccountViewModel> self(this);
    AppServices& services = *services_;
    ConfirmOptions options;
    options.message =
        QStringLiteral("You'll be signed out on every device. Sign in within 10 days if you change your mind.");
    options.action = QStringLiteral("Delete");
    options.cancel = QStringLiteral("Keep it");
    auto asking = services.pages().confirm(QStringLiteral("Delete your account?"), options);
    const bool yes = co_await asking;
    // The page may close while the question is open, and the fields read below belong to it.
    if (!yes || !self) co_return;
    setBusy(true);
    setErrorText({});
    const QString trimmed = details_.trimmed();
    // Details of only spaces are sent as none, and " slow " as "slow". The password is not
    // trimmed, since spaces can be part of it.
    const std::optional<QString> details = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    const std::optional<QString> password = password_.isEmpty() ? std::nullopt : std::optional(password_);
    try {
        auto deleting = services.auth().deleteAccount(details, password, reason_);
        co_await deleting;
        // Reached only when the request did not throw. It runs even if the page has closed
        // meanwhile, unlike the closing of the pages below; an unset hook is skipped.
        if (const auto& reset = services.accountHooks().resetAppLock) reset();
        if (self) services.pages().closeToFirstPage();
    } catch (const ApiException& e) {
        if (self) setErrorText(e.message());
    } catch (...) {
        if (self) setErrorText(failedMessage);
    }
    // Checked again, because closing the pages can destroy this one.
    if (self) setBusy(false);
}

} // namespace elmaro
