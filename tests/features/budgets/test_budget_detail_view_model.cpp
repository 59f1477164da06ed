// A budget's page's view model in a whole application over fakes, by a clock on 30 March 2026 (in
// Nairobi and in London, the day after the March change): its texts, the count over all counted
// transactions with 60 listed, the hide-amounts switch reaching the chart, the pages it opens, and the
// "Budget deleted" view once the budget goes while the page is open.

#include "app_fixture.h"
#include "data/models/kind.h"
#include "features/budgets/budget_detail_view_model.h"
#include "features/theme/app_colors.h"
#include "features/wallets/wallet_pages.h"
#include "json_text.h"
#include "wait_task.h"

#include <QSignalSpy>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {
// The base of these tests: it boots the application, signs in, stores one category, one wallet, 75
// transactions and four budgets, and notes each page the application asks to open. The totals
// asserted below rest on these records, so changing an amount or a day here changes the expected
// figures.
struct DetailFixture : AppFixture {
    struct Opened {
        QUrl page;
        QVariantMap properties;
        bool fullscreen = false;
    };
    QList<Opened> opened;

    // The flag and the clock go in through the callback handed to the base, because the body
    // already finds a running app.
    DetailFixture(int month = 3, int day = 30)
        : AppFixture([month, day](AppFixture& f) {
              f.prefs.setBool(QStringLiteral("onboarding_seen"), true);
              f.clock->set(QDateTime(QDate(2026, month, day), QTime(12, 0), Qt::LocalTime));
          }) {
        PageHost& pages = app->pages();
        // Connected before the first view model exists, so no request is missed. The lambda holds
        // this, so a fixture must stay where it was built.
        QObject::connect(&pages, &PageHost::pageRequested, &pages,
                         [this](int, const QUrl& page, const QVariantMap& properties, bool fullscreen) {
                             opened.append({page, properties, fullscreen});
                         });
        // The steps depend on each other: restore, then sign-in, then loaded data, and the saves
        // last. A failure ends the run through qFatal rather than leaving the tests with half the
        // records.
        if (!restored()) qFatal("the restore did not end");
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return data().state()->loaded(); })) qFatal("the demo did not load");
        save(Kind::categories, "{'syncId':'gifts','name':'Gifts','icon':'🎁','color':'#8B5CF6','type':'Expense'}");
        save(Kind::wallets, "{'syncId':'purse','name':'Purse','type':'Cash'}");
        std::vector<RecordChange> changes;
        // Days are 1 + i % 29, so i = 28 and i = 57 fall on the 29th, i = 29 on the 1st again, and
        // nothing on the 30th, the clock's today.
        for (int i = 0; i < 75; ++i)
            changes.push_back({Kind::transactions, Record::fromJson(jsonOf(
                QStringLiteral("{'syncId':'g%1','amount':-20,'date':'2026-03-%2T09:00:00','categorySyncId':'gifts',"
                               "'walletSyncId':'purse','note':'Gift %1'}")
                    .arg(i)
                    .arg(1 + i % 29, 2, 10, QLatin1Char('0'))
                    .toUtf8()
                    .constData()))});
        waitTask(data().saveAll(std::move(changes)));
        // The four budgets differ in what they narrow to: category and wallet, wallet alone with a
        // limit of 0, neither, and a February one that no gift falls into.
        save(Kind::budgets, "{'syncId':'b-gifts','categorySyncId':'gifts','walletSyncId':'purse','amount':1200,"
                            "'period':'Monthly','year':2026,'month':3}");
        save(Kind::budgets, "{'syncId':'b-open','walletSyncId':'purse','amount':0,'period':'Monthly','year':2026,'month':3}");
        save(Kind::budgets, "{'syncId':'b-bare','name':'Bare','amount':500,'period':'Monthly','year':2026,'month':3}");
        save(Kind::budgets, "{'syncId':'b-feb','categorySyncId':'gifts','amount':900,'period':'Monthly','year':2026,'month':2}");
    }
    DataController& data() { return app->scope().data(); }
    void save(const QString& kind, const char* json) { waitTask(data().save(kind, Record::fromJson(jsonOf(json)))); }
    // The view model is built on the application's services, so it must go before the fixture; the
    // tests declare the fixture first, which makes it die last.
    std::unique_ptr<BudgetDetailViewModel> page(const QString& id) {
        return std::make_unique<BudgetDetailViewModel>(app->services(), app->ui(), id);
    }
    // Lets posted events run, in several passes because handling one may post another. It also
    // comes before the checks that nothing opened, which could otherwise pass too early.
    void drain() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};
} // namespace

