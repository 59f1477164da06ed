#pragma once
// A closed span of local time; every range built here ends at 23:59:59 of its last day.

#include <QDateTime>

namespace elmaro {

class Range {
public:
    Range(QDateTime start, QDateTime end) : start_(std::move(start)), end_(std::move(end)) {}

    // From 00:00:00 of `first` to 23:59:59 of `last`.
    static Range ofDays(const QDate& first, const QDate& last);
    static Range month(const QDate& date);
    static Range year(const QDate& date);
    // The seven days holding `date` that begin on `firstWeekday` (ISO, 1 = Monday .. 7 = Sunday).
    static Range week(const QDate& date, int firstWeekday);

    const QDateTime& start() const { return start_; }
    const QDateTime& end() const { return end_; }
    bool contains(const QDateTime& moment) const { return !(moment < start_) && !(end_ < moment); }
    // Calendar days covered, both ends counted.
    int days() const;

    bool operator==(const Range&) const = default;

private:
    QDateTime start_;
    QDateTime end_;
};

} // namespace elmaro
