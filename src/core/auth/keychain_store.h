#pragma once
// The operating system's credential store through QtKeychain (Secret Service on Linux, Credential
// Manager on Windows). The plain-text fallback is switched off: without a store service every call fails.

#include "core/auth/secure_store.h"

#include <QString>

namespace elmaro {

class KeychainStore final : public SecureStore {
public:
    // `service` groups the entries in the store.
    explicit KeychainStore(QString service = QStringLiteral("Elmaro"));

    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
    [[nodiscard]] QCoro::Task<> write(QString key, QString value) override;
    [[nodiscard]] QCoro::Task<> remove(QString key) override;

private:
    QString service_;
};

} // namespace elmaro
