// The logic of the transactions list on small data sets with a pinned clock, run in Nairobi and in
// London: the listed range of every mode, the summary's lines and balances (category and wallet lists, a
// past month's cut-off, future-dated records, two currencies, the day before a range across a clock
// change), the filters, the day runs and their names, the view by category, the tab labels and the tabs
// following the date.

#include "core/utils/dates.h"
#include "data/models/kind.h"
#include "features/transactions/by_category_model.h"
#include "features/transactions/transactions_list_model.h"
#include "features/transactions/transactions_screen_summary.h"
#include "fixed_clock.h"
#include "json_text.h"

#include <QSet>
#include <QTest>
#include <atomic>

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Builds records in memory, turns them into a DataSet with a FixedClock, and checks what the list,
// its summary, its day runs and its view by category make of them. The usual path is Rows or
// StoredRecords to DataSet, then TransactionsScreenState and a filter to TransactionsListing, and
// from there to TransactionsSummary, CategoryGroup or a model. Expected values come from
// hand-worked tables, from a plain recount beside the fixture, or from a second listing made by
// another route. SearchListings keeps state between calls, so the tests of kept searches depend on
// the order of their queries.
QDateTime at(const char* text) { return *parseDate(QString::fromLatin1(text)); }

// Gathers fixture records in the order they are added. The adders return the object itself, so
// calls can be chained, and set leaves the rows as they are, so one fixture can give several data
// sets with different clocks.
struct Rows {
    std::vector<StoredRecord> rows;
    Rows& add(const QString& kind, const char* json) {
        auto record = Record::parse(quoted(json));
        // A fixture that does not parse ends the run. Skipping it would leave a shorter list, and
        // a test could then fail or pass for the wrong reason.
        if (!record) qFatal("bad fixture %s", json);
        rows.push_back({kind, *record, QStringLiteral("2025-01-01T00:00:00"), false, false});
        return *this;
    }
    Rows& wallet(const char* json) { return add(Kind::wallets, json); }
    Rows& category(const char* json) { return add(Kind::categories, json); }
    Rows& txn(const char* json) { return add(Kind::transactions, json); }
    DataSet::Ptr set(const QDateTime& now) const {
        return DataSet::fromRecords(rows, std::make_shared<FixedClock>(now));
    }
};

// Two wallets (KES 1,000 and USD 10), food with a child lunch, a transfer category, and a spread of
// transactions around March 2025.
Rows account() {
    // Newest first the records are t7, t1, t2, t3, t4, t5, t8, t6. The transfer t4 and the
    // excluded t5 move a balance but count in neither inflow nor outflow, so March on the Cash
    // wallet has 5000 in and 100 + 20 = 120 out. t6 falls on February's last second and t7 lies in
    // the future, to test the edges of a range.
    Rows r;
    r.wallet("{'syncId':'w1','name':'Cash','currency':'KES','initialBalance':1000}")
        .wallet("{'syncId':'w2','name':'Dollar card','currency':'USD','initialBalance':10}")
        .category("{'syncId':'food','name':'Food','type':'Expense'}")
        .category("{'syncId':'lunch','name':'Lunch','type':'Expense','parentSyncId':'food'}")
        .category("{'syncId':'fare','name':'Fare','type':'Expense'}")
        .category("{'syncId':'move','name':'Moves','type':'Transfer'}")
        .category("{'syncId':'pay','name':'Salary','type':'Income'}")
        .txn("{'syncId':'t1','date':'2025-03-31T09:00:00','amount':-100,'walletSyncId':'w1','categorySyncId':'food','note':'Groceries'}")
        .txn("{'syncId':'t2','date':'2025-03-30T23:30:00','amount':-20,'walletSyncId':'w1','categorySyncId':'lunch','note':'Pilau','code':'QX7ABC123'}")
        .txn("{'syncId':'t3','date':'2025-03-30T00:30:00','amount':5000,'walletSyncId':'w1','categorySyncId':'pay'}")
        .txn("{'syncId':'t4','date':'2025-03-29T12:00:00','amount':-300,'walletSyncId':'w1','categorySyncId':'move'}")
        .txn("{'syncId':'t5','date':'2025-03-29T08:00:00','amount':-40,'walletSyncId':'w1','categorySyncId':'fare','excludeFromReport':true}")
        .txn("{'syncId':'t6','date':'2025-02-28T23:59:59','amount':-7,'walletSyncId':'w1','categorySyncId':'fare'}")
        .txn("{'syncId':'t7','date':'2025-05-02T10:00:00','amount':-9,'walletSyncId':'w1','categorySyncId':'fare'}")
        .txn("{'syncId':'t8','date':'2025-03-15T10:00:00','amount':-1,'walletSyncId':'w2','categorySyncId':'fare'}");
    return r;
}

// The dollar is worth 130 shillings and the shilling is the base. The euro is left out, so a euro
// wallet in a later fixture has no rate.
Lookups rates() { return Lookups::fromJson(jsonOf("{'currencies':[{'code':'KES','rate':1,'base':true},{'code':'USD','rate':130}]}")); }

// Keeps the listing's order, so comparing with a list of ids checks the sorting as well as the
// selection.
QStringList idsOf(const TransactionsListing& l) {
    QStringList out;
    for (int i = 0; i < l.size(); ++i) out << l.item(i).view.syncId();
    return out;
}

// Empty labels are kept, so a comparison also covers where the blank lines between the groups
// fall.
QStringList labelsOf(const TransactionsSummary& s) {
    QStringList out;
    for (const SummaryLine& line : s.lines) out << line.label;
    return out;
}

// Every figure of two listings, the first from the kept searches and the second listed afresh.
void compareListings(const TransactionsListing& got, const TransactionsListing& want) {
    // A failed QCOMPARE returns from this helper alone, not from the test that called it. Callers
    // must ask QTest::currentTestFailed afterwards or they would carry on.
    QCOMPARE(idsOf(got), idsOf(want));
    QCOMPARE(got.positions, want.positions);
    // The sizes must match before the loop, which indexes both lists by the wanted one's length.
    // On a mismatch the comparison returns, so the loop does not read past the end of the shorter
    // list.
    QCOMPARE(got.days.size(), want.days.size());
    for (size_t d = 0; d < want.days.size(); ++d) {
        QCOMPARE(got.days[d].day, want.days[d].day);
        QCOMPARE(got.days[d].first, want.days[d].first);
        QCOMPARE(got.days[d].count, want.days[d].count);
        // QCOMPARE on doubles allows a tiny relative difference, so two sums added up in a
        // different order can still be equal here.
        QCOMPARE(got.days[d].total, want.days[d].total);
        QCOMPARE(got.days[d].unrated, want.days[d].unrated);
    }
    QCOMPARE(got.inflow, want.inflow);
    QCOMPARE(got.outflow, want.outflow);
    QCOMPARE(got.unrated, want.unrated);
    QCOMPARE(got.currency, want.currency);
    QCOMPARE(got.noRateNote(got.unrated), want.noRateNote(want.unrated));
}

// Made on the first call and then shared, so the tests agree on one moment: midday on 31 March
// 2025, local time. The last day of a month puts the future range right behind it.
const QDateTime& now() {
    static const QDateTime n(QDate(2025, 3, 31), QTime(12, 0), Qt::LocalTime);
    return n;
}
} // namespace

// The class has no fields. The tests build their own data set and state, so they can run alone or
// in any order.
class TestTransactionsScreen : public QObject {
    Q_OBJECT
private slots:
    void range_data();
    void range();
    void summary_data();
    void summary();
    void dayBeforeARangeIsACalendarDay();
    void filters_data();
    void filters();
    void searchReadsNotesAsWritten_data();
    void searchReadsNotesAsWritten();
    void searchFindsEveryPlace_data();
    void searchFindsEveryPlace();
    void searchOfIdsNoPoolHolds();
    void searchMatchesEveryPieceOfTheJoinedText();
    void searchOverALargeSpanKeepsItsOrder();
    void searchesTypedOnListAsFreshOnes_data();
    void searchesTypedOnListAsFreshOnes();
    void keptSearchesFollowTheSnapshotAndRates();
    void dayGroupsAcrossTheClockChange();
    void byCategory_data();
    void byCategory();
    void byCategorySummedWithTheListing();
    void tabLabels_data();
    void tabLabels();
    void tabsFollowTheDate_data();
    void tabsFollowTheDate();
};

