#pragma once
// A call made in a state that does not allow it, such as a write while no account is open.

#include <stdexcept>

namespace elmaro {

class StateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace elmaro
