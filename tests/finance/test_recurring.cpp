// Posting recurring items: one occurrence, the automatic catch-up and skipping.

#include "core/utils/ids.h"
#include "data/finance/finance_math.h"
#include "finance_fixture.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Gives a field's text form whatever its JSON type, so a boolean is compared with "true" and an
// array with "[1]".
QString str(const Record& r, const char* key) { return QString::fromStdString(r.field(key).textForm()); }
} // namespace

// Posting and skipping hand back changed records and leave storing them to the caller.
// postOccurrence() and skipOccurrence() work on a single item; dueRecurring() walks a whole data
// set up to the clock's day.
class TestRecurring : public QObject {
    Q_OBJECT
private slots:
    void postOne();
    void postNeedsWalletAndCategory_data();
    void postNeedsWalletAndCategory();
    void catchUpWeekly();
    void endDateReached();
    void deletedPostingNotWrittenAgain();
    void monthEndChain();
    void skip();
};

void TestRecurring::postOne() {
    const FixedClock clock(2025, 3, 30, 9, 0, 0);
    // The extra field is unknown to the posting code and is there to show that it survives the
    // update.
    const Recurring item(record(R"({"syncId":"R1","name":"Rent","amount":-25000,"walletSyncId":"w","categorySyncId":"c",
        "frequency":"Monthly","nextDueDate":"2025-03-30","endDate":"2025-12-31","extra":[1]})"));
    // Chosen to differ from both the due day and the clock's day, so the checks below can tell
    // which of them a field was taken from.
    const QDateTime posted(QDate(2025, 4, 2), QTime(18, 30), Qt::LocalTime);
    const auto out = FinanceMath::postOccurrence(item, clock, posted);
    // The transaction comes first, the updated item second. The cast is needed because QCOMPARE
    // wants the same type on both sides.
    QCOMPARE(out.size(), size_t(2));
    QCOMPARE(out[0].kind, Kind::transactions);
    // Comparing the whole text pins the key order as well as the values. The id is derived from
    // the item's id in lower case and the due day, so R1 due on 30 March hashes
    // "recurring:r1:2025-03-30".
    QCOMPARE(out[0].data.jsonText(), std::string(QStringLiteral(
        R"({"syncId":"%1","amount":-25000,"date":"2025-04-02T18:30:00","categorySyncId":"c","walletSyncId":"w","eventSyncId":null,"recurringSyncId":"R1","note":"Rent","excludeFromReport":false})")
        .arg(stableUuid(QStringLiteral("recurring:r1:2025-03-30"))).toStdString()));
    QCOMPARE(out[1].kind, Kind::recurring);
    // Counted from the due day, 30 March. From the posting day, 2 April, it would have been 2 May
    // and the schedule would drift.
    QCOMPARE(str(out[1].data, "nextDueDate"), QStringLiteral("2025-04-30"));
    QCOMPARE(str(out[1].data, "lastPostedOn"), QStringLiteral("2025-04-02"));
    // The item had no isActive; it is written as true because 30 April is not past the end date.
    QCOMPARE(str(out[1].data, "isActive"), QStringLiteral("true"));
    QCOMPARE(str(out[1].data, "extra"), QStringLiteral("[1]"));
    // Without a posting moment the transaction is dated at the due day's midnight.
    const auto plain = FinanceMath::postOccurrence(item, clock);
    QCOMPARE(str(plain[0].data, "date"), QStringLiteral("2025-03-30T00:00:00"));
    // The id rests on the due day, not the posting moment, so posting the same occurrence twice
    // gives the same transaction id.
    QCOMPARE(plain[0].data.syncId(), out[0].data.syncId());
}

void TestRecurring::postNeedsWalletAndCategory_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("inactive") << QByteArray(R"({"syncId":"R","walletSyncId":"w","categorySyncId":"c","isActive":false})");
    QTest::newRow("no wallet") << QByteArray(R"({"syncId":"R","categorySyncId":"c"})");
    // An empty id counts as a missing one.
    QTest::newRow("empty category") << QByteArray(R"({"syncId":"R","walletSyncId":"w","categorySyncId":""})");
}

void TestRecurring::postNeedsWalletAndCategory() {
    QFETCH(QByteArray, json);
    const FixedClock clock(2025, 3, 30);
    // Empty means that no item update comes back either, so the due date does not move on without
    // a transaction.
    QVERIFY(FinanceMath::postOccurrence(Recurring(record(json.constData())), clock).empty());
}

