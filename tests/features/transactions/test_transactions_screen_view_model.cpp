// The transactions list's view model in a whole application over fakes, on the demo account: a save
// shows at once, the wallet switch under a fixed title, every amount hidden, the search on each change (on a
// worker over a large account), opening
// a row and a category group, and the month tabs moving on at midnight by the injected clock and timers.

#include "app_fixture.h"
#include "data/models/kind.h"
#include "features/transactions/transactions_screen_view_model.h"
#include "features/wallets/wallet_pages.h"
#include "wait_task.h"

#include <QSignalSpy>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Signs in to the local demo account before a test body runs and keeps the address and properties
// of the pages the application asks for, in order. The request number is dropped, so nothing here
// answers a page.
struct ListFixture : AppFixture {
    QList<QPair<QUrl, QVariantMap>> opened;

    // The steps are ordered: pages are recorded from the start, the restore has to end before the
    // sign-in, and the demo's data must be loaded before a list is built over it. A failure aborts
    // through qFatal, because QVERIFY would merely return from this constructor and let the test
    // go on with a half-built fixture.
    ListFixture() : AppFixture([](AppFixture& f) { f.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {
        PageHost& pages = app->pages();
        QObject::connect(&pages, &PageHost::pageRequested, &pages,
                         [this](int, const QUrl& page, const QVariantMap& properties) { opened.append({page, properties}); });
        if (!restored()) qFatal("the restore did not end");
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return data().state()->loaded(); })) qFatal("the demo did not load");
    }
    DataController& data() { return app->scope().data(); }
    // With no arguments this is the tab's own list; a filter or title in args gives the list a
    // pushed page would show. Several lists can live side by side over the same data, which the
    // tests use to compare them.
    std::unique_ptr<TransactionsScreenViewModel> list(TransactionsScreenArgs args = {}) {
        return std::make_unique<TransactionsScreenViewModel>(app->services(), app->ui(), std::move(args));
    }
    // The first wallet of that name wins. An unknown name gives an empty id, which chooseWallet
    // takes as all wallets, so a misspelt name would widen a list instead of failing.
    QString walletId(const QString& name) {
        for (const Wallet& w : data().state()->wallets())
            if (w.name() == name) return w.syncId();
        return {};
    }
    // The services hand out their clock as const, so the cast is what lets a test move the time.
    // The dynamic_cast to a reference throws std::bad_cast if the application runs on another kind
    // of clock.
    FixedClock& clock() { return const_cast<FixedClock&>(dynamic_cast<const FixedClock&>(app->services().clock())); }
};

// The amounts of the summary in line order. A line without a "text" entry gives an empty string,
// so callers that check every line have to skip those.
QStringList texts(const TransactionsScreenViewModel& vm) {
    QStringList out;
    for (const QVariant& line : vm.summaryLines()) out << line.toMap().value("text").toString();
    return out;
}
} // namespace

// Each test builds its own ListFixture, so a save, a toggled privacy switch or a moved clock in
// one does not reach the next.
class TestTransactionsScreenViewModel : public QObject {
    Q_OBJECT
private slots:
    void aSaveShowsAtOnce();
    void walletSwitchUnderATitle();
    void everyAmountHidden();
    void searchFollowsEachChange();
    void searchOfALargeAccountNeverHoldsTyping();
    void aSaveShowsInASearchTypedBefore();
    void rowsAndGroupsOpenPages();
    void monthChangeMovesTheTabs();
    void walletMenuKeepsItsItems();
    void emptyListNamesOnlyAButtonItHas_data();
    void emptyListNamesOnlyAButtonItHas();
};

// The wallet switch's items are rebuilt only when the wallets listed change: a choice made in the menu, or
// a save, leaves them (and the open menu) alone.
void TestTransactionsScreenViewModel::walletMenuKeepsItsItems() {
    ListFixture f;
    auto vm = f.list();
    // The signal is looked up through the property's NOTIFY, the one a QML binding on walletMenu
    // listens to, so the spy counts what would rebuild an open menu.
    const QMetaProperty menu = vm->metaObject()->property(vm->metaObject()->indexOfProperty("walletMenu"));
    QSignalSpy notified(vm.get(), menu.notifySignal());
    const QVariantList before = vm->walletMenu();
    vm->chooseWallet(f.walletId(QStringLiteral("M-Pesa")));
    vm->toggleByCategory();
    vm->chooseWallet(QString());
    // Choosing a wallet, grouping by category and going back to all wallets change the list but
    // not which wallets exist, hence no notification at all.
    QCOMPARE(notified.size(), 0);
    QCOMPARE(vm->walletMenu(), before);
    OrderedJson m = OrderedJson::object();
    m["name"] = "Jar & Tin";
    waitTask(f.data().save(Kind::wallets, Record::fromJson(m)));
    // A new wallet does change the menu. The wait lets the notification arrive through the event
    // loop, and the exact count shows that one save rebuilds the items once.
    QTRY_COMPARE(notified.size(), 1);
    QCOMPARE(vm->walletMenu().size(), before.size() + 1);
}

