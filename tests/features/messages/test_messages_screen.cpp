// The SMS inbox's logic: the date chips' bounds at a day's first and last second (also across London's
// spring change), the search words with the amount part, and, over the demo account with its fixed
// clock, the selection hidden by a filter, batch posting of ready messages only, the tabs and their
// labels, the fee category, and the card's title, chips, amber marks and post label by tab.

#include "core/utils/dates.h"
#include "data/sms/sms_posting.h"
#include "features/messages/message_tile_view_model.h"
#include "features/messages/messages_screen_view_model.h"
#include "fixed_clock.h"
#include "messages_fixture.h"
#include "started_page.h"
#include "wait_until.h"

#include <QSignalSpy>
#include <QTest>

using namespace elmaro;
using namespace elmaro::test;

namespace {

// Parses `extra` first and then writes the id, time and amount over it, so a row can't change
// those three through `extra`. The status is filled in only when the key is absent: an empty or
// null status passes through as given, which the statusForms rows depend on.
OrderedJson messageMap(const QString& id, const QDateTime& at, double amount, const char* extra = "{}") {
    OrderedJson m = jsonOf(extra);
    m["syncId"] = id.toStdString();
    m["receivedAt"] = isoString(at).toStdString();
    m["amount"] = amount;
    if (!m.contains("status")) m["status"] = "Pending";
    return m;
}

// One message in a snapshot of its own: whether the state's filter shows it on `today`.
bool shows(const MessagesScreenState& s, const QDate& today, const QDateTime& at, double amount = -100,
           const char* extra = "{}") {
    // The clock and the `today` passed to the filter come from the same date, so the snapshot and
    // the filter can't disagree about which day it is.
    auto clock = std::make_shared<FixedClock>(today.year(), today.month(), today.day());
    std::vector<StoredRecord> rows{{Kind::pendingMessages, Record::fromJson(messageMap(QStringLiteral("m"), at, amount, extra)),
                                    QStringLiteral("2026-01-01T00:00:00"), false, false}};
    const DataSet::Ptr set = DataSet::fromRecords(std::move(rows), clock);
    const MessageIndex::Ptr index = MessageIndex::of(*set);
    // With a single message in the set the filter can return only none or one, so a size of 1 is
    // the same as "shown".
    return s._filter(*index, today).size() == 1;
}

// Builds local times, because the day bounds are local midnights. Seconds default to 0, so a row
// that says 23:59 means 23:59:00. The rows around 29 March cross a 23-hour day only when the
// process runs in London's zone.
QDateTime at(int y, int m, int d, int h, int mi, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::LocalTime); }

// The fixture's day is 15 December 2026.
const QDateTime noon(QDate(2026, 12, 15), QTime(12, 0), Qt::LocalTime);

// An emptied inbox over the demo account. The constructor's order matters: sources are seeded and
// the demo's messages deleted before a test adds its own, and `wallet` and `category` are looked
// up last, as the ids that `add` gives to a ready message.
struct Inbox : MessagesFixture {
    Inbox() {
        // Seeded before the page starts, so its own seeding writes nothing that could outlive the test.
        waitTask(sms().ensureSources());
        // The demo's own messages go, so every test counts only its own.
        std::vector<RecordKey> keys;
        // The keys are gathered first and deleted in one call, so the loop never walks a list
        // whose records are being removed.
        for (const PendingMessage& m : set().messages()) keys.push_back({Kind::pendingMessages, m.syncId()});
        if (!keys.empty()) waitTask(data().deleteAll(keys));
        wallet = walletId(QStringLiteral("M-Pesa"));
        // Takes the first expense category in the set's order. If there were none, `category`
        // would stay empty and messages added as ready would not count as ready.
        for (const Category& c : set().categories())
            if (c.isExpense()) {
                category = c.syncId();
                break;
            }
    }
    // A message ready to post unless `ready` is false (then it lacks a category).
    QString add(const QString& id, double amount, bool ready = true, const QDateTime& when = noon,
                const char* extra = "{}") {
        // Ids given in `extra` win over the fixture's own, so a test can name a wallet or category
        // that doesn't exist. `ready` = false leaves out only the category; the wallet is still
        // filled in.
        OrderedJson m = messageMap(id, when, amount, extra);
        if (!m.contains("walletSyncId")) m["walletSyncId"] = wallet.toStdString();
        if (ready && !m.contains("categorySyncId")) m["categorySyncId"] = category.toStdString();
        return save(Kind::pendingMessages, m);
    }
    // Looks the message up anew on each call, so it can be polled inside waitUntil. A message that
    // is gone gives an empty string, which fails a comparison instead of dereferencing nothing.
    QString status(const QString& id) { return message(id) ? message(id)->status() : QString(); }
    QString wallet, category;
};

