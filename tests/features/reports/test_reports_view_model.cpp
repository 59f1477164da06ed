// The reports page's view model in a whole application over fakes, by a clock on 15 December 2026: on the
// demo its opening state, figures and wallet menu; a donut hover that moves only the selection; the steps,
// span switches and category flip; and, over a wallet of its own added to the demo, the wallet line, a
// missing wallet, an empty period, hidden amounts, the pages the rows open and a rebuild on a new record.

#include "app_fixture.h"
#include "core/utils/fmt.h"
#include "data/finance/finance_math.h"
#include "data/models/kind.h"
#include "features/kit/money.h"
#include "features/reports/reports_screen_view_model.h"
#include "json_text.h"
#include "started_page.h"
#include "wait_task.h"
#include "wait_until.h"

#include <QQmlEngine>
#include <QSignalSpy>

using namespace elmaro;
using namespace elmaro::test;

namespace {
const QString hiddenKes = QStringLiteral("KES \u2022\u2022\u2022\u2022\u2022\u2022");

struct ReportsFixture : AppFixture {
    struct Opened {
        QUrl page;
        QVariantMap properties;
    };
    QList<Opened> opened;

    ReportsFixture()
        : AppFixture([](AppFixture& f) { f.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {
        PageHost& pages = app->pages();
        QObject::connect(&pages, &PageHost::pageRequested, &pages,
                         [this](int, const QUrl& page, const QVariantMap& properties, bool) { opened.append({page, properties}); });
        if (!restored()) qFatal("the restore did not end");
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return data().state()->loaded(); })) qFatal("the demo did not load");
    }
    DataController& data() { return app->scope().data(); }
    void save(const QString& kind, const char* json) { waitTask(data().save(kind, Record::fromJson(jsonOf(json)))); }
    // A wallet of the test's own beside the demo's, with a few records in November 2026.
    void addPurse() {
        save(Kind::categories, "{'syncId':'gifts','name':'Gifts','icon':'🎁','color':'#8B5CF6','type':'Expense'}");
        save(Kind::categories, "{'syncId':'cards','name':'Cards','parentSyncId':'gifts','type':'Expense'}");
        save(Kind::categories, "{'syncId':'bonus','name':'Bonus','type':'Income'}");
        save(Kind::wallets, "{'syncId':'purse','name':'Purse','type':'Cash','initialBalance':100}");
        save(Kind::wallets, "{'syncId':'plain','type':'Cash'}");
        save(Kind::transactions, "{'syncId':'p1','amount':2000,'date':'2026-11-02T09:00:00','categorySyncId':'bonus','walletSyncId':'purse'}");
        save(Kind::transactions, "{'syncId':'p2','amount':-300,'date':'2026-11-03T09:00:00','categorySyncId':'gifts','walletSyncId':'purse'}");
        save(Kind::transactions, "{'syncId':'p3','amount':-200,'date':'2026-11-04T09:00:00','categorySyncId':'cards','walletSyncId':'purse'}");
        save(Kind::transactions, "{'syncId':'p4','amount':-400,'date':'2026-11-05T09:00:00','categorySyncId':'nowhere','walletSyncId':'purse'}");
    }
    std::unique_ptr<ReportsScreenViewModel> page() {
        return std::make_unique<test::StartedPage<ReportsScreenViewModel>>(app->services(), app->ui());
    }
    void drain() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};
} // namespace

class TestReportsViewModel : public QObject {
    Q_OBJECT
private slots:
    void opensOnThisMonth();
    void hoverMovesOnlyTheSelection();
    void stepsAndSwitches();
    void walletFilter();
    void missingWallet();
    void emptyPeriod();
    void hiddenAmounts();
    void rowsOpenTransactions();
    void rebuildsOnNewRecords();
    void walletMenuKeepsItsItems();
    void figuresInOnceBegun();
};

