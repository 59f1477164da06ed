// The debts pages' and the people pages' view models in a whole application over fakes, on the demo
// account (its clock stands on 15 December 2026; its "Hustler Fund" borrowed 1,500 with 500 repaid and a
// monthly repayment of 500): the page's totals, tabs and floating button by side, the detail's figures,
// two payments that settle the debt (the second in one batch with the flag), the hidden amounts of the
// sheet and its toasts, a payment's delete, the editor's person added on the spot and its delete of a
// debt with its payments back to the tab shell (unless the editor has gone by then), and the person editor's
// refusal and untagging.

#include "app_fixture.h"
#include "data/finance/txn_groups.h"
#include "data/models/kind.h"
#include "features/debts/debt_detail_view_model.h"
#include "features/debts/debt_editor_view_model.h"
#include "features/debts/debts_screen_view_model.h"
#include "features/people/people_screen_view_model.h"
#include "features/people/person_editor_view_model.h"
#include "json_text.h"
#include "raw_sqlite.h"
#include "started_page.h"
#include "wait_task.h"
#include "wait_until.h"

#include <QSignalSpy>

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Stands in for the user interface: it listens to the page host's signals, logs what the view
// models ask for and answers their questions, so that tests can await whole flows without a
// window. Each test builds its own, and so starts from a fresh demo account.
struct DebtsFixture : AppFixture {
    QList<QPair<QUrl, QVariantMap>> opened;
    QStringList toasts;
    QStringList confirms;
    // The reply to the next prompts. While unset, the prompt is finished with an invalid QVariant
    // instead of a text.
    std::optional<QString> promptAnswer;
    int closedToShell = 0;

    // The listeners are connected before the sign-in, and the constructor returns only when the
    // demo's data is loaded, so tests can read the state at once.
    DebtsFixture() : AppFixture([](AppFixture& f) { f.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {
        PageHost& pages = app->pages();
        QObject::connect(&pages, &PageHost::pageRequested, &pages,
                         [this](int, const QUrl& page, const QVariantMap& properties) { opened.append({page, properties}); });
        QObject::connect(&pages, &PageHost::toastRequested, &pages, [this](const QString& text) { toasts << text; });
        QObject::connect(&pages, &PageHost::closeToFirstPageRequested, &pages, [this] { ++closedToShell; });
        QObject::connect(&pages, &PageHost::confirmRequested, &pages,
                         [this](int request, const QString& title, const QString& message) {
                             // Logged as "title|message", so a question without a message ends in
                             // a bar.
                             confirms << title + QLatin1Char('|') + message;
                             // Each question is answered yes. The answer is queued so that it
                             // arrives after the signal's emission has returned, which means that
                             // the event loop has to run before the asking task can go on.
                             QMetaObject::invokeMethod(&app->pages(), [this, request] { app->pages().finishConfirm(request, true); },
                                                       Qt::QueuedConnection);
                         });
        QObject::connect(&pages, &PageHost::promptRequested, &pages, [this](int request) {
            QMetaObject::invokeMethod(&app->pages(),
                                      [this, request] {
                                          app->pages().finishPrompt(request, promptAnswer ? QVariant(*promptAnswer) : QVariant());
                                      },
                                      Qt::QueuedConnection);
        });
        // QVERIFY would merely return from the constructor and leave a half-built fixture to the
        // test, so a failure here ends the program.
        if (!restored()) qFatal("the restore did not end");
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return data().state()->loaded(); })) qFatal("the demo did not load");
    }
    DataController& data() { return app->scope().data(); }
    UiServices& ui() { return app->ui(); }
    AppServices& services() { return app->services(); }
    QString save(const QString& kind, const OrderedJson& json) { return waitTask(data().save(kind, Record::fromJson(json))); }
    // Searches the current snapshot by name and returns a copy. It aborts when the debt is gone,
    // so call it before deleting the debt.
    Debt hustler() {
        for (const Debt& d : data().state()->debts())
            if (d.name() == QLatin1String("Hustler Fund")) return d;
        qFatal("no demo debt");
    }
};
} // namespace

class TestDebtViewModels : public QObject {
    Q_OBJECT
private slots:
    void pageTotalsTabsAndSides();
    void detailFiguresAndTwoPaymentsThatSettle();
    void hiddenAmountsInTheSheetAndItsToasts();
    void paymentDeleteKeepsTheFlag();
    void editorAddsAPersonAndSaves();
    void editorDeletesTheDebtWithItsPayments();
    void personDeleteRefusedThenUntags();
};