class TestBudgetDetailViewModel : public QObject {
    Q_OBJECT
private slots:
    void currentTexts();
    void hiddenAmounts();
    void finishedHasNoAddNorProjection();
    void opensTheEditors();
    void noPreselections();
    void deletedWhileOpen();
};

void TestBudgetDetailViewModel::currentTexts() {
    DetailFixture f;
    auto vm = f.page(QStringLiteral("b-gifts"));
    QVERIFY(vm->found());
    QCOMPARE(vm->title(), QStringLiteral("Gifts"));
    QCOMPARE(vm->periodText(), QStringLiteral("March 2026"));
    QCOMPARE(vm->emoji(), QStringLiteral("🎁"));
    // 75 gifts of 20: 1,500 against 1,200.
    QCOMPARE(vm->spent(), 1500.0);
    QVERIFY(vm->overspent());
    QCOMPARE(vm->leftLabel(), QStringLiteral("Overspent"));
    QCOMPARE(vm->leftText(), QStringLiteral("KES 300"));
    QCOMPARE(vm->ofText(), QStringLiteral("of KES 1,200"));
    QVERIFY(vm->current());
    QCOMPARE(vm->secondLabel(), QStringLiteral("Per day left"));
    // Nothing is left to spread over the remaining days, so the amount is 0 and not a negative
    // share of the 300.
    QCOMPARE(vm->secondAmount(), 0.0);
    QVERIFY(vm->projectedOver());
    QVERIFY(vm->warning());
    // 1,500 over 30 days, today included, is 50 a day; times 31 gives 1,550, which is 350 above
    // 1,200.
    QCOMPARE(vm->warningText(), QStringLiteral("At this pace you will spend KES 1,550 - KES 350 over budget."));
    QCOMPARE(vm->transactionsTitle(), QStringLiteral("Transactions (75)"));
    QVERIFY(!vm->nothingSpent());
    QCOMPARE(vm->rows()->rowCount(), 60);
    QCOMPARE(vm->rows()->rows().front().subtitle, QStringLiteral("29 Mar 2026 \u00B7 Purse"));
    const QVariantMap chart = vm->chart();
    QCOMPARE(chart.value("maxX").toDouble(), 31.0);
    // One point a day up to today, so the line stops a day short of maxX; the last one carries the
    // full total although nothing was spent on the 30th.
    QCOMPARE(chart.value("spending").toMap().value("xs").toList().size(), 30);
    QCOMPARE(chart.value("spending").toMap().value("ys").toList().last().toDouble(), 1500.0);
    // 1,500 of 1,200 is 125%, and from 100% on the colour is red.
    QCOMPARE(chart.value("color").value<QColor>(), QColor::fromRgba(AppColors::red));
    QVERIFY(!chart.value("hidden").toBool());

    // A budget over the purse with a limit of 0: overspent, green, no warning although projected is red.
    auto open = f.page(QStringLiteral("b-open"));
    QCOMPARE(open->title(), QStringLiteral("All expenses"));
    QCOMPARE(open->leftText(), QStringLiteral("KES 1,500"));
    QCOMPARE(open->color(), QColor::fromRgba(AppColors::brand));
    QVERIFY(open->projectedOver());
    QVERIFY(!open->warning());
    QCOMPARE(open->warningText(), QString());
}

