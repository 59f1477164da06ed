#pragma once
// The stored sign-in under four entries of the credential store. Every operation takes the store's lock,
// so a clear started without waiting can never interleave with a later write and erase its entries.

#include "core/auth/async_mutex.h"
#include "core/auth/secure_store.h"
#include "core/auth/secure_store_error.h"
#include "core/auth/session.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class SessionStorage {
public:
    static inline const QString tokenKey = QStringLiteral("kivora_token");
    static inline const QString userKey = QStringLiteral("kivora_user");
    static inline const QString localKey = QStringLiteral("kivora_local");
    static inline const QString accountKey = QStringLiteral("kivora_account");

    // The store must outlive the storage.
    explicit SessionStorage(SecureStore& store) : store_(store) {}

    // None when nothing usable is stored. An entry that holds no text erases the stored session (none);
    // a store that cannot be read raises SecureStoreError and keeps the entries.
    [[nodiscard]] QCoro::Task<std::optional<Session>> read();
    // Clears, then writes the session's entries; store failures raise.
    [[nodiscard]] QCoro::Task<> write(Session session);
    // Deletes the four entries; a failure on one does not stop the others from being deleted, and the
    // first failure is raised (SecureStoreError) once all were tried.
    [[nodiscard]] QCoro::Task<> clear();

private:
    QCoro::Task<std::optional<Session>> readEntries();
    // The first failure, once every entry was tried.
    QCoro::Task<std::optional<SecureStoreError>> clearEntries();

    SecureStore& store_;
    AsyncMutex lock_;
};

} // namespace elmaro