void TestTransactionsScreen::range_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("future");
    QTest::addColumn<bool>("allTime");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    const QDateTime allStart = at("2000-01-01T00:00:00"), allEnd = at("2100-01-01T00:00:00");
    // Months are held oldest first, so 18 is the newest tab and 0 the oldest. A month's range ends
    // on its last second, 23:59:59, which belongs to it.
    QTest::newRow("this month") << 18 << false << false << "" << at("2025-03-01T00:00:00") << at("2025-03-31T23:59:59");
    QTest::newRow("oldest tab") << 0 << false << false << "" << at("2023-09-01T00:00:00") << at("2023-09-30T23:59:59");
    QTest::newRow("last month, February") << 17 << false << false << "" << at("2025-02-01T00:00:00") << at("2025-02-28T23:59:59");
    // The future begins on the first day of the month after today's, not tomorrow, so it does not
    // overlap the tab for this month.
    QTest::newRow("future") << 18 << true << false << "" << at("2025-04-01T00:00:00") << allEnd;
    QTest::newRow("all time") << 5 << false << true << "" << allStart << allEnd;
    // Where modes meet, all time wins over future. The two rows after it show that a query does so
    // too, whatever tab is chosen.
    QTest::newRow("all time over future") << 18 << true << true << "" << allStart << allEnd;
    QTest::newRow("a query") << 3 << false << false << "tea" << allStart << allEnd;
    // The query is not trimmed for this choice: two blanks already widen the range to all time and
    // override the future mode.
    QTest::newRow("a query of blanks") << 3 << true << false << "  " << allStart << allEnd;
}

void TestTransactionsScreen::range() {
    QFETCH(int, index);
    QFETCH(bool, future);
    QFETCH(bool, allTime);
    QFETCH(QString, query);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    TransactionsScreenState s = TransactionsScreenState::start(now().date(), std::nullopt, false);
    // Nineteen tabs: the current month and the eighteen before it, so March 2025 reaches back to
    // September 2023.
    QCOMPARE(s.months.size(), 19);
    QCOMPARE(s.months.first(), QDate(2023, 9, 1));
    QCOMPARE(s.months.last(), QDate(2025, 3, 1));
    s.index = index;
    s.future = future;
    s.allTime = allTime;
    s.query = query;
    // The state's searching flag is left as start set it, so the query's text is the one thing
    // that widens the range here.
    const Range r = s.range(now().date());
    QCOMPARE(r.start(), start);
    QCOMPARE(r.end(), end);
}

void TestTransactionsScreen::summary_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("wallet");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("future");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<double>("opening");
    QTest::addColumn<double>("closing");
    QTest::addColumn<double>("inflow");
    QTest::addColumn<double>("outflow");
    // A list by month has an opening and an ending balance, while an all-time list has a single
    // balance, as nothing comes before it.
    const QStringList month{"Opening balance", "Ending balance", "", "Inflow", "Outflow", "", "Net"};
    const QStringList all{"Balance", "", "Inflow", "Outflow", "", "Net"};
    // Every wallet: KES 1,000 and USD 10 at 130; the records of March and later move only the KES one.
    // A category list: all time, the food subtree only, and the balance of every record.
    QTest::newRow("category list") << "food" << "" << 18 << false << all << 0.0
                                   << 1000 + 1300 - 100 - 20 + 5000 - 300 - 40 - 7 - 9 - 130.0 << 0.0 << 120.0;
    // A wallet list opens on this month; its balances are its own, unconverted.
    QTest::newRow("wallet list") << "" << "w2" << 18 << false << month << 10.0 << 9.0 << 0.0 << 1.0;
    // February: the record at 23:59:59 of its last day is in the ending balance, March's are not.
    QTest::newRow("past month cut at 23:59:59") << "" << "w1" << 17 << false << month << 1000.0 << 993.0 << 0.0 << 7.0;
    // This month's ending balance holds every record, the one dated May too.
    QTest::newRow("this month with future-dated records")
        << "" << "w1" << 18 << false << month << 993.0 << 993 - 100 - 20 + 5000 - 300 - 40 - 9.0 << 5000.0 << 120.0;
    // The future opens on what this month leaves without the May record, 993 - 100 - 20 + 5000 -
    // 300 - 40 = 5533. The May record then takes 9, which is also the whole outflow, and the
    // closing balance is 5524.
    QTest::newRow("future") << "" << "w1" << 18 << true << month << 993 - 100 - 20 + 5000 - 300 - 40.0
                            << 993 - 100 - 20 + 5000 - 300 - 40 - 9.0 << 0.0 << 9.0;
    // No wallet chosen: the USD card counts at its rate, not as 10 shillings.
    QTest::newRow("two currencies") << "" << "" << 17 << false << month << 1000 + 1300.0 << 993 + 1300.0 << 0.0 << 7.0;
}

void TestTransactionsScreen::summary() {
    QFETCH(QString, category);
    QFETCH(QString, wallet);
    QFETCH(int, index);
    QFETCH(bool, future);
    QFETCH(QStringList, labels);
    QFETCH(double, opening);
    QFETCH(double, closing);
    QFETCH(double, inflow);
    QFETCH(double, outflow);
    const auto set = account().set(now());
    // The last argument starts the screen in all time, which is how a category list opens. A
    // wallet list and the plain list start on the current month.
    TransactionsScreenState s = TransactionsScreenState::start(
        now().date(), wallet.isEmpty() ? std::nullopt : std::optional<QString>(wallet), !category.isEmpty());
    s.index = index;
    s.future = future;
    TransactionsFilter filter;
    if (!category.isEmpty()) filter.categoryId = category;
    // The listing is made first and the summary from it. The same state goes to both, so the
    // balances are cut at the range the rows were listed for.
    const TransactionsListing listing = TransactionsListing::of(set, s, filter);
    const TransactionsSummary summary = TransactionsSummary::of(listing, s, rates());
    QCOMPARE(labelsOf(summary), labels);
    // A missing opening balance counts as 0 here, which is what the category row expects. The
    // labels compared before it tell a missing line from a balance of zero.
    QCOMPARE(summary.opening.value_or(0), opening);
    QCOMPARE(summary.closing, closing);
    QCOMPARE(summary.inflow, inflow);
    QCOMPARE(summary.outflow, outflow);
    QCOMPARE(summary.net, inflow - outflow);
    // The net takes the brand colour from zero upwards and red below. The dollar card's 0 - 1 is
    // red, while this month's 5000 - 120 is not.
    QCOMPARE(summary.lines.last().tone, QString(inflow >= outflow ? "brand" : "red"));
}

void TestTransactionsScreen::dayBeforeARangeIsACalendarDay() {
    // In London the clocks went forward on 31 March 2024: April's opening balance is as of that whole day,
    // where 24 hours before 1 April 00:00 is still 30 March.
    Rows r;
    // One expense on the day the clocks change is the whole fixture, so the opening balance shows
    // directly whether that day was counted.
    r.wallet("{'syncId':'w1','name':'Cash','initialBalance':100}")
        .txn("{'syncId':'t1','date':'2024-03-31T10:00:00','amount':-50,'walletSyncId':'w1'}");
    const auto set = r.set(QDateTime(QDate(2024, 4, 15), QTime(12, 0), Qt::LocalTime));
    const TransactionsScreenState s = TransactionsScreenState::start(QDate(2024, 4, 15), QStringLiteral("w1"), false);
    const TransactionsSummary summary = TransactionsSummary::of(TransactionsListing::of(set, s, {}), s, rates());
    // 100 - 50 = 50. A step back of 24 hours would stop on 30 March, leave the expense out and
    // give 100. The -1 makes an absent opening balance fail instead of passing for a number.
    QCOMPARE(summary.opening.value_or(-1), 50.0);
}