void TestRecurring::catchUpWeekly() {
    // Due three weeks ago, across London's change to summer time.
    auto clock = std::make_shared<FixedClock>(2025, 4, 4, 8, 0, 0);
    auto set = dataSet(clock, {{Kind::recurring, R"({"syncId":"R","amount":-100,"walletSyncId":"w","categorySyncId":"c",
        "frequency":"Weekly","nextDueDate":"2025-03-14","autoCreate":true})"}});
    const auto out = FinanceMath::dueRecurring(*set);
    // Four transactions and one update of the item, which comes last.
    QCOMPARE(out.size(), size_t(5));
    // 4 April is the clock's own day: an occurrence due today is already posted.
    const QStringList days{"2025-03-14", "2025-03-21", "2025-03-28", "2025-04-04"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(out[size_t(i)].kind, Kind::transactions);
        QCOMPARE(str(out[size_t(i)].data, "date"), days[i] + QStringLiteral("T00:00:00"));
    }
    QCOMPARE(out[4].kind, Kind::recurring);
    QCOMPARE(str(out[4].data, "nextDueDate"), QStringLiteral("2025-04-11"));
    // With the results applied, the next due day, 11 April, lies ahead of the clock, so a second
    // run has nothing to post.
    QVERIFY(FinanceMath::dueRecurring(*applied(*set, out)).empty());
}

void TestRecurring::endDateReached() {
    auto clock = std::make_shared<FixedClock>(2025, 6, 1);
    // autoCreate arrives as the text "true" here and as the number 1 in a later test; both switch
    // the catch-up on.
    auto set = dataSet(clock, {{Kind::recurring, R"({"syncId":"R","walletSyncId":"w","categorySyncId":"c",
        "frequency":"Monthly","nextDueDate":"2025-05-15","endDate":"2025-05-15","autoCreate":"true"})"}});
    const auto out = FinanceMath::dueRecurring(*set);
    QCOMPARE(out.size(), size_t(2));
    // The end day itself is still posted. The next due day, 15 June, lies past it, and that turns
    // the item off.
    QCOMPARE(str(out[1].data, "isActive"), QStringLiteral("false"));
    QCOMPARE(str(out[1].data, "nextDueDate"), QStringLiteral("2025-06-15"));
}

void TestRecurring::deletedPostingNotWrittenAgain() {
    auto clock = std::make_shared<FixedClock>(2025, 3, 2);
    // The id that posting the 1 March occurrence would produce, with the item's id R in lower
    // case.
    const QString gone = stableUuid(QStringLiteral("recurring:r:2025-03-01"));
    const QByteArray tombstone = QStringLiteral(R"({"syncId":"%1","amount":-5})").arg(gone).toUtf8();
    // The tombstone holds the id of the 1 March posting, so that day is passed over while 2 March
    // is still posted.
    auto set = dataSet(clock, {
        {Kind::transactions, tombstone.constData(), true},
        {Kind::recurring, R"({"syncId":"R","walletSyncId":"w","categorySyncId":"c","frequency":"Daily","nextDueDate":"2025-03-01","autoCreate":1})"},
    });
    const auto out = FinanceMath::dueRecurring(*set);
    QCOMPARE(out.size(), size_t(2)); // 2 March, then the item
    QCOMPARE(str(out[0].data, "date"), QStringLiteral("2025-03-02T00:00:00"));
    // The due date moves on past the deleted day too, or the item would stay stuck on it.
    QCOMPARE(str(out[1].data, "nextDueDate"), QStringLiteral("2025-03-03"));
}

void TestRecurring::monthEndChain() {
    auto clock = std::make_shared<FixedClock>(2024, 3, 31);
    // No frequency is given, so the item counts as monthly.
    auto set = dataSet(clock, {{Kind::recurring, R"({"syncId":"R","walletSyncId":"w","categorySyncId":"c","nextDueDate":"2024-01-31","autoCreate":true})"}});
    const auto out = FinanceMath::dueRecurring(*set);
    QCOMPARE(out.size(), size_t(4));
    QCOMPARE(str(out[0].data, "date"), QStringLiteral("2024-01-31T00:00:00"));
    QCOMPARE(str(out[1].data, "date"), QStringLiteral("2024-02-29T00:00:00"));
    // Each step starts from the previous due day. Once the leap February has cut 31 to 29, March
    // is posted on the 29th and not on the 31st.
    QCOMPARE(str(out[2].data, "date"), QStringLiteral("2024-03-29T00:00:00"));
    QCOMPARE(str(out[3].data, "nextDueDate"), QStringLiteral("2024-04-29"));
}

void TestRecurring::skip() {
    const FixedClock clock(2025, 3, 30);
    const Recurring item(record(R"({"syncId":"R","frequency":"Daily","interval":3,"nextDueDate":"2025-03-29","endDate":"2025-03-30","isActive":true})"));
    const Record skipped = FinanceMath::skipOccurrence(item, clock);
    // Daily with interval 3: 29 March plus three days is 1 April.
    QCOMPARE(str(skipped, "nextDueDate"), QStringLiteral("2025-04-01"));
    // Skipping moves the date and nothing more: the new due day is past the end date, yet the item
    // stays active.
    QCOMPARE(str(skipped, "isActive"), QStringLiteral("true"));
    QVERIFY(!skipped.has("lastPostedOn"));
    // With neither a due date nor a frequency, the step is one month from the clock's day, 30
    // March.
    QCOMPARE(str(FinanceMath::skipOccurrence(Recurring(record(R"({"syncId":"R"})")), clock), "nextDueDate"),
             QStringLiteral("2025-04-30"));
}

QTEST_GUILESS_MAIN(TestRecurring)
#include "test_recurring.moc"
