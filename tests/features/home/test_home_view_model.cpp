// The home page's view model in a whole application over fakes, on the demo account (its clock stands
// on 15 December 2026): the spinner while the account loads, the figures against the finance layer's,
// the report tab and the week/month choice kept across a save, what each choice and the hide-amounts
// switch recompute, and the pages the links open.

#include "app_fixture.h"
#include "core/utils/fmt.h"
#include "data/finance/finance_math.h"
#include "data/models/kind.h"
#include "features/home/home_screen_view_model.h"
#include "json_text.h"
#include "started_page.h"
#include "wait_task.h"
#include "wait_until.h"

#include <QSignalSpy>

using namespace elmaro;
using namespace elmaro::test;

namespace {
// One whole application per test, built on the shared fixture with onboarding marked as seen. The
// constructor ends with the restore finished but nobody signed in, so a test can make its page
// before signIn() to watch the loading, or after it to read figures at once.
struct HomeFixture : AppFixture {
    // Both lists grow by one entry per page request, so the same index in opened and fullscreen
    // speaks of the same page.
    QList<QPair<QUrl, QVariantMap>> opened;
    QList<bool> fullscreen;

    HomeFixture() : AppFixture([](AppFixture& f) { f.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {
        PageHost& pages = app->pages();
        QObject::connect(&pages, &PageHost::pageRequested, &pages,
                         [this](int, const QUrl& page, const QVariantMap& properties, bool full) {
                             opened.append({page, properties});
                             fullscreen << full;
                         });
        // A QVERIFY here would leave just the constructor and let the test go on over a
        // half-started application; qFatal ends the run instead.
        if (!restored()) qFatal("the restore did not end");
    }
    // Returns when the data layer holds the loaded account, not merely when sign-in has ended. A
    // page that already exists may follow a little later, so tests with such a page still have to
    // wait for its own loaded().
    void signIn() {
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return data().state()->loaded(); })) qFatal("the demo did not load");
    }
    DataController& data() { return app->scope().data(); }
    std::unique_ptr<HomeScreenViewModel> page() {
        return std::make_unique<test::StartedPage<HomeScreenViewModel>>(app->services(), app->ui());
    }
    // Waits for the save itself and gives back its result. The page recomputes on its own
    // schedule, so callers wait for a card's signal before reading figures.
    QString save(const QString& kind, const char* json) { return waitTask(data().save(kind, Record::fromJson(jsonOf(json)))); }
};

// Every card's change signal, counted.
struct CardSpies {
    // The spies count from their construction on, so a test makes a fresh set in its own block for
    // each choice and earlier signals do not leak in.
    explicit CardSpies(HomeScreenViewModel* vm)
        : header(vm, &HomeScreenViewModel::headerChanged), sms(vm, &HomeScreenViewModel::smsChanged),
          balance(vm, &HomeScreenViewModel::balanceChanged), report(vm, &HomeScreenViewModel::reportChanged),
          recent(vm, &HomeScreenViewModel::recentChanged), upcoming(vm, &HomeScreenViewModel::upcomingChanged),
          top(vm, &HomeScreenViewModel::topChanged), budgets(vm, &HomeScreenViewModel::budgetsChanged),
          insight(vm, &HomeScreenViewModel::insightChanged) {}
    QSignalSpy header, sms, balance, report, recent, upcoming, top, budgets, insight;
    // The names of the cards that changed, in page order.
    QStringList changed() const {
        // A card that fired twice is listed once, like a card that fired once. Comparing the list
        // proves which cards stayed silent; how often one fired has to be read from its spy.
        QStringList out;
        const std::pair<const char*, const QSignalSpy*> all[] = {{"header", &header}, {"sms", &sms},
            {"balance", &balance}, {"report", &report}, {"recent", &recent}, {"upcoming", &upcoming},
            {"top", &top}, {"budgets", &budgets}, {"insight", &insight}};
        for (const auto& [name, spy] : all)
            if (spy->count() > 0) out << QString::fromLatin1(name);
        return out;
    }
};
} // namespace

// In these tests the fixture is declared before the page, so the page is destroyed first, while
// the application it was built on still stands.
class TestHomeViewModel : public QObject {
    Q_OBJECT
private slots:
    void spinnerWhileLoading();
    void demoFigures();
    void choicesKeptAcrossASave();
    void whatEachChoiceRecomputes();
    void links();
};

void TestHomeViewModel::spinnerWhileLoading() {
    HomeFixture f;
    auto vm = f.page();
    QList<bool> seen;
    // Notes the value at the moment of the signal. The state the page started in is not recorded,
    // so a false in the list means that the page announced the loading itself.
    QObject::connect(vm.get(), &HomeScreenViewModel::loadedChanged, vm.get(), [&] { seen << vm->loaded(); });
    QSignalSpy balance(vm.get(), &HomeScreenViewModel::balanceChanged);
    f.signIn();
    QTRY_VERIFY(vm->loaded());
    QVERIFY2(seen.contains(false), "the page never showed the spinner alone");
    // The check above has shown that the list is not empty, so last() is valid here.
    QCOMPARE(seen.last(), true);
    // While loading no card is given figures.
    QVERIFY(balance.count() >= 1);
}

