/*
 * Checks the desktop user's password through PAM without blocking the user-interface thread.
 * deviceSupported() runs the account check and a look at the stored hash on a worker, and needs no
 * password for it. verify() first waits for the prompt, then hands the password to a worker that
 * runs the full PAM exchange, and maps the PAM code to an outcome. The workers get copies of the
 * service and user names, so they do not reach into the verifier.
 */
#include "features/security/pam_verifier.h"

#include <QByteArray>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdlib>
#include <cstring>
#include <QDebug>
#include <pwd.h>
#include <qcorofuture.h>
#include <security/pam_appl.h>
#include <shadow.h>
#include <unistd.h>

namespace elmaro {

namespace {

// Answers PAM's hidden prompts with the password; PAM frees the copies it is given.
int converse(int count, const pam_message** messages, pam_response** responses, void* data) {
    if (count <= 0) return PAM_CONV_ERR;
    const auto* secret = static_cast<const QByteArray*>(data);
    // PAM releases the array and its strings with free(), so they must come from calloc and
    // strdup. The zeroed memory leaves a null reply for messages that ask nothing.
    auto* replies = static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
    if (!replies) return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        if (messages[i]->msg_style == PAM_PROMPT_ECHO_OFF) replies[i].resp = strdup(secret->constData());
        else if (messages[i]->msg_style == PAM_PROMPT_ECHO_ON) replies[i].resp = strdup("");
    }
    *responses = replies;
    return PAM_SUCCESS;
}

// Answers the notes a module shows and refuses every question: an account check asks nothing.
int converseSilently(int count, const pam_message** messages, pam_response** responses, void*) {
    if (count <= 0) return PAM_CONV_ERR;
    // Questions are looked for before the allocation, so a refusal leaves nothing to free.
    for (int i = 0; i < count; ++i)
        if (messages[i]->msg_style == PAM_PROMPT_ECHO_OFF || messages[i]->msg_style == PAM_PROMPT_ECHO_ON)
            return PAM_CONV_ERR;
    auto* replies = static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
    if (!replies) return PAM_BUF_ERR;
    *responses = replies;
    return PAM_SUCCESS;
}

// An expired password still proves who is at the desk; changing it is the desktop's business.
bool accountAccepts(int code) { return code == PAM_SUCCESS || code == PAM_NEW_AUTHTOK_REQD; }

std::optional<QByteArray> shadowHash(const QByteArray& user) {
    const spwd* entry = getspnam(user.constData());
    if (!entry || !entry->sp_pwdp) return std::nullopt;
    // The entry lies in storage that the next lookup may overwrite, so the hash is copied out.
    return QByteArray(entry->sp_pwdp);
}

struct PamResult {
    int code = PAM_SUCCESS;
    QString text;
};

PamResult check(const QByteArray& service, const QByteArray& user, const QByteArray* secret) {
    // PAM's data pointer is not const, which is why the cast is needed; converse() only reads
    // through it. The secret must not be null and must live until the check returns.
    pam_conv conversation{&converse, const_cast<QByteArray*>(secret)};
    pam_handle_t* handle = nullptr;
    PamResult result;
    result.code = pam_start(service.constData(), user.constData(), &conversation, &handle);
    if (result.code == PAM_SUCCESS) result.code = pam_authenticate(handle, 0);
    if (result.code == PAM_SUCCESS) {
        // Kept apart from result.code, so that an expired password, which accountAccepts() lets
        // pass, leaves the success of the authentication in place. Another refusal replaces it, so
        // a right password alone is not enough.
        const int account = pam_acct_mgmt(handle, PAM_SILENT);
        if (!accountAccepts(account)) result.code = account;
    }
    // Taken before pam_end(), after which the handle can no longer be used.
    result.text = QString::fromLocal8Bit(pam_strerror(handle, result.code));
    if (handle) pam_end(handle, result.code);
    return result;
}

PamResult checkAccount(const QByteArray& service, const QByteArray& user) {
    pam_conv conversation{&converseSilently, nullptr};
    pam_handle_t* handle = nullptr;
    PamResult result;
    result.code = pam_start(service.constData(), user.constData(), &conversation, &handle);
    if (result.code == PAM_SUCCESS) {
        const int account = pam_acct_mgmt(handle, PAM_SILENT);
        // An expired password is turned into PAM_SUCCESS here, because deviceSupported() compares
        // with that code alone.
        result.code = accountAccepts(account) ? PAM_SUCCESS : account;
    }
    result.text = QString::fromLocal8Bit(pam_strerror(handle, result.code));
    if (handle) pam_end(handle, result.code);
    return result;
}

// A hash that no password can match: empty, or locked ("!" before a hash, "*" or "!" alone).
bool holdsPassword(const QByteArray& hash) {
    return !hash.isEmpty() && !hash.startsWith('!') && !hash.startsWith('*');
}

} // namespace