void TestTransactionsScreen::filters_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("wallet");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("ids");
    // All time for a category; the search lists all time too.
    QTest::newRow("subtree of food") << "food" << "" << "" << QStringList{"t1", "t2"};
    // A filter goes down the tree and not up: choosing the child leaves out t1, which sits on the
    // parent.
    QTest::newRow("a leaf") << "lunch" << "" << "" << QStringList{"t2"};
    // An id that no category has gives an empty list, not the unfiltered one.
    QTest::newRow("unknown category") << "nothing" << "" << "" << QStringList{};
    QTest::newRow("by code, any case") << "" << "" << "qx7abc" << QStringList{"t2"};
    QTest::newRow("by note, trimmed") << "" << "" << "  GROCER " << QStringList{"t1"};
    QTest::newRow("by category name") << "" << "" << "salary" << QStringList{"t3"};
    QTest::newRow("by wallet name") << "" << "" << "dollar" << QStringList{"t8"};
    // A row is searched as one text: note, category, wallet and code joined by single blanks. A
    // query may therefore begin in one field and end in the next.
    QTest::newRow("across note and category") << "" << "" << "pilau lunch" << QStringList{"t2"};
    // The searched text of t2 is "pilau lunch cash qx7abc123": matches across each blank, and all of it.
    QTest::newRow("across category and wallet") << "" << "" << "fare cash" << QStringList{"t7", "t5", "t6"};
    // A match may start in the middle of a word: the h is the last letter of the wallet's name.
    QTest::newRow("across wallet and code") << "" << "" << "h qx7" << QStringList{"t2"};
    QTest::newRow("from the note into the code") << "" << "" << "lau lunch cash qx" << QStringList{"t2"};
    QTest::newRow("the whole text") << "" << "" << "pilau lunch cash qx7abc123" << QStringList{"t2"};
    // One letter more than the text has. A search must stop at the text's end here and not count
    // the part that fits as a match.
    QTest::newRow("longer than the whole text") << "" << "" << "pilau lunch cash qx7abc1234" << QStringList{};
    QTest::newRow("no note: the leading blank") << "" << "" << "salary cash" << QStringList{"t3"};
    // The wallet list starts on March, but the query widens it to all time, so the May and
    // February fares appear. The fare on the dollar card stays out.
    QTest::newRow("search within a wallet") << "" << "w1" << "fare" << QStringList{"t7", "t5", "t6"};
    QTest::newRow("search within a category") << "food" << "" << "pilau" << QStringList{"t2"};
    // Blanks match nothing in particular, so the whole account is listed, newest first. May and
    // February are there because even a blank query widens the range.
    QTest::newRow("a query of blanks lists all") << "" << "" << "   "
                                                  << QStringList{"t7", "t1", "t2", "t3", "t4", "t5", "t8", "t6"};
    QTest::newRow("no match") << "" << "" << "zzz" << QStringList{};
}

void TestTransactionsScreen::filters() {
    QFETCH(QString, category);
    QFETCH(QString, wallet);
    QFETCH(QString, query);
    QFETCH(QStringList, ids);
    const auto set = account().set(now());
    TransactionsScreenState s = TransactionsScreenState::start(
        now().date(), wallet.isEmpty() ? std::nullopt : std::optional<QString>(wallet), !category.isEmpty());
    s.query = query;
    // Set from the untrimmed text, so a query of blanks runs in search mode too and reaches the
    // path for an empty search.
    s.searching = !query.isEmpty();
    TransactionsFilter filter;
    if (!category.isEmpty()) filter.categoryId = category;
    QCOMPARE(idsOf(TransactionsListing::of(set, s, filter)), ids);
}

void TestTransactionsScreen::searchReadsNotesAsWritten_data() {
    QTest::addColumn<QString>("wallet");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("ids");
    // The note has a capital É and the query a small one, so folding only the ASCII letters would
    // miss it.
    QTest::newRow("letters beyond ASCII, any case") << "" << QString::fromUtf8("\u00e9cole") << QStringList{"a1"};
    QTest::newRow("ASCII beside them") << "" << "FEES" << QStringList{"a1"};
    QTest::newRow("a code of mixed case") << "" << "abc" << QStringList{"a1"};
    // The note's JSON holds a backslash and a t. It has to be read as one tab character before it
    // is compared with the query.
    QTest::newRow("an escaped note, unescaped") << "" << "b\tsep" << QStringList{"a2"};
    // The note is a JSON number, 12345. It is searched as its digits, so a piece from the middle
    // finds it.
    QTest::newRow("a note written as a number") << "" << "234" << QStringList{"a3"};
    QTest::newRow("a wallet id written with escapes") << "w1" << "" << QStringList{"a1", "a4"};
    QTest::newRow("across the code's start") << "" << "cash ab" << QStringList{"a1"};
}

void TestTransactionsScreen::searchReadsNotesAsWritten() {
    QFETCH(QString, wallet);
    QFETCH(QString, query);
    QFETCH(QStringList, ids);
    Rows r;
    // The four records lie one day apart, newest first from a1 to a4, so the order of the ids is
    // certain. The last has no note, category or code.
    r.wallet("{'syncId':'w1','name':'Cash','initialBalance':0}")
        .wallet("{'syncId':'w2','name':'Card','initialBalance':0}")
        .txn("{'syncId':'a1','date':'2025-03-04T10:00:00','amount':-5,'walletSyncId':'w1','note':'\u00c9COLE Fees','code':'AbC'}")
        .txn("{'syncId':'a2','date':'2025-03-03T10:00:00','amount':-5,'walletSyncId':'w2','note':'Tab\\tSEP'}")
        .txn("{'syncId':'a3','date':'2025-03-02T10:00:00','amount':-5,'walletSyncId':'w2','note':12345}")
        .txn("{'syncId':'a4','date':'2025-03-01T10:00:00','amount':-5,'walletSyncId':'w\\u0031'}");
    TransactionsScreenState s = TransactionsScreenState::start(now().date(), wallet.isEmpty() ? std::nullopt
                                                                                            : std::optional<QString>(wallet), false);
    // Set by hand because the row with a wallet has no query, and so nothing else would widen its
    // range.
    s.allTime = true;
    s.query = query;
    s.searching = !query.isEmpty();
    QCOMPARE(idsOf(TransactionsListing::of(r.set(now()), s, {})), ids);
}

// Notes that the search's skips could step over: repeats, a match at either end, letters in either case.
void TestTransactionsScreen::searchFindsEveryPlace_data() {
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");
    // The match starts at the second letter. After aa fits and the third letter does not, a search
    // that jumps past all it has compared would miss it.
    QTest::newRow("a repeat before the match") << "aaab" << "aab" << true;
    QTest::newRow("at the start") << "tea at noon" << "tea" << true;
    QTest::newRow("at the end") << "noon tea" << "tea" << true;
    QTest::newRow("the whole note") << "TEA" << "tea" << true;
    QTest::newRow("capitals around it") << "ZZTEAZZ" << "tea" << true;
    QTest::newRow("one letter") << "xyz" << "y" << true;
    // The same trap with digits: the first 1 is followed by another 1, and the match begins at the
    // second.
    QTest::newRow("digits") << "paid 117 twice" << "17" << true;
    QTest::newRow("nearly, then the last letter differs") << "teb tec ted" << "tea" << false;
    QTest::newRow("longer than the note") << "tea" << "teas" << false;
    // The first three letters, aba, do not match, but the query begins one place further on. A
    // skip of the query's whole length would pass over it.
    QTest::newRow("its last letter inside the query") << "abab" << "bab" << true;
}

