#pragma once
// What the server allows on the sign-in page.

#include <QString>
#include <optional>

namespace elmaro {

struct SignInOptions {
    // The Google client id the server publishes; none when it publishes none or an empty text.
    std::optional<QString> googleClientId;
    // Whether self sign-up is open; true unless the server says exactly false.
    bool signup = true;

    bool operator==(const SignInOptions&) const = default;
};

} // namespace elmaro
