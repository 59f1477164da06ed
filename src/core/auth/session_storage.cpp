/*
 * Keeps one sign-in as separate store entries and rebuilds it from them. The public operations
 * take the lock first and then call readEntries() or clearEntries(), which rely on it being held.
 * Those two must not lock themselves: the mutex is not recursive, and the coroutine would wait for
 * itself forever.
 */
#include "core/auth/session_storage.h"

#include "core/auth/secure_store_error.h"

namespace elmaro {

QCoro::Task<std::optional<Session>> SessionStorage::read() {
    auto locking = lock_.lock();
    // The guard lives in the coroutine's frame, so the lock stays held across each co_await below.
    const AsyncMutex::Guard held = co_await locking;
    try {
        auto reading = readEntries();
        co_return co_await reading;
    } catch (const SecureStoreError& e) {
        if (!e.malformed()) throw;
    }
    // Clearing stands after the handler because co_await is not allowed inside a catch block.
    auto clearing = clearEntries();
    co_await clearing;
    co_return std::nullopt;
}

QCoro::Task<> SessionStorage::write(Session session) {
    auto locking = lock_.lock();
    const AsyncMutex::Guard held = co_await locking;
    // Old entries go first: a leftover local entry of "1" would make readEntries() return the demo
    // in place of the new account.
    auto clearing = clearEntries();
    co_await clearing;
    auto user = store_.write(userKey, session.user);
    co_await user;
    auto account = store_.write(accountKey, session.account);
    co_await account;
    // The deciding entry is written last. After a full clear, a failure on the user or account
    // leaves neither marker nor token, which reads as no session.
    if (session.local) {
        auto local = store_.write(localKey, QStringLiteral("1"));
        co_await local;
    } else {
        auto token = store_.write(tokenKey, session.token);
        co_await token;
    }
}

QCoro::Task<> SessionStorage::clear() {
    auto locking = lock_.lock();
    const AsyncMutex::Guard held = co_await locking;
    auto clearing = clearEntries();
    const std::optional<SecureStoreError> failure = co_await clearing;
    if (failure) throw *failure;
}

QCoro::Task<std::optional<Session>> SessionStorage::readEntries() {
    auto readLocal = store_.read(localKey);
    const std::optional<QString> local = co_await readLocal;
    auto readUser = store_.read(userKey);
    const std::optional<QString> user = co_await readUser;
    if (local == QStringLiteral("1") && user) co_return Session::demo(*user);

    auto readToken = store_.read(tokenKey);
    const std::optional<QString> token = co_await readToken;
    if (!token || token->isEmpty()) co_return std::nullopt;

    auto readAccount = store_.read(accountKey);
    const std::optional<QString> account = co_await readAccount;
    // Without an account entry the user name stands in: user "ada" gives account "ada", and no
    // user either gives "account".
    co_return Session{*token, user.value_or(QString()),
                      account ? *account : user.value_or(QStringLiteral("account")), false};
}

// Hands the failure back instead of throwing, so each caller decides whether it matters.
QCoro::Task<std::optional<SecureStoreError>> SessionStorage::clearEntries() {
    std::optional<SecureStoreError> first;
    for (const QString& key : {tokenKey, userKey, localKey, accountKey}) {
        try {
            auto removing = store_.remove(key);
            co_await removing;
        } catch (const SecureStoreError& e) {
            // The other entries are still deleted.
            if (!first) first = e;
        }
    }
    co_return first;
}

} // namespace elmaro