void TestTransactionsScreen::searchFindsEveryPlace() {
    QFETCH(QString, note);
    QFETCH(QString, query);
    QFETCH(bool, found);
    OrderedJson t = jsonOf("{'syncId':'n1','date':'2025-03-04T10:00:00','amount':-5}");
    // The note is set on the JSON object directly, so its letters reach the record without going
    // through the fixture's quoting.
    t["note"] = note.toStdString();
    std::vector<StoredRecord> rows{{Kind::transactions, Record::fromJson(t), QStringLiteral("2025-01-01T00:00:00"), false, false}};
    TransactionsScreenState s = TransactionsScreenState::start(now().date(), std::nullopt, true);
    s.query = query;
    s.searching = true;
    const auto set = DataSet::fromRecords(std::move(rows), std::make_shared<FixedClock>(now()));
    // One record is in the set, so the size alone says whether the query was found.
    QCOMPARE(TransactionsListing::of(set, s, {}).size(), found ? 1 : 0);
}

// Ids too long for the pool are each their own text: the rows of one pair still read their names.
void TestTransactionsScreen::searchOfIdsNoPoolHolds() {
    // All three ids have 80 letters, and the two category ids share the first 79. Comparing a
    // shortened or cut-off id would take fare for food.
    const std::string wallet(80, 'w'), food(80, 'f'), fare = std::string(79, 'f') + "x";
    std::vector<StoredRecord> rows;
    auto add = [&](const QString& kind, OrderedJson m) {
        rows.push_back({kind, Record::fromJson(m), QStringLiteral("2025-01-01T00:00:00"), false, false});
    };
    add(Kind::wallets, {{"syncId", wallet}, {"name", "Cash"}});
    add(Kind::categories, {{"syncId", food}, {"name", "Food"}, {"type", "Expense"}});
    add(Kind::categories, {{"syncId", fare}, {"name", "Fare"}, {"type", "Expense"}});
    // Even rows are food and odd rows fare, a day apart from 1 to 6 March. Neighbouring rows thus
    // differ in category while the wallet stays the same, and a name carried over from the row
    // before would show.
    for (int i = 0; i < 6; ++i)
        add(Kind::transactions, {{"syncId", "t" + std::to_string(i)}, {"date", "2025-03-0" + std::to_string(i + 1) + "T10:00:00"},
                                 {"amount", -1}, {"walletSyncId", wallet}, {"categorySyncId", i % 2 ? fare : food}});
    const auto set = DataSet::fromRecords(std::move(rows), std::make_shared<FixedClock>(now()));
    TransactionsScreenState s = TransactionsScreenState::start(now().date(), std::nullopt, true);
    s.searching = true;
    // Runs from the category's name into the wallet's, so both long ids must have led to their
    // names. The three even rows come back, newest first.
    s.query = QStringLiteral("food cash");
    QCOMPARE(idsOf(TransactionsListing::of(set, s, {})), (QStringList{"t4", "t2", "t0"}));
    s.query = QStringLiteral("fare");
    QCOMPARE(idsOf(TransactionsListing::of(set, s, {})), (QStringList{"t5", "t3", "t1"}));
}

// Every piece of each row's searched text, as typed (any case, blanks around it), against the text joined
// and searched whole: names with blanks of their own and doubled, a missing name, note or code, so that a
// query runs across every blank there is, at any of its own blanks. A wallet without a name is "Wallet";
// one the set does not have has none.
void TestTransactionsScreen::searchMatchesEveryPieceOfTheJoinedText() {
    // A name of seventy words: a query across the blank after it has more blanks than a word of bits.
    QStringList words;
    // Seventy one-letter words have 69 blanks between them, more than the 64 that fit in one
    // 64-bit word.
    for (int i = 0; i < 70; ++i) words << QStringLiteral("q");
    const QString many = words.join(QLatin1Char(' '));
    Rows r;
    // The doubled blank in the name is meant. It must survive in the searched text, where it could
    // be taken for the blanks around an empty field.
    r.wallet("{'syncId':'w1','name':'M Pesa  Two','initialBalance':0}")
        .wallet("{'syncId':'w2','name':'Cash','initialBalance':0}")
        .wallet("{'syncId':'w3','initialBalance':0}")
        .wallet("{'syncId':'w4','name':'r r r','initialBalance':0}")
        .category("{'syncId':'c1','name':'Food and  drink','type':'Expense'}")
        .category("{'syncId':'c2','name':'a','type':'Expense'}")
        .category(QStringLiteral("{'syncId':'c3','name':'%1','type':'Expense'}").arg(many).toStdString().c_str())
        .txn("{'syncId':'s1','date':'2025-03-07T10:00:00','amount':-1,'walletSyncId':'w1','categorySyncId':'c1','note':'Tea a','code':'X1 y'}")
        .txn("{'syncId':'s2','date':'2025-03-06T10:00:00','amount':-1,'walletSyncId':'w2','categorySyncId':'c2','note':'and'}")
        .txn("{'syncId':'s3','date':'2025-03-05T10:00:00','amount':-1,'walletSyncId':'w3','categorySyncId':'c1','code':'two'}")
        .txn("{'syncId':'s4','date':'2025-03-04T10:00:00','amount':-1,'walletSyncId':'w1','note':'a  a'}")
        .txn("{'syncId':'s5','date':'2025-03-03T10:00:00','amount':-1,'categorySyncId':'c2','note':'drink'}")
        .txn("{'syncId':'s6','date':'2025-03-02T10:00:00','amount':-1,'walletSyncId':'gone','categorySyncId':'c2'}")
        .txn("{'syncId':'s7','date':'2025-03-01T10:00:00','amount':-1,'walletSyncId':'w4','categorySyncId':'c3'}");
    const auto set = r.set(now());
    const QStringList ids{"s1", "s2", "s3", "s4", "s5", "s6", "s7"};
    // The text at a position belongs to the id at the same position. A missing field still leaves
    // its blank: s4 has no category, so two blanks stand between its note and its wallet, and one
    // follows the wallet for the missing code.
    const QStringList joined{"tea a food and  drink m pesa  two x1 y", "and a cash ", " food and  drink wallet two",
                             "a  a  m pesa  two ", "drink a  ", " a  ", QLatin1Char(' ') + many + QStringLiteral(" r r r ")};
    // Queries that cutting up the texts would not give: some match nothing, some run one letter or
    // word past the end, and several cross the long category's end into the wallet's name.
    QSet<QString> queries{QStringLiteral("zz"), QStringLiteral("a  a  m pesa  two  "), QStringLiteral("two x1 y z"),
                          QStringLiteral("q r"), many + QStringLiteral(" r"), many + QStringLiteral(" r r r"),
                          QStringLiteral("q q r r"), many + QStringLiteral(" r r r r"), QStringLiteral("q ") + many};
    // Cuts out the pieces at all starting points and lengths. The last text is left out because
    // its length would add thousands more, so the queries written out above stand in for it, but
    // its row is still searched by all the others.
    for (qsizetype i = 0; i + 1 < joined.size(); ++i)
        for (qsizetype from = 0; from < joined[i].size(); ++from)
            for (qsizetype n = 1; from + n <= joined[i].size(); ++n) queries.insert(joined[i].mid(from, n));
    // All time, so the seven rows stay in reach of the search whatever the query is.
    TransactionsScreenState s = TransactionsScreenState::start(now().date(), std::nullopt, true);
    s.searching = true;
    int asked = 0;
    for (const QString& query : queries) {
        // A piece made of blanks alone would list all rows instead of searching, so it has no
        // place in this comparison.
        if (query.trimmed().isEmpty()) continue;
        QStringList want;
        // The plain answer: a row is wanted when its joined text contains the trimmed query. Going
        // through the ids in order gives the newest first, as the listing does.
        for (qsizetype i = 0; i < ids.size(); ++i)
            if (joined[i].contains(query.trimmed())) want << ids[i];
        // Typed with capitals and blanks around it.
        s.query = QLatin1Char(' ') + query.toUpper() + QLatin1Char(' ');
        const QStringList got = idsOf(TransactionsListing::of(set, s, {}));
        // QCOMPARE would print the two id lists but not the query that led to them.
        if (got != want) qWarning() << "query" << query;
        QCOMPARE(got, want);
        ++asked;
    }
    // Guards the test itself: if the loops above made few or no queries, the comparisons would
    // pass without having tested much.
    QVERIFY(asked > 500);
}

