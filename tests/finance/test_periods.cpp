// Ranges, due dates and budget periods, in Nairobi and in London across the March change.

#include "data/finance/finance_math.h"
#include "fixed_clock.h"

#include <QTest>

using namespace elmaro;

namespace {
// The parse result is dereferenced without a check, so json has to be a valid record.
Budget budget(const char* json) { return Budget(*Record::parse(json)); }
// Built in local time, so the expected moments are wall-clock times in whichever zone the run
// uses.
QDateTime at(int y, int m, int d, int h, int mi, int s) { return QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::LocalTime); }
} // namespace

// QTest pairs a slot with the one of the same name plus _data: the _data slot fills a table, then
// the test slot runs once per row. The tables hold plain dates; the times of day at which a range
// starts and ends are checked in ranges() and weeks().
class TestPeriods : public QObject {
    Q_OBJECT
private slots:
    void ranges();
    void weeks_data();
    void weeks();
    void nextDates_data();
    void nextDates();
    void budgetRanges_data();
    void budgetRanges();
};

void TestPeriods::ranges() {
    const Range march = Range::month(QDate(2025, 3, 17));
    QCOMPARE(march.start(), at(2025, 3, 1, 0, 0, 0));
    // A range ends on the last second of its last day, not on the following midnight, so
    // neighbouring months share no moment.
    QCOMPARE(march.end(), at(2025, 3, 31, 23, 59, 59));
    QCOMPARE(march.days(), 31); // London's 30 March has 23 hours and still counts
    QCOMPARE(Range::month(QDate(2024, 2, 1)).days(), 29);
    // December must close in its own year; the step to the next month crosses into 2026.
    QCOMPARE(Range::month(QDate(2025, 12, 5)).end(), at(2025, 12, 31, 23, 59, 59));
    QCOMPARE(Range::year(QDate(2024, 6, 1)).days(), 366);
    // Both ends belong to the range. One second past 23:59:59 on 31 March is 1 April 00:00:00,
    // which is already out, as is the last second of February.
    QVERIFY(march.contains(at(2025, 3, 31, 23, 59, 59)));
    QVERIFY(march.contains(at(2025, 3, 1, 0, 0, 0)));
    QVERIFY(!march.contains(at(2025, 4, 1, 0, 0, 0)));
    QVERIFY(!march.contains(at(2025, 2, 28, 23, 59, 59)));
}

void TestPeriods::weeks_data() {
    QTest::addColumn<QDate>("date");
    // The weekday a week begins on, in Qt's numbering: 1 is Monday, 7 is Sunday.
    QTest::addColumn<int>("first");
    QTest::addColumn<QDate>("start");
    QTest::newRow("Monday first, Wednesday") << QDate(2025, 3, 26) << 1 << QDate(2025, 3, 24);
    // With Monday first, Sunday closes the week, so the start lies six days back on the 24th and
    // not on the next day.
    QTest::newRow("Monday first, Sunday") << QDate(2025, 3, 30) << 1 << QDate(2025, 3, 24);
    QTest::newRow("Sunday first, Sunday") << QDate(2025, 3, 30) << 7 << QDate(2025, 3, 30);
    // The mirror case: Saturday is the last day when Sunday comes first, so 29 March goes back six
    // days to the 23rd.
    QTest::newRow("Sunday first, Saturday") << QDate(2025, 3, 29) << 7 << QDate(2025, 3, 23);
    // A date that is itself the first weekday starts its own week and must not fall back to the
    // 24th.
    QTest::newRow("Monday first, Monday") << QDate(2025, 3, 31) << 1 << QDate(2025, 3, 31);
}

void TestPeriods::weeks() {
    QFETCH(QDate, date);
    QFETCH(int, first);
    QFETCH(QDate, start);
    const Range w = Range::week(date, first);
    QCOMPARE(w.start(), QDateTime(start, QTime(0, 0), Qt::LocalTime));
    // The end is found by calendar days, not by adding hours: the week of 24 March 2025 is an hour
    // short in London.
    QCOMPARE(w.end(), QDateTime(start.addDays(6), QTime(23, 59, 59), Qt::LocalTime));
    QCOMPARE(w.days(), 7);
    QVERIFY(w.contains(QDateTime(date, QTime(12, 0), Qt::LocalTime)));
}