void TestTransactionsScreenViewModel::emptyListNamesOnlyAButtonItHas_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("message");
    const QString plus = QStringLiteral("Tap + to add an expense or income.");
    const QString plain = QStringLiteral("Expenses and income recorded for it show here.");
    // This row's filter name equals none of the four tested below, so the arguments stay at their
    // defaults.
    QTest::newRow("the tab's list, beside the + button") << QString() << plus;
    QTest::newRow("an event's page") << QStringLiteral("event") << plain;
    QTest::newRow("a person's page") << QStringLiteral("person") << plain;
    QTest::newRow("a category's page") << QStringLiteral("category") << plain;
    QTest::newRow("a wallet's page") << QStringLiteral("wallet") << plain;
}

// A page opened over the shell has no + button: its empty list does not send the reader to one.
void TestTransactionsScreenViewModel::emptyListNamesOnlyAButtonItHas() {
    QFETCH(QString, filter);
    QFETCH(QString, message);
    ListFixture f;
    // No record has this id, so a filtered list has nothing to show. The unfiltered list does hold
    // the demo's rows: its empty texts can be read all the same, whatever the row count.
    const QString none = QStringLiteral("no-such-id");
    TransactionsScreenArgs args;
    if (filter == QLatin1String("event")) args.eventId = none;
    if (filter == QLatin1String("person")) args.personId = none;
    if (filter == QLatin1String("category")) args.categoryId = none;
    if (filter == QLatin1String("wallet")) args.walletId = none;
    auto vm = f.list(args);
    QCOMPARE(vm->emptyTitle(), QStringLiteral("No transactions"));
    QCOMPARE(vm->emptyMessage(), message);
}

void TestTransactionsScreenViewModel::aSaveShowsAtOnce() {
    ListFixture f;
    auto vm = f.list();
    const int before = vm->rows()->rowCount();
    // Without rows to begin with, the comparison with before + 1 would not show that the save
    // joined an existing list.
    QVERIFY(before > 0);
    QCOMPARE(vm->tabLabels().last(), QStringLiteral("THIS MONTH"));
    OrderedJson m = OrderedJson::object();
    m["amount"] = -123.45;
    // An hour before the fixture's noon on 15 December 2026: the row falls in the current month's
    // tab and under the "Today" header. No category is set, which is where the "Uncategorised"
    // title comes from.
    m["date"] = "2026-12-15T11:00:00";
    m["note"] = "Fresh save";
    m["walletSyncId"] = f.walletId(QStringLiteral("M-Pesa")).toStdString();
    const QString id = waitTask(f.data().save(Kind::transactions, Record::fromJson(m)));
    // Compared without a wait: by the time the save's task has ended, the list must already show
    // the new snapshot.
    QCOMPARE(vm->rows()->rowCount(), before + 1);
    const QModelIndex first = vm->rows()->index(0);
    QCOMPARE(first.data(TransactionsListModel::SyncIdRole).toString(), id);
    QCOMPARE(first.data(TransactionsListModel::SubtitleRole).toString(), QStringLiteral("Fresh save"));
    QCOMPARE(first.data(TransactionsListModel::TitleRole).toString(), QStringLiteral("Uncategorised"));
    // The row carries a day key, and the model turns that key into the header's name and total.
    QCOMPARE(vm->rows()->dayHeader(first.data(TransactionsListModel::DayRole).toString()).value("name").toString(),
             QStringLiteral("Today"));
}

