#pragma once
// Runs a task to its end in a nested event loop and gives its result or rethrows its exception
// (QCoro::waitFor of our QCoro version never returns when the task throws).

#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>
#include <type_traits>

namespace elmaro::test {

namespace detail {
template <typename T>
QCoro::Task<> runTo(QCoro::Task<T> task, std::optional<T>* result, std::exception_ptr* error, bool* done,
                    QEventLoop* loop) {
    try {
        result->emplace(co_await task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

inline QCoro::Task<> runTo(QCoro::Task<> task, std::exception_ptr* error, bool* done, QEventLoop* loop) {
    try {
        co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}
} // namespace detail

// A task that does not end within the limit fails the test run (it would leave a dangling frame).
template <typename T> T waitTask(QCoro::Task<T> task, int limitMs = 20000) {
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    if constexpr (std::is_void_v<T>) {
        auto runner = detail::runTo(std::move(task), &error, &done, &loop);
        if (!done) loop.exec();
        if (!done) qFatal("task did not finish");
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        auto runner = detail::runTo(std::move(task), &result, &error, &done, &loop);
        if (!done) loop.exec();
        if (!done) qFatal("task did not finish");
        if (error) std::rethrow_exception(error);
        return std::move(*result);
    }
}

// The exception of type E the task raised; fails (throws std::logic_error) when it raised none or another.
template <typename E, typename T> E waitError(QCoro::Task<T> task, int limitMs = 20000) {
    try {
        waitTask(std::move(task), limitMs);
    } catch (const E& e) {
        return e;
    }
    throw std::logic_error("the task raised no error of the expected type");
}

} // namespace elmaro::test
