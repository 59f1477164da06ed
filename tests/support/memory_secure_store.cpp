/*
 * Keeps credentials in a map behind the coroutine interface of a real store. Each operation first
 * waits in pause(), then lets failIfSet() throw, and only then touches the log and the entries, so
 * failure flags changed during the wait still count.
 */
#include "memory_secure_store.h"

#include "core/auth/secure_store_error.h"

#include <QCoroTimer>
#include <QTimer>

namespace elmaro::test {

QCoro::Task<> MemorySecureStore::pause() {
    for (int i = 0; i < yields; ++i) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(0);
        co_await timer;
    }
}

// When both flags are set, the locked failure wins.
void MemorySecureStore::failIfSet(const char* step) const {
    const std::string what = std::string("The credential store could not ") + step;
    if (locked)
        throw SecureStoreError(what + ": the unlock prompt was dismissed", SecureStoreError::Reason::locked);
    if (unavailable) throw SecureStoreError(what + ": no store service");
}

// The key is taken by value because the coroutine may suspend before using it.
QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
    auto waiting = pause();
    co_await waiting;
    failIfSet("read an entry");
    log << QStringLiteral("read ") + key;
    // Logged before this check, so a malformed read still shows in the log, unlike a refused
    // deletion of a stuck key.
    if (malformed.contains(key))
        throw SecureStoreError("A credential store entry holds no text.",
                               SecureStoreError::Reason::malformed);
    const auto it = entries.constFind(key);
    if (it == entries.constEnd()) co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> MemorySecureStore::write(QString key, QString value) {
    auto waiting = pause();
    co_await waiting;
    failIfSet("write an entry");
    log << QStringLiteral("write ") + key;
    entries.insert(key, value);
}

QCoro::Task<> MemorySecureStore::remove(QString key) {
    auto waiting = pause();
    co_await waiting;
    failIfSet("delete an entry");
    if (stuck.contains(key)) throw SecureStoreError("The credential store could not delete an entry");
    log << QStringLiteral("remove ") + key;
    entries.remove(key);
    malformed.remove(key);
}

} // namespace elmaro::test
