#pragma once
// The error of the local store: the file could not be opened, read or written. Its message names the step
// and the engine's reason, never a stored value.

#include <stdexcept>
#include <string>

namespace elmaro {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace elmaro