void TestTransactionsScreenViewModel::walletSwitchUnderATitle() {
    ListFixture f;
    const QString mpesa = f.walletId(QStringLiteral("M-Pesa"));
    QVERIFY(!mpesa.isEmpty());
    // This unfiltered list stays untouched and gives the row count that the titled list must reach
    // once its wallet is cleared.
    auto all = f.list();
    QCOMPARE(all->switchLabel(), QStringLiteral("All wallets"));
    const QVariantList menu = all->walletMenu();
    QCOMPARE(menu.first().toMap().value("text").toString(), QStringLiteral("\U0001F310  All wallets"));
    QVERIFY(menu.size() > 2);

    auto vm = f.list({.walletId = mpesa, .title = QStringLiteral("My M-Pesa")});
    QCOMPARE(vm->switchLabel(), QStringLiteral("My M-Pesa"));
    QVERIFY(vm->tabsShown());
    // A month of one wallet starts its summary from an opening balance; a search and an all-time
    // list start with "Balance" instead.
    QCOMPARE(vm->summaryLines().first().toMap().value("label").toString(), QStringLiteral("Opening balance"));
    const int own = vm->rows()->rowCount();
    vm->chooseWallet(QString());
    QCOMPARE(vm->switchLabel(), QStringLiteral("My M-Pesa"));
    QCOMPARE(vm->rows()->rowCount(), all->rows()->rowCount());
    // Equal counts alone could mean that the wallet held every row; a larger count shows that the
    // choice really widened the list.
    QVERIFY(vm->rows()->rowCount() > own);

    // Without a title the label follows the choice: the wallet's name first, then "All wallets".
    auto untitled = f.list({.walletId = mpesa});
    QCOMPARE(untitled->switchLabel(), QStringLiteral("M-Pesa"));
    untitled->chooseWallet(QString());
    QCOMPARE(untitled->switchLabel(), QStringLiteral("All wallets"));
}

void TestTransactionsScreenViewModel::everyAmountHidden() {
    ListFixture f;
    auto vm = f.list();
    vm->toggleByCategory();
    // Grouping has to be on and filled here, or the loop over the groups at the end would check
    // nothing.
    QVERIFY(vm->groups()->rowCount() > 0);
    // The switch is flipped after the list was built, so the texts already made have to be made
    // again with the mask.
    f.app->ui().privacy()->toggle();
    const QString hidden = QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022");
    for (const QString& text : texts(*vm))
        if (!text.isEmpty()) QVERIFY2(text.contains(hidden), qPrintable(text));
    for (int i = 0; i < vm->rows()->rowCount(); ++i) {
        const QModelIndex row = vm->rows()->index(i);
        QVERIFY(row.data(TransactionsListModel::AmountTextRole).toString().contains(hidden));
        // A day's total would give away the amounts of its rows, so the header is checked along
        // with them.
        QVERIFY(vm->rows()->dayHeader(row.data(TransactionsListModel::DayRole).toString()).value("totalText").toString().contains(hidden));
    }
    for (int i = 0; i < vm->groups()->rowCount(); ++i)
        QVERIFY(vm->groups()->index(i).data(ByCategoryModel::SumTextRole).toString().contains(hidden));
    f.app->ui().privacy()->toggle();
    QVERIFY(!texts(*vm).join(QString()).contains(hidden));
}

void TestTransactionsScreenViewModel::searchFollowsEachChange() {
    ListFixture f;
    auto vm = f.list();
    const int month = vm->rows()->rowCount();
    vm->toggleSearch();
    QVERIFY(vm->searching());
    QVERIFY(!vm->tabsShown());
    vm->setQuery(QStringLiteral("zzzz-no-such-text"));
    // Below the row limit the listing is made inside setQuery, which is why the counts that follow
    // need no wait.
    QVERIFY(!vm->searchRunning()); // a small account is searched at once
    QCOMPARE(vm->rows()->rowCount(), 0);
    QCOMPARE(vm->emptyTitle(), QStringLiteral("Nothing matches"));
    QCOMPARE(vm->emptyMessage(), QString());
    QCOMPARE(vm->summaryLines().first().toMap().value("label").toString(), QStringLiteral("Balance"));
    // Closing applies at once and brings back the month.
    vm->toggleSearch();
    // Closing drops the text as well, so the month's rows come back unfiltered.
    QCOMPARE(vm->query(), QString());
    QCOMPARE(vm->rows()->rowCount(), month);
    QVERIFY(vm->tabsShown());
}

