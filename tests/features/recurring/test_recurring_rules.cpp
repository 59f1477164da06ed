// The bills page's rules on snapshots built from JSON, with the standing standing on Tuesday 15 December
// 2026 at noon: the due chips, the due-this-week banner, the tab orders, the postings (early, overdue,
// undated, at the end date), the Undo (only what the posting wrote, only the three keys, never an item
// deleted since), the skip past the end, and the editor's starting fields and saved maps.

#include "budget_sets.h"
#include "core/utils/dates.h"
#include "core/utils/ids.h"
#include "core/utils/number_text.h"
#include "data/finance/txn_groups.h"
#include "features/recurring/recurring_editor_state.h"
#include "features/recurring/recurring_lists.h"
#include "features/recurring/recurring_tile.h"

#include <QTest>

using namespace elmaro;
using namespace elmaro::test;

// Checks the rules for recurring items without a window or storage. Tests write records as short
// JSON texts, setOf() turns them into a DataSet snapshot, and the rule under test is called on
// that snapshot, with the shared fixed clock where it needs a date. Posting and skipping only
// return what should be saved; applied() lays such changes over a snapshot, so a test can chain a
// posting, a later edit and the Undo. The declaration here lets DueTone be a column type in the
// data tables.
Q_DECLARE_METATYPE(elmaro::DueTone)

namespace {
// The snapshots and the rules read the same clock, so "today" agrees between them. The expected
// dates below are worked out from this day: 18 December reads "In 3 days" only because today is
// the 15th. Moving it means reworking the tables.
const auto standing = std::make_shared<FixedClock>(2026, 12, 15);

const char* wallets = "{'syncId':'w1','name':'M-Pesa','currency':'USD'}";
const char* wallet2 = "{'syncId':'w2','name':'Cash'}";
// The icon is written as UTF-8 bytes and must match the code point that cardLines() expects. The
// quote after the last byte also ends the hex escape; a hex digit there would be read as part of
// it.
const char* rentCategory = "{'syncId':'c1','name':'Rent','icon':'\xF0\x9F\x8F\xA0','type':'Expense'}";
const char* salaryCategory = "{'syncId':'c2','name':'Salary','type':'Income'}";

// A recurring item over `extra` keys (each a JSON member list without braces).
QByteArray item(const QByteArray& extra) {
    // The comma before `extra` is fixed, so `extra` must hold at least one member; tests with
    // nothing to add pass a filler such as 'x':1. A key repeated in `extra` comes after the base
    // one, and editorStartValues() relies on that later "amount" being the one read.
    return "{'syncId':'r1','name':'Rent','amount':-20000,'walletSyncId':'w1','categorySyncId':'c1'," + extra + "}";
}

// Puts the same two wallets and two categories into every snapshot, ahead of the given items and
// transactions, so the ids w1, w2, c1 and c2 can always be used. A test that needs an unknown
// wallet or category must choose another id.
DataSet::Ptr setOf(std::vector<QByteArray> items, std::vector<QByteArray> txns = {}) {
    std::vector<StoredRecord> stored;
    stored.push_back({Kind::wallets, recordOf(wallets), QStringLiteral("2026-01-01T00:00:00"), false, false});
    stored.push_back({Kind::wallets, recordOf(wallet2), QStringLiteral("2026-01-01T00:00:00"), false, false});
    stored.push_back({Kind::categories, recordOf(rentCategory), QStringLiteral("2026-01-01T00:00:00"), false, false});
    stored.push_back({Kind::categories, recordOf(salaryCategory), QStringLiteral("2026-01-01T00:00:00"), false, false});
    for (const QByteArray& i : items)
        stored.push_back({Kind::recurring, recordOf(i.constData()), QStringLiteral("2026-01-01T00:00:00"), false, false});
    for (const QByteArray& t : txns) {
        // A "deleted:" prefix marks a transaction as deleted in the snapshot. It is not part of
        // the JSON, so its eight characters are cut off before parsing.
        const bool deleted = t.startsWith("deleted:");
        const QByteArray json = deleted ? t.mid(8) : t;
        stored.push_back({Kind::transactions, recordOf(json.constData()), QStringLiteral("2026-01-01T00:00:00"), deleted, false});
    }
    return DataSet::fromRecords(std::move(stored), standing);
}

// The snapshot must hold at least one recurring item, since first() may not be called on an empty
// list.
Recurring only(const DataSet& set) { return set.recurring().first(); }

// Keeps a key that holds null apart from a key that is not there: "null" against "<absent>". The
// Undo and editor tests depend on the difference, because an Undo must take a key away again while
// the editor writes an explicit null.
QString text(const Record& r, const char* key) {
    const JsonField f = r.field(key);
    if (f.type == JsonField::Type::Null) return QStringLiteral("null");
    return f.isMissing() ? QStringLiteral("<absent>") : QString::fromStdString(f.textForm());
}

QStringList names(const QList<Recurring>& items) {
    QStringList out;
    for (const Recurring& i : items) out << i.name();
    return out;
}

// The snapshot after the changes were saved.
DataSet::Ptr applied(const DataSet::Ptr& set, const std::vector<RecordChange>& changes) {
    // The rows carry the fixed clock's noon as their time, later than the January time setOf()
    // gives. The result is a new snapshot and `set` stays as it was, which is why posting() can
    // still read the old due date from it.
    std::vector<StoredRecord> rows;
    for (const RecordChange& c : changes) rows.push_back({c.kind, c.data, QStringLiteral("2026-12-15T12:00:00"), false, true});
    return set->withRecords(std::move(rows));
}
} // namespace