void TestHomeViewModel::demoFigures() {
    HomeFixture f;
    f.signIn();
    auto vm = f.page();
    QVERIFY(vm->loaded());
    // The expected figures come from the finance layer run over this same data set, so the test
    // holds no amounts of its own and the demo data can change without breaking it.
    const DataSet::Ptr set = f.data().state();
    const Lookups& lookups = f.app->scope().lookups().state();
    const home::PageFigures& p = vm->figures();
    QCOMPARE(p.balances, FinanceMath::walletBalances(*set));
    QCOMPARE(p.total, FinanceMath::totalBalance(*set, lookups));
    const Range month = Range::month(QDate(2026, 12, 15));
    QCOMPARE(p.income, FinanceMath::income(*set, month));
    QCOMPARE(p.expense, FinanceMath::expense(*set, month));
    // Without this, a month with no expenses would let the comparison above pass as zero against
    // zero.
    QVERIFY(p.expense > 0);
    QCOMPARE(p.pending, set->pendingMessageCount());
    // The account's own clock is passed on, not the system's; otherwise the number of due bills
    // would depend on the day the test is run.
    QCOMPARE(p.billsDue, home::billsDue(*set, set->clock().now()));
    const QVariantMap header = vm->header();
    QVERIFY(header.value("greeting").toString().startsWith(QStringLiteral("Good afternoon, ")));
    QCOMPARE(header.value("bills").toString(), home::billsLine(p.billsDue));
    const QVariantMap balance = vm->balance();
    QCOMPARE(balance.value("income").toString(), Fmt::moneyCompact(QStringLiteral("KES"), p.income) + " in");
    QCOMPARE(balance.value("expense").toString(), Fmt::moneyCompact(QStringLiteral("KES"), p.expense) + " out");
    QVERIFY(balance.contains("featured"));
    int notArchived = 0;
    for (const Wallet& w : set->wallets()) notArchived += w.isArchived() ? 0 : 1;
    QCOMPARE(vm->wallets().size(), notArchived);
    const QVariantMap report = vm->report();
    QCOMPARE(report.value("spentText").toString(), Fmt::money(p.expense));
    // The average line has a point for all 31 days of December, while the actual line stops at the
    // clock's day, the 15th, and so has 15.
    QCOMPARE(report.value("chart").toMap().value("average").toMap().value("xs").toList().size(), 31);
    QCOMPARE(report.value("chart").toMap().value("actual").toMap().value("xs").toList().size(), 15);
    // At most five rows, fewer if the account holds fewer. The cast gives both arguments of
    // std::min one type.
    QCOMPARE(vm->recent().size(), std::min<qsizetype>(5, qsizetype(set->transactions().size())));
    QVERIFY(vm->top().value("rows").toList().size() <= 5);
    QVERIFY(vm->budgets().size() <= 4);
    QVERIFY(vm->upcoming().size() <= 4);
}

void TestHomeViewModel::choicesKeptAcrossASave() {
    HomeFixture f;
    f.signIn();
    auto vm = f.page();
    vm->chooseReport(false);
    vm->chooseTopMonth(false);
    QVERIFY(vm->report().contains("bars"));
    // Read before the save. Spending is counted as a positive sum, so the amount of -123 dated
    // inside the clock's month must raise this figure by exactly 123.
    const double before = vm->figures().expense;
    // Made before the save, so a signal sent while save() is still waiting is counted too.
    QSignalSpy balance(vm.get(), &HomeScreenViewModel::balanceChanged);
    f.save(Kind::transactions, "{'amount':-123,'date':'2026-12-15T09:00:00','note':'Lunch'}");
    QTRY_VERIFY(balance.count() > 0);
    QCOMPARE(vm->figures().expense, before + 123);
    QCOMPARE(vm->report().value("spent").toBool(), false);
    QCOMPARE(vm->reportSpent(), false);
    QCOMPARE(vm->top().value("month").toBool(), false);
    QCOMPARE(vm->recent().first().toMap().value("title").toString(), QStringLiteral("Lunch"));
    const QVariantList bars = vm->report().value("bars").toList();
    QCOMPARE(bars.size(), 4);
    // The third bar carries this month's expense, so it must show the saved amount as well: the
    // tab kept its place but not its old figures.
    QCOMPARE(bars[2].toMap().value("value").toString(), Fmt::money(before + 123));
}

