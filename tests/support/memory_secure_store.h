#pragma once
// The credential store of the suites: entries in memory, every operation logged, and on request a store
// that cannot be reached, a keyring left locked, entries that hold no text, or operations that yield to the
// event loop before they act (so concurrent callers interleave as they would with a real keyring).

#include "core/auth/secure_store.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace elmaro::test {

class MemorySecureStore final : public SecureStore {
public:
    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
    [[nodiscard]] QCoro::Task<> write(QString key, QString value) override;
    [[nodiscard]] QCoro::Task<> remove(QString key) override;

    QMap<QString, QString> entries;
    // Every operation fails as with no store service.
    bool unavailable = false;
    // Every operation fails as when the user dismisses the keyring's unlock prompt.
    bool locked = false;
    // Reading these keys fails as an entry that holds no text.
    QSet<QString> malformed;
    // Deleting these keys fails as with no store service; the others go.
    QSet<QString> stuck;
    // Each operation waits for this many event-loop turns first.
    int yields = 0;
    // "read k", "write k", "remove k" in the order they acted.
    QStringList log;

private:
    QCoro::Task<> pause();
    // Throws as the store is set to fail, if it is.
    void failIfSet(const char* step) const;
};

} // namespace elmaro::test