// Qt Test runs a function once for each row its `_data` partner adds. Each test builds its own
// snapshots, so none depends on the order they run in.
class TestRecurringRules : public QObject {
    Q_OBJECT
private slots:
    void frequencyLabels_data();
    void frequencyLabels();
    void dueChips_data();
    void dueChips();
    void banner_data();
    void banner();
    void orders();
    void cardLines();
    void posting_data();
    void posting();
    void postingNeedsWalletAndCategory();
    void postingAnOccurrenceThatExists_data();
    void postingAnOccurrenceThatExists();
    void undoPutsBackOnlyTheThreeKeys();
    void undoLeavesADeletedItemDeleted();
    void skipPastTheEnd();
    void groupedCountsByRecurringId();
    void editorStartValues();
    void editorSaves_data();
    void editorSaves();
    void editorKeepsWhatItDoesNotShow();
};

void TestRecurringRules::frequencyLabels_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("label");
    // The 'x' key is filler that leaves the item without a frequency or an interval; both then
    // fall back, to monthly and to one.
    QTest::newRow("missing frequency") << QByteArray("'x':0") << "Every month";
    QTest::newRow("daily") << QByteArray("'frequency':'Daily'") << "Every day";
    QTest::newRow("every 2 weeks") << QByteArray("'frequency':'Weekly','interval':2") << "Every 2 weeks";
    QTest::newRow("yearly") << QByteArray("'frequency':'Yearly','interval':1") << "Every year";
    // An unknown frequency counts as monthly but keeps its interval, so 3 gives "Every 3 months".
    QTest::newRow("unknown is monthly") << QByteArray("'frequency':'Fortnightly','interval':3") << "Every 3 months";
    // An interval of 0 is raised to 1, which gives "Every day" and not "Every 0 days".
    QTest::newRow("interval clamped") << QByteArray("'frequency':'Daily','interval':0") << "Every day";
}

void TestRecurringRules::frequencyLabels() {
    QFETCH(QByteArray, keys);
    QFETCH(QString, label);
    QCOMPARE(frequencyLabel(only(*setOf({item(keys)}))), label);
}