// Walks one page view model through side, tab, a new record and hidden amounts in turn. Each step
// builds on the state the one before left, so their order matters.
void TestDebtViewModels::pageTotalsTabsAndSides() {
    DebtsFixture f;
    test::StartedPage<DebtsScreenViewModel> vm(f.services(), f.ui());
    // 1,500 borrowed less 500 repaid leaves 1,000.
    QCOMPARE(vm.youOweText(), QStringLiteral("KES 1,000"));
    QCOMPARE(vm.owedToYouText(), QStringLiteral("KES 0"));
    QCOMPARE(vm.segments()[0].toMap().value("label").toString(), QStringLiteral("Open (1)"));
    QCOMPARE(vm.segments()[1].toMap().value("label").toString(), QStringLiteral("Settled (0)"));
    QCOMPARE(vm.tiles()->tiles().at(0).remainingText, QStringLiteral("KES 1,000"));
    QCOMPARE(vm.tiles()->tiles().at(0).ofText, QStringLiteral("of KES 1,500"));
    QCOMPARE(vm.createLabel(), QStringLiteral("I borrowed"));
    vm.chooseSide(true);
    QVERIFY(vm.empty());
    QCOMPARE(vm.emptyTitle(), QStringLiteral("Nobody owes you"));
    QCOMPARE(vm.createLabel(), QStringLiteral("I lent money"));
    // The totals cover both sides whichever one is shown: the borrowed 1,000 is still there on the
    // lent side.
    QCOMPARE(vm.youOweText(), QStringLiteral("KES 1,000"));
    vm.create();
    // The page request may arrive only after the event loop has run, hence the retrying compare.
    QTRY_COMPARE(f.opened.size(), 1);
    QCOMPARE(f.opened[0].first.fileName(), QStringLiteral("DebtEditor.qml"));
    // The new debt takes the side on view, here the lent one.
    QCOMPARE(f.opened[0].second.value("lent").toBool(), true);
    vm.chooseTab(true);
    QCOMPARE(vm.emptyTitle(), QStringLiteral("Nothing settled yet"));
    QCOMPARE(vm.emptyMessage(), QString());
    // The side and the tab hold across a new snapshot.
    f.save(Kind::debts, jsonOf("{'name':'To Otieno','type':'Lent','amount':800}"));
    QVERIFY(vm.lentSide() && vm.showSettled());
    QCOMPARE(vm.owedToYouText(), QStringLiteral("KES 800"));
    // The tab counts cover the chosen side only. Hustler Fund is open as well, but it is borrowed,
    // so the count is 1 and not 2.
    QCOMPARE(vm.segments()[0].toMap().value("label").toString(), QStringLiteral("Open (1)"));
    // Hidden amounts hide the totals and the tiles.
    f.ui().privacy()->toggle();
    // The currency code stays and six dots replace the figure whatever its length, so the five
    // characters of "1,000" do not show through.
    QCOMPARE(vm.youOweText(), QStringLiteral("KES \u2022\u2022\u2022\u2022\u2022\u2022"));
}

