#pragma once
// Whether the app lock is on, whether the application is locked now, and the text of the last failed
// unlock; an immutable value, replaced whole.

#include <QString>
#include <optional>

namespace elmaro {

struct AppLockState {
    bool enabled = false;
    bool locked = false;
    std::optional<QString> error;
    bool operator==(const AppLockState&) const = default;
};

} // namespace elmaro