// The tone turns to Soon when the days left are no more than the reminder days. With a reminder of
// 3, the 18th is 3 days off and reads Soon, while the 19th is 4 days off and stays Muted. The text
// follows the date alone, so "Tomorrow" appears with either tone.
void TestRecurringRules::dueChips_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<DueTone>("tone");
    // The date is already past, yet the chip reads "Paused": being inactive is decided before the
    // date is looked at.
    QTest::newRow("paused") << QByteArray("'isActive':false,'nextDueDate':'2026-12-01'") << "Paused" << DueTone::Muted;
    QTest::newRow("no date") << QByteArray("'remindDaysBefore':3") << "No date" << DueTone::Muted;
    QTest::newRow("overdue") << QByteArray("'nextDueDate':'2026-12-10'") << QStringLiteral("Overdue \u00B7 10 Dec 2026")
                             << DueTone::Overdue;
    // Days are counted by the calendar, not by hours: 18:00 today is still ahead of the noon clock
    // and gives 0 days, which a reminder of 0 reaches.
    QTest::newRow("today") << QByteArray("'nextDueDate':'2026-12-15T18:00:00','remindDaysBefore':0") << "Today"
                           << DueTone::Soon;
    QTest::newRow("tomorrow, reminder on the day") << QByteArray("'nextDueDate':'2026-12-16','remindDaysBefore':0")
                                                   << "Tomorrow" << DueTone::Muted;
    // Without the key a default reminder applies, and it covers at least the day before.
    QTest::newRow("tomorrow, default reminder") << QByteArray("'nextDueDate':'2026-12-16'") << "Tomorrow" << DueTone::Soon;
    QTest::newRow("in 3 days, 3 before") << QByteArray("'nextDueDate':'2026-12-18','remindDaysBefore':3") << "In 3 days"
                                         << DueTone::Soon;
    QTest::newRow("in 4 days, 3 before") << QByteArray("'nextDueDate':'2026-12-19','remindDaysBefore':3") << "In 4 days"
                                         << DueTone::Muted;
}

void TestRecurringRules::dueChips() {
    QFETCH(QByteArray, keys);
    QFETCH(QString, chip);
    QFETCH(DueTone, tone);
    const DueChip c = dueChip(only(*setOf({item(keys)})), *standing);
    QCOMPARE(c.text, chip);
    QCOMPARE(c.tone, tone);
}

void TestRecurringRules::banner_data() {
    QTest::addColumn<std::vector<QByteArray>>("items");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("line");
    // A null `due` leaves the date key out altogether, which makes an undated bill.
    const auto bill = [](const char* id, const char* due, int amount) {
        return QByteArray("{'syncId':'") + id + "','isBill':true,'amount':" + QByteArray::number(amount) +
               (due ? QByteArray(",'nextDueDate':'") + due + "'" : QByteArray()) + "}";
    };
    // The week includes its last day: 15 + 7 = 22 December still counts, and the next row's 23
    // December does not.
    QTest::newRow("seven days in, singular") << std::vector<QByteArray>{bill("a", "2026-12-22", -500)} << 1 << 500.0
                                             << "1 bill due this week";
    QTest::newRow("eight days out") << std::vector<QByteArray>{bill("a", "2026-12-23", -500)} << 0 << 0.0
                                    << "0 bills due this week";
    // The overdue bill counts although its date is long past, and the undated 900 is left out.
    // Amounts add up without their signs, so -500 and 250 make 750, not -250.
    QTest::newRow("overdue in, undated out, magnitudes summed")
        << std::vector<QByteArray>{bill("a", "2026-11-02", -500), bill("b", nullptr, -900), bill("c", "2026-12-15", 250)}
        << 2 << 750.0 << "2 bills due this week";
    // Each record fails a single condition: the first is a bill but paused, the second is active
    // but not a bill.
    QTest::newRow("paused and non-bills out")
        << std::vector<QByteArray>{QByteArray("{'syncId':'p','isBill':true,'isActive':false,'amount':-5,'nextDueDate':'2026-12-16'}"),
                                   QByteArray("{'syncId':'q','amount':-7,'nextDueDate':'2026-12-16'}")}
        << 0 << 0.0 << "0 bills due this week";
}

void TestRecurringRules::banner() {
    QFETCH(std::vector<QByteArray>, items);
    QFETCH(int, count);
    QFETCH(double, total);
    QFETCH(QString, line);
    const auto set = setOf(items);
    const RecurringLists lists = RecurringLists::of(*set, standing->today(), Conversion(*set, Lookups()));
    QCOMPARE(lists.dueThisWeek, count);
    QCOMPARE(lists.dueThisWeekTotal.amount, total);
    QCOMPARE(dueThisWeekLine(lists.dueThisWeek), line);
}

