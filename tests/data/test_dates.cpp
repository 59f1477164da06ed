// Record ids, date texts and calendar days; run in Nairobi (no daylight saving) and London (March change).

#include "core/utils/dates.h"
#include "core/utils/ids.h"

#include <QSet>
#include <QTest>

using namespace elmaro;

namespace {
// Builds a wall-clock moment in the zone of the running process, so expected values follow
// whichever zone the test is run in.
QDateTime local(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::LocalTime);
}
} // namespace

// Qt Test runs the private slots as tests, except that parse_data is matched by its name suffix
// and supplies the rows for parse.
class TestDates : public QObject {
    Q_OBJECT
private slots:
    void ids();
    void texts();
    void parse_data();
    void parse();
    void zonedTextIsTheInstant();
    void sortKeysOrderLikeMoments();
    void calendarDays();
};

void TestDates::ids() {
    // The literal pins the derivation itself: a changed algorithm that is still repeatable would
    // pass the next check but fail this one.
    QCOMPARE(stableUuid(QStringLiteral("abc")), QStringLiteral("ba7816bf-8f01-4fea-8141-40de5dae2223"));
    QCOMPARE(stableUuid(QStringLiteral("abc")), stableUuid(QStringLiteral("abc")));
    QVERIFY(stableUuid(QStringLiteral("demo:category:Food")) != stableUuid(QStringLiteral("demo:category:food")));
    QCOMPARE(formatUuid({}), QStringLiteral("00000000-0000-4000-8000-000000000000"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = newSyncId();
        QCOMPARE(id.size(), 36);
        // Index 14 follows 8 + 1 + 4 + 1 characters and holds the version digit; index 19 holds
        // the variant digit, whose top two bits 10 allow just 8, 9, a or b.
        QCOMPARE(id.at(14), QLatin1Char('4'));
        QVERIFY(QStringLiteral("89ab").contains(id.at(19)));
        QCOMPARE(id, id.toLower());
        seen.insert(id);
    }
    // The set collapses duplicates, so a single repeated id would leave fewer than 200.
    QCOMPARE(seen.size(), 200);
}

void TestDates::texts() {
    // The extra 750 ms must be cut, not rounded up to second 10.
    QDateTime withMs = local(2025, 3, 7, 4, 5, 9).addMSecs(750);
    QCOMPARE(isoString(withMs), QStringLiteral("2025-03-07T04:05:09"));
    QCOMPARE(dayString(QDate(987, 1, 5)), QStringLiteral("0987-01-05"));
    QCOMPARE(dayString(withMs), QStringLiteral("2025-03-07"));
    QCOMPARE(dateOnly(local(2025, 3, 7, 23, 59, 59)), local(2025, 3, 7));
    // A UTC moment is written in local time.
    const QDateTime utc(QDate(2025, 7, 1), QTime(10, 0), Qt::UTC);
    // The expectation is converted rather than spelled out because it depends on the zone: 13:00
    // in Nairobi, 11:00 in London in July.
    QCOMPARE(isoString(utc), isoString(utc.toLocalTime()));
}

void TestDates::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: none
    QTest::newRow("day") << "2025-03-07" << local(2025, 3, 7);
    QTest::newRow("blank and minutes") << "2025-03-07 14:05" << local(2025, 3, 7, 14, 5);
    QTest::newRow("compact day") << "20250307" << local(2025, 3, 7);
    QTest::newRow("compact moment") << "20250307T140509" << local(2025, 3, 7, 14, 5, 9);
    QTest::newRow("moment") << "2025-03-07T14:05:09" << local(2025, 3, 7, 14, 5, 9);
    QTest::newRow("fraction dropped") << "2025-03-07T14:05:09.999999" << local(2025, 3, 7, 14, 5, 9);
    QTest::newRow("comma fraction") << "2025-03-07T14:05:09,5" << local(2025, 3, 7, 14, 5, 9);
    QTest::newRow("hour only") << "2025-03-07T14" << local(2025, 3, 7, 14);
    QTest::newRow("first allowed year") << "1800-01-01" << local(1800, 1, 1);
    QTest::newRow("six-digit year") << "+002025-03-07" << local(2025, 3, 7);
    // One day before the accepted 1800-01-01, so the two rows fix the lower bound as inclusive.
    QTest::newRow("too early") << "1799-12-31" << QDateTime();
    QTest::newRow("negative year") << "-2025-03-07" << QDateTime();
    QTest::newRow("hello") << "hello" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("bare year number") << "2024" << QDateTime();
    QTest::newRow("month 13") << "2025-13-01" << QDateTime();
    QTest::newRow("30 February") << "2025-02-30" << QDateTime();
    QTest::newRow("29 February leap") << "2024-02-29" << local(2024, 2, 29);
    QTest::newRow("hour 25") << "2025-03-07T25:00" << QDateTime();
    QTest::newRow("trailing junk") << "2025-03-07T14:05:09abc" << QDateTime();
    QTest::newRow("dangling T") << "2025-03-07T" << QDateTime();
    QTest::newRow("empty fraction") << "2025-03-07T14:05:09." << QDateTime();
}

