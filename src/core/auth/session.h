#pragma once
// The stored sign-in: a server account's bearer token and names, or the on-device demo.

#include <QString>

namespace elmaro {

struct Session {
    QString token;   // "" for the demo
    QString user;    // the user name or e-mail shown and remembered
    QString account; // names the account's local database
    bool local = false;

    static Session demo(QString user = QStringLiteral("Admin")) {
        return Session{QString(), std::move(user), QStringLiteral("demo"), true};
    }

    bool operator==(const Session&) const = default;
};

} // namespace elmaro