void TestRecurringRules::orders() {
    // Three bills, two other active items and three paused ones, so each tab has something to
    // sort. Power and Rent fall on the same day and only the time separates them, 08:00 before
    // 09:00. The last record has no name and stores "isActive" as text, which still has to count
    // as paused.
    const auto set =
        setOf({"{'syncId':'1','name':'Water','isBill':true}",
               "{'syncId':'2','name':'Power','isBill':true,'nextDueDate':'2026-12-20T09:00:00'}",
               "{'syncId':'3','name':'Rent','isBill':true,'nextDueDate':'2026-12-20T08:00:00'}",
               "{'syncId':'4','name':'Salary','nextDueDate':'2026-12-30'}",
               "{'syncId':'5','name':'Gym','nextDueDate':'2026-12-01'}",
               "{'syncId':'6','name':'apple','isActive':false}",
               "{'syncId':'7','name':'Zebra','isActive':false}", "{'syncId':'8','isActive':'false'}"});
    const RecurringLists lists = RecurringLists::of(*set, standing->today(), Conversion(*set, Lookups()));
    // By due date and time; undated last.
    QCOMPARE(names(lists.tabs[BillsTab]), QStringList({"Rent", "Power", "Water"}));
    // An overdue item gets no special place: Gym comes first simply because 1 December is the
    // earlier date.
    QCOMPARE(names(lists.tabs[RecurringTabIndex]), QStringList({"Gym", "Salary"}));
    // By character codes: capitals before small letters; a nameless item reads "Recurring".
    QCOMPARE(names(lists.tabs[PausedTab]), QStringList({"Recurring", "Zebra", "apple"}));
}

void TestRecurringRules::cardLines() {
    // The first item fills every part of the subtitle. The second points to a wallet and a
    // category that are not in the snapshot and has an amount of zero, so it shows what each part
    // falls back to.
    const auto set = setOf({item("'frequency':'Weekly','interval':2,'autoCreate':true,'nextDueDate':'2026-12-20'"),
                            "{'syncId':'r2','name':'Pay','amount':0,'walletSyncId':'gone','categorySyncId':'nope'}"});
    const RecurringCardText rent = recurringCard(*set, set->recurring()[0], *standing);
    QCOMPARE(rent.subtitle, QStringLiteral("Every 2 weeks \u00B7 M-Pesa \u00B7 auto"));
    QCOMPARE(rent.emoji, QStringLiteral("\U0001F3E0"));
    // The label follows the sign of the amount: -20000 is money going out.
    QCOMPARE(rent.postLabel, QStringLiteral("Mark paid"));
    const RecurringCardText pay = recurringCard(*set, set->recurring()[1], *standing);
    // An unknown wallet is left out; an unknown category gives no emoji; zero reads "Received".
    QCOMPARE(pay.subtitle, QStringLiteral("Every month"));
    QCOMPARE(pay.emoji, QString());
    QCOMPARE(pay.postLabel, QStringLiteral("Received"));
    QCOMPARE(pay.postIcon, QStringLiteral("download"));
}

// "idDay" is the day the transaction's id is built from. It is the due day of the occurrence,
// which differs from the transaction's own date when an item is posted early.
void TestRecurringRules::posting_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("txnDate");
    QTest::addColumn<QString>("lastPosted");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("idDay");
    // Posted three days early, the transaction carries the present time, but the schedule does not
    // drift: the next date is a month after the due day, 18 January, not a month after today.
    QTest::newRow("early: dated now") << QByteArray("'nextDueDate':'2026-12-18'") << "2026-12-15T12:00:00"
                                      << "2026-12-15" << "2027-01-18" << true << "2026-12-18";
    // The next date again counts from the due day: 30 November moves to 30 December, though today
    // is already the 15th.
    QTest::newRow("overdue: dated on its due day") << QByteArray("'nextDueDate':'2026-11-30'") << "2026-11-30T00:00:00"
                                                   << "2026-11-30" << "2026-12-30" << true << "2026-11-30";
    // With no due date, today stands in as the due day, so the transaction is dated at midnight
    // and not at noon. One week on from the 15th is the 22nd.
    QTest::newRow("undated: today, then a period on") << QByteArray("'frequency':'Weekly'") << "2026-12-15T00:00:00"
                                                      << "2026-12-15" << "2026-12-22" << true << "2026-12-15";
    // The next date, 15 January, lies beyond the end of 31 December, so the item is switched off.
    // The new date is stored all the same.
    QTest::newRow("at the end date: paused") << QByteArray("'nextDueDate':'2026-12-15','endDate':'2026-12-31'")
                                             << "2026-12-15T00:00:00" << "2026-12-15" << "2027-01-15" << false
                                             << "2026-12-15";
}

