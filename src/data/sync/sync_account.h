#pragma once
// What the synchronisation needs of the signed-in account, beyond the database the data controller
// watches: whether it is a server account, how to reach the server with its token, an identity that
// changes with every sign-in, and the expired-session hook. Emits changed() whenever any may have changed.

#include "core/network/http_client_config.h"
#include "data/store/account_database.h"

#include <QString>
#include <optional>

namespace elmaro {

class SyncAccount : public AccountDatabase {
    Q_OBJECT
public:
    using AccountDatabase::AccountDatabase;
    virtual bool signedIn() const = 0;
    // The bearer token of a server account; none while signed out or in the demo.
    virtual std::optional<QString> token() const = 0;
    // The server's address ending in "/api", and the client settings of this application run.
    virtual QString serverUrl() const = 0;
    virtual HttpClientConfig clientConfig() const = 0;
    // Differs for every signed-in session (a sign-out and sign-in of the same user gives a new one).
    virtual quint64 identity() const = 0;
    // A call made with `token` was answered 401: that session has expired (a newer session stands).
    virtual void handleUnauthorized(const QString& token) = 0;
};

} // namespace elmaro