// Keeps the list's order, so comparing the result checks the order of the messages as well as
// which ones are there.
QStringList ids(const QList<PendingMessage>& messages) {
    QStringList out;
    for (const PendingMessage& m : messages) out << m.syncId();
    return out;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it, row by row, from the slot of the same
// name ending in `_data`. The tests down to statusForms work on a bare MessagesScreenState; from
// hiddenSelectionIsNeitherCountedNorActedOn on, each run builds its own Inbox, so rows don't share
// records.
class TestMessagesScreen : public QObject {
    Q_OBJECT

private slots:
    // Most rows sit just inside or just outside a lower bound. A span of N days counts today as
    // one of them, so on 15 December "7d" starts on 9 December (15 - 6) and "30d" on 16 November
    // (29 days back), both at 00:00.
    void dateBounds_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDateTime>("received");
        QTest::addColumn<bool>("shown");
        const QDate dec15(2026, 12, 15);
        // Qt Test stores a plain string literal in a row as a QString, so it fits the column's
        // type without a conversion here.
        QTest::newRow("today from 00:00") << "today" << dec15 << at(2026, 12, 15, 0, 0) << true;
        QTest::newRow("today, not yesterday 23:59:59") << "today" << dec15 << at(2026, 12, 14, 23, 59, 59) << false;
        QTest::newRow("7 days: six days ago 00:00") << "7d" << dec15 << at(2026, 12, 9, 0, 0) << true;
        QTest::newRow("7 days: seven days ago 23:59") << "7d" << dec15 << at(2026, 12, 8, 23, 59) << false;
        QTest::newRow("30 days: 29 days ago 00:00") << "30d" << dec15 << at(2026, 11, 16, 0, 0) << true;
        QTest::newRow("30 days: 30 days ago 23:59:59") << "30d" << dec15 << at(2026, 11, 15, 23, 59, 59) << false;
        QTest::newRow("month: the first 00:00") << "month" << dec15 << at(2026, 12, 1, 0, 0) << true;
        QTest::newRow("month: last month's last 23:59") << "month" << dec15 << at(2026, 11, 30, 23, 59) << false;
        QTest::newRow("any date: years ago") << "all" << dec15 << at(2001, 1, 1, 8, 0) << true;
        // The day keys limit only how old a message may be. A bound at the present moment, such as
        // noon, would wrongly hide this one.
        QTest::newRow("no upper bound: later today") << "7d" << dec15 << at(2026, 12, 15, 23, 0) << true;
        // London moved its clocks on 29 March 2026: the days before it are still whole calendar days.
        const QDate mar31(2026, 3, 31);
        // Six calendar days before 31 March is 25 March at 00:00. Counting back 6 x 24 hours from
        // midnight would cross the 23-hour day and land on 24 March at 23:00, letting in the 23:30
        // message of the next row. The 30-day pair below sets the same trap at 1 March.
        QTest::newRow("7 days over the change: 25 Mar 00:00") << "7d" << mar31 << at(2026, 3, 25, 0, 0) << true;
        QTest::newRow("7 days over the change: 24 Mar 23:30") << "7d" << mar31 << at(2026, 3, 24, 23, 30) << false;
        QTest::newRow("30 days over the change: 2 Mar 00:00") << "30d" << mar31 << at(2026, 3, 2, 0, 0) << true;
        QTest::newRow("30 days over the change: 1 Mar 23:30") << "30d" << mar31 << at(2026, 3, 1, 23, 30) << false;
    }
    void dateBounds() {
        QFETCH(QString, key);
        QFETCH(QDate, today);
        QFETCH(QDateTime, received);
        QFETCH(bool, shown);
        // The other fields keep their defaults and the message is Pending, so the date key alone
        // decides the result.
        MessagesScreenState s;
        s._dateKey = key;
        QCOMPARE(shows(s, today, received), shown);
    }

    // Both ends of a custom range are whole days and both are included. The first four rows stand
    // one second apart at each end: 00:00:00 of the first day is in and the second before is out;
    // 23:59:59 of the last day is in and the second after is out.
    void customRange_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QDateTime>("received");
        QTest::addColumn<bool>("shown");
        const QDate mar3(2026, 3, 3), mar9(2026, 3, 9);
        QTest::newRow("the first day at 00:00") << mar3 << mar9 << at(2026, 3, 3, 0, 0) << true;
        QTest::newRow("the day before at 23:59:59") << mar3 << mar9 << at(2026, 3, 2, 23, 59, 59) << false;
        QTest::newRow("the last day at 23:59:59") << mar3 << mar9 << at(2026, 3, 9, 23, 59, 59) << true;
        QTest::newRow("the day after at 00:00") << mar3 << mar9 << at(2026, 3, 10, 0, 0) << false;
        // The day of London's change has 23 hours; it still ends at 23:59:59.
        QTest::newRow("a short day ends at 23:59:59")
            << QDate(2026, 3, 29) << QDate(2026, 3, 29) << at(2026, 3, 29, 23, 59, 59) << true;
        // Midnight on 29 March plus 24 hours would be 01:00 on 30 March in London, so an end
        // worked out in hours would let this message in.
        QTest::newRow("and the next day is out")
            << QDate(2026, 3, 29) << QDate(2026, 3, 29) << at(2026, 3, 30, 0, 0) << false;
    }
    void customRange() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QDateTime, received);
        QFETCH(bool, shown);
        MessagesScreenState s;
        s._dateKey = QStringLiteral("custom");
        s._customRange = MessagesScreenState::Range{from, to};
        // Today is given as a day in December, far from the ranges in March, so a result that
        // leaned on today would show up here.
        QCOMPARE(shows(s, QDate(2026, 12, 15), received), shown);
    }

    // The custom chip is the last one. Its label turns into the dates only when both conditions
    // hold: a range is set and "custom" is the chosen key. The test adds them one at a time and
    // then takes the range away again.
    void customChipLabel() {
        MessagesScreenState s;
        QCOMPARE(s.chips().back().label, QStringLiteral("Pick dates\u2026"));
        s._customRange = MessagesScreenState::Range{QDate(2026, 3, 3), QDate(2026, 3, 9)};
        QCOMPARE(s.chips().back().label, QStringLiteral("Pick dates\u2026")); // held, but not chosen
        s._dateKey = QStringLiteral("custom");
        QCOMPARE(s.chips().back().label, QStringLiteral("3 Mar \u2013 9 Mar"));
        QStringList labels;
        for (const DateChip& c : s.chips()) labels << c.label;
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the macro.
        QCOMPARE(labels, (QStringList{"Any date", "Today", "7 days", "30 days", "This month", "3 Mar \u2013 9 Mar"}));
        // Without a range "custom" has no bounds.
        s._customRange.reset();
        QVERIFY(shows(s, QDate(2026, 12, 15), at(2001, 1, 1, 0, 0)));
    }

    // The amount is searched as a whole number, rounded and without its sign: -1499.6 becomes
    // 1500. So "1500" and its part "150" match, while "1499" and "-1500" do not.
    void searchWords_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1500 finds -1,499.6") << "1500" << -1499.6 << true;
        QTest::newRow("150 finds it too") << "150" << -1499.6 << true;
        // The search is split on any white space, tabs included, and the blanks at both ends make
        // no empty words. Case is ignored.
        QTest::newRow("both words") << "  SHOP\t1500 " << -1499.6 << true;
        QTest::newRow("both words, in any order") << "1500 corner" << -1499.6 << true;
        // Every word must be found: "shop" is there, but 1600 is not in the amount or any text, so
        // the message is hidden.
        QTest::newRow("one word missing") << "shop 1600" << -1499.6 << false;
        QTest::newRow("a minus sign never matches the amount") << "-1500" << -1499.6 << false;
        QTest::newRow("the decimals are not part of it") << "1499" << -1499.6 << false;
        // From here on each row finds its word in a different text field, with an amount of 20
        // that none of the words could match.
        QTest::newRow("the phone") << "0712" << 20.0 << true;
        QTest::newRow("the reference, any case") << "qab1cd" << 20.0 << true;
        QTest::newRow("the sender") << "mpesa" << 20.0 << true;
        QTest::newRow("the body") << "thanks" << 20.0 << true;
    }
    void searchWords() {
        QFETCH(QString, search);
        QFETCH(double, amount);
        QFETCH(bool, shown);
        MessagesScreenState s;
        s._search = search;
        // All rows search this same message; only the words and the amount change.
        QCOMPARE(shows(s, QDate(2026, 12, 15), noon, amount,
                       "{'counterparty':'Corner Shop','phone':'0712345678','reference':'QAB1CD2EF4','sender':'MPESA',"
                       "'body':'Thanks for shopping'}"),
                 shown);
    }

    // The search text is lower-cased byte by byte when it is plain ASCII; every other form must read alike.
    void searchTextForms_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("shown");
        // É takes two bytes in UTF-8, so lowering only the bytes A to Z would leave it a capital
        // and "kafé" would not be found. This text has to go through full Unicode lower-casing.
        QTest::newRow("letters beyond ASCII, any case") << QStringLiteral("kafé") << QStringLiteral("{'body':'Malipo KAFÉ'}") << true;
        QTest::newRow("beyond ASCII, typed in capitals") << QStringLiteral("ÉCOLE") << QStringLiteral("{'counterparty':'école'}") << true;
        // The doubled backslash puts the two characters \n into the JSON text, which stand for one
        // line break once parsed. The word "TWO" after it must be found, while the next row
        // searches for the backslash and the letter themselves, which the parsed body doesn't
        // contain.
        QTest::newRow("an escaped text") << QStringLiteral("two") << QStringLiteral("{'body':'one\\nTWO'}") << true;
        QTest::newRow("an escaped text holds no escape") << QStringLiteral("\\n") << QStringLiteral("{'body':'one\\nTWO'}") << false;
        // The phone has no quotes here, so it is a JSON number; its digits must still be
        // searchable as text.
        QTest::newRow("a phone written as a number") << QStringLiteral("7123") << QStringLiteral("{'phone':712345678}") << true;
        QTest::newRow("a null part is no text") << QStringLiteral("null") << QStringLiteral("{'sender':null}") << false;
    }
    void searchTextForms() {
        QFETCH(QString, search);
        QFETCH(QString, extra);
        QFETCH(bool, shown);
        MessagesScreenState s;
        s._search = search;
        // The array is named so that the pointer handed to `shows` stays valid while the text is
        // parsed.
        const QByteArray json = extra.toUtf8();
        QCOMPARE(shows(s, QDate(2026, 12, 15), noon, 20.0, json.constData()), shown);
    }

    // A missing value falls back to Pending, but a status that is present is compared with its
    // exact case. So "posted" is on neither the Posted nor the Pending tab, rather than being
    // taken for one of them.
    void statusForms_data() {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("shown");
        QTest::newRow("empty reads as Pending") << QStringLiteral("{'status':''}") << MessagesScreenState::pending << true;
        QTest::newRow("null reads as Pending") << QStringLiteral("{'status':null}") << MessagesScreenState::pending << true;
        QTest::newRow("Posted") << QStringLiteral("{'status':'Posted'}") << MessagesScreenState::posted << true;
        QTest::newRow("Ignored") << QStringLiteral("{'status':'Ignored'}") << MessagesScreenState::ignored << true;
        QTest::newRow("posted in lower case is no tab's") << QStringLiteral("{'status':'posted'}") << MessagesScreenState::posted << false;
        QTest::newRow("nor the review's") << QStringLiteral("{'status':'posted'}") << MessagesScreenState::pending << false;
    }
    void statusForms() {
        QFETCH(QString, extra);
        QFETCH(QString, tab);
        QFETCH(bool, shown);
        MessagesScreenState s;
        s._tab = tab;
        const QByteArray json = extra.toUtf8();
        QCOMPARE(shows(s, QDate(2026, 12, 15), noon, 20.0, json.constData()), shown);
    }

    // The selection is stored by id, apart from the filter. Counts, labels and actions use only
    // the selected messages that are also shown: three selected and one shown by "alpha" gives
    // "Post 1", and ignoring changes only that one.
    void hiddenSelectionIsNeitherCountedNorActedOn() {
        Inbox f;
        f.add(QStringLiteral("a"), -100, true, noon, "{'counterparty':'Alpha'}");
        f.add(QStringLiteral("b"), -200, true, noon.addSecs(-60), "{'counterparty':'Beta'}");
        f.add(QStringLiteral("c"), -300, true, noon.addSecs(-120), "{'counterparty':'Gamma'}");
        MessagesScreenViewModel vm(f.services());
        QCOMPARE(vm.shownCount(), 3);
        QCOMPARE(vm.selectAllLabel(), QStringLiteral("Select all (3)"));
        vm.toggleAll();
        QCOMPARE(vm.selectAllLabel(), QStringLiteral("Clear selection"));
        QCOMPARE(vm.selectedLabel(), QStringLiteral("3 selected"));
        vm.setSearch(QStringLiteral("alpha"));
        QCOMPARE(vm.shownCount(), 1);
        QCOMPARE(vm.selectedCount(), 1);
        QCOMPARE(vm.postLabel(), QStringLiteral("Post 1"));
        QCOMPARE(vm.state()._selection.size(), 3); // the hidden ones stay selected
        vm.ignoreSelected();
        // The change is saved asynchronously, so the test waits for "a" first. Only then does it
        // mean anything that "b" and "c" are still Pending.
        QVERIFY(waitUntil([&] { return f.status(QStringLiteral("a")) == QStringLiteral("Ignored"); }));
        QCOMPARE(f.status(QStringLiteral("b")), QStringLiteral("Pending"));
        QCOMPARE(f.status(QStringLiteral("c")), QStringLiteral("Pending"));
        QVERIFY(waitUntil([&] { return f.toasts.contains(QStringLiteral("Ignored 1.")); }));
        // The action empties the whole selection, hidden ids included, so "b" and "c" do not come
        // back selected when the search is cleared.
        QVERIFY(vm.state()._selection.isEmpty());
    }

    // The word "shown" appears whenever a filter is set, even if it hides nothing: the "today" row
    // still shows both messages and says "Select all shown (2)". A search of blanks holds no words
    // and so counts as no filter.
    void selectAllLabels_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("dateKey");
        QTest::addColumn<QString>("label");
        QTest::newRow("no filter") << "" << "all" << "Select all (2)";
        QTest::newRow("a blank search is no filter") << "   " << "all" << "Select all (2)";
        QTest::newRow("a search") << "beta" << "all" << "Select all shown (1)";
        QTest::newRow("a date filter, empty search") << "" << "today" << "Select all shown (2)";
    }
    void selectAllLabels() {
        QFETCH(QString, search);
        QFETCH(QString, dateKey);
        QFETCH(QString, label);
        Inbox f;
        f.add(QStringLiteral("a"), -100, true, noon, "{'counterparty':'Alpha'}");
        f.add(QStringLiteral("b"), -200, true, noon, "{'counterparty':'Beta'}");
        MessagesScreenViewModel vm(f.services());
        vm.setSearch(search);
        vm._pickRange(dateKey);
        QCOMPARE(vm.selectAllLabel(), label);
    }

    // The post label counts what is selected, not what can be posted: it says 3 although "b" has
    // no category. Posting then skips "b", and the toast gives the number really posted, 2.
    void postsTheReadyOnesOnly() {
        Inbox f;
        f.add(QStringLiteral("a"), -100);
        f.add(QStringLiteral("b"), -200, false);
        f.add(QStringLiteral("c"), -300);
        MessagesScreenViewModel vm(f.services());
        for (const char* id : {"a", "b", "c"}) vm.toggle(QString::fromLatin1(id));
        QCOMPARE(vm.postLabel(), QStringLiteral("Post 3"));
        vm.postSelected();
        QVERIFY(waitUntil([&] { return f.toasts.contains(QStringLiteral("Posted 2 messages.")); }));
        QCOMPARE(f.status(QStringLiteral("a")), QStringLiteral("Posted"));
        QCOMPARE(f.status(QStringLiteral("b")), QStringLiteral("Pending"));
        QCOMPARE(f.status(QStringLiteral("c")), QStringLiteral("Posted"));
        // The message that was skipped is unselected too, which is why the bar goes away although
        // "b" is still in the list.
        QVERIFY(vm.state()._selection.isEmpty());
        QCOMPARE(ids(vm.shownMessages()), QStringList{QStringLiteral("b")});
        QVERIFY(!vm.barShown());
        // From its card one ready message; a message that is not ready posts nothing.
        f.add(QStringLiteral("d"), -50);
        // Posting from a card takes the id directly and needs no selection. Its toast uses the
        // singular, so the earlier "Posted 2 messages." can't satisfy this wait.
        vm.postOne(QStringLiteral("d"));
        QVERIFY(waitUntil([&] { return f.toasts.contains(QStringLiteral("Posted 1 message.")); }));
        // The count is taken after "d" is posted and compared after the toast for "b", so an equal
        // count means that the refused attempt wrote no transaction.
        const int saved = f.count(Kind::transactions);
        vm.postOne(QStringLiteral("b"));
        QVERIFY(waitUntil([&] { return f.toasts.contains(MessagesScreenViewModel::notReadyText); }));
        QCOMPARE(f.count(Kind::transactions), saved);
    }

    // A message whose amount or fee no record may hold stays pending from the card and from the selection
    // bar, and its card says why; the one ready beside it is posted.
    void amountBeyondTheLargestStaysPending_data() {
        // The limit is 999,999,999,999.99 and ignores the sign; the second row is only 0.01 above
        // it. The last two rows check that a fee alone can block a message and that a transfer is
        // held to the same limit.
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("extra");
        QTest::newRow("amount -1e17") << -1e17 << "{}";
        QTest::newRow("amount just above") << 1000000000000.0 << "{}";
        QTest::newRow("fee 1e15") << -100.0 << "{'fee':1e15}";
        QTest::newRow("transfer of 1e13") << -1e13 << "{'kind':'transfer','toWalletSyncId':'pot'}";
    }
    void amountBeyondTheLargestStaysPending() {
        QFETCH(double, amount);
        QFETCH(QString, extra);
        Inbox f;
        // Only the transfer row uses this wallet, but it must exist there, or the missing other
        // side could be what blocks the message instead of its amount.
        f.save(Kind::wallets, jsonOf("{'syncId':'pot','name':'Savings pot','type':'Savings'}"));
        f.add(QStringLiteral("huge"), amount, true, noon, extra.toUtf8().constData());
        f.add(QStringLiteral("fine"), -100);
        // The demo account may bring records of its own, so the test compares with these starting
        // counts and not with fixed numbers.
        const int transactions = f.count(Kind::transactions), transfers = f.count(Kind::transfers);
        test::StartedPage<MessageTileViewModel> tile(f.services(), f.app->ui());
        tile.setTab(QStringLiteral("Pending"));
        tile.setSyncId(QStringLiteral("huge"));
        QVERIFY(!tile.canPost());
        QCOMPARE(tile.postLabel(), QStringLiteral("Needs amount"));
        // The expected text comes from the same function for the card and the toast, so the two
        // must agree word for word. The check for the written limit below keeps that text from
        // being just anything.
        const QString problem = *amountProblem(*f.message(QStringLiteral("huge")));
        QCOMPARE(tile.problemText(), problem);
        QVERIFY(problem.contains(QStringLiteral("999,999,999,999.99")));

        MessagesScreenViewModel vm(f.services());
        vm.postOne(QStringLiteral("huge"));
        QVERIFY(waitUntil([&] { return f.toasts.contains(problem); }));
        vm.toggle(QStringLiteral("huge"));
        vm.toggle(QStringLiteral("fine"));
        vm.postSelected();
        QVERIFY(waitUntil([&] { return f.toasts.contains(QStringLiteral("Posted 1 message.")); }));
        QCOMPARE(f.status(QStringLiteral("huge")), QStringLiteral("Pending"));
        QCOMPARE(f.status(QStringLiteral("fine")), QStringLiteral("Posted"));
        // "fine" has no fee and so adds exactly one transaction. The unchanged transfer count
        // matters for the transfer row, where posting "huge" would have added there instead.
        QCOMPARE(f.count(Kind::transactions), transactions + 1);
        QCOMPARE(f.count(Kind::transfers), transfers);
        // Edited down to the largest amount, it posts.
        OrderedJson m = f.message(QStringLiteral("huge"))->data().toJson();
        // The largest amount is itself allowed. The fee is set to 0 as well because in one row the
        // fee was the obstacle. The rest of the message is saved as it was, and the card opened
        // earlier must pick up the change by itself.
        m["amount"] = -999999999999.99;
        m["fee"] = 0;
        f.save(Kind::pendingMessages, m);
        QVERIFY(waitUntil([&] { return tile.canPost() && tile.problemText().isEmpty(); }));
    }

    // A fee is posted as a transaction of its own. Its category is an expense category whose name
    // suggests fees, here "Bank charges"; without one it takes the message's own category. An
    // income category is passed over even when it is named "Fees".
    void feeCategory_data() {
        QTest::addColumn<QString>("expenseName");
        QTest::addColumn<bool>("expected");
        QTest::newRow("an expense category named Bank charges") << "Bank charges" << true;
        QTest::newRow("only the income one named Fees") << "" << false;
    }
    void feeCategory() {
        QFETCH(QString, expenseName);
        QFETCH(bool, expected);
        Inbox f;
        // The demo's own fee-like categories go first, so only these two count.
        std::vector<RecordKey> keys;
        // This runs after Inbox has chosen `category`, so that category must not have such a name
        // itself: it would be deleted here, and the message below would no longer be ready to
        // post.
        for (const Category& c : f.set().categories()) {
            const QString n = c.name().toLower();
            if (n.contains(QStringLiteral("fee")) || n.contains(QStringLiteral("charge")))
                keys.push_back({Kind::categories, c.syncId()});
        }
        if (!keys.empty()) waitTask(f.data().deleteAll(keys));
        f.save(Kind::categories, jsonOf("{'syncId':'fees-income','name':'Fees','type':'Income'}"));
        if (!expenseName.isEmpty()) {
            OrderedJson c = jsonOf("{'syncId':'bank-charges','type':'Expense'}");
            c["name"] = expenseName.toStdString();
            f.save(Kind::categories, c);
        }
        f.add(QStringLiteral("fee"), -1000, true, noon, "{'fee':33}");
        MessagesScreenViewModel vm(f.services());
        vm.postOne(QStringLiteral("fee"));
        QVERIFY(waitUntil([&] { return f.toasts.contains(QStringLiteral("Posted 1 message.")); }));
        QStringList feeCategories;
        // The fee transaction is recognised by its amount alone, -33, beside the -1000 of the
        // message. Comparing with a list of one also checks that the fee was posted once only.
        for (const Txn& t : f.set().transactions().toList())
            if (t.amount() == -33) feeCategories << t.categorySyncId().value_or(QString());
        QCOMPARE(feeCategories, QStringList{expected ? QStringLiteral("bank-charges") : f.category});
    }

    // Walks one view model through all three tabs. It is made while the inbox is still empty, so
    // the labels and counts after each `add` also check that it follows later saves.
    void tabsAndTheirTexts() {
        Inbox f;
        MessagesScreenViewModel vm(f.services());
        QCOMPARE(vm.tabItems().first().toMap().value("label").toString(), QStringLiteral("Review 0"));
        QCOMPARE(vm.emptyTitle(), QStringLiteral("Nothing to review"));
        QCOMPARE(vm.emptyMessage(), QStringLiteral("New M-Pesa and bank messages appear here, ready to post."));
        f.add(QStringLiteral("a"), -100, true, noon, "{'counterparty':'Alpha'}");
        f.add(QStringLiteral("b"), -100, true, noon, "{'counterparty':'Beta'}");
        f.add(QStringLiteral("i1"), -100, true, noon, "{'status':'Ignored'}");
        f.add(QStringLiteral("i2"), -100, true, noon, "{'status':'Ignored'}");
        f.add(QStringLiteral("none"), -100, true, noon, "{}");
        // "a", "b" and "none" are pending; the two ignored messages are not counted, so the label
        // says 3.
        QCOMPARE(vm.tabItems().first().toMap().value("label").toString(), QStringLiteral("Review 3"));
        // The count is of every pending message, whatever the filter shows.
        vm.setSearch(QStringLiteral("alpha"));
        vm._pickRange(QStringLiteral("today"));
        QCOMPARE(vm.shownCount(), 1);
        QCOMPARE(vm.pendingCount(), 3);
        // When a filter leaves nothing, only the title changes; the text under it stays that of
        // the tab.
        vm.setSearch(QStringLiteral("nobody"));
        QCOMPARE(vm.emptyTitle(), QStringLiteral("No messages match"));
        QCOMPARE(vm.emptyMessage(), QStringLiteral("New M-Pesa and bank messages appear here, ready to post."));
        // The search and the date are cleared so that the counts and empty titles from here on
        // belong to whole tabs, not to filtered ones.
        vm.setSearch(QString());
        vm._pickRange(QStringLiteral("all"));
        // Something must be selected before the tab changes, or the empty selection checked on
        // Posted would prove nothing.
        vm.toggle(QStringLiteral("a"));
        QCOMPARE(vm.selectedCount(), 1);
        vm.chooseTab(QStringLiteral("Posted"));
        QVERIFY(vm.state()._selection.isEmpty());
        QVERIFY(!vm.selectAllShown());
        QVERIFY(!vm.barShown());
        QCOMPARE(vm.emptyTitle(), QStringLiteral("Nothing posted yet"));
        QCOMPARE(vm.emptyMessage(), QString());
        vm.toggle(QStringLiteral("a")); // cards on Posted cannot be selected
        QVERIFY(vm.state()._selection.isEmpty());
        vm.chooseTab(QStringLiteral("Ignored"));
        QCOMPARE(vm.shownCount(), 2);
        vm.toggleAll();
        QCOMPARE(vm.restoreLabel(), QStringLiteral("Restore 2"));
        vm.restoreSelected();
        // Restoring a selection names the number, while the single-card actions further down say
        // only "Ignored." and "Back in the inbox.", so each wait looks for a text of its own.
        QVERIFY(waitUntil([&] { return f.toasts.contains(QStringLiteral("2 back in the inbox.")); }));
        QCOMPARE(vm.emptyTitle(), QStringLiteral("Nothing ignored yet"));
        vm.chooseTab(QStringLiteral("Pending"));
        vm.ignoreOne(QStringLiteral("a"));
        QVERIFY(waitUntil([&] { return f.toasts.contains(QStringLiteral("Ignored.")); }));
        QCOMPARE(f.status(QStringLiteral("a")), QStringLiteral("Ignored"));
        vm.chooseTab(QStringLiteral("Ignored"));
        vm.restoreOne(QStringLiteral("a"));
        QVERIFY(waitUntil([&] { return f.toasts.contains(QStringLiteral("Back in the inbox.")); }));
    }

    // Saves must reach the list as changed or removed rows. A model reset would make an attached
    // view throw away its items and lose its place.
    void cardsFollowSavesWithoutAReset() {
        Inbox f;
        f.add(QStringLiteral("a"), -100);
        f.add(QStringLiteral("b"), -200, true, noon.addSecs(-60));
        MessagesScreenViewModel vm(f.services());
        MessageListModel& cards = *vm.cards();
        QCOMPARE(cards.count(), 2);
        int resets = 0, removed = 0, changedRows = 0;
        // The signals are connected only once both cards are there, so whatever the model sent
        // while filling up is not counted.
        connect(&cards, &QAbstractItemModel::modelReset, this, [&] { ++resets; });
        // Qt gives the first and last removed row, both included, so the number is last - first +
        // 1: removing row 0 alone gives 0 - 0 + 1 = 1.
        connect(&cards, &QAbstractItemModel::rowsRemoved, this, [&](const QModelIndex&, int a, int b) { removed += b - a + 1; });
        connect(&cards, &QAbstractItemModel::dataChanged, this, [&] { ++changedRows; });
        OrderedJson b = f.message(QStringLiteral("b"))->data().toJson();
        b["note"] = "changed";
        f.save(Kind::pendingMessages, b);
        // There is no wait here: the card must already have changed when `save` returns. The
        // counter counts signals, so one saved message must send exactly one.
        QCOMPARE(changedRows, 1);
        // An ignored message leaves the Pending tab, so its card has to be removed and not just
        // redrawn.
        vm.ignoreOne(QStringLiteral("a"));
        QVERIFY(waitUntil([&] { return cards.count() == 1; }));
        QCOMPARE(removed, 1);
        QCOMPARE(resets, 0);
        QCOMPARE(cards.data(cards.index(0), MessageListModel::SyncIdRole).toString(), QStringLiteral("b"));
    }

    // The title is the counterparty, else the label of the kind, else "Message". The subtitle
    // starts with the kind, using its raw text when it has no label, and a missing part leaves no
    // separator behind: without a kind it begins directly with the date.
    void cardTexts_data() {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitleStart");
        QTest::addColumn<QString>("fee");
        QTest::newRow("till without counterparty") << "{'kind':'till','sender':'MPESA'}" << -350.0 << "Buy goods"
                                                   << "Buy goods \u00B7 15 Dec 2026, 12:00 \u00B7 MPESA" << "";
        QTest::newRow("a kind without label") << "{'kind':'bonus'}" << 10.0 << "Message" << "bonus \u00B7 " << "";
        QTest::newRow("no kind at all") << "{}" << 10.0 << "Message" << "15 Dec 2026, 12:00" << "";
        // Markup in a name comes through as written, neither stripped nor escaped, so how it is
        // drawn is left to the view.
        QTest::newRow("a counterparty and a fee") << "{'kind':'sent','counterparty':'<b>Gamma</b>','fee':33}" << -500.0
                                                  << "<b>Gamma</b>" << "Sent" << "+ KES 33 fee";
    }
    void cardTexts() {
        QFETCH(QString, extra);
        QFETCH(double, amount);
        QFETCH(QString, title);
        QFETCH(QString, subtitleStart);
        QFETCH(QString, fee);
        Inbox f;
        f.add(QStringLiteral("m"), amount, true, noon, extra.toUtf8().constData());
        test::StartedPage<MessageTileViewModel> tile(f.services(), f.app->ui());
        tile.setTab(QStringLiteral("Pending"));
        tile.setSyncId(QStringLiteral("m"));
        QCOMPARE(tile.title(), title);
        // Only the start is compared, so a row can leave out the parts it isn't about. On failure
        // the whole subtitle is printed.
        QVERIFY2(tile.subtitle().startsWith(subtitleStart), qPrintable(tile.subtitle()));
        QCOMPARE(tile.feeText(), fee);
    }

    // The sign gives the direction as seen from the message's own wallet: at +2000 the other
    // wallet is where the money came from, at -2000 where it went.
    void transferChips_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("chip");
        QTest::newRow("money in") << 2000.0 << "From Savings pot";
        QTest::newRow("money out") << -2000.0 << "To Savings pot";
    }
    void transferChips() {
        QFETCH(double, amount);
        QFETCH(QString, chip);
        Inbox f;
        f.save(Kind::wallets, jsonOf("{'syncId':'pot','name':'Savings pot','type':'Savings'}"));
        // Added without a category on purpose: a transfer needs none, so its label is "Post" and
        // its category chip is empty.
        f.add(QStringLiteral("t"), amount, false, noon, "{'kind':'transfer','toWalletSyncId':'pot'}");
        test::StartedPage<MessageTileViewModel> tile(f.services(), f.app->ui());
        tile.setTab(QStringLiteral("Pending"));
        tile.setSyncId(QStringLiteral("t"));
        QVERIFY(tile.isTransfer());
        QCOMPARE(tile.otherWalletLabel(), chip);
        // Money between own wallets is neither gained nor spent, so the sign is 0 and both rows
        // show the same amount, "KES 2,000", in the transfer's own colour.
        QCOMPARE(tile.amountSign(), 0);
        QCOMPARE(tile.amountText(), QStringLiteral("KES 2,000"));
        QCOMPARE(tile.directionColor(), QColor::fromRgba(0xFF1F78B4));
        QCOMPARE(tile.categoryLabel(), QString());
        QCOMPARE(tile.postLabel(), QStringLiteral("Post"));
        // The other side's sheet: "Not a transfer" first, never the own wallet, no archived wallet.
        f.save(Kind::wallets, jsonOf("{'syncId':'old','name':'Old box','isArchived':true}"));
        QStringList rows;
        // True asks for the other side's wallets, false for the message's own. The first entry of
        // the other side has an empty id, and choosing it ends the transfer. The own side has no
        // such entry, so its wallet can be changed but not cleared from the sheet.
        for (const QVariant& r : tile.walletOptions(true)) rows << r.toMap().value("syncId").toString();
        QCOMPARE(rows.first(), QString());
        QVERIFY(!rows.contains(f.wallet));
        QVERIFY(!rows.contains(QStringLiteral("old")));
        QVERIFY(rows.contains(QStringLiteral("pot")));
        QStringList own;
        for (const QVariant& r : tile.walletOptions(false)) own << r.toMap().value("syncId").toString();
        QVERIFY(own.contains(f.wallet));
        QVERIFY(!own.contains(QStringLiteral("old")));
        QVERIFY(!own.contains(QString()));
        // Not a transfer: red by the sign (or green), and the category chip in amber.
        tile.chooseWallet(true, QString());
        QVERIFY(waitUntil([&] { return !tile.isTransfer(); }));
        // The empty id is stored as null and not as an empty string. With the other wallet gone,
        // the message is an ordinary one again and lacks the category it could do without as a
        // transfer.
        QVERIFY(f.message(QStringLiteral("t"))->data().field("toWalletSyncId").type == JsonField::Type::Null);
        QCOMPARE(tile.directionColor(), QColor::fromRgba(amount > 0 ? 0xFF16C172 : 0xFFEF6F6C));
        QCOMPARE(tile.categoryLabel(), QStringLiteral("Category?"));
        QVERIFY(tile.categoryAmber());
        QCOMPARE(tile.postLabel(), QStringLiteral("Needs category"));
    }

    // An id that leads to no record counts as missing. The message starts with a real category and
    // an unknown wallet; once the wallet is chosen, the category is deleted beneath it, and the
    // label goes from "Needs wallet" to "Post" to "Needs category".
    void aDeletedCategoryNeedsOne() {
        Inbox f;
        f.save(Kind::categories, jsonOf("{'syncId':'gone','name':'Snacks','icon':'x','type':'Expense'}"));
        f.add(QStringLiteral("m"), -80, false, noon, "{'categorySyncId':'gone','walletSyncId':'nowhere'}");
        test::StartedPage<MessageTileViewModel> tile(f.services(), f.app->ui());
        tile.setTab(QStringLiteral("Pending"));
        tile.setSyncId(QStringLiteral("m"));
        QCOMPARE(tile.categoryLabel(), QStringLiteral("x Snacks"));
        QCOMPARE(tile.walletLabel(), QStringLiteral("Wallet?"));
        QVERIFY(tile.walletAmber());
        QCOMPARE(tile.postLabel(), QStringLiteral("Needs wallet"));
        tile.chooseWallet(false, f.wallet);
        QVERIFY(waitUntil([&] { return tile.postLabel() == QStringLiteral("Post"); }));
        QVERIFY(!tile.walletAmber());
        // The message itself isn't touched and still holds the id "gone". The card has to notice
        // that the category behind it has disappeared.
        waitTask(f.data().deleteRecord(Kind::categories, QStringLiteral("gone")));
        QCOMPARE(tile.categoryLabel(), QStringLiteral("Category?"));
        QVERIFY(tile.categoryAmber());
        QCOMPARE(tile.postLabel(), QStringLiteral("Needs category"));
        QVERIFY(!tile.canPost());
        tile._update({{QStringLiteral("categorySyncId"), f.category}});
        QVERIFY(waitUntil([&] { return tile.postLabel() == QStringLiteral("Post"); }));
        QVERIFY(tile.canPost());
        // Keys the card does not read survive its saves.
        QCOMPARE(f.message(QStringLiteral("m"))->data().field("status").text, std::string("Pending"));
    }

    // The tab decides what a card offers: Pending can be ignored or posted, Ignored can be
    // restored, and Posted offers no action and can't be selected.
    void cardByTab_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("post");
        QTest::newRow("Pending") << "Pending" << true << true << false << true;
        QTest::newRow("Posted") << "Posted" << false << false << false << false;
        QTest::newRow("Ignored") << "Ignored" << true << false << true << false;
    }
    void cardByTab() {
        QFETCH(QString, tab);
        QFETCH(bool, selectable);
        QFETCH(bool, ignore);
        QFETCH(bool, restore);
        QFETCH(bool, post);
        Inbox f;
        OrderedJson extra = jsonOf("{}");
        extra["status"] = tab.toStdString();
        // The status is made to match the tab, so the message is one that the tab would really
        // list. The dumped text lives until the end of this statement, long enough for `add` to
        // parse it.
        f.add(QStringLiteral("m"), -80, true, noon, extra.dump().c_str());
        test::StartedPage<MessageTileViewModel> tile(f.services(), f.app->ui());
        tile.setTab(tab);
        tile.setSyncId(QStringLiteral("m"));
        QCOMPARE(tile.selectable(), selectable);
        QCOMPARE(tile.showIgnore(), ignore);
        QCOMPARE(tile.showRestore(), restore);
        QCOMPARE(tile.showPost(), post);
        QCOMPARE(tile.posted(), tab == QStringLiteral("Posted"));
        QVERIFY(tile.found());
        // The rows for Pending and Ignored end here; what follows holds only for the Posted tab.
        if (selectable) return;
        // Off a selectable tab the chips save nothing and no sheet is asked for.
        QSignalSpy sheets(&tile, &MessageTileViewModel::walletSheetRequested);
        // Tries each way in separately: asking for the sheet, choosing a wallet as the sheet
        // would, and writing the field directly. Each must be refused by itself, since a sheet
        // opened earlier could still answer after the tab has changed.
        tile._pickWallet(false);
        tile.chooseWallet(false, QStringLiteral("elsewhere"));
        tile._update({{QStringLiteral("walletSyncId"), QStringLiteral("elsewhere")}});
        QCOMPARE(sheets.count(), 0);
        // The wallet must still be the one `add` filled in. The getter returns an optional, so the
        // expected id is wrapped to compare like with like.
        QCOMPARE(f.message(QStringLiteral("m"))->walletSyncId(), std::optional<QString>(f.wallet));
    }
};

// Supplies `main` with a Qt application object and runs the slots above. The include after it is
// needed because the Q_OBJECT class is defined in a .cpp file, so its generated code has to be
// compiled together with it.
QTEST_MAIN(TestMessagesScreen)
#include "test_messages_screen.moc"
