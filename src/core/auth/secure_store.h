#pragma once
// The protected credential store as the session needs it: named text entries. Reads give none for an
// entry that does not exist; every other failure raises SecureStoreError.

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class SecureStore {
public:
    virtual ~SecureStore() = default;
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    [[nodiscard]] virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Deleting an entry that does not exist succeeds.
    [[nodiscard]] virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace elmaro