// A listing of more rows than one pass takes alone, with and without a search: the rows and their day runs
// as one pass would list them, a run cut between two parts joined again.
void TestTransactionsScreen::searchOverALargeSpanKeepsItsOrder() {
    Rows r;
    r.wallet("{'syncId':'w1','name':'Cash','initialBalance':0}");
    std::vector<StoredRecord> rows = r.rows;
    // An hour apart, 90,000 rows reach back 3,750 days, more than ten years, so there are
    // thousands of day runs that a cut between parts could split.
    constexpr int count = 90000;
    // The expected day run, counted while the records are made, so it does not depend on the code
    // being tested.
    struct Day {
        QDate day;
        int count = 0;
        double total = 0;
    };
    QStringList want;
    std::vector<Day> wantDays, everyDay;
    double wantOut = 0;
    for (int i = 0; i < count; ++i) {
        // Newest first, an hour apart; every seventh row is noted "tea".
        const QDateTime when = now().addSecs(-3600LL * i);
        // Whole amounts from -1 to -100, so the sums are exact in a double whatever order the
        // parts are added in.
        const int amount = -(i % 100) - 1;
        OrderedJson t = {{"syncId", "r" + std::to_string(i)}, {"date", isoString(when).toStdString()},
                         {"amount", amount}, {"walletSyncId", "w1"}, {"note", i % 7 == 0 ? "Tea" : "Bread"}};
        rows.push_back({Kind::transactions, Record::fromJson(t), QStringLiteral("2025-01-01T00:00:00"), false, false});
        // The records are made newest first, so those of one day stand together and comparing with
        // the last run is enough. The local date decides, so a day of 23 or 25 hours gets its own
        // number of rows.
        if (everyDay.empty() || everyDay.back().day != when.date()) everyDay.push_back({when.date()});
        ++everyDay.back().count;
        everyDay.back().total += amount;
        // The counts for the full listing are taken before this point and those for the search
        // after it, so one pass over the rows fills both expectations.
        if (i % 7 != 0) continue;
        want << QStringLiteral("r%1").arg(i);
        if (wantDays.empty() || wantDays.back().day != when.date()) wantDays.push_back({when.date()});
        ++wantDays.back().count;
        wantDays.back().total += amount;
        // The amounts are negative, so taking them away adds them up to the positive outflow.
        wantOut -= amount;
    }
    const auto set = DataSet::fromRecords(std::move(rows), std::make_shared<FixedClock>(now()));
    TransactionsScreenState s = TransactionsScreenState::start(now().date(), std::nullopt, true);
    s.searching = true;
    s.query = QStringLiteral("tea");
    const TransactionsListing listing = TransactionsListing::of(set, s, {});
    QCOMPARE(idsOf(listing), want);
    QCOMPARE(listing.days.size(), wantDays.size());
    // A run's first row is the sum of the counts before it. This shows that the runs of later
    // parts were moved on by the rows listed ahead of them.
    int first = 0;
    for (size_t d = 0; d < wantDays.size(); ++d) {
        QCOMPARE(listing.days[d].day, wantDays[d].day);
        QCOMPARE(listing.days[d].first, first);
        QCOMPARE(listing.days[d].count, wantDays[d].count);
        QCOMPARE(listing.days[d].total, wantDays[d].total);
        first += wantDays[d].count;
    }
    QCOMPARE(listing.outflow, wantOut);
    QCOMPARE(listing.inflow, 0.0);

    // Without a query, every row and every day.
    s.query.clear();
    // All time was chosen when the state was made, so the listing still reaches the oldest row
    // once the query is gone.
    s.searching = false;
    const TransactionsListing all = TransactionsListing::of(set, s, {});
    QCOMPARE(all.size(), count);
    QCOMPARE(all.days.size(), everyDay.size());
    first = 0;
    for (size_t d = 0; d < everyDay.size(); ++d) {
        QCOMPARE(all.days[d].day, everyDay[d].day);
        QCOMPARE(all.days[d].first, first);
        QCOMPARE(all.days[d].count, everyDay[d].count);
        QCOMPARE(all.days[d].total, everyDay[d].total);
        first += everyDay[d].count;
    }
}

// Queries typed on, taken back, retyped and replaced, each listed from the searches kept before it and
// compared with the same query listed afresh: a letter typed on searches only the rows the shorter query
// kept, a query seen before is its kept listing, and neither may differ from a fresh search in any figure.
void TestTransactionsScreen::searchesTypedOnListAsFreshOnes_data() {
    QTest::addColumn<QString>("wallet");
    QTest::addColumn<QStringList>("queries");
    // Going out, a query can be searched among the rows of the shorter one. Coming back, foo, fo
    // and f have been asked before.
    QTest::newRow("typed, then taken back") << "" << QStringList{"f", "fo", "foo", "food", "foo", "fo", "f"};
    // The query food contains oo but does not begin with it. Its rows are still among those kept
    // for oo, so narrowing has to hold for a query extended at the front.
    QTest::newRow("held in the middle, not at the start") << "" << QStringList{"oo", "food", "ood", "oo"};
    QTest::newRow("capitals and blanks around it") << "" << QStringList{"GRO", "groc", " groce ", "Grocer", "g"};
    // With its blanks trimmed, the second query is the first one again. The next then grows by a
    // blank and a letter at once.
    QTest::newRow("on across a name's end") << "" << QStringList{"lunch", "lunch ", "lunch c", "lunch cash", "lunch ca"};
    QTest::newRow("into the code") << "" << QStringList{"cash", "cash ", "cash qx", "cash qx7", "qx7abc"};
    QTest::newRow("letters beyond ASCII") << "" << QStringList{QString::fromUtf8("\u00e9"), QString::fromUtf8("\u00c9c"),
                                                                QString::fromUtf8("\u00e9cole f"), QString::fromUtf8("\u00e9")};
    QTest::newRow("nameless category and wallet") << "" << QStringList{"cat", "category", "category wal", "category wallet"};
    QTest::newRow("replaced, then an earlier one again") << "" << QStringList{"tea", "fare", "fa", "tea", "te", "t"};
    // A shorter query must not be answered from a longer one's empty list: a row can hold one z
    // without holding two.
    QTest::newRow("nothing, then a letter more") << "" << QStringList{"zz", "zzz", "zz", "z"};
    QTest::newRow("one wallet") << "w2" << QStringList{"d", "do", "dollar", "do", "f", "fa"};
}

void TestTransactionsScreen::searchesTypedOnListAsFreshOnes() {
    QFETCH(QString, wallet);
    QFETCH(QStringList, queries);
    // Adds what could make kept sums differ from fresh ones: a euro wallet without a rate, amounts
    // with cents, and one near a trillion, where a double has little room left for cents. The new
    // wallet and category have no names, and one note begins with É.
    Rows r = account();
    r.wallet("{'syncId':'w3','currency':'EUR'}")
        .category("{'syncId':'anon','type':'Expense'}")
        .txn("{'syncId':'t9','date':'2025-03-20T10:00:00','amount':-12.35,'walletSyncId':'w2','categorySyncId':'food','note':'\u00c9cole fees','code':'AbC9'}")
        .txn("{'syncId':'t10','date':'2025-03-20T09:00:00','amount':-0.05,'walletSyncId':'w1','note':'Tea, then bread'}")
        .txn("{'syncId':'t11','date':'2025-03-19T10:00:00','amount':250.5,'walletSyncId':'w3','categorySyncId':'anon','note':'LUNCH cash back'}")
        .txn("{'syncId':'t12','date':'2025-03-19T08:00:00','amount':-3,'walletSyncId':'w2','categorySyncId':'lunch','code':'Qx7abc999'}")
        .txn("{'syncId':'t13','date':'2025-03-18T08:00:00','amount':-999999999999.99,'walletSyncId':'w1','categorySyncId':'food','note':'groceries for a year'}");
    const auto set = r.set(now());
    const Lookups lookups = rates();
    TransactionsScreenState s = TransactionsScreenState::start(now().date(), wallet.isEmpty() ? std::nullopt
                                                                                            : std::optional<QString>(wallet), false);
    s.searching = true;
    // Lives through the whole loop. That is the point of the test, as what is kept for one query
    // can serve those after it.
    SearchListings kept;
    for (const QString& query : queries) {
        s.query = query;
        compareListings(kept.of(set, s, {}, &lookups), TransactionsListing::of(set, s, {}, &lookups));
        // Names the query before the check below ends the test. The helper's own failure does not
        // say which step it was.
        if (QTest::currentTestFailed()) qWarning() << "at" << query;
        QVERIFY(!QTest::currentTestFailed());
    }
    // The store has an upper limit, so typing on for long does not let it grow without end.
    QVERIFY(kept.size() <= SearchListings::kMostKept);
    // The search closed: nothing kept.
    s.query.clear();
    s.searching = false;
    compareListings(kept.of(set, s, {}, &lookups), TransactionsListing::of(set, s, {}, &lookups));
    QCOMPARE(kept.size(), size_t(0));
}

