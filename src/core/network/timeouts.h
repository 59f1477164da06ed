#pragma once
// The time-outs of the server client; zero means no limit. Tests build clients with short ones.
// The gaps between bytes alone let an answer that trickles run for ever: every request also has an
// overall deadline from its start to its last byte.

#include <chrono>

namespace elmaro {

struct Timeouts {
    using ms = std::chrono::milliseconds;
    // Every request: until the connection is up, between bytes of the answer, between bytes of the upload.
    ms connect{15000};
    ms receive{45000};
    ms send{30000};
    // The synchronisation request's own receive and send limits.
    ms syncReceive{180000};
    ms syncSend{120000};
    // From the start of a request to the end of its answer: every request, and the synchronisation's.
    ms overall{60000};
    ms syncOverall{300000};
    // The anti-forgery token fetch before the sign-in posts.
    ms preflightConnect{15000};
    ms preflightReceive{15000};
};

} // namespace elmaro