void TestRecurringRules::posting() {
    QFETCH(QByteArray, keys);
    QFETCH(QString, txnDate);
    QFETCH(QString, lastPosted);
    QFETCH(QString, next);
    QFETCH(bool, active);
    QFETCH(QString, idDay);
    const auto set = setOf({item(keys)});
    // _post() saves nothing itself. It returns the changes, the snack text and what the Undo
    // needs, and the caller has to apply them.
    const Posting p = RecurringTile::_post(*set, only(*set), *standing);
    QVERIFY(p.toast.isEmpty());
    // The order matters to the checks below: the transaction comes first, then the item.
    QCOMPARE(p.changes.size(), size_t(2));
    QCOMPARE(text(p.changes[0].data, "date"), txnDate);
    // The id is derived from the item's id and the due day, for example "recurring:r1:2026-12-18",
    // so posting the same occurrence again leads to the same transaction. A random id would let
    // one occurrence be recorded twice.
    QCOMPARE(QString::fromUtf8(p.changes[0].data.syncId().data(), qsizetype(p.changes[0].data.syncId().size())),
             stableUuid(QStringLiteral("recurring:r1:") + idDay));
    QCOMPARE(text(p.changes[1].data, "lastPostedOn"), lastPosted);
    QCOMPARE(text(p.changes[1].data, "nextDueDate"), next);
    QCOMPARE(text(p.changes[1].data, "isActive"), QString(active ? "true" : "false"));
    QCOMPARE(p.snackText, QStringLiteral("Rent recorded \u00B7 USD 20,000"));
    QVERIFY(p.undo.wroteTxn);

    // Saved, the item moves to Paused when it ended; the Undo brings it back active on its old date.
    const auto after = applied(set, p.changes);
    const RecurringLists lists = RecurringLists::of(*after, standing->today(), Conversion(*after, Lookups()));
    QCOMPARE(lists.tabs[PausedTab].size(), active ? 0 : 1);
    const auto restored = RecurringTile::restoredItem(*after, p.undo);
    QVERIFY(restored);
    const Recurring back(*restored);
    QVERIFY(back.isActive());
    // In the undated row both sides read "<absent>": the Undo takes the date away again and does
    // not leave the one that the posting wrote.
    QCOMPARE(text(*restored, "nextDueDate"), text(set->recurring().first().data(), "nextDueDate"));
    QCOMPARE(text(*restored, "lastPostedOn"), QStringLiteral("<absent>"));
}

void TestRecurringRules::postingNeedsWalletAndCategory() {
    // An empty wallet id counts as no wallet, even though the key is there.
    const auto set = setOf({"{'syncId':'r1','name':'Rent','amount':-5,'walletSyncId':'','categorySyncId':'c1'}"});
    const Posting p = RecurringTile::_post(*set, only(*set), *standing);
    QCOMPARE(p.toast, QStringLiteral("Give it a wallet and a category first."));
    QVERIFY(p.changes.empty());
    // An inactive item yields nothing, silently.
    const auto paused = setOf({item("'isActive':false")});
    const Posting none = RecurringTile::_post(*paused, only(*paused), *standing);
    QVERIFY(none.toast.isEmpty());
    QVERIFY(none.changes.empty());
}

void TestRecurringRules::postingAnOccurrenceThatExists_data() {
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<size_t>("changes");
    QTest::addColumn<bool>("wrote");
    // A live transaction with the occurrence's id is left alone, so only the item is changed.
    // `wroteTxn` stays false, which keeps the Undo from removing a transaction that this posting
    // did not write.
    QTest::newRow("live: only the item moves, the Undo keeps it") << false << size_t(1) << false;
    QTest::newRow("deleted: written again, the Undo removes it") << true << size_t(2) << true;
}