// The kept searches answer only for the snapshot, the rates, the wallet and the filters they were listed
// under: a save, a new rate, another wallet or a category list lists afresh, also for a query kept before.
// The large account is listed in parts, so the narrowed search's parts and sums meet a fresh one's too.
void TestTransactionsScreen::keptSearchesFollowTheSnapshotAndRates() {
    Rows r;
    r.wallet("{'syncId':'w1','name':'Cash','currency':'KES','initialBalance':0}")
        .wallet("{'syncId':'w2','name':'Card','currency':'USD','initialBalance':0}")
        .category("{'syncId':'food','name':'Food','type':'Expense'}")
        .category("{'syncId':'tea','name':'Tea','type':'Expense','parentSyncId':'food'}");
    std::vector<StoredRecord> rows = r.rows;
    // Half an hour apart and of mixed kinds: every ninth is income, every third is in dollars, and
    // the notes repeat in fives as Tea at noon, teapot and three times bread. Every fourth has a
    // category, by turns food and its child tea.
    for (int i = 0; i < 60000; ++i) {
        const QDateTime when = now().addSecs(-1800LL * i);
        OrderedJson t = {{"syncId", "r" + std::to_string(i)}, {"date", isoString(when).toStdString()},
                         {"amount", (i % 9 == 0 ? 1 : -1) * ((i % 977) + 0.37)}, {"walletSyncId", i % 3 ? "w1" : "w2"},
                         {"note", i % 5 == 0 ? "Tea at noon" : i % 5 == 1 ? "teapot" : "bread"}};
        if (i % 4 == 0) t["categorySyncId"] = i % 8 ? "tea" : "food";
        rows.push_back({Kind::transactions, Record::fromJson(t), QStringLiteral("2025-01-01T00:00:00"), false, false});
    }
    const auto set = DataSet::fromRecords(rows, std::make_shared<FixedClock>(now()));
    const Lookups lookups = rates();
    TransactionsScreenState s = TransactionsScreenState::start(now().date(), std::nullopt, true);
    s.searching = true;
    SearchListings kept;
    // Lists the current query through the store and afresh, under the same data, rates and filter.
    // It returns a bool so that the caller stops at the first difference, since the comparing
    // helper cannot stop it.
    auto same = [&](const DataSet::Ptr& on, const Lookups& with, const TransactionsFilter& filter = {}) {
        compareListings(kept.of(on, s, filter, &with), TransactionsListing::of(on, s, filter, &with));
        return !QTest::currentTestFailed();
    };
    // Typed on, taken back, then replaced by a query that shares nothing with those before and
    // typed on again. The query with a trailing blank is the one before it once trimmed.
    for (const char* query : {"t", "te", "tea", "tea ", "tea a", "te", "t", "b", "bread"}) {
        s.query = QString::fromLatin1(query);
        QVERIFY2(same(set, lookups), query);
    }

    // A search given up (the next keystroke came while it ran) lists nothing and keeps nothing: the query
    // typed on after it is searched among what "b" kept, not among the rows it got through.
    const std::atomic<bool> stop{true};
    s.query = QStringLiteral("bre");
    QVERIFY(!kept.of(set, s, {}, &lookups, &stop));
    s.query = QStringLiteral("brea");
    QVERIFY(same(set, lookups));
    // Asks for the abandoned query itself. A partial list kept under it would come back here and
    // differ from the fresh one.
    s.query = QStringLiteral("bre");
    QVERIFY(same(set, lookups));

    // A save adds a row the kept "te" and "tea" did not have.
    OrderedJson added = {{"syncId", "fresh"}, {"date", "2025-03-31T11:00:00"}, {"amount", -5}, {"walletSyncId", "w1"},
                         {"note", "Green tea"}};
    const DataSet::Ptr saved = set->withRecords({{Kind::transactions, Record::fromJson(added), QStringLiteral("2025-03-31T11:00:00"), false, true}});
    // The shorter query is asked once more on the old data, so a list that could be narrowed is
    // certainly at hand. Narrowing it for the saved data would lose the new row.
    s.query = QStringLiteral("te");
    QVERIFY(same(set, lookups));
    s.query = QStringLiteral("tea");
    QVERIFY(same(saved, lookups));
    // Exactly one row more than the old data gives. This proves the new row is there, which two
    // equal listings alone would not. Rates do not affect the number of rows, so the second
    // listing needs none.
    QCOMPARE(kept.of(saved, s, {}, &lookups).size(), TransactionsListing::of(set, s, {}).size() + 1);

    // A new rate for the dollar card changes the sums of a query kept under the old one.
    const Lookups dearer = Lookups::fromJson(jsonOf("{'currencies':[{'code':'KES','rate':1,'base':true},{'code':'USD','rate':150}]}"));
    QVERIFY(same(saved, dearer));
    // Shows that the rate really matters for this query. If no dollar row matched it, the
    // comparison above would pass with stale sums too.
    QVERIFY(kept.of(saved, s, {}, &dearer).outflow != kept.of(saved, s, {}, &lookups).outflow);

    // Another wallet, then a category list, each under a query kept for every wallet.
    s.walletId = QStringLiteral("w2");
    // The query is still the one kept for all wallets, so an answer that looked at its text alone
    // would bring back the shilling rows.
    QVERIFY(same(saved, lookups));
    s.walletId.reset();
    TransactionsFilter teaOnly;
    teaOnly.categoryId = QStringLiteral("tea");
    // The wallet is cleared first, so the filter is all that differs from a listing made before.
    QVERIFY(same(saved, lookups, teaOnly));
    s.query = QStringLiteral("tea a");
    QVERIFY(same(saved, lookups, teaOnly));
    // The same query once with the category and once without, one straight after the other:
    // neither may answer for the other.
    QVERIFY(same(saved, lookups));

    // Eight long listings kept as a bit per row and their day runs: under a byte per row each, where their
    // positions alone would take four.
    for (const char* query : {"a", "e", "n", "o", "r", "d", "p", "t"}) {
        s.query = QString::fromLatin1(query);
        QVERIFY2(same(saved, lookups), query);
    }
    // The store is full, so the size checked next is measured at its limit.
    QCOMPARE(kept.size(), SearchListings::kMostKept);
    // Allows one byte per row for a kept listing, over about 60,000 rows. Keeping four-byte
    // positions for long listings would go past that.
    QVERIFY(kept.bytes() < SearchListings::kMostKept * 60000);
}