// Follows one detail view model through two payments of 500. It is given only the debt's id and
// reads new figures after each save, so it needs no rebuilding.
void TestDebtViewModels::detailFiguresAndTwoPaymentsThatSettle() {
    DebtsFixture f;
    const Debt debt = f.hustler();
    DebtDetailViewModel vm(f.services(), f.ui(), debt.syncId());
    QVERIFY(vm.found());
    QCOMPARE(vm.ringLabel(), QStringLiteral("Remaining"));
    QCOMPARE(vm.remainingText(), QStringLiteral("KES 1,000"));
    // 500 of 1,500 is 33.3 percent, shown as 33.
    QCOMPARE(vm.paidPercentText(), QStringLiteral("33% paid"));
    QCOMPARE(vm.paidLabel(), QStringLiteral("Repaid"));
    QCOMPARE(vm.payLabel(), QStringLiteral("Repay"));
    QCOMPARE(vm.paymentsTitle(), QStringLiteral("Repayments"));
    QStringList facts;
    for (const QVariant& v : vm.facts()) facts << v.toMap().value("first").toString() + QLatin1Char('|') + v.toMap().value("second").toString();
    // 1,000 left at 500 a month makes two more payments. The first fact has no second part, hence
    // the bare bar at its end.
    QCOMPARE(facts, (QStringList{"Since 5 Nov 2026|", "KES 500 a month|About 2 more payments"}));
    QCOMPARE(vm.payments().size(), 1);
    QCOMPARE(vm.payments()[0].toMap().value("line").toString(), QStringLiteral("5 Dec 2026"));

    QSignalSpy asked(&vm, &DebtDetailViewModel::sheetRequested);
    vm.recordDebtPayment();
    // The signal comes within the call itself: no event loop runs between the request and this
    // check.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(vm.sheetTitle(), QStringLiteral("Repay Hustler Fund"));
    // The sheet opens with the monthly repayment filled in, so the first payment can be recorded
    // without typing.
    QCOMPARE(vm.sheetAmount(), QStringLiteral("500"));
    QCOMPARE(vm.sheetRemainingText(), QStringLiteral("Remaining  1,000"));
    // An index of -1 means that no wallet is chosen, and the payment is recorded all the same.
    QCOMPARE(vm.sheetWalletIndex(), -1);
    waitTask(vm._record());
    QVERIFY(!vm.sheetOpen());
    QCOMPARE(f.toasts.last(), QStringLiteral("Recorded  500."));
    QCOMPARE(vm.remainingText(), QStringLiteral("KES 500"));
    // 500 left at 500 a month is one payment, which also takes the singular wording.
    QCOMPARE(vm.facts().last().toMap().value("second").toString(), QStringLiteral("About 1 more payment"));

    // Read after the first payment, so that the difference below counts the second one alone.
    const std::int64_t before = f.data().state()->revision();
    vm.recordDebtPayment();
    // Exactly what remains (1,500 - 500 - 500), so this payment brings the debt to zero and sets
    // its flag.
    vm.setSheetAmount(QStringLiteral("500"));
    waitTask(vm._record());
    QCOMPARE(f.toasts.last(), QStringLiteral("\U0001F389 Hustler Fund is settled."));
    QCOMPARE(f.data().state()->revision(), before + 1); // the payment and the flag in one batch
    QVERIFY(f.data().state()->debtById().constFind(debt.syncId()).value().isSettled());
    QCOMPARE(vm.ringLabel(), QStringLiteral("Settled"));
    QVERIFY(!vm.canPay());
    // The demo's own repayment and the two recorded here.
    QCOMPARE(vm.payments().size(), 3);
}

// Hiding affects what is displayed and not what can be entered: a typed amount is still recorded,
// but neither the sheet's remainder nor the toast gives a figure away.
void TestDebtViewModels::hiddenAmountsInTheSheetAndItsToasts() {
    DebtsFixture f;
    DebtDetailViewModel vm(f.services(), f.ui(), f.hustler().syncId());
    f.ui().privacy()->toggle();
    vm.recordDebtPayment();
    QCOMPARE(vm.sheetRemainingText(), QStringLiteral("Remaining  \u2022\u2022\u2022\u2022\u2022\u2022"));
    vm.setSheetAmount(QStringLiteral("120.5"));
    waitTask(vm._record());
    QCOMPARE(f.toasts.last(), QStringLiteral("Recorded  \u2022\u2022\u2022\u2022\u2022\u2022."));
    // An amount refused after the sheet closed writes nothing.
    const std::int64_t before = f.data().state()->revision();
    vm.recordDebtPayment();
    vm.setSheetAmount(QStringLiteral("0"));
    waitTask(vm._record());
    // The refusal comes from the recording step, and the sheet is closed by then, so the toast is
    // what tells the user.
    QCOMPARE(f.toasts.last(), QStringLiteral("Enter an amount."));
    QCOMPARE(f.data().state()->revision(), before);
    QVERIFY(!vm.sheetOpen());
}

// The detail page judges by the payments and the list page by the stored flag. After a settling
// payment is deleted the two differ: the detail shows an amount remaining while the list keeps the
// debt under Settled.
void TestDebtViewModels::paymentDeleteKeepsTheFlag() {
    DebtsFixture f;
    const Debt debt = f.hustler();
    DebtDetailViewModel vm(f.services(), f.ui(), debt.syncId());
    vm.recordDebtPayment();
    // The whole remainder in one payment, which sets the flag.
    vm.setSheetAmount(QStringLiteral("1000"));
    waitTask(vm._record());
    QVERIFY(!vm.canPay());
    const QString newest = vm.payments()[0].toMap().value("syncId").toString();
    // The task asks for confirmation first. The fixture's queued yes arrives while waitTask runs
    // the event loop.
    waitTask(vm._deletePayment(newest));
    QCOMPARE(f.confirms.last(), QStringLiteral("Delete this payment?|"));
    QCOMPARE(vm.ringLabel(), QStringLiteral("Remaining"));
    QVERIFY(vm.canPay());
    QVERIFY(f.data().state()->debtById().constFind(debt.syncId()).value().isSettled());
    test::StartedPage<DebtsScreenViewModel> page(f.services(), f.ui());
    QCOMPARE(page.segments()[1].toMap().value("label").toString(), QStringLiteral("Settled (1)"));
    // A flagged debt adds nothing to the total, although its payments no longer cover it.
    QCOMPARE(page.youOweText(), QStringLiteral("KES 0"));
}