// Made as QML makes it, the page has its figures as soon as it is begun, before any binding of the page
// reads it, and its completion builds nothing again: the page's items are made once, for the figures.
void TestReportsViewModel::figuresInOnceBegun() {
    ReportsFixture f;
    QQmlEngine engine;
    f.app->attachTo(engine);
    ReportsScreenViewModel vm;
    QQmlEngine::setContextForObject(&vm, engine.rootContext());
    QSignalSpy changed(&vm, &ReportsScreenViewModel::changed);
    vm.classBegin();
    QCOMPARE(vm.label(), QStringLiteral("December 2026"));
    QVERIFY(vm.figures().expense > 0);
    QVERIFY(!vm.rows().isEmpty());
    const qsizetype built = changed.size();
    vm.componentComplete();
    QCOMPARE(changed.size(), built);
}

// The menu's items are rebuilt only when the wallets listed change: a choice made in the menu, or a step
// of the period, leaves them (and the open menu) alone. The choice their check marks read is told at each
// choice only, the wallet already chosen too (its entry unchecked itself), not at a step or a switch.
void TestReportsViewModel::walletMenuKeepsItsItems() {
    ReportsFixture f;
    f.addPurse();
    auto vm = f.page();
    const QMetaProperty menu = vm->metaObject()->property(vm->metaObject()->indexOfProperty("walletMenu"));
    const QMetaProperty chosen = vm->metaObject()->property(vm->metaObject()->indexOfProperty("walletId"));
    QSignalSpy notified(vm.get(), menu.notifySignal());
    QSignalSpy choices(vm.get(), chosen.notifySignal());
    const QVariantList before = vm->walletMenu();
    vm->chooseWallet(QStringLiteral("purse"));
    vm->step(-1);
    vm->chooseSpan(QStringLiteral("year"));
    vm->flipCategories();
    QCOMPARE(choices.size(), 1);
    vm->chooseWallet(QString());
    vm->chooseWallet(QString());
    QCOMPARE(choices.size(), 3);
    QCOMPARE(notified.size(), 0);
    QCOMPARE(vm->walletMenu(), before);
    f.save(Kind::wallets, "{'syncId':'jar','name':'Jar & Tin','type':'Cash'}");
    QTRY_COMPARE(notified.size(), 1);
    QCOMPARE(vm->walletMenu().size(), before.size() + 1);
}

void TestReportsViewModel::opensOnThisMonth() {
    ReportsFixture f;
    auto vm = f.page();
    QCOMPARE(vm->span(), QStringLiteral("month"));
    QCOMPARE(vm->label(), QStringLiteral("December 2026"));
    QCOMPARE(vm->walletLine(), QStringLiteral("All wallets"));
    QCOMPARE(vm->walletId(), QString());
    QVERIFY(vm->atPresent());
    QVERIFY(!vm->showIncome());
    QCOMPARE(vm->touched(), -1);
    QCOMPARE(vm->categoryTitle(), QStringLiteral("Expense by category"));
    QCOMPARE(vm->categoryAction(), QStringLiteral("Show income"));

    // The figures are those of the finance rules over this month of the demo.
    const DataSet& set = *f.data().state();
    const Lookups& lookups = f.app->scope().lookups().state();
    const Range month = Range::month(QDate(2026, 12, 1));
    QCOMPARE(vm->figures().income, FinanceMath::income(set, month));
    QCOMPARE(vm->figures().expense, FinanceMath::expense(set, month));
    QCOMPARE(vm->opening(), FinanceMath::totalBalance(set, lookups, QDate(2026, 11, 30)));
    QCOMPARE(vm->ending(), FinanceMath::totalBalance(set, lookups, QDate(2026, 12, 31)));
    QCOMPARE(vm->figures().days, 15);
    QVERIFY(vm->figures().expense > 0);
    QCOMPARE(vm->expenseText(), Fmt::money(vm->figures().expense, QStringLiteral("KES")));
    QCOMPARE(vm->averageText(), Fmt::money(vm->figures().expense / 15, QStringLiteral("KES")));
    QVERIFY(!vm->nothingRecorded());
    QCOMPARE(vm->rows().size(), vm->sliceValues().size());
    QCOMPARE(vm->centreLabel(), QStringLiteral("Total"));
    QCOMPARE(vm->centreAmount(), Fmt::moneyCompact(QStringLiteral("KES"), vm->figures().expense));

    // Six months, December bold; bars 12 px wide.
    const QVariantList groups = vm->groups();
    QCOMPARE(groups.size(), 6);
    QCOMPARE(groups.first().toMap().value("label").toString(), QStringLiteral("Jul"));
    QCOMPARE(groups.last().toMap().value("label").toString(), QStringLiteral("Dec"));
    QCOMPARE(vm->highlight(), 5);
    QCOMPARE(vm->barWidth(), 12.0);
    QVERIFY(!vm->hidden());

    // The wallet menu: the total first with the empty value, then every wallet not archived.
    const QVariantList menu = vm->walletMenu();
    QCOMPARE(menu.first().toMap().value("text").toString(), QStringLiteral("Total (all wallets)"));
    QCOMPARE(menu.first().toMap().value("value").toString(), QString());
    int live = 0;
    for (const Wallet& w : set.wallets())
        if (!w.isArchived()) {
            ++live;
            QCOMPARE(menu.value(live).toMap().value("text").toString(), w.displayIcon() + QStringLiteral("  ") + w.name());
            QCOMPARE(menu.value(live).toMap().value("value").toString(), w.syncId());
        }
    QCOMPARE(menu.size(), live + 1);
}

