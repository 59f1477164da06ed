#pragma once
// What the data controller needs of the authentication state: the signed-in account's open database (or
// none) and whether the session is the on-device demo. Emits changed() whenever either may have changed.

#include <QObject>
#include <memory>

namespace elmaro {

class LocalDb;

class AccountDatabase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::shared_ptr<LocalDb> database() const = 0;
    // Signed in, and the session is the demo.
    virtual bool isDemo() const = 0;

signals:
    void changed();
};

} // namespace elmaro
