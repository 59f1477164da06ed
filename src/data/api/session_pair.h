#pragma once
// What every sign-in gives: the bearer token and the user.

#include "data/models/me.h"

#include <QString>

namespace elmaro {

struct SessionPair {
    QString token;
    Me me;
};

} // namespace elmaro