PamVerifier::PamVerifier(QString service, PasswordPrompt& prompt, QString user, StoredHash storedHash)
    : service_(std::move(service)), user_(user.isEmpty() ? desktopUser() : std::move(user)), prompt_(prompt),
      storedHash_(storedHash ? std::move(storedHash) : StoredHash(&shadowHash)) {}

QString PamVerifier::desktopUser() {
    // The user may have no entry in the password database; the empty name then makes
    // platformVerifier() choose the verifier that offers nothing.
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QCoro::Task<bool> PamVerifier::deviceSupported() {
    if (user_.isEmpty() || service_.isEmpty()) co_return false;
    const QByteArray service = service_.toLocal8Bit();
    const QByteArray user = user_.toLocal8Bit();
    const StoredHash storedHash = storedHash_;
    auto checking = QtConcurrent::run([service, user, storedHash] {
        PamResult result = checkAccount(service, user);
        if (result.code != PAM_SUCCESS) return result;
        const std::optional<QByteArray> hash = storedHash(user);
        // A missing hash means that nothing is known, and the account check's answer stands. A
        // hash that was read but is "!" or empty turns success into a refusal, since no typed
        // password could pass.
        if (hash && !holdsPassword(*hash))
            return PamResult{PAM_AUTHINFO_UNAVAIL, QStringLiteral("the account has no usable password")};
        return result;
    });
    const PamResult result = co_await checking;
    if (result.code == PAM_SUCCESS) co_return true;
    // Said once per question, without the user's name: why the lock is not offered on this desktop.
    qInfo().noquote() << "The app lock is not offered: the desktop password cannot be checked here ("
                      << result.text << ")";
    co_return false;
}

QCoro::Task<VerifyOutcome> PamVerifier::verify(QString reason) {
    // Asked first, because ask() on an open prompt returns no value, which would be taken for a
    // cancel.
    if (prompt_.isOpen()) co_return VerifyOutcome{VerifyFailure::busy, {}, {}};
    auto asking = prompt_.ask(std::move(reason));
    std::optional<QString> password = co_await asking;
    if (!password) co_return VerifyOutcome{VerifyFailure::cancelled, {}, {}};
    // Shared, so that the worker wipes the very buffer it used, and the buffer lives as long as
    // the worker needs it.
    auto secret = std::make_shared<QByteArray>(password->toUtf8());
    password->fill(QChar(0));
    password.reset();
    // Copied out before the worker starts; from there on the coroutine reads no member of the
    // verifier.
    const QByteArray service = service_.toLocal8Bit();
    const QByteArray user = user_.toLocal8Bit();
    auto running = QtConcurrent::run([service, user, secret] {
        PamResult result = check(service, user, secret.get());
        secret->fill('\0');
        return result;
    });
    const PamResult result = co_await running;
    switch (result.code) {
    case PAM_SUCCESS: co_return VerifyOutcome{};
    case PAM_AUTH_ERR:
    // The code stays empty on purpose of the contract with Biometrics::authenticate(), which
    // answers such an outcome with "Not recognised" and writes no debug line.
    case PAM_USER_UNKNOWN: co_return VerifyOutcome{VerifyFailure::notRecognised, {}, {}};
    case PAM_MAXTRIES: co_return VerifyOutcome{VerifyFailure::lockedOut, QString::number(result.code), result.text};
    case PAM_CRED_INSUFFICIENT:
    case PAM_AUTHINFO_UNAVAIL:
    // Account refusals found by check() after a right password end here as well, and PAM's text
    // travels on as the description the user reads.
    default: co_return VerifyOutcome{VerifyFailure::other, QString::number(result.code), result.text};
    }
}

} // namespace elmaro
