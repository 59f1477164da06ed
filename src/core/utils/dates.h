#pragma once
// The two text forms of dates that records store, their tolerant reader, and calendar-day helpers.
// Moments are local wall-clock date-times (Qt::LocalTime).

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace elmaro {

// 2025-03-07T04:05:09: local time, at least four year digits, no zone, no fraction.
QString isoString(const QDateTime& moment);
// 2025-03-07.
QString dayString(const QDate& day);
QString dayString(const QDateTime& moment);

// Reads ISO-8601 text: [+-]YYYY[YY][-]MM[-]DD, then optionally "T" or a blank and HH[[:]MM[[:]SS[(.|,)fraction]]]
// and a zone (Z or +-HH[[:]MM]). Text with a zone is the instant it names, shown in local time; text without
// one is local wall-clock time. Fractions are dropped. Years before 1800, impossible calendar fields and
// text of any other shape give none.
std::optional<QDateTime> parseDate(std::string_view text);
std::optional<QDateTime> parseDate(const QString& text);

// A cheap ordering key for a date text: seconds of the local wall-clock reading on a proleptic calendar.
// Keys of two texts compare as their parsed moments do. None where parseDate gives none.
std::optional<std::int64_t> dateSortKey(std::string_view text);
// The key of a moment, comparable with dateSortKey.
std::int64_t dateSortKey(const QDateTime& moment);
// The local moment of a key made by dateSortKey.
QDateTime fromDateSortKey(std::int64_t key);

// Local midnight at the start of the moment's day.
QDateTime dateOnly(const QDateTime& moment);

// Whole calendar days from one date to another (negative when `to` is earlier); daylight-saving
// changes in between do not shorten or lengthen a day.
int daysBetween(const QDate& from, const QDate& to);
int daysBetween(const QDateTime& from, const QDateTime& to);

} // namespace elmaro
