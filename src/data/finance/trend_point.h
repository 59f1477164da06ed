#pragma once
// One day of a month's spending trend.

#include <optional>

namespace elmaro {

struct TrendPoint {
    int day = 1;
    std::optional<double> actual; // none for days that begin after now
    double average = 0;
    bool operator==(const TrendPoint&) const = default;
};

} // namespace elmaro