// An account with more rows than a search lists on the window thread: each letter typed returns at once,
// with the rows of the last listing still shown (and the empty text theirs) until the worker's listing of
// the latest query comes; the letters typed before it are given up, and what shows is the listing of the
// whole query, as a listing made on the spot gives it.
void TestTransactionsScreenViewModel::searchOfALargeAccountNeverHoldsTyping() {
    ListFixture f;
    const QString wallet = f.walletId(QStringLiteral("M-Pesa"));
    std::vector<StoredRecord> rows;
    // Past the limit by 5,000 rows, so the listing goes to the worker whatever the limit is set
    // to.
    const int many = int(TransactionsScreenViewModel::searchOffThreadRows) + 5000;
    for (int i = 0; i < many; ++i) {
        OrderedJson m = OrderedJson::object();
        m["syncId"] = "bulk-" + std::to_string(i);
        m["amount"] = -1 - i % 50;
        // Months run from 01 to 09 and days from 10 to 19: i = 13 gives 2026-05-13. None falls in
        // December, so the month's list stays the demo's own.
        m["date"] = "2026-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + "T10:00:00";
        // Every seventh note holds "tea", starting at 0, so the final query matches a known number
        // of rows.
        m["note"] = i % 7 == 0 ? "qx tea " + std::to_string(i) : "qx bread";
        m["walletSyncId"] = wallet.toStdString();
        rows.push_back(
            {Kind::transactions, Record::fromJson(m), QStringLiteral("2026-12-01T10:00:00"), false, true});
    }
    waitTask(f.data().writeBatch({}, std::move(rows)));
    auto vm = f.list();
    const int month = vm->rows()->rowCount();
    vm->toggleSearch();
    const int shown = vm->rows()->rowCount();
    // Nothing in this loop runs the event loop, so the old rows must still stand after each
    // letter. A listing made inside setQuery would change the count at once.
    for (const char* typed : {"q", "qx", "qx ", "qx t", "qx te"}) {
        vm->setQuery(QString::fromLatin1(typed));
        QCOMPARE(vm->rows()->rowCount(), shown);
        QCOMPARE(vm->emptyTitle(), QStringLiteral("No transactions"));
    }
    // The state takes the latest query at once even though the rows lag behind it; this copy is
    // the input for the reference listing made on this thread.
    TransactionsScreenState expected = vm->state();
    QCOMPARE(expected.query, QStringLiteral("qx te"));
    const TransactionsListing direct =
        TransactionsListing::of(f.data().state(), expected, {}, &f.app->services().lookups().state());
    QTRY_VERIFY(!vm->searchRunning() && vm->rows()->rowCount() == direct.size());
    // Rounded up, since index 0 matches too: 15 rows would hold matches at 0, 7 and 14, and (15 +
    // 6) / 7 = 3.
    QCOMPARE(direct.size(), (many + 6) / 7);
    // The first, middle and last ids show that the worker's order agrees with the direct listing
    // without walking all of it.
    for (int row : {0, direct.size() / 2, direct.size() - 1})
        QCOMPARE(vm->rows()->index(row).data(TransactionsListModel::SyncIdRole).toString(),
                 direct.item(row).view.syncId());
    // A query that matches nothing, then closing the search while it is listed.
    vm->setQuery(QStringLiteral("qx tz"));
    QTRY_VERIFY(!vm->searchRunning() && vm->rows()->rowCount() == 0);
    QCOMPARE(vm->emptyTitle(), QStringLiteral("Nothing matches"));
    // The search is closed while this listing may still be under way. The month must show at once,
    // and must still show after the worker has ended: a late result may not replace it.
    vm->setQuery(QStringLiteral("qx"));
    vm->toggleSearch();
    QCOMPARE(vm->rows()->rowCount(), month);
    QTRY_VERIFY(!vm->searchRunning());
    QCOMPARE(vm->rows()->rowCount(), month);
    QCOMPARE(vm->emptyTitle(), QStringLiteral("No transactions"));
}