void TestPeriods::nextDates_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QDate>("next");
    // February has no 31st, so the day is cut to the month's last one.
    QTest::newRow("31 Jan monthly") << QDate(2025, 1, 31) << "Monthly" << 1 << QDate(2025, 2, 28);
    // The step knows just the date it is given. A due day once cut from 31 to 28 therefore stays
    // on the 28th.
    QTest::newRow("28 Feb stays 28") << QDate(2025, 2, 28) << "Monthly" << 1 << QDate(2025, 3, 28);
    QTest::newRow("31 Jan leap") << QDate(2024, 1, 31) << "Monthly" << 1 << QDate(2024, 2, 29);
    QTest::newRow("29 Feb yearly") << QDate(2024, 2, 29) << "Yearly" << 1 << QDate(2025, 2, 28);
    // Three months on from 30 November is 30 February 2026, which is cut to the 28th.
    QTest::newRow("across year end") << QDate(2025, 11, 30) << "Monthly" << 3 << QDate(2026, 2, 28);
    QTest::newRow("weekly across change") << QDate(2025, 3, 27) << "Weekly" << 1 << QDate(2025, 4, 3);
    // An interval of 0 counts as 1; otherwise the date would stand still.
    QTest::newRow("daily interval 0") << QDate(2025, 3, 29) << "Daily" << 0 << QDate(2025, 3, 30);
    // The interval still applies when the frequency falls back to monthly: two months from 15
    // March is 15 May.
    QTest::newRow("unknown is monthly") << QDate(2025, 3, 15) << "Fortnightly" << 2 << QDate(2025, 5, 15);
    QTest::newRow("two years") << QDate(2025, 3, 15) << "Yearly" << 2 << QDate(2027, 3, 15);
}

void TestPeriods::nextDates() {
    QFETCH(QDate, date);
    QFETCH(QString, frequency);
    QFETCH(int, interval);
    QFETCH(QDate, next);
    QCOMPARE(FinanceMath::nextDate(date, frequency, interval), next);
}

void TestPeriods::budgetRanges_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("previousFirst");
    QTest::addColumn<QDate>("previousLast");
    QTest::newRow("monthly") << QByteArray(R"({"period":"Monthly","year":2025,"month":3})") << QDate(2025, 3, 1)
                             << QDate(2025, 3, 31) << QDate(2025, 2, 1) << QDate(2025, 2, 28);
    QTest::newRow("default period, January") << QByteArray(R"({"year":2025,"month":1})") << QDate(2025, 1, 1)
                                             << QDate(2025, 1, 31) << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    // No period is given here, yet month 0 widens the budget to the whole year, and the range
    // before it is then the whole of 2024.
    QTest::newRow("month 0 is the year") << QByteArray(R"({"year":2025,"month":0})") << QDate(2025, 1, 1)
                                         << QDate(2025, 12, 31) << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    QTest::newRow("month 14 held to 12") << QByteArray(R"({"year":2025,"month":14})") << QDate(2025, 12, 1)
                                         << QDate(2025, 12, 31) << QDate(2025, 11, 1) << QDate(2025, 11, 30);
    // A yearly budget pays no heed to its month, here 7.
    QTest::newRow("yearly") << QByteArray(R"({"period":"Yearly","year":2024,"month":7})") << QDate(2024, 1, 1)
                            << QDate(2024, 12, 31) << QDate(2023, 1, 1) << QDate(2023, 12, 31);
    // The week runs seven days from startDate, a Wednesday, and is not moved to a calendar week.
    QTest::newRow("weekly from its start") << QByteArray(R"({"period":"Weekly","startDate":"2025-03-26"})")
                                           << QDate(2025, 3, 26) << QDate(2025, 4, 1) << QDate(2025, 3, 19)
                                           << QDate(2025, 3, 25);
    // With no startDate the range begins on 30 March, the day of the fixed clock in
    // budgetRanges().
    QTest::newRow("weekly without start") << QByteArray(R"({"period":"Weekly"})") << QDate(2025, 3, 30)
                                          << QDate(2025, 4, 5) << QDate(2025, 3, 23) << QDate(2025, 3, 29);
    // 25 March to 3 April is 10 days, so the previous range is the 10 days that end on 24 March.
    QTest::newRow("custom") << QByteArray(R"({"period":"Custom","startDate":"2025-03-25","endDate":"2025-04-03"})")
                            << QDate(2025, 3, 25) << QDate(2025, 4, 3) << QDate(2025, 3, 15) << QDate(2025, 3, 24);
    // A missing end becomes the last day of the start's month. 10 to 28 February is 19 days, and
    // the 19 days before them begin on 22 January.
    QTest::newRow("custom without end") << QByteArray(R"({"period":"Custom","startDate":"2025-02-10"})")
                                        << QDate(2025, 2, 10) << QDate(2025, 2, 28) << QDate(2025, 1, 22)
                                        << QDate(2025, 2, 9);
    // An end before the start is raised to the start, which leaves a range of one day.
    QTest::newRow("custom ending before its start")
        << QByteArray(R"({"period":"Custom","startDate":"2025-03-10","endDate":"2025-03-01"})") << QDate(2025, 3, 10)
        << QDate(2025, 3, 10) << QDate(2025, 3, 9) << QDate(2025, 3, 9);
}

void TestPeriods::budgetRanges() {
    QFETCH(QByteArray, json);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QDate, previousFirst);
    QFETCH(QDate, previousLast);
    // Fixed so that the row without dates of its own gives the same result on any day the test
    // runs.
    const test::FixedClock clock(2025, 3, 30, 9, 0, 0);
    const Budget b = budget(json.constData());
    QCOMPARE(FinanceMath::budgetRange(b, clock), Range::ofDays(first, last));
    QCOMPARE(FinanceMath::previousRange(b, clock), Range::ofDays(previousFirst, previousLast));
}

QTEST_GUILESS_MAIN(TestPeriods)
#include "test_periods.moc"
