#pragma once
// Failures of the account pages that go on to the error reporter: their description is searched for the
// typed passwords and the session's token, and when one shows up the failure is replaced by one whose
// text has it masked, so no secret reaches a report or a log line.

#include <QStringList>
#include <exception>
#include <stdexcept>

namespace elmaro {

class MaskedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The failure itself when no secret shows in "<type>: <text>", else a MaskedError with each masked.
std::exception_ptr withoutSecrets(std::exception_ptr failure, const QStringList& secrets);

} // namespace elmaro
