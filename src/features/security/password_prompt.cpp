/*
 * Lets a coroutine wait for a typed password: ask() opens the prompt and resumes on the answered
 * signal, which submit() and cancel() send only while it is open.
 */
#include "features/security/password_prompt.h"

#include <QPointer>
#include <qcorosignal.h>

namespace elmaro {

QCoro::Task<std::optional<QString>> PasswordPrompt::ask(QString reason) {
    if (open_) co_return std::nullopt;
    open_ = true;
    reason_ = std::move(reason);
    emit openChanged();
    QPointer<PasswordPrompt> self(this);
    auto answer = qCoro(this, &PasswordPrompt::answered);
    const auto [given, password] = co_await answer;
    // The prompt may be gone after the wait; the answer is held in locals and can still be
    // returned.
    if (self) {
        open_ = false;
        reason_.clear();
        emit openChanged();
    }
    if (!given) co_return std::nullopt;
    co_return password;
}

void PasswordPrompt::submit(const QString& password) {
    if (open_) emit answered(true, password);
}

void PasswordPrompt::cancel() {
    if (open_) emit answered(false, QString());
}

} // namespace elmaro