void TestDebtViewModels::editorAddsAPersonAndSaves() {
    DebtsFixture f;
    // No debt given means a new one, and the last argument starts it on the lent side.
    DebtEditorViewModel vm(f.services(), f.ui(), std::nullopt, true);
    QCOMPARE(vm.title(), QStringLiteral("Money I lent"));
    QCOMPARE(vm.personLabel(), QStringLiteral("Lent to"));
    // A name of spaces only counts as no name, so nobody is added. The next answer shows that
    // spaces around a real name are trimmed.
    f.promptAnswer = QStringLiteral("  ");
    waitTask(vm._newPerson());
    QCOMPARE(f.data().state()->people().size(), 0);
    f.promptAnswer = QStringLiteral("  Otieno  ");
    waitTask(vm._newPerson());
    QCOMPARE(f.data().state()->people().size(), 1);
    // The new person is selected at once. It is the only one saved, yet has index 1, so entry 0 of
    // the list is not a person.
    QCOMPARE(vm.personIndex(), 1);
    QCOMPARE(vm.personItems()[1].toMap().value("text").toString(), QStringLiteral("Otieno"));
    // Changing the side rewrites the labels but keeps the chosen person, as the saved name shows
    // below.
    vm.setLent(false);
    QCOMPARE(vm.title(), QStringLiteral("Money I borrowed"));
    QCOMPARE(vm.walletLine(), QStringLiteral("The money arrived in this wallet"));
    waitTask(vm._save());
    QCOMPARE(f.toasts.last(), QStringLiteral("Enter the amount."));
    QSignalSpy done(&vm, &DebtEditorViewModel::done);
    // The grouping comma is accepted: "3,000" is saved as 3000.0.
    vm.setAmount(QStringLiteral("3,000"));
    waitTask(vm._save());
    QCOMPARE(done.size(), 1);
    // The signal's first argument is the id of the saved debt.
    const Debt saved = f.data().state()->debtById().constFind(done[0][0].toString()).value();
    // No name was entered, so the debt takes the person's.
    QCOMPARE(saved.name(), QStringLiteral("Otieno"));
    QCOMPARE(saved.type(), QStringLiteral("Borrowed"));
    QCOMPARE(saved.amount(), 3000.0);
}

// Two deletes: one with the editor still there at the end, which closes the pages back to the
// shell, and one whose editor goes midway, which must not.
void TestDebtViewModels::editorDeletesTheDebtWithItsPayments() {
    DebtsFixture f;
    const Debt debt = f.hustler();
    for (int i = 0; i < 2; ++i) {
        OrderedJson m = OrderedJson::object();
        m["debtSyncId"] = debt.syncId().toStdString();
        m["amount"] = 100;
        f.save(Kind::debtPayments, m);
    }
    // The demo's own repayment and the two just saved.
    QCOMPARE(f.data().state()->debtPayments().size(), size_t(3));
    DebtEditorViewModel vm(f.services(), f.ui(), debt, false);
    // The field holds the plain number, without the grouping that the pages show.
    QCOMPARE(vm.amount(), QStringLiteral("1500"));
    QCOMPARE(vm.monthly(), QStringLiteral("500"));
    const std::int64_t before = f.data().state()->revision();
    waitTask(vm._delete());
    QCOMPARE(f.confirms.last(), QStringLiteral("Delete Hustler Fund?|Its repayments are deleted too and wallet balances change."));
    // One step of the revision covers the debt and its three payments, so no snapshot shows
    // payments whose debt has gone.
    QCOMPARE(f.data().state()->revision(), before + 1);
    QCOMPARE(f.data().state()->debtPayments().size(), size_t(0));
    QVERIFY(f.data().state()->debts().isEmpty());
    QCOMPARE(f.closedToShell, 1);

    // An editor closed while its delete runs closes no other page: the delete still ends. Another connection
    // holds the account file's write lock until the editor has gone, so the delete cannot end first.
    OrderedJson m = OrderedJson::object();
    m["name"] = "Closed early";
    m["amount"] = 100;
    f.save(Kind::debts, m);
    // Held by pointer so that the test can destroy it while its delete is still running. With
    // Hustler Fund deleted, the first debt is the one just saved.
    auto early = std::make_unique<DebtEditorViewModel>(f.services(), f.ui(), f.data().state()->debts().first(), false);
    RawSqlite other(f.data().db()->path());
    // Takes the lock at once rather than at the first write, so it is already held when the delete
    // starts.
    other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    auto deleting = early->_delete();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(); // the answer, and the delete queued behind the lock
    // The editor has to go before the COMMIT. The other way round, the delete could end while the
    // editor still exists and close the pages a second time.
    early.reset();
    other.exec(QStringLiteral("COMMIT"));
    // The task outlives its view model and is awaited through its own handle.
    waitTask(std::move(deleting));
    QVERIFY(f.data().state()->debts().isEmpty());
    // Still 1, from the first delete.
    QCOMPARE(f.closedToShell, 1);
}

