#pragma once
// Small helpers shared by the benchmark programs.

#include "core/utils/clock.h"
#include "data/store/data_set.h"

#include <QDateTime>
#include <chrono>
#include <cstddef>
#include <malloc.h>

namespace elmaro::bench {

// Bytes the heap has handed out and not had back, over every thread's arena and the blocks mapped on
// their own. Unlike the resident size it does not depend on what earlier runs left cached, so the
// difference around an allocation is what that allocation holds.
inline std::size_t heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The difference of two heapBytes readings in MiB (negative when more was given back than taken).
inline double mibBetween(std::size_t before, std::size_t after) {
    return (static_cast<double>(after) - static_cast<double>(before)) / (1024.0 * 1024.0);
}

// The floor of the figures over a snapshot: one bare pass over its transaction facts.
inline double sumOfAmounts(const elmaro::DataSet& set) {
    double sum = 0;
    for (auto it = set.transactions().begin(); it != set.transactions().end(); ++it) sum += it.item().facts.amount;
    return sum;
}

using Steady = std::chrono::steady_clock;

// Milliseconds of wall time since `start`.
inline double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// A clock stopped at noon of one day, so the figures of a run never depend on its date.
class StoppedClock final : public elmaro::Clock {
public:
    explicit StoppedClock(QDate day) : now_(day, QTime(12, 0), Qt::LocalTime) {}
    QDateTime now() const override { return now_; }

private:
    QDateTime now_;
};

} // namespace elmaro::bench
