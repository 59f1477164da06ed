#pragma once
// Who is signed in, and into which local database: restoring at start-up, signed in with the session,
// the user and the account's open database, or signed out with a message for the sign-in page.

#include "core/auth/session.h"
#include "data/local/local_db.h"
#include "data/models/me.h"

#include <QString>
#include <memory>
#include <optional>
#include <variant>

namespace elmaro {

struct AuthRestoring {
    bool operator==(const AuthRestoring&) const = default;
};

struct SignedIn {
    Session session;
    Me me;
    std::shared_ptr<LocalDb> db;

    SignedIn withMe(Me other) const { return SignedIn{session, std::move(other), db}; }
    bool operator==(const SignedIn&) const = default;
};

struct SignedOut {
    std::optional<QString> message; // shown once by the sign-in page
    bool operator==(const SignedOut&) const = default;
};

using AuthState = std::variant<AuthRestoring, SignedIn, SignedOut>;

} // namespace elmaro
