#pragma once
// A lock for coroutines on one thread: holders run one after another in the order they asked. A waiter
// is resumed from the event loop, never inside the unlocking call.

#include <QObject>
#include <coroutine>
#include <deque>
#include <utility>

namespace elmaro {

class AsyncMutex {
public:
    class Guard {
    public:
        explicit Guard(AsyncMutex* mutex) : mutex_(mutex) {}
        Guard(Guard&& other) noexcept : mutex_(std::exchange(other.mutex_, nullptr)) {}
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        Guard& operator=(Guard&&) = delete;
        ~Guard() {
            if (mutex_) mutex_->unlock();
        }

    private:
        AsyncMutex* mutex_;
    };

    struct Awaiter {
        AsyncMutex* mutex;
        bool await_ready() {
            if (mutex->locked_) return false;
            mutex->locked_ = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> handle) { mutex->waiters_.push_back(handle); }
        Guard await_resume() { return Guard(mutex); }
    };

    AsyncMutex() = default;
    AsyncMutex(const AsyncMutex&) = delete;
    AsyncMutex& operator=(const AsyncMutex&) = delete;

    // co_await lock() gives a guard that holds the lock until it is destroyed.
    Awaiter lock() { return Awaiter{this}; }
    bool locked() const { return locked_; }

private:
    void unlock();

    bool locked_ = false;
    std::deque<std::coroutine_handle<>> waiters_;
};

} // namespace elmaro
