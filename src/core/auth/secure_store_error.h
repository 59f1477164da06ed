#pragma once
// A failure of the credential store. `malformed` marks an entry that exists but holds no text; every
// other failure (locked keyring, no store service, access refused) leaves the entries as they are. The
// message names the step and the store's reason, never an entry's value.

#include <stdexcept>
#include <string>

namespace elmaro {

class SecureStoreError : public std::runtime_error {
public:
    explicit SecureStoreError(const std::string& message, bool malformed = false)
        : std::runtime_error(message), malformed_(malformed) {}
    bool malformed() const { return malformed_; }

private:
    bool malformed_;
};

} // namespace elmaro