// Tries the same delete twice: first with a debt on the person, which blocks it, then with only
// transactions left, which are kept but lose their tag.
void TestDebtViewModels::personDeleteRefusedThenUntags() {
    DebtsFixture f;
    OrderedJson p = OrderedJson::object();
    p["name"] = "Achieng";
    const QString person = f.save(Kind::people, p);
    const QString walletId = f.data().state()->wallets().first().syncId();
    for (int i = 0; i < 3; ++i) {
        OrderedJson t = OrderedJson::object();
        t["amount"] = -100 - i;
        t["note"] = "lunch";
        t["walletSyncId"] = walletId.toStdString();
        t["personSyncId"] = person.toStdString();
        f.save(Kind::transactions, t);
    }
    OrderedJson d = OrderedJson::object();
    d["amount"] = 50;
    // Even a settled debt blocks the delete.
    d["isSettled"] = true;
    d["personSyncId"] = person.toStdString();
    const QString debt = f.save(Kind::debts, d);

    PeopleScreenViewModel page(f.services());
    // Only transactions are counted here; the debt does not appear in the line.
    QCOMPARE(page.rows().at(0).line, QStringLiteral("3 transactions"));
    page.open(0);
    QTRY_COMPARE(f.opened.size(), 1);
    QCOMPARE(f.opened[0].first.fileName(), QStringLiteral("TransactionsScreen.qml"));
    // Opening a person leads to the transactions page narrowed by the person's id, with the name
    // as its title.
    QCOMPARE(f.opened[0].second.value("personId").toString(), person);
    QCOMPARE(f.opened[0].second.value("title").toString(), QStringLiteral("Achieng"));

    PersonEditorViewModel vm(f.services(), f.data().state()->personById().constFind(person).value());
    QSignalSpy done(&vm, &PersonEditorViewModel::done);
    waitTask(vm._delete());
    QCOMPARE(f.toasts.last(), QStringLiteral("Achieng has debts - delete those first."));
    // The refusal comes before any question, so the user is not asked to confirm something that
    // cannot be done.
    QVERIFY(f.confirms.isEmpty());
    QVERIFY(f.data().state()->personById().contains(person));

    // Deleted straight through the data controller, without an editor, so no question is logged.
    waitTask(f.data().deleteRecord(Kind::debts, debt));
    // Read after the debt's delete, which would otherwise be counted in the difference below.
    const std::int64_t before = f.data().state()->revision();
    waitTask(vm._delete());
    QCOMPARE(f.confirms.last(), QStringLiteral("Delete Achieng?|Transactions are kept, just untagged."));
    QCOMPARE(f.data().state()->revision(), before + 2); // the untagging in one batch, then the delete
    QVERIFY(!f.data().state()->personById().contains(person));
    QCOMPARE(TxnGroups::of(*f.data().state())->byPerson(person).count, 0);
    // Counted by their note, because the tag that linked them to the person is gone.
    int lunches = 0;
    for (const Txn& t : f.data().state()->transactions())
        if (t.note() == QStringLiteral("lunch")) ++lunches;
    QCOMPARE(lunches, 3);
    // One signal for two attempts: the refused one did not report that it was done.
    QCOMPARE(done.size(), 1);
    // The people page built before the delete has followed the new snapshot.
    QVERIFY(page.empty());
}

QTEST_MAIN(TestDebtViewModels)
#include "test_debt_view_models.moc"
