/*
 * Converts between local date-times, ISO-style text and integer sort keys. parseParts is the one
 * parser behind both parseDate and the text form of dateSortKey, so they accept the same
 * spellings. Text without a zone is read as local wall time, and text with one is converted to
 * local time first. A sort key counts the seconds of the wall-clock reading with 86400 to each
 * day, so keys order by what a local clock shows, not by the instant.
 */
#include "core/utils/dates.h"

#include <QTimeZone>

namespace elmaro {

namespace {

QString two(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

QString yearText(int year) {
    // The sign is set apart from the padding, so year -44 becomes "-0044".
    if (year < 0) return QLatin1Char('-') + QString::number(-year).rightJustified(4, QLatin1Char('0'));
    return QString::number(year).rightJustified(4, QLatin1Char('0'));
}

// The numbers as written in the text; offsetSeconds means something only when zoned is true.
struct DateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool zoned = false;
    int offsetSeconds = 0; // east of UTC
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly n digits at pos.
bool digits(std::string_view t, size_t& pos, size_t n, int& out) {
    // On failure neither pos nor out is changed, because both are written only after the last
    // digit has been read.
    if (pos + n > t.size()) return false;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = t[pos + i];
        if (!isDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    pos += n;
    out = v;
    return true;
}

// Accepts the text only as a whole: a part out of range or a character left over gives nullopt.
std::optional<DateParts> parseParts(std::string_view t) {
    DateParts p;
    size_t pos = 0;
    bool negative = false;
    if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) {
        negative = t[pos] == '-';
        ++pos;
    }
    // The year takes 4 to 6 digits; the month and day two each, with or without "-". Without separators the
    // digits after the year are exactly MMDD, so the year is what remains before them.
    size_t run = 0;
    while (pos + run < t.size() && isDigit(t[pos + run])) ++run;
    size_t yearDigits = 0;
    // "2024-03-05" has a run of 4 digits before the dash, all of them the year. "20240305" has a
    // run of 8, so 8 - 4 leaves 4 for the year, and "120240305" leaves 5, the year 12024.
    bool dashed = pos + run < t.size() && t[pos + run] == '-';
    if (dashed) {
        yearDigits = run;
    } else {
        if (run < 8) return std::nullopt;
        yearDigits = run - 4;
    }
    if (yearDigits < 4 || yearDigits > 6) return std::nullopt;
    if (!digits(t, pos, yearDigits, p.year)) return std::nullopt;
    if (negative) p.year = -p.year;
    if (pos < t.size() && t[pos] == '-') ++pos;
    if (!digits(t, pos, 2, p.month)) return std::nullopt;
    if (pos < t.size() && t[pos] == '-') ++pos;
    if (!digits(t, pos, 2, p.day)) return std::nullopt;

    // A date alone is complete and keeps the zeros of DateParts, which means midnight.
    if (pos < t.size()) {
        if (t[pos] != 'T' && t[pos] != ' ') return std::nullopt;
        ++pos;
        if (!digits(t, pos, 2, p.hour)) return std::nullopt;
        auto optionalSep = [&] {
            if (pos < t.size() && t[pos] == ':') ++pos;
        };
        auto startsDigit = [&](size_t at) { return at < t.size() && isDigit(t[at]); };
        // A colon is consumed only when a digit follows it. Otherwise pos goes back to it and the
        // zone check below refuses it, so "10:" fails while "10", "1030" and "10:30" pass.
        size_t save = pos;
        optionalSep();
        if (startsDigit(pos)) {
            if (!digits(t, pos, 2, p.minute)) return std::nullopt;
            save = pos;
            optionalSep();
            if (startsDigit(pos)) {
                if (!digits(t, pos, 2, p.second)) return std::nullopt;
                if (pos < t.size() && (t[pos] == '.' || t[pos] == ',')) {
                    ++pos;
                    if (!startsDigit(pos)) return std::nullopt;
                    while (startsDigit(pos)) ++pos; // the fraction is dropped
                }
            } else {
                pos = save;
            }
        } else {
            pos = save;
        }
        // Zone: an optional blank, then Z or a signed offset.
        if (pos < t.size()) {
            if (t[pos] == ' ') ++pos;
            // A blank promises a zone, so a text ending in one is refused.
            if (pos >= t.size()) return std::nullopt;
            if (t[pos] == 'Z' || t[pos] == 'z') {
                ++pos;
                p.zoned = true;
            } else if (t[pos] == '+' || t[pos] == '-') {
                const int sign = t[pos] == '-' ? -1 : 1;
                ++pos;
                int oh = 0, om = 0;
                if (!digits(t, pos, 2, oh)) return std::nullopt;
                if (pos < t.size() && t[pos] == ':') ++pos;
                if (pos < t.size() && !digits(t, pos, 2, om)) return std::nullopt;
                if (oh > 23 || om > 59) return std::nullopt;
                p.zoned = true;
                // The sign covers hours and minutes alike: "+05:30" gives 19800 and "-05:30" gives
                // -19800.
                p.offsetSeconds = sign * (oh * 3600 + om * 60);
            } else {
                return std::nullopt;
            }
        }
        if (pos != t.size()) return std::nullopt;
    }

    // This also refuses the negative years that the sign above lets through.
    if (p.year < 1800) return std::nullopt;
    if (p.month < 1 || p.month > 12 || p.day < 1) return std::nullopt;
    // The month has to be checked first, since the length of the month is asked of a real date;
    // 2023-02-29 fails here because that month has 28 days.
    if (p.day > QDate(p.year, p.month, 1).daysInMonth()) return std::nullopt;
    if (p.hour > 23 || p.minute > 59 || p.second > 59) return std::nullopt;
    return p;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's civil algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    // 1970-01-01 thus becomes year 1969 with era 4 and yoe 369.
    y -= m <= 2;
    // Rounds down for negative years too, so yoe stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months count from March as 0. For 1 January this is (153 * 10 + 2) / 5 + 1 - 1 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, doe is 135080 and 4 * 146097 is 584388; their sum is 719468, so the result
    // is day 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// No zone enters here: the caller passes the local reading. 1970-01-02 00:00:01 gives 86401 in any
// zone.
std::int64_t keyOf(int y, int mo, int d, int h, int mi, int s) {
    return daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 + s;
}

QDateTime localOf(const DateParts& p) {
    const QDate date(p.year, p.month, p.day);
    const QTime time(p.hour, p.minute, p.second);
    if (!p.zoned) return QDateTime(date, time, Qt::LocalTime);
    QDateTime utc(date, time, Qt::UTC);
    // The offset is east of UTC and so is subtracted: 10:00+02:00 is 08:00 UTC, which is then
    // turned into local time.
    return utc.addSecs(-p.offsetSeconds).toLocalTime();
}

} // namespace

// Writes local time to the second without an offset, so the text names the same instant only when
// read back in the same zone.
QString isoString(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return yearText(d.year()) + QLatin1Char('-') + two(d.month()) + QLatin1Char('-') + two(d.day()) +
           QLatin1Char('T') + two(t.hour()) + QLatin1Char(':') + two(t.minute()) + QLatin1Char(':') + two(t.second());
}

QString dayString(const QDate& day) {
    return yearText(day.year()) + QLatin1Char('-') + two(day.month()) + QLatin1Char('-') + two(day.day());
}

// The day is the local one: 23:30 UTC already belongs to the next day in a zone one hour east.
QString dayString(const QDateTime& moment) { return dayString(moment.toLocalTime().date()); }

std::optional<QDateTime> parseDate(std::string_view text) {
    const auto parts = parseParts(text);
    if (!parts) return std::nullopt;
    QDateTime dt = localOf(*parts);
    // Numbers within range can still make a date-time that Qt calls invalid; the caller gets
    // nullopt instead.
    if (!dt.isValid()) return std::nullopt;
    return dt;
}

std::optional<QDateTime> parseDate(const QString& text) {
    // The bytes need a name of their own, because the view passed on only points into them.
    const QByteArray utf8 = text.toUtf8();
    return parseDate(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

std::optional<std::int64_t> dateSortKey(std::string_view text) {
    const auto parts = parseParts(text);
    if (!parts) return std::nullopt;
    // Taken straight from the written numbers without a QDateTime, so daylight-saving rules cannot
    // shift the key.
    if (!parts->zoned) return keyOf(parts->year, parts->month, parts->day, parts->hour, parts->minute, parts->second);
    return dateSortKey(localOf(*parts));
}

std::int64_t dateSortKey(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return keyOf(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

QDateTime fromDateSortKey(std::int64_t key) {
    // Division cuts towards zero, so negative keys are shifted to round down. Key -1 gives day -1
    // and second 86399, which is 1969-12-31 23:59:59; plain division would give day 0.
    std::int64_t days = key >= 0 ? key / 86400 : (key - 86399) / 86400;
    const std::int64_t secs = key - days * 86400;
    const QDate date = QDate(1970, 1, 1).addDays(days);
    return QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(secs)), Qt::LocalTime);
}

QDateTime dateOnly(const QDateTime& moment) {
    return QDateTime(moment.toLocalTime().date(), QTime(0, 0), Qt::LocalTime);
}

int daysBetween(const QDate& from, const QDate& to) { return static_cast<int>(from.daysTo(to)); }

// Counts local calendar days, not spans of 24 hours: from 23:59 to 00:01 is 1. The result is
// negative when `to` lies on an earlier day.
int daysBetween(const QDateTime& from, const QDateTime& to) {
    return daysBetween(from.toLocalTime().date(), to.toLocalTime().date());
}

} // namespace elmaro