// Runs once per row. An invalid expected date means that both parseDate and the text form of
// dateSortKey must return nothing.
void TestDates::parse() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const auto got = parseDate(text);
    if (!expected.isValid()) {
        QVERIFY2(!got, qPrintable(text));
        QVERIFY(!dateSortKey(text.toStdString()));
        return;
    }
    // A failed check leaves the function, so the dereferences below are reached only with a value.
    QVERIFY2(got, qPrintable(text));
    QCOMPARE(*got, expected);
    // QDateTime equality compares instants, so a UTC result could pass the line above; the time
    // spec needs its own check.
    QCOMPARE(got->timeSpec(), Qt::LocalTime);
    QCOMPARE(*dateSortKey(text.toStdString()), dateSortKey(expected));
}

void TestDates::zonedTextIsTheInstant() {
    const QDateTime instant(QDate(2025, 3, 7), QTime(7, 0), Qt::UTC);
    // Each spelling is 07:00 UTC: 10:00 less 3 hours, or 05:30 plus 1 hour 30 minutes.
    for (const char* text : {"2025-03-07T10:00:00+03:00", "2025-03-07T10:00:00+0300", "2025-03-07T10:00+03",
                             "2025-03-07T07:00:00Z", "2025-03-07 07:00:00 Z", "2025-03-07T05:30:00-01:30"}) {
        const auto got = parseDate(QString::fromLatin1(text));
        QVERIFY2(got, text);
        QCOMPARE(got->toUTC(), instant);
        QCOMPARE(*got, instant.toLocalTime());
        QCOMPARE(*dateSortKey(text), dateSortKey(instant));
    }
    QVERIFY(!parseDate(QStringLiteral("2025-03-07T10:00:00+25:00")));
}

void TestDates::sortKeysOrderLikeMoments() {
    // Must stay strictly ascending. The 30 March entries lie either side of the hour London skips,
    // 01:00 to 02:00, so both exist in each zone.
    const char* ordered[] = {"1800-01-01", "2024-12-31T23:59:59", "2025-01-01", "2025-01-01T00:00:01",
                             "20250101T0001", "2025-03-30T00:30:00", "2025-03-30T03:00:00", "9999-12-31"};
    for (size_t i = 1; i < std::size(ordered); ++i)
        QVERIFY2(*dateSortKey(ordered[i - 1]) < *dateSortKey(ordered[i]), ordered[i]);
    const QDateTime m = local(2025, 3, 7, 14, 5, 9);
    QCOMPARE(fromDateSortKey(dateSortKey(m)), m);
    // Dates before 1970 must survive the round trip too.
    QCOMPARE(fromDateSortKey(dateSortKey(local(1850, 6, 1))), local(1850, 6, 1));
}

void TestDates::calendarDays() {
    // London moves to summer time on 30 March 2025: that day has 23 hours and still counts as one.
    QCOMPARE(daysBetween(local(2025, 3, 29), local(2025, 3, 31)), 2);
    // Two minutes apart, yet midnight lies between them, so the count is 1: calendar dates matter,
    // not elapsed hours.
    QCOMPARE(daysBetween(local(2025, 3, 30, 23, 59), local(2025, 3, 31, 0, 1)), 1);
    // London's 26 October lasts 25 hours, so 49 hours must still give 2.
    QCOMPARE(daysBetween(local(2025, 10, 25), local(2025, 10, 27)), 2);
    // The sign follows second minus first, so an earlier second date gives a negative count.
    QCOMPARE(daysBetween(QDate(2025, 3, 31), QDate(2025, 3, 1)), -30);
    QCOMPARE(daysBetween(QDate(2024, 1, 1), QDate(2025, 1, 1)), 366);
}

QTEST_GUILESS_MAIN(TestDates)
#include "test_dates.moc"
