#include "core/auth/async_mutex.h"

#include <QTimer>

namespace elmaro {

void AsyncMutex::unlock() {
    if (waiters_.empty()) {
        locked_ = false;
        return;
    }
    // The lock passes straight to the next waiter, so no newcomer can overtake it.
    const std::coroutine_handle<> next = waiters_.front();
    waiters_.pop_front();
    QTimer::singleShot(0, [next] { next.resume(); });
}

} // namespace elmaro