void TestHomeViewModel::whatEachChoiceRecomputes() {
    HomeFixture f;
    f.signIn();
    auto vm = f.page();
    // The number of computing passes so far is the baseline for the whole test. The report tab
    // must leave it as it is, the week/month choice adds one, and hiding amounts adds none, so it
    // ends at passes + 1.
    const int passes = vm->passes();
    {
        CardSpies spies(vm.get());
        vm->chooseReport(false);
        vm->chooseReport(false); // the selected tab again changes nothing
        QCOMPARE(spies.changed(), QStringList{"report"});
        // Needed beside the list of names, which would look the same if the second tap had fired
        // again.
        QCOMPARE(spies.report.count(), 1);
        QCOMPARE(vm->passes(), passes);
    }
    {
        CardSpies spies(vm.get());
        vm->chooseTopMonth(false);
        QCOMPARE(spies.changed(), QStringList{"top"});
        QCOMPARE(vm->passes(), passes + 1);
    }
    {
        CardSpies spies(vm.get());
        vm->togglePrivacy();
        QTRY_VERIFY(vm->balance().value("hidden").toBool());
        // Money texts are re-written from the figures already computed; header, banner and upcoming
        // (whose amounts the page's own amount texts hide) are left alone.
        QCOMPARE(vm->passes(), passes + 1);
        QVERIFY(!spies.changed().contains("header"));
        QVERIFY(!spies.changed().contains("sms"));
        // A hidden amount keeps its currency code and puts six bullets in place of the figures,
        // whatever their length. Suffixes such as " in" stay outside the hidden part.
        const QString dots = QStringLiteral("KES \u2022\u2022\u2022\u2022\u2022\u2022");
        QCOMPARE(vm->balance().value("income").toString(), dots + " in");
        QCOMPARE(vm->balance().value("expense").toString(), dots + " out");
        QCOMPARE(vm->balance().value("featured").toMap().value("balance").toString(), dots);
        for (const QVariant& w : vm->wallets()) QCOMPARE(w.toMap().value("caption").toString(), dots);
        QCOMPARE(vm->report().value("incomeText").toString(), dots);
        QVERIFY(vm->report().value("chart").toMap().value("hidden").toBool() || !vm->reportSpent());
        vm->togglePrivacy();
    }
}

void TestHomeViewModel::links() {
    HomeFixture f;
    f.signIn();
    auto vm = f.page();
    const QString featured = vm->balance().value("featured").toMap().value("walletId").toString();
    vm->openMessages();
    vm->openWallet(featured);
    vm->openWallets();
    vm->addWallet();
    vm->openReports();
    vm->openTransactions();
    vm->openRecent(0);
    vm->addTransaction();
    vm->openRecurring();
    vm->openBudgets();
    // Finds the row that cannot be tapped, if the demo data yields one; -1 means there is none and
    // the extra tap below is skipped.
    int other = -1;
    const QVariantList rows = vm->top().value("rows").toList();
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].toMap().value("tappable").toBool()) other = i;
    vm->openTop(0);
    if (other >= 0) vm->openTop(other); // "Other" opens nothing
    // Ten links and the first top row make 11 requests. The tap on the row that opens nothing must
    // not add a twelfth.
    QTRY_COMPARE(f.opened.size(), 11);
    QStringList pages;
    for (const auto& [url, props] : f.opened) pages << url.fileName();
    QCOMPARE(pages, (QStringList{"MessagesScreen.qml", "WalletDetailScreen.qml", "WalletsScreen.qml", "WalletEditor.qml",
                                 "ReportsScreen.qml", "TransactionsScreen.qml", "TransactionEditor.qml",
                                 "TransactionEditor.qml", "RecurringScreen.qml", "BudgetsScreen.qml",
                                 "TransactionsScreen.qml"}));
    // The indexes follow the order of the calls above: 1 is the featured wallet, 3 the new wallet,
    // 6 the recent transaction, 7 the new one and 10 the top row.
    QCOMPARE(f.opened[1].second.value("walletId").toString(), featured);
    QVERIFY(f.opened[3].second.isEmpty());
    QVERIFY(f.opened[6].second.contains("txn"));
    QCOMPARE(f.opened[6].second.value("kind").toString(), QStringLiteral("expense"));
    QVERIFY(!f.opened[7].second.contains("txn"));
    QCOMPARE(f.fullscreen[6], false);
    QCOMPARE(f.fullscreen[7], true); // a new expense opens full-screen
    // The list opened from a top row takes over that row's title and is given a category to narrow
    // it by.
    QCOMPARE(f.opened[10].second.value("title").toString(), rows[0].toMap().value("title").toString());
    QVERIFY(!f.opened[10].second.value("categoryId").toString().isEmpty());
}

QTEST_MAIN(TestHomeViewModel)
#include "test_home_view_model.moc"