// A query typed letter by letter, a save that matches it, then a backspace to a query listed before the
// save: the list is the new snapshot's, not the one kept for the shorter query.
void TestTransactionsScreenViewModel::aSaveShowsInASearchTypedBefore() {
    ListFixture f;
    auto vm = f.list();
    vm->toggleSearch();
    // Returns the row count straight after the change, which works because an account this small
    // is searched at once.
    const auto type = [&](const char* text) {
        vm->setQuery(QString::fromLatin1(text));
        return vm->rows()->rowCount();
    };
    const int before = type("zq");
    QCOMPARE(type("zqx"), 0);
    OrderedJson m = OrderedJson::object();
    m["amount"] = -5;
    m["date"] = "2026-12-15T11:00:00";
    // Written in capitals while the queries are in small letters, so the match has to ignore case.
    m["note"] = "ZQX lunch";
    m["walletSyncId"] = f.walletId(QStringLiteral("M-Pesa")).toStdString();
    const QString id = waitTask(f.data().save(Kind::transactions, Record::fromJson(m)));
    // The query on show is listed again by the save itself, without another letter typed.
    QCOMPARE(vm->rows()->rowCount(), 1);
    QCOMPARE(type("zq"), before + 1);
    QCOMPARE(vm->rows()->index(0).data(TransactionsListModel::SyncIdRole).toString(), id);
    QCOMPARE(type("zqx l"), 1);
    // One letter too many empties the list, and the backspace has to bring the row back: the
    // shorter query cannot be answered from the longer one's empty result.
    QCOMPARE(type("zqx lx"), 0);
    QCOMPARE(type("zqx l"), 1);
}

void TestTransactionsScreenViewModel::rowsAndGroupsOpenPages() {
    ListFixture f;
    auto vm = f.list({.walletId = f.walletId(QStringLiteral("M-Pesa"))});
    QVERIFY(vm->rows()->rowCount() > 0);
    vm->openRow(0);
    QTRY_COMPARE(f.opened.size(), 1);
    QCOMPARE(f.opened[0].first, TransactionsScreenViewModel::editorPage);
    // The editor is handed the whole record, not just its id.
    QCOMPARE(f.opened[0].second.value("txn").value<Record>().syncIdString(),
             vm->rows()->index(0).data(TransactionsListModel::SyncIdRole).toString());
    vm->toggleByCategory();
    // Not every group can be opened, so the first that says it can is taken; -1 means none was
    // found.
    int tappable = -1;
    for (int i = 0; i < vm->groups()->rowCount() && tappable < 0; ++i)
        if (vm->groups()->index(i).data(ByCategoryModel::TappableRole).toBool()) tappable = i;
    QVERIFY(tappable >= 0);
    vm->openGroup(tappable);
    QTRY_COMPARE(f.opened.size(), 2);
    QCOMPARE(f.opened[1].first, TransactionsScreenViewModel::listPage);
    const QVariantMap properties = f.opened[1].second;
    QCOMPARE(properties.value("categoryId").toString(),
             vm->groups()->index(tappable).data(ByCategoryModel::CategoryIdRole).toString());
    QCOMPARE(properties.value("title").toString(), vm->groups()->index(tappable).data(ByCategoryModel::TitleRole).toString());
    // The list was of one wallet, yet the category's page is opened without it and so covers all
    // wallets.
    QVERIFY(!properties.contains("walletId"));
    // The new list starts on all time.
    auto category = f.list({.categoryId = properties.value("categoryId").toString(), .title = properties.value("title").toString()});
    QVERIFY(category->allTime());
    QVERIFY(!category->tabsShown());
    QCOMPARE(category->summaryLines().first().toMap().value("label").toString(), QStringLiteral("Balance"));
}

void TestTransactionsScreenViewModel::monthChangeMovesTheTabs() {
    ListFixture f;
    auto vm = f.list();
    auto earlier = f.list();
    earlier->selectMonth(10); // April 2026
    QCOMPARE(vm->tabLabels().at(16), QStringLiteral("OCTOBER"));
    // The demo's clock reads 15 December 2026 at noon; its next midnight is 12 hours on.
    f.clock().set(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1), Qt::LocalTime));
    f.timers->advance(std::chrono::hours(12));
    QCOMPARE(vm->index(), 18);
    QCOMPARE(vm->tabLabels().at(18), QStringLiteral("THIS MONTH"));
    QCOMPARE(vm->tabLabels().at(17), QStringLiteral("LAST MONTH"));
    QCOMPARE(vm->tabLabels().at(16), QStringLiteral("11/2026"));
    QCOMPARE(vm->state().months.last(), QDate(2027, 1, 1));
    // The new month joins at the end and the oldest goes, so April slides from index 10 to 9. A
    // list left on an earlier month keeps its month, not its index.
    QCOMPARE(earlier->index(), 9);
    QCOMPARE(earlier->state().months.at(9), QDate(2026, 4, 1));
}

// The test class is declared in this source file, so its moc output has to be included here too.
QTEST_MAIN(TestTransactionsScreenViewModel)
#include "test_transactions_screen_view_model.moc"
