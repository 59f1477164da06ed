#pragma once
// Runs a task to its end with QCoro::waitFor and hands back its result or rethrows its exception
// (QCoro::waitFor alone never returns from a task that throws).

#include <QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>

namespace elmaro::test {

namespace detail {

template <class T> QCoro::Task<std::optional<T>> catching(QCoro::Task<T> task, std::exception_ptr* error) {
    try {
        T value = co_await task;
        co_return std::optional<T>(std::move(value));
    } catch (...) {
        *error = std::current_exception();
    }
    co_return std::nullopt;
}

inline QCoro::Task<> catchingVoid(QCoro::Task<> task, std::exception_ptr* error) {
    try {
        co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
}

} // namespace detail

template <class T> T wait(QCoro::Task<T> task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(detail::catchingVoid(std::move(task), &error));
        if (error) std::rethrow_exception(error);
    } else {
        auto result = QCoro::waitFor(detail::catching(std::move(task), &error));
        if (error) std::rethrow_exception(error);
        return std::move(*result);
    }
}

} // namespace elmaro::test
