#pragma once
// The error of the local store: the file could not be opened, read or written. Its message names the step
// and the engine's reason, never a stored value; it keeps the engine's result code, so a damaged file can
// be told from a full disk or a refused write.

#include <stdexcept>
#include <string>

namespace elmaro {

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& message, int code = 0) : std::runtime_error(message), code_(code) {}
    // The account's file is open in another process (another window of the application).
    static StoreError openElsewhere();

    // The engine's extended result code; 0 when the failure was not the engine's.
    int code() const { return code_; }
    // The engine found the file damaged or not a database at all.
    bool damaged() const;
    bool inUse() const { return inUse_; }

private:
    int code_;
    bool inUse_ = false;
};

} // namespace elmaro
