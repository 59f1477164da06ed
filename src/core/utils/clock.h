#pragma once
// The wall clock, injected everywhere "now" matters so tests can pin it.
// Moments are local date-times (Qt::LocalTime, the process's zone).

#include <QDateTime>

namespace elmaro {

class Clock {
public:
    virtual ~Clock() = default;
    // The current local date-time.
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace elmaro