void TestRecurringRules::postingAnOccurrenceThatExists() {
    QFETCH(bool, deleted);
    QFETCH(size_t, changes);
    QFETCH(bool, wrote);
    // Built the way the posting builds it, from the item's id and its due day. If the two forms
    // ever differed, the posting would not find this transaction.
    const QString id = stableUuid(QStringLiteral("recurring:r1:2026-12-10"));
    const QByteArray txn = QByteArray(deleted ? "deleted:" : "") + "{'syncId':'" + id.toUtf8() +
                           "','amount':-20000,'date':'2026-12-10T00:00:00','recurringSyncId':'r1'}";
    const auto set = setOf({item("'nextDueDate':'2026-12-10'")}, {txn});
    const Posting p = RecurringTile::_post(*set, only(*set), *standing);
    QCOMPARE(p.changes.size(), changes);
    // The item's change is the last one whether or not a transaction is written before it.
    QCOMPARE(p.changes.back().kind, Kind::recurring);
    // The id is filled in even when nothing was written, so `wroteTxn` is what tells the two cases
    // apart.
    QCOMPARE(p.undo.txnId, id);
    QCOMPARE(p.undo.wroteTxn, wrote);
    QVERIFY(!p.snackText.isEmpty());
}

void TestRecurringRules::undoPutsBackOnlyTheThreeKeys() {
    // The due day is also the end date, so the posting moves the item to 31 January 2027, past its
    // end, and switches it off. That way all three keys change and the Undo has each of them to
    // put back.
    const auto set = setOf({item("'nextDueDate':'2026-12-31','endDate':'2026-12-31','lastPostedOn':'2026-11-30'")});
    const Posting p = RecurringTile::_post(*set, only(*set), *standing);
    auto after = applied(set, p.changes);
    // Edited after the posting: the new name and note survive the Undo.
    OrderedJson edited = after->recurring().first().data().toJson();
    edited["name"] = "Rent (new flat)";
    edited["note"] = "landlord";
    // The edit starts from the posted item, so it still carries the new dates and the switched-off
    // state when the Undo is worked out.
    after = applied(after, {{Kind::recurring, Record::fromJson(edited)}});
    const auto restored = RecurringTile::restoredItem(*after, p.undo);
    QVERIFY(restored);
    QCOMPARE(text(*restored, "name"), QStringLiteral("Rent (new flat)"));
    QCOMPARE(text(*restored, "note"), QStringLiteral("landlord"));
    QCOMPARE(text(*restored, "nextDueDate"), QStringLiteral("2026-12-31"));
    QCOMPARE(text(*restored, "lastPostedOn"), QStringLiteral("2026-11-30"));
    // "isActive" was absent: it goes again (the item reads active).
    QCOMPARE(text(*restored, "isActive"), QStringLiteral("<absent>"));
}

void TestRecurringRules::undoLeavesADeletedItemDeleted() {
    const auto set = setOf({item("'nextDueDate':'2026-12-01'")});
    const Posting p = RecurringTile::_post(*set, only(*set), *standing);
    // The second argument names records to remove, by kind and id. With the item gone,
    // restoredItem() returns nothing, so a late Undo cannot bring it back.
    const auto after = applied(set, p.changes)->withRecords({}, {{Kind::recurring, QStringLiteral("r1")}});
    QVERIFY(!RecurringTile::restoredItem(*after, p.undo));
}

void TestRecurringRules::skipPastTheEnd() {
    // The end date is already behind the due date. Unlike a posting, a skip does not look at the
    // end: the date moves a week, from the 20th to the 27th, and the item stays active with no
    // "isActive" key written.
    const auto set = setOf({item("'nextDueDate':'2026-12-20','endDate':'2026-12-01','frequency':'Weekly'")});
    const Skipping s = RecurringTile::_skip(only(*set), *standing);
    QCOMPARE(text(s.saved, "nextDueDate"), QStringLiteral("2026-12-27"));
    QCOMPARE(text(s.saved, "isActive"), QStringLiteral("<absent>"));
    QVERIFY(Recurring(s.saved).isActive());
    QCOMPARE(s.toast, QStringLiteral("Skipped. Next: 27 Dec 2026"));
    // Undated: one period on from today.
    const auto undated = setOf({item("'x':1")});
    QCOMPARE(RecurringTile::_skip(only(*undated), *standing).toast, QStringLiteral("Skipped. Next: 15 Jan 2027"));
}