void TestBudgetDetailViewModel::hiddenAmounts() {
    DetailFixture f;
    auto vm = f.page(QStringLiteral("b-gifts"));
    QSignalSpy changed(vm.get(), &BudgetDetailViewModel::changed);
    f.app->ui().privacy()->toggle();
    // How many times a toggle notifies is left open; the page just has to be told.
    QVERIFY(changed.count() >= 1);
    QCOMPARE(vm->leftText(), QStringLiteral("KES \u2022\u2022\u2022\u2022\u2022\u2022"));
    QVERIFY(vm->warningText().contains(QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022")));
    QVERIFY(vm->chart().value("hidden").toBool());
    // The day labels stay.
    QCOMPARE(vm->chart().value("bottom").toList().first().toMap().value("text").toString(), QStringLiteral("1 Mar"));
}

void TestBudgetDetailViewModel::finishedHasNoAddNorProjection() {
    DetailFixture f;
    auto vm = f.page(QStringLiteral("b-feb"));
    QVERIFY(vm->found());
    QVERIFY(!vm->current());
    QCOMPARE(vm->secondLabel(), QStringLiteral("Budget"));
    // With no days left to divide by, the second figure is the limit itself.
    QCOMPARE(vm->secondAmount(), 900.0);
    QVERIFY(!vm->warning());
    QVERIFY(vm->nothingSpent());
    QCOMPARE(vm->transactionsTitle(), QStringLiteral("Transactions (0)"));
    // Flat on 0 to the last day of February.
    const QVariantList ys = vm->chart().value("spending").toMap().value("ys").toList();
    QCOMPARE(ys.size(), 28);
    QCOMPARE(ys.last().toDouble(), 0.0);
    vm->add();
    f.drain();
    QVERIFY(f.opened.isEmpty());
}

void TestBudgetDetailViewModel::opensTheEditors() {
    DetailFixture f;
    auto vm = f.page(QStringLiteral("b-gifts"));
    vm->edit();
    f.drain();
    QCOMPARE(f.opened.size(), 1);
    QCOMPARE(f.opened[0].page.fileName(), QStringLiteral("BudgetEditor.qml"));
    QVERIFY(f.opened[0].properties.contains("budget"));
    QVERIFY(!f.opened[0].fullscreen);

    vm->add();
    f.drain();
    QCOMPARE(f.opened.size(), 2);
    QCOMPARE(f.opened[1].page.fileName(), QStringLiteral("TransactionEditor.qml"));
    // The whole map is compared, so an extra key fails as well as a missing one.
    QCOMPARE(f.opened[1].properties, (QVariantMap{{"kind", "expense"}, {"walletId", "purse"}, {"categoryId", "gifts"}}));
    QVERIFY(f.opened[1].fullscreen);

    vm->openRow(0);
    f.drain();
    QCOMPARE(f.opened.size(), 3);
    QCOMPARE(f.opened[2].page.fileName(), QStringLiteral("TransactionEditor.qml"));
    QCOMPARE(f.opened[2].properties.value("kind").toString(), QStringLiteral("expense"));
    QCOMPARE(f.opened[2].properties.value("txn").value<Record>().syncIdString(), vm->rows()->rows().front().syncId);
    QVERIFY(!f.opened[2].fullscreen);
    // Rows 0 to 59 are listed, so 60 is one past the end; it is ignored although 75 transactions
    // are counted.
    vm->openRow(60);
    f.drain();
    QCOMPARE(f.opened.size(), 3);
}

void TestBudgetDetailViewModel::noPreselections() {
    DetailFixture f;
    auto vm = f.page(QStringLiteral("b-bare"));
    QCOMPARE(vm->title(), QStringLiteral("Bare"));
    vm->add();
    f.drain();
    QCOMPARE(f.opened.size(), 1);
    // Without a category or a wallet their keys are absent, not sent empty.
    QCOMPARE(f.opened[0].properties, (QVariantMap{{"kind", "expense"}}));
}

void TestBudgetDetailViewModel::deletedWhileOpen() {
    DetailFixture f;
    auto vm = f.page(QStringLiteral("b-gifts"));
    QVERIFY(vm->found());
    waitTask(f.data().deleteRecord(Kind::budgets, QStringLiteral("b-gifts")));
    // The view model outlives its record, and the test waits for found() to turn rather than
    // reading it at once after the deletion.
    QVERIFY(elmaro::test::waitUntil([&] { return !vm->found(); }));
    QCOMPARE(vm->title(), QString());
    QCOMPARE(vm->rows()->rowCount(), 0);
    QVERIFY(vm->chart().isEmpty());
    vm->edit();
    vm->add();
    f.drain();
    QVERIFY(f.opened.isEmpty());
}

QTEST_MAIN(TestBudgetDetailViewModel)
#include "test_budget_detail_view_model.moc"
