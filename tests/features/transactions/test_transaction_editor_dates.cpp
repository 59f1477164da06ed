// The editor's "Yesterday" is the calendar day before today, also on the night after the clocks change
// (run in Europe/London), and a chosen day keeps the hour and minute of the entry's date.

#include "features/transactions/transaction_editor_state.h"
#include "fixed_clock.h"

#include <QTest>

using namespace elmaro;
using namespace elmaro::test;

// Checks two static functions of TransactionEditorState, yesterday and onDay, against fixed tables
// of local times. Qt Test runs a slot once per row of the table filled by the slot with the same
// name plus _data, and the test slots fetch their columns by name, so a column name must match in
// both places. The current time comes from a FixedClock made for the row, so a result depends on
// the process's time zone but not on the day of the run.
class TestTransactionEditorDates : public QObject {
    Q_OBJECT
private slots:
    void yesterday_data();
    void yesterday();
    void chosenDayKeepsTheTime_data();
    void chosenDayKeepsTheTime();
};

void TestTransactionEditorDates::yesterday_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDate>("yesterday");
    const auto at = [](int y, int m, int d, int h, int mi) { return QDateTime(QDate(y, m, d), QTime(h, mi), Qt::LocalTime); };
    // In London 29 March 2026 has 23 hours, so 24 hours before 00:30 on the 30th is 23:30 on the
    // 28th. Stepping back by seconds would skip the 29th altogether.
    QTest::newRow("after the spring change") << at(2026, 3, 30, 0, 30) << QDate(2026, 3, 29);
    QTest::newRow("the day of the spring change") << at(2026, 3, 29, 23, 59) << QDate(2026, 3, 28);
    // 24 hours before this moment is still the same calendar day in London.
    QTest::newRow("the evening of the autumn change") << at(2026, 10, 25, 23, 30) << QDate(2026, 10, 24);
    QTest::newRow("after the autumn change") << at(2026, 10, 26, 23, 30) << QDate(2026, 10, 25);
    QTest::newRow("new year") << at(2027, 1, 1, 0, 0) << QDate(2026, 12, 31);
    QTest::newRow("leap day") << at(2028, 3, 1, 12, 0) << QDate(2028, 2, 29);
}

void TestTransactionEditorDates::yesterday() {
    QFETCH(QDateTime, now);
    QFETCH(QDate, yesterday);
    const FixedClock clock(now);
    QCOMPARE(TransactionEditorState::yesterday(clock), yesterday);
}

void TestTransactionEditorDates::chosenDayKeepsTheTime_data() {
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDateTime>("result");
    QTest::newRow("seconds dropped") << QDateTime(QDate(2026, 3, 30), QTime(0, 30, 45), Qt::LocalTime)
                                     << QDate(2026, 3, 29)
                                     << QDateTime(QDate(2026, 3, 29), QTime(0, 30), Qt::LocalTime);
    // Moving the entry on by three times 24 hours would land on 23:15, because the clocks go
    // forward on the 29th. The day has to be replaced and the wall time kept.
    QTest::newRow("across the spring change") << QDateTime(QDate(2026, 3, 27), QTime(22, 15), Qt::LocalTime)
                                              << QDate(2026, 3, 30)
                                              << QDateTime(QDate(2026, 3, 30), QTime(22, 15), Qt::LocalTime);
    // The same rule going back: 48 hours before 07:05 on the 26th is 08:05 on the 24th in summer
    // time. The odd second is dropped as well.
    QTest::newRow("across the autumn change") << QDateTime(QDate(2026, 10, 26), QTime(7, 5, 1), Qt::LocalTime)
                                              << QDate(2026, 10, 24)
                                              << QDateTime(QDate(2026, 10, 24), QTime(7, 5), Qt::LocalTime);
}

void TestTransactionEditorDates::chosenDayKeepsTheTime() {
    QFETCH(QDateTime, date);
    QFETCH(QDate, day);
    QFETCH(QDateTime, result);
    QCOMPARE(TransactionEditorState::onDay(day, date), result);
}

QTEST_MAIN(TestTransactionEditorDates)
#include "test_transaction_editor_dates.moc"