void TestTransactionsScreen::dayGroupsAcrossTheClockChange() {
    // 31 March 2025 at 00:30: in London the 30th was 23 hours long, so 24 hours back is still the 29th.
    const QDateTime early(QDate(2025, 3, 31), QTime(0, 30), Qt::LocalTime);
    // At half past midnight t1, dated 09:00 the same day, is still to come. It belongs to this
    // month and is listed all the same.
    const auto set = account().set(early);
    const TransactionsScreenState s = TransactionsScreenState::start(early.date(), std::nullopt, false);
    TransactionsListModel model;
    // The model gets today's date with the listing, and names days as today or yesterday from that
    // and not from the system clock.
    model.reset(TransactionsListing::of(set, s, {}), false, QStringLiteral("KES"), early.date());
    const auto& days = model.listing().days;
    // Four days of March. The May and February records are outside the month and give no run.
    QCOMPARE(days.size(), size_t(4));
    // What a run's header should say, next to the run's own figures. No rates are given to the
    // listing, so the dollar record counts as a plain -1 in its day.
    struct Want {
        QDate day;
        int first, count;
        double total;
        const char *name, *number, *month;
    };
    // The 29th: the transfer counts, the excluded fare does not.
    const Want want[] = {{QDate(2025, 3, 31), 0, 1, -100, "Today", "31", "March 2025"},
                         {QDate(2025, 3, 30), 1, 2, 4980, "Yesterday", "30", "March 2025"},
                         {QDate(2025, 3, 29), 3, 2, -300, "Saturday", "29", "March 2025"},
                         {QDate(2025, 3, 15), 5, 1, -1, "Saturday", "15", "March 2025"}};
    for (size_t i = 0; i < 4; ++i) {
        QCOMPARE(days[i].day, want[i].day);
        QCOMPARE(days[i].first, want[i].first);
        QCOMPARE(days[i].count, want[i].count);
        QCOMPARE(days[i].total, want[i].total);
        // The day's text from the run's first row is the key for its header, so the role and
        // dayHeader must agree on its form.
        const QModelIndex first = model.index(want[i].first);
        const QVariantMap head = model.dayHeader(first.data(TransactionsListModel::DayRole).toString());
        QCOMPARE(head.value("name").toString(), QString::fromLatin1(want[i].name));
        QCOMPARE(head.value("day").toString(), QString::fromLatin1(want[i].number));
        QCOMPARE(head.value("month").toString(), QString::fromLatin1(want[i].month));
        QCOMPARE(head.value("index").toInt(), int(i));
        // The last row is at first + count - 1. For the 29th that is 3 + 2 - 1 = 4.
        QCOMPARE(model.index(want[i].first + want[i].count - 1).data(TransactionsListModel::LastInDayRole).toBool(), true);
    }
    // A day before yesterday goes by its weekday, even more than a week back. The day and month in
    // the header tell such days apart.
    QCOMPARE(dayName(QDate(2025, 3, 5), QDate(2025, 3, 31)), QStringLiteral("Wednesday"));
    // The rows carry what the row shows: tags, the title and the second line.
    const QModelIndex excluded = model.index(4);
    QCOMPARE(excluded.data(TransactionsListModel::ExcludedRole).toBool(), true);
    // The record has no note, so the second line falls back to the wallet's name. The row checked
    // next has a note and shows that instead.
    QCOMPARE(excluded.data(TransactionsListModel::SubtitleRole).toString(), QStringLiteral("Cash"));
    QCOMPARE(model.index(1).data(TransactionsListModel::SubtitleRole).toString(), QStringLiteral("Pilau"));
    QCOMPARE(model.index(1).data(TransactionsListModel::TitleRole).toString(), QStringLiteral("Lunch"));
    QCOMPARE(model.index(1).data(TransactionsListModel::NotSyncedRole).toBool(), false);
}

void TestTransactionsScreen::byCategory_data() {
    QTest::addColumn<QStringList>("amounts"); // category:amount
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<double>>("percents");
    QTest::addColumn<QStringList>("counts");
    // Food adds up to 500, fare to 20 and salary to 1000. The bars are measured against the
    // largest, 1000, which gives 50, 2 and 100. Spending stands first, largest group first, even
    // though the income is larger.
    QTest::newRow("spending first, income last")
        << QStringList{"fare:-20", "food:-300", "pay:1000", "food:-200"} << QStringList{"Food", "Fare", "Salary"}
        << QList<double>{50, 2, 100} << QStringList{"2\u00D7", "1\u00D7", "1\u00D7"};
    // No category and an unknown one share a title but stay two groups of one row each. The
    // largest sum is 30, so the bars are 100, a third and a sixth.
    QTest::newRow("no category and an unknown one")
        << QStringList{":-10", "gone:-30", "pay:5"} << QStringList{"Uncategorised", "Uncategorised", "Salary"}
        << QList<double>{100, 100.0 / 3, 50.0 / 3} << QStringList{"1\u00D7", "1\u00D7", "1\u00D7"};
    // The scale does not go below 1: 0.5 is shown as 50 percent. Measured against itself it would
    // fill the whole bar.
    QTest::newRow("a scale of at least 1") << QStringList{"fare:-0.5"} << QStringList{"Fare"} << QList<double>{50}
                                           << QStringList{"1\u00D7"};
}

void TestTransactionsScreen::byCategory() {
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, titles);
    QFETCH(QList<double>, percents);
    QFETCH(QStringList, counts);
    Rows r = account();
    // Drops the account's own transactions and keeps its wallets and categories, so the groups
    // hold nothing but the amounts of the row.
    r.rows.erase(std::remove_if(r.rows.begin(), r.rows.end(), [](const StoredRecord& row) { return row.kind == Kind::transactions; }),
                 r.rows.end());
    int n = 0;
    for (const QString& a : amounts) {
        const QStringList parts = a.split(':');
        OrderedJson m = OrderedJson::object();
        m["syncId"] = "x" + std::to_string(n++);
        m["date"] = "2025-03-10T10:00:00";
        m["amount"] = parts[1].toDouble();
        // An entry such as :-10 has nothing before the colon. Its record then gets no category
        // field at all, instead of an empty one.
        if (!parts[0].isEmpty()) m["categorySyncId"] = parts[0].toStdString();
        r.rows.push_back({Kind::transactions, Record::fromJson(m), QStringLiteral("2025-01-01T00:00:00"), false, false});
    }
    const auto set = r.set(now());
    const TransactionsScreenState s = TransactionsScreenState::start(now().date(), std::nullopt, false);
    ByCategoryModel model;
    model.reset(CategoryGroup::of(TransactionsListing::of(set, s, {})), false, QStringLiteral("KES"));
    QCOMPARE(model.rowCount(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        const QModelIndex at = model.index(i);
        QCOMPARE(at.data(ByCategoryModel::TitleRole).toString(), titles[i]);
        QCOMPARE(at.data(ByCategoryModel::PercentRole).toDouble(), percents[i]);
        QCOMPARE(at.data(ByCategoryModel::CountTextRole).toString(), counts[i]);
        // A group can be tapped exactly when it has a category id to open.
        QCOMPARE(at.data(ByCategoryModel::TappableRole).toBool(), !at.data(ByCategoryModel::CategoryIdRole).toString().isEmpty());
    }
}