void TestRecurringRules::groupedCountsByRecurringId() {
    // Only t1 and t2 count: t3 is deleted and t4 belongs to another item.
    const auto set = setOf({item("'x':1")}, {"{'syncId':'t1','amount':-5,'date':'2026-10-01','recurringSyncId':'r1'}",
                                             "{'syncId':'t2','amount':-5,'date':'2026-12-01','recurringSyncId':'r1'}",
                                             "deleted:{'syncId':'t3','amount':-5,'date':'2026-12-09','recurringSyncId':'r1'}",
                                             "{'syncId':'t4','amount':-5,'date':'2026-12-05','recurringSyncId':'other'}"});
    const TxnGroup g = TxnGroups::of(*set)->byRecurring(QStringLiteral("r1"));
    QCOMPARE(g.count, 2);
    // `newest` is an index into the snapshot's own transactions(), so it must be used with the
    // snapshot that the group came from. Here 1 December wins over 1 October.
    QCOMPARE(set->transactions()[g.newest].syncId(), QStringLiteral("t2"));
    // Kept with the snapshot: a second reader gets the same pass.
    QCOMPARE(TxnGroups::of(*set).get(), TxnGroups::of(*set).get());
    QCOMPARE(TxnGroups::of(*set)->byRecurring(QString()).count, 0);
}

void TestRecurringRules::editorStartValues() {
    // The values are picked to fall outside what the editor offers or allows, which shows what is
    // adjusted on opening and what is kept as it is.
    const auto set = setOf({item("'amount':-1500.5,'frequency':'Fortnightly','remindDaysBefore':4,'interval':900")});
    const RecurringEditorState bill = RecurringEditorState::forNew(true, *set, *standing);
    QVERIFY(bill._bill);
    // A new bill starts with automatic posting off, and any other new item starts with it on.
    QVERIFY(!bill._auto);
    QCOMPARE(bill._remind, 2);
    QCOMPARE(bill._next, QDate(2026, 12, 15));
    const RecurringEditorState other = RecurringEditorState::forNew(false, *set, *standing);
    QVERIFY(other._auto);
    const RecurringEditorState s = RecurringEditorState::forItem(only(*set), *set, *standing);
    // The sign is dropped and two decimals are shown, so -1500.5 opens as 1500.50. The category
    // gives the sign back on saving.
    QCOMPARE(s._amount, QStringLiteral("1500.50"));
    // The stored 900 is cut to the largest interval, 365.
    QCOMPARE(s._interval, QStringLiteral("365"));
    // An unknown frequency is kept word for word, though its label reads as monthly.
    QCOMPARE(s._frequency, QStringLiteral("Fortnightly"));
    QCOMPARE(s._remind, 4);
    // The item has no due date, so the editor opens on today.
    QCOMPARE(s._next, QDate(2026, 12, 15));
    QCOMPARE(remindLabel(0), QStringLiteral("On the day"));
    QCOMPARE(remindLabel(1), QStringLiteral("1 day before"));
    QCOMPARE(remindLabel(5), QStringLiteral("5 days before"));
}

void TestRecurringRules::editorSaves_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("wallet");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("outcome"); // the toast, or "amount|name|interval"
    // In the rows that end in a message, only one field is wrong and the others are valid, so the
    // message can have just one cause. An empty name is no fault, since the category's name takes
    // its place.
    QTest::newRow("zero") << "0" << "c1" << "w1" << "" << "1" << "Enter the amount.";
    QTest::newRow("not an amount") << "abc" << "c1" << "w1" << "" << "1" << "Enter the amount.";
    // The amount is worked out as a sum before it is checked: 999999999999.99 + 0.01 is one cent
    // over the limit.
    QTest::newRow("above the largest") << "999999999999.99+0.01" << "c1" << "w1" << "" << "1" << largestAmountMessage();
    // The limit applies to the size of the amount, so a large negative result is refused as well.
    QTest::newRow("below minus the largest") << "0-1000000000000" << "c2" << "w1" << "" << "1" << largestAmountMessage();
    // The limit itself is allowed, and the commas between thousands are ignored.
    QTest::newRow("the largest") << "999,999,999,999.99" << "c2" << "w1" << "Job" << "1" << "999999999999.99|Job|1";
    QTest::newRow("no category") << "50" << "" << "w1" << "" << "1" << "Pick a category.";
    // An id that matches no category is refused like an empty one, because the sign and the
    // default name come from the category.
    QTest::newRow("unknown category") << "50" << "zz" << "w1" << "" << "1" << "Pick a category.";
    QTest::newRow("no wallet") << "50" << "c1" << "" << "" << "1" << "Pick a wallet.";
    // An expense is saved as negative whatever sign was typed, so -50 does not turn into 50. A
    // name of spaces counts as empty and becomes "Rent".
    QTest::newRow("negative typed for an expense") << "-50" << "c1" << "w1" << "  " << "2"
                                                   << "-50.0|Rent|2";
    // The sum gives -15, and an income category makes it 15. The name is trimmed, and an interval
    // that is not a number becomes 1.
    QTest::newRow("any amount for income") << "-20+5" << "c2" << "w1" << " Job " << "x" << "15.0|Job|1";
    // The interval 0 is saved unchanged; it is raised to 1 only when read. A wallet id that
    // matches nothing is accepted, unlike an unknown category.
    QTest::newRow("interval stored as read") << "7" << "c1" << "gone" << "Bin" << "0" << "-7.0|Bin|0";
}

