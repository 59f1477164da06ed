#pragma once
// A failure of the credential store. `malformed` marks an entry that exists but holds no text; `locked`
// a keyring that stayed locked because the user refused or dismissed its unlock prompt. Every failure
// but a malformed entry leaves the entries as they are. The message names the step and the store's
// reason, never an entry's value.

#include <stdexcept>
#include <string>

namespace elmaro {

class SecureStoreError : public std::runtime_error {
public:
    enum class Reason { failed, malformed, locked };

    explicit SecureStoreError(const std::string& message, Reason reason = Reason::failed)
        : std::runtime_error(message), reason_(reason) {}
    bool malformed() const { return reason_ == Reason::malformed; }
    bool locked() const { return reason_ == Reason::locked; }

private:
    Reason reason_;
};

} // namespace elmaro