// The view by category summed in the listing's own pass, in parts, against the same groups summed from its
// rows: every currency (one without a rate), ids the pool holds and ids it cannot, no category and a
// category gone; all time, a wallet, a search typed on and taken back (its kept listing), and a save.
void TestTransactionsScreen::byCategorySummedWithTheListing() {
    // Eighty letters, an id too long for the pool. It belongs to a real category, so its group
    // must still find its name.
    const std::string longFood(80, 'f');
    Rows r;
    r.wallet("{'syncId':'w1','name':'Cash','currency':'KES','initialBalance':0}")
        .wallet("{'syncId':'w2','name':'Card','currency':'USD','initialBalance':0}")
        .wallet("{'syncId':'w3','name':'Euro','currency':'EUR','initialBalance':0}")
        .category("{'syncId':'tea','name':'Tea','type':'Expense'}")
        .category("{'syncId':'pay','name':'Pay','type':'Income'}");
    std::vector<StoredRecord> rows = r.rows;
    OrderedJson food = {{"syncId", longFood}, {"name", "Food"}, {"type", "Expense"}};
    rows.push_back(
        {Kind::categories, Record::fromJson(food), QStringLiteral("2025-01-01T00:00:00"), false, false});
    // The empty string marks rows without a category, and gone is an id that no category record
    // has.
    const char* categories[] = {"tea", "pay", "", "gone"};
    // The wallet and category patterns repeat at different lengths, so the groups mix currencies.
    // Dollars go to every fifth row, euros to every eleventh of the others, and shillings to the
    // rest.
    for (int i = 0; i < 70000; ++i) {
        OrderedJson t = {{"syncId", "r" + std::to_string(i)},
                         {"date", isoString(now().addSecs(-1500LL * i)).toStdString()},
                         {"amount", (i % 7 == 0 ? 1 : -1) * ((i % 991) + 0.29)},
                         {"walletSyncId", i % 5 == 0    ? "w2"
                                          : i % 11 == 0 ? "w3"
                                                        : "w1"},
                         {"note", i % 3 == 0 ? "Tea at noon" : "bread"}};
        // Every fifth row goes to the long id, and the rest take the four entries in turn, where
        // the empty one leaves the field out.
        if (i % 5 == 4)
            t["categorySyncId"] = longFood;
        else if (*categories[i % 4])
            t["categorySyncId"] = categories[i % 4];
        rows.push_back(
            {Kind::transactions, Record::fromJson(t), QStringLiteral("2025-01-01T00:00:00"), false, false});
    }
    const auto set = DataSet::fromRecords(rows, std::make_shared<FixedClock>(now()));
    const Lookups lookups = rates();
    // One listing must carry the sums from its own pass and the other must not. Otherwise both
    // would take the same route through CategoryGroup::of and the comparison would prove nothing.
    auto same = [](const TransactionsListing& summed, const TransactionsListing& fromRows) {
        QVERIFY(summed.byCategory.has_value());
        QVERIFY(!fromRows.byCategory.has_value());
        const QList<CategoryGroup> got = CategoryGroup::of(summed), want = CategoryGroup::of(fromRows);
        QCOMPARE(got.size(), want.size());
        for (qsizetype g = 0; g < want.size(); ++g) {
            QCOMPARE(got[g].categoryId, want[g].categoryId);
            QCOMPARE(got[g].title, want[g].title);
            QCOMPARE(got[g].sum, want[g].sum);
            QCOMPARE(got[g].count, want[g].count);
            QCOMPARE(got[g].percent, want[g].percent);
        }
    };
    // Two states that differ in the byCategory flag alone. Any later change must be made to both,
    // or the two listings would cover different rows.
    TransactionsScreenState summing = TransactionsScreenState::start(now().date(), std::nullopt, true);
    summing.byCategory = true;
    TransactionsScreenState rowsOnly = summing;
    rowsOnly.byCategory = false;
    // With a store the summed listing comes from the kept searches, and without one it is made
    // directly. The other side is listed afresh in either case, so a stale kept sum cannot match
    // itself.
    const auto both = [&](const DataSet::Ptr& on, SearchListings* kept) {
        const TransactionsListing summed =
            kept ? kept->of(on, summing, {}, &lookups) : TransactionsListing::of(on, summing, {}, &lookups);
        same(summed, TransactionsListing::of(on, rowsOnly, {}, &lookups));
        return !QTest::currentTestFailed();
    };
    QVERIFY(both(set, nullptr));
    // Five groups: the long food id, tea, pay, no category and the one that is gone. The last two
    // are not merged.
    QCOMPARE(CategoryGroup::of(TransactionsListing::of(set, summing, {}, &lookups)).size(), 5);
    summing.walletId = rowsOnly.walletId = QStringLiteral("w2");
    QVERIFY(both(set, nullptr));
    summing.walletId.reset();
    rowsOnly.walletId.reset();

    SearchListings kept;
    summing.searching = rowsOnly.searching = true;
    // The second te can come from its kept listing, which must have kept its category sums as
    // well. The query food finds rows by the name behind the long id.
    for (const char* query : {"t", "te", "tea", "te", "bread", "food", "t"}) {
        summing.query = rowsOnly.query = QString::fromLatin1(query);
        QVERIFY2(both(set, &kept), query);
    }
    // A save moves a row to another category: the kept "t" lists afresh.
    OrderedJson moved = rows.back().data.toJson();
    // The last row is number 69,999. It had the long food id and is noted Tea at noon, so it is
    // among the rows of the current query t, and both its old and its new group change.
    moved["categorySyncId"] = "pay";
    const DataSet::Ptr saved = set->withRecords(
        {{Kind::transactions, Record::fromJson(moved), QStringLiteral("2025-03-31T11:00:00"), false, true}});
    QVERIFY(both(saved, &kept));
}

void TestTransactionsScreen::tabLabels_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("newestFive");
    QTest::addColumn<QString>("oldest");
    // Last month is named so even across the new year: for January that is December 2024. Other
    // months of today's year go by name, and those of earlier years by number and year.
    QTest::newRow("January") << QDate(2025, 1, 15)
                             << QStringList{"THIS MONTH", "LAST MONTH", "11/2024", "10/2024", "09/2024"} << "07/2023";
    QTest::newRow("December") << QDate(2025, 12, 31)
                              << QStringList{"THIS MONTH", "LAST MONTH", "OCTOBER", "SEPTEMBER", "AUGUST"} << "06/2024";
    QTest::newRow("March") << QDate(2025, 3, 1) << QStringList{"THIS MONTH", "LAST MONTH", "JANUARY", "12/2024", "11/2024"}
                           << "09/2023";
}

void TestTransactionsScreen::tabLabels() {
    QFETCH(QDate, today);
    QFETCH(QStringList, newestFive);
    QFETCH(QString, oldest);
    const QList<QDate> months = TransactionsScreenState::monthsUpTo(today);
    QStringList got;
    // Newest first, from position 18 down to 14, in the order the table lists them.
    for (int i = 18; i > 13; --i) got << tabLabel(months, i, today);
    QCOMPARE(got, newestFive);
    QCOMPARE(tabLabel(months, 0, today), oldest);
}

void TestTransactionsScreen::tabsFollowTheDate_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QDate>("later");
    QTest::addColumn<int>("indexAfter");
    QTest::addColumn<QDate>("selectedAfter");
    // Someone looking at this month keeps looking at this month: the position stays and the month
    // under it changes to April.
    QTest::newRow("this month moves on") << 18 << QDate(2025, 4, 1) << 18 << QDate(2025, 4, 1);
    // Any other tab keeps its month. One new month at the end moves February from 17 to 16.
    QTest::newRow("last month stays") << 17 << QDate(2025, 4, 1) << 16 << QDate(2025, 2, 1);
    QTest::newRow("two months on") << 10 << QDate(2025, 5, 20) << 8 << QDate(2024, 7, 1);
    // September 2023 is no longer among the tabs in April, so there is nothing to stay on and the
    // newest tab is chosen.
    QTest::newRow("the oldest falls off") << 0 << QDate(2025, 4, 1) << 18 << QDate(2025, 4, 1);
    QTest::newRow("same month") << 5 << QDate(2025, 3, 31) << 5 << QDate(2024, 2, 1);
}

void TestTransactionsScreen::tabsFollowTheDate() {
    QFETCH(int, index);
    QFETCH(QDate, later);
    QFETCH(int, indexAfter);
    QFETCH(QDate, selectedAfter);
    TransactionsScreenState s = TransactionsScreenState::start(QDate(2025, 3, 15), std::nullopt, false);
    s.index = index;
    // Switched on for one row of the table, so both values are seen to come through the call
    // unchanged.
    s.future = index == 5;
    const bool moved = s.followDate(later);
    // The state was made in March, so it reports a move for the rows with a later month. Another
    // day in March changes nothing.
    QCOMPARE(moved, later.month() != 3);
    QCOMPARE(s.index, indexAfter);
    // value gives an invalid date for a position outside the list, so a wrong index fails the
    // comparison instead of reading out of range.
    QCOMPARE(s.months.value(s.index), selectedAfter);
    QCOMPARE(s.months.last(), QDate(later.year(), later.month(), 1));
    QCOMPARE(s.future, index == 5);
}

// Runs on a core application without a window system: the states, listings and models are tested
// through their data alone.
QTEST_GUILESS_MAIN(TestTransactionsScreen)
#include "test_transactions_screen.moc"
