#pragma once
// What every request of the administrator console shares: a client of its own, carrying the signed-in
// session's token with the expired-session hook bound to that token, and the reading of counts.

#include "core/json/record.h"
#include "data/api/kivora_api.h"

namespace elmaro {

class AuthController;

namespace admin {

// A new client for one request: the token of the signed-in session (none when signed out).
KivoraApi _api(AuthController& auth);

// A JSON number as a whole number, fractions cut off (kept within 64 bits); 0 for none, null or any other
// type, numbers written as text included.
qint64 _n(const OrderedJson* value);
// The count under the exact key of an object; 0 when it is missing or the map is no object.
qint64 countOf(const OrderedJson& map, std::string_view key);
// The object under the key (the exact key, else one equal ignoring case); empty when missing or no object.
OrderedJson objectOf(const OrderedJson& map, std::string_view key);

} // namespace admin
} // namespace elmaro