void TestRecurringRules::editorSaves() {
    QFETCH(QString, amount);
    QFETCH(QString, category);
    QFETCH(QString, wallet);
    QFETCH(QString, name);
    QFETCH(QString, interval);
    QFETCH(QString, outcome);
    const auto set = setOf({});
    RecurringEditorState s = RecurringEditorState::forNew(true, *set, *standing);
    s._amount = amount;
    // An empty column leaves the field unset, as if nothing had been picked.
    if (!category.isEmpty()) s._category = category;
    if (!wallet.isEmpty()) s._wallet = wallet;
    s._name = name;
    s._interval = interval;
    // Without an existing record the editor builds a new one. The result is either the message to
    // show or the record to save, never both.
    const auto saved = s.saved(std::nullopt, *set);
    if (const QString* toast = std::get_if<QString>(&saved)) {
        QCOMPARE(*toast, outcome);
        // The checks below need a record, so a row that ends in a message stops here.
        return;
    }
    const Record& r = std::get<Record>(saved);
    QCOMPARE(text(r, "amount") + "|" + text(r, "name") + "|" + text(r, "interval"), outcome);
    // The start date is today, the same day that a new item's next date opens on.
    QCOMPARE(text(r, "startDate"), QStringLiteral("2026-12-15"));
    // The end date and the note are written as null when empty, not left out.
    QCOMPARE(text(r, "endDate"), QStringLiteral("null"));
    QCOMPARE(text(r, "note"), QStringLiteral("null"));
    QCOMPARE(text(r, "remindDaysBefore"), QStringLiteral("2"));
    QCOMPARE(text(r, "walletSyncId"), wallet);
}

void TestRecurringRules::editorKeepsWhatItDoesNotShow() {
    const auto set = setOf({item("'frequency':'Fortnightly','remindDaysBefore':4,'startDate':'2025-01-05',"
                                 "'lastPostedOn':'2026-11-05','eventSyncId':'e1','custom':{'k':1},'endDate':'2027-06-01'")});
    RecurringEditorState s = RecurringEditorState::forItem(only(*set), *set, *standing);
    // The end picker dismissed: the end goes.
    s._end.reset();
    // The item's own data goes in as the base, and that is what carries over keys the editor has
    // no field for, such as "eventSyncId" and "custom". Starting from nothing, as for a new item,
    // would lose them on saving.
    const Record r = std::get<Record>(s.saved(only(*set).data(), *set));
    QCOMPARE(text(r, "frequency"), QStringLiteral("Fortnightly"));
    QCOMPARE(text(r, "remindDaysBefore"), QStringLiteral("4"));
    QCOMPARE(text(r, "startDate"), QStringLiteral("2025-01-05"));
    QCOMPARE(text(r, "lastPostedOn"), QStringLiteral("2026-11-05"));
    QCOMPARE(text(r, "eventSyncId"), QStringLiteral("e1"));
    QCOMPARE(text(r, "endDate"), QStringLiteral("null"));
    // The id stays the same, so saving changes this item and does not add a second one.
    QCOMPARE(text(r, "syncId"), QStringLiteral("r1"));
    QVERIFY(!r.field("custom").isMissing());
}

// These rules need no window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestRecurringRules)
#include "test_recurring_rules.moc"
