#pragma once
// A clock that stands still until a test moves it.

#include "core/utils/clock.h"

namespace elmaro::test {

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime now) : now_(std::move(now)) {}
    FixedClock(int y, int m, int d, int h = 12, int mi = 0, int s = 0)
        : now_(QDate(y, m, d), QTime(h, mi, s), Qt::LocalTime) {}
    QDateTime now() const override { return now_; }
    void set(QDateTime now) { now_ = std::move(now); }
    void advanceSecs(qint64 secs) { now_ = now_.addSecs(secs); }
    void advanceDays(qint64 days) { now_ = now_.addDays(days); }

private:
    QDateTime now_;
};

} // namespace elmaro::test
