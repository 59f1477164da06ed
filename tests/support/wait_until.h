#pragma once
// Waits on a condition while events run. The bound only ends a wait that will never be met: a loaded
// machine, two busy cores or a sanitizer build make honest waits slower, never a failure. Qt Test's own
// QTRY_ macros give up after 5 s; included after <QTest>, this header gives them the same bound.

#include <QTest>
#include <utility>

namespace elmaro::test {

inline constexpr int waitBoundMs = 120000;

template <class Condition> bool waitUntil(Condition condition, int boundMs = waitBoundMs) {
    return QTest::qWaitFor(std::move(condition), boundMs);
}

} // namespace elmaro::test

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, elmaro::test::waitBoundMs)
#define QTRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, elmaro::test::waitBoundMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, elmaro::test::waitBoundMs)
