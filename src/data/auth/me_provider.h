#pragma once
// The signed-in user, or none in every other state; follows the authentication controller.

#include "data/models/me.h"

#include <QObject>
#include <optional>

namespace elmaro {

class AuthController;

class MeProvider : public QObject {
    Q_OBJECT
public:
    // The controller must outlive the provider.
    explicit MeProvider(const AuthController& auth, QObject* parent = nullptr);

    const std::optional<Me>& me() const { return me_; }

signals:
    // Only when the user (or its absence) changed.
    void changed();

private:
    void follow();

    const AuthController& auth_;
    std::optional<Me> me_;
};

} // namespace elmaro