void TestReportsViewModel::hoverMovesOnlyTheSelection() {
    ReportsFixture f;
    auto vm = f.page();
    QVERIFY(vm->sliceValues().size() >= 2);
    const int before = vm->rebuilds();
    QSignalSpy changed(vm.get(), &ReportsScreenViewModel::changed);
    QSignalSpy touched(vm.get(), &ReportsScreenViewModel::touchedChanged);
    vm->setTouched(1);
    QCOMPARE(vm->touched(), 1);
    QCOMPARE(touched.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(vm->rebuilds(), before);
    const ReportSliceRow& slice = vm->figures().slices[1];
    QCOMPARE(vm->centreLabel(), slice.centreName);
    QCOMPARE(vm->centreAmount(), Fmt::moneyCompact(QStringLiteral("KES"), slice.amount));
    QCOMPARE(vm->thickness().value(1).toInt(), 40);
    QCOMPARE(vm->thickness().value(0).toInt(), 32);
    // The same slice again changes nothing; off every section clears it; out of range is none.
    vm->setTouched(1);
    QCOMPARE(touched.count(), 1);
    vm->setTouched(-1);
    QCOMPARE(vm->centreLabel(), QStringLiteral("Total"));
    vm->setTouched(999);
    QCOMPARE(vm->touched(), -1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(vm->rebuilds(), before);
}

void TestReportsViewModel::stepsAndSwitches() {
    ReportsFixture f;
    auto vm = f.page();
    // Forward is not offered at present: a step forward does nothing.
    const int before = vm->rebuilds();
    vm->step(1);
    QCOMPARE(vm->label(), QStringLiteral("December 2026"));
    QCOMPARE(vm->rebuilds(), before);

    vm->setTouched(0);
    vm->chooseSpan(QStringLiteral("year"));
    QCOMPARE(vm->label(), QStringLiteral("2026"));
    QCOMPARE(vm->touched(), 0);
    QCOMPARE(vm->groups().size(), 12);
    QCOMPARE(vm->groups().first().toMap().value("label").toString(), QStringLiteral("J"));
    QCOMPARE(vm->highlight(), -1);
    QCOMPARE(vm->barWidth(), 7.0);
    QVERIFY(vm->atPresent());

    vm->step(-1);
    QCOMPARE(vm->label(), QStringLiteral("2025"));
    QCOMPARE(vm->touched(), -1);
    QVERIFY(!vm->atPresent());
    vm->step(1);
    QCOMPARE(vm->label(), QStringLiteral("2026"));
    vm->step(1);
    QCOMPARE(vm->label(), QStringLiteral("2026"));

    // From a past month, Year shows that month's year and Month comes back to this month.
    vm->chooseSpan(QStringLiteral("month"));
    vm->step(-1);
    vm->step(-12);
    QCOMPARE(vm->label(), QStringLiteral("November 2025"));
    vm->chooseSpan(QStringLiteral("year"));
    QCOMPARE(vm->label(), QStringLiteral("2025"));
    vm->chooseSpan(QStringLiteral("month"));
    QCOMPARE(vm->label(), QStringLiteral("December 2026"));

    // The category switch flips the section and clears the selection.
    vm->setTouched(0);
    vm->flipCategories();
    QVERIFY(vm->showIncome());
    QCOMPARE(vm->touched(), -1);
    QCOMPARE(vm->categoryTitle(), QStringLiteral("Income by category"));
    QCOMPARE(vm->categoryAction(), QStringLiteral("Show expense"));
    QCOMPARE(vm->centreAmount(), Fmt::moneyCompact(QStringLiteral("KES"), vm->figures().income));
}

void TestReportsViewModel::walletFilter() {
    ReportsFixture f;
    f.addPurse();
    auto vm = f.page();
    vm->step(-1);
    vm->setTouched(1);
    vm->chooseWallet(QStringLiteral("purse"));
    QCOMPARE(vm->touched(), 1);
    QCOMPARE(vm->walletId(), QStringLiteral("purse"));
    QCOMPARE(vm->walletLine(), QStringLiteral("Purse"));
    QCOMPARE(vm->opening(), 100.0);
    QCOMPARE(vm->ending(), 1200.0);
    QCOMPARE(vm->incomeText(), QStringLiteral("KES 2,000"));
    QCOMPARE(vm->expenseText(), QStringLiteral("KES 900"));
    QCOMPARE(vm->netText(), QStringLiteral("+KES 1,100"));
    QVERIFY(vm->netPositive());
    QVERIFY(vm->savingsShown());
    QCOMPARE(vm->savingsText(), QStringLiteral("55%"));
    QCOMPARE(vm->figures().days, 30);

    // Gifts (with Cards below it) and the transaction of an unknown category.
    const QVariantList rows = vm->rows();
    QCOMPARE(rows.size(), 2);
    const QVariantMap gifts = rows[0].toMap();
    QCOMPARE(gifts.value("name").toString(), QStringLiteral("Gifts"));
    QCOMPARE(gifts.value("amountText").toString(), QStringLiteral("KES 500"));
    QCOMPARE(gifts.value("shareText").toString(), QStringLiteral("55.6% \u00B7 2"));
    QCOMPARE(gifts.value("categoryId").toString(), QStringLiteral("gifts"));
    QCOMPARE(gifts.value("children").toList().size(), 2);
    const QVariantMap unknown = rows[1].toMap();
    QCOMPARE(unknown.value("name").toString(), QStringLiteral("Uncategorised"));
    QCOMPARE(unknown.value("categoryId").toString(), QString());
    QCOMPARE(vm->sliceTitles(), QVariantList({QStringLiteral("56%"), QStringLiteral("44%")}));
    vm->setTouched(0);
    QCOMPARE(vm->centreLabel(), QStringLiteral("Gifts"));
    QCOMPARE(vm->centreAmount(), QStringLiteral("KES 500"));
    // The slice without category is "Other" in the centre.
    vm->setTouched(1);
    QCOMPARE(vm->centreLabel(), QStringLiteral("Other"));

    // A wallet without a name reads "Wallet"; the total comes back with the empty value.
    vm->chooseWallet(QStringLiteral("plain"));
    QCOMPARE(vm->walletLine(), QStringLiteral("Wallet"));
    vm->chooseWallet(QString());
    QCOMPARE(vm->walletLine(), QStringLiteral("All wallets"));
    QCOMPARE(vm->walletId(), QString());
}

void TestReportsViewModel::missingWallet() {
    ReportsFixture f;
    auto vm = f.page();
    vm->chooseWallet(QStringLiteral("gone"));
    QCOMPARE(vm->walletLine(), QString());
    QCOMPARE(vm->opening(), 0.0);
    QCOMPARE(vm->ending(), 0.0);
    QVERIFY(vm->nothingRecorded());
}

void TestReportsViewModel::emptyPeriod() {
    ReportsFixture f;
    f.addPurse();
    auto vm = f.page();
    vm->chooseWallet(QStringLiteral("purse"));
    // Nothing in the purse this month: a plain zero in green, no savings rate, the balances at the edges.
    QVERIFY(vm->nothingRecorded());
    QCOMPARE(vm->netText(), QStringLiteral("KES 0"));
    QVERIFY(vm->netPositive());
    QVERIFY(!vm->savingsShown());
    QCOMPARE(vm->averageText(), QStringLiteral("KES 0"));
    QCOMPARE(vm->opening(), 1200.0);
    QCOMPARE(vm->ending(), 1200.0);
    // A year with nothing at all: every bar at 0 on an axis from 0 to 1.
    vm->chooseSpan(QStringLiteral("year"));
    vm->step(-1);
    QCOMPARE(vm->axisMax(), 1.0);
    QVERIFY(vm->nothingRecorded());
}

void TestReportsViewModel::hiddenAmounts() {
    ReportsFixture f;
    f.addPurse();
    auto vm = f.page();
    vm->step(-1);
    vm->chooseWallet(QStringLiteral("purse"));
    const int before = vm->rebuilds();
    QSignalSpy changed(vm.get(), &ReportsScreenViewModel::changed);
    f.app->ui().privacy()->toggle();
    QVERIFY(changed.count() >= 1);
    QCOMPARE(vm->rebuilds(), before);
    QVERIFY(vm->hidden());
    QCOMPARE(vm->netText(), hiddenKes);
    QCOMPARE(vm->incomeText(), hiddenKes);
    QCOMPARE(vm->expenseText(), hiddenKes);
    QCOMPARE(vm->averageText(), hiddenKes);
    QCOMPARE(vm->centreAmount(), hiddenKes);
    const QVariantMap gifts = vm->rows().first().toMap();
    QCOMPARE(gifts.value("amountText").toString(), hiddenKes);
    QCOMPARE(gifts.value("children").toList().first().toMap().value("amountText").toString(), hiddenKes);
    // The shares and the savings rate are no amounts.
    QCOMPARE(gifts.value("shareText").toString(), QStringLiteral("55.6% \u00B7 2"));
    QCOMPARE(vm->savingsText(), QStringLiteral("55%"));
}

void TestReportsViewModel::rowsOpenTransactions() {
    ReportsFixture f;
    f.addPurse();
    auto vm = f.page();
    vm->step(-1);
    vm->chooseWallet(QStringLiteral("purse"));
    const QVariantMap gifts = vm->rows().first().toMap();
    const QVariantMap cards = gifts.value("children").toList().value(1).toMap();
    QCOMPARE(cards.value("name").toString(), QStringLiteral("Cards"));
    vm->openCategory(cards.value("categoryId").toString(), cards.value("name").toString());
    vm->openCategory(gifts.value("categoryId").toString(), gifts.value("name").toString());
    // A row without a category opens nothing.
    vm->openCategory(QString(), QStringLiteral("Uncategorised"));
    f.drain();
    QCOMPARE(f.opened.size(), 2);
    QCOMPARE(f.opened[0].page, ReportsScreenViewModel::transactionsPage);
    // Neither passes the period nor the wallet.
    QCOMPARE(f.opened[0].properties, (QVariantMap{{"categoryId", "cards"}, {"title", "Cards"}}));
    QCOMPARE(f.opened[1].properties, (QVariantMap{{"categoryId", "gifts"}, {"title", "Gifts"}}));
}

void TestReportsViewModel::rebuildsOnNewRecords() {
    ReportsFixture f;
    f.addPurse();
    auto vm = f.page();
    vm->chooseSpan(QStringLiteral("year"));
    vm->chooseWallet(QStringLiteral("purse"));
    QCOMPARE(vm->figures().expense, 900.0);
    f.save(Kind::transactions, "{'syncId':'p5','amount':-250,'date':'2026-12-01T08:00:00','categorySyncId':'gifts','walletSyncId':'purse'}");
    QTRY_COMPARE(vm->figures().expense, 1150.0);
    QCOMPARE(vm->label(), QStringLiteral("2026"));
    QCOMPARE(vm->walletId(), QStringLiteral("purse"));
    QCOMPARE(vm->figures().groups.back().expense, 250.0);
}

QTEST_MAIN(TestReportsViewModel)
#include "test_reports_view_model.moc"
