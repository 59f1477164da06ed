// The budgets page's and the editor's view models in a whole application over fakes, on the demo account
// (its clock stands on 15 December 2026): one roll-forward per page, the tabs and the pull that shows no
// message, the editor's wallet and category entries, its toasts, its save and its delete, which closes
// every page above the tab shell unless the editor has gone by then.

#include "app_fixture.h"
#include "data/models/kind.h"
#include "features/budgets/budget_editor_view_model.h"
#include "features/budgets/budgets_screen_view_model.h"
#include "json_text.h"
#include "raw_sqlite.h"
#include "started_page.h"
#include "wait_task.h"
#include "wait_until.h"

#include <QSignalSpy>

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Signs a whole application in to the demo and plays the part of the screen, so the tests can call
// the view models directly. Requested pages and toasts are only written down, and each
// confirmation gets the preset answer, which lets a waiting delete go on. The tests then compare
// these lists, the emitted signals and the budgets in the store. Tasks are run to their end with
// waitTask; work that a page starts by itself is awaited with waitUntil or drain.
struct BudgetsFixture : AppFixture {
    QList<QPair<QUrl, QVariantMap>> opened;
    QStringList toasts;
    // Read when the queued reply runs, not when the question is asked, so set it before starting
    // the action that asks.
    bool answer = true;

    BudgetsFixture() : AppFixture([](AppFixture& f) { f.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {
        PageHost& pages = app->pages();
        // The request number is dropped, so a test can see what was opened but cannot finish such
        // a page with a result.
        QObject::connect(&pages, &PageHost::pageRequested, &pages,
                         [this](int, const QUrl& page, const QVariantMap& properties) { opened.append({page, properties}); });
        QObject::connect(&pages, &PageHost::toastRequested, &pages, [this](const QString& text) { toasts << text; });
        // The reply is queued so that finishConfirm runs after the signal has returned, not in the
        // middle of the asking call.
        QObject::connect(&pages, &PageHost::confirmRequested, &pages, [this](int request) {
            QMetaObject::invokeMethod(&app->pages(), [this, request] { app->pages().finishConfirm(request, answer); },
                                      Qt::QueuedConnection);
        });
        // A QVERIFY here would only leave the constructor and let the test go on with a half-ready
        // fixture; qFatal ends the run.
        if (!restored()) qFatal("the restore did not end");
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return data().state()->loaded(); })) qFatal("the demo did not load");
    }
    DataController& data() { return app->scope().data(); }
    std::unique_ptr<BudgetsScreenViewModel> page() {
        return std::make_unique<test::StartedPage<BudgetsScreenViewModel>>(app->services(), app->ui());
    }
    // Without a budget the editor creates a new one, with one it edits that budget.
    std::unique_ptr<BudgetEditorViewModel> editor(std::optional<Budget> budget = std::nullopt) {
        return std::make_unique<BudgetEditorViewModel>(app->services(), app->ui(), std::move(budget));
    }
    // Waits for the save and returns the id of the record, by which the tests find it again.
    QString save(const QString& kind, const char* json) { return waitTask(data().save(kind, Record::fromJson(jsonOf(json)))); }
    // Returns a copy from the present state, so a test has to ask again after a change; an empty
    // result means the budget is gone.
    std::optional<Budget> budget(const QString& id) {
        for (const Budget& b : data().state()->budgets())
            if (b.syncId() == id) return b;
        return std::nullopt;
    }
    // Takes the first match. After a roll-forward the old budget and its successor share a name,
    // so use the id there.
    std::optional<Budget> budgetNamed(const QString& name) {
        for (const Budget& b : data().state()->budgets())
            if (b.name() == name) return b;
        return std::nullopt;
    }
    // Lets every queued call run.
    void drain() {
        // Several passes, because a queued call may queue another. It does not wait for slower
        // work, so a result that must arrive needs waitTask or waitUntil.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};

// "title" gives the titles, and any other field name the subtitles. The QByteArray makes the
// comparison one of text instead of pointers.
QStringList cardLine(const BudgetsScreenViewModel& vm, const char* field) {
    QStringList out;
    for (const BudgetCardText& c : vm.cards()->cards())
        out << (QByteArray(field) == "title" ? c.title : c.subtitle);
    return out;
}
} // namespace

class TestBudgetViewModels : public QObject {
    Q_OBJECT
private slots:
    void oneRollForwardPerPage();
    void tabsAndTheQuietPull();
    void editorEntries();
    void previewOfACustomRange_data();
    void previewOfACustomRange();
    void editorToastsAndSave();
    void deleteClosesEveryPageAboveTheShell();
};

// Counts roll-forwards by the store's revision: closing the old budget and saving its successor
// must together raise it by exactly one.
void TestBudgetViewModels::oneRollForwardPerPage() {
    BudgetsFixture f;
    const QString old = f.save(Kind::budgets, "{'name':'Last month','amount':2000,'period':'Monthly','year':2026,"
                                              "'month':11,'startDate':'2026-11-01'}");
    // Read after the save above, which would otherwise be counted as part of the roll-forward.
    const std::int64_t before = f.data().state()->revision();

    auto vm = f.page();
    // Nothing runs before the page stands.
    QCOMPARE(f.data().state()->revision(), before);
    QVERIFY(elmaro::test::waitUntil([&] { return f.data().state()->revision() > before; }));
    // Gives a second, unwanted roll-forward the chance to show itself before the exact count is
    // compared.
    f.drain();
    QCOMPARE(f.data().state()->revision(), before + 1);
    QVERIFY(!f.budget(old)->isRepeating());
    QCOMPARE(f.toasts, QStringList());

    // The old one is finished without "↻", its successor runs with it.
    QVERIFY(cardLine(*vm, "title").contains("Last month"));
    // Kept to prove that going to the finished tab and back restores the same cards.
    const int running = vm->cards()->rowCount();
    vm->choose(true);
    QCOMPARE(cardLine(*vm, "title"), QStringList({"Last month"}));
    QCOMPARE(cardLine(*vm, "subtitle"), QStringList({"November 2026"}));
    vm->choose(false);
    QCOMPARE(vm->cards()->rowCount(), running);
    const QStringList subtitles = cardLine(*vm, "subtitle");
    QVERIFY(subtitles.contains(QStringLiteral("December 2026 \u00B7 \u21BB")));

    // A second page finds nothing left to roll.
    auto again = f.page();
    // There is no change to wait for here, so the queue is drained and the revision must still
    // stand where the first page left it.
    f.drain();
    QCOMPARE(f.data().state()->revision(), before + 1);
}

void TestBudgetViewModels::tabsAndTheQuietPull() {
    BudgetsFixture f;
    auto vm = f.page();
    f.drain();
    QVERIFY(!vm->showFinished());
    // The labels carry the counts: the untouched demo has two running budgets and nothing
    // finished.
    QCOMPARE(vm->segments().first().toMap().value("label").toString(), QStringLiteral("Running (2)"));
    QCOMPARE(vm->segments().last().toMap().value("label").toString(), QStringLiteral("Finished (0)"));
    QVERIFY(vm->summaryShown());
    QCOMPARE(vm->summaryRows().first().toMap().value("value").toString(), QStringLiteral("KES 10,000"));
    QCOMPARE(vm->summaryRows().last().toMap().value("value").toString(), QStringLiteral("2"));
    vm->choose(true);
    QVERIFY(vm->empty());
    // An empty finished tab has only a title; neither a message nor a button invites the user to
    // create something there.
    QCOMPARE(vm->emptyTitle(), QStringLiteral("No finished budgets"));
    QCOMPARE(vm->emptyMessage(), QString());
    QCOMPARE(vm->emptyAction(), QString());
    // The summary stays on both tabs.
    QVERIFY(vm->summaryShown());

    // A card opens its detail page with its syncId, the button the editor without a budget.
    vm->choose(false);
    // The id is read from the card itself, so the check holds whichever budget is sorted first.
    const QString first = vm->cards()->cards().front().syncId;
    vm->openCard(0);
    vm->create();
    QCOMPARE(f.opened.size(), 2);
    QCOMPARE(f.opened[0].first.fileName(), QStringLiteral("BudgetDetailScreen.qml"));
    QCOMPARE(f.opened[0].second.value("budgetId").toString(), first);
    QCOMPARE(f.opened[1].first.fileName(), QStringLiteral("BudgetEditor.qml"));
    QVERIFY(f.opened[1].second.isEmpty());

    // The pull awaits the synchronisation and shows nothing of its message.
    QSignalSpy refreshing(vm.get(), &BudgetsScreenViewModel::refreshingChanged);
    waitTask(vm->_refresh());
    // Two changes: refreshing goes on when the pull starts and off when it ends.
    QCOMPARE(refreshing.size(), 2);
    QVERIFY(!vm->refreshing());
    QCOMPARE(f.toasts, QStringList());

    // The hide-amounts switch redraws the cards.
    f.app->ui().privacy()->toggle();
    // Read straight after the switch, with no wait between. The currency stays and six dots
    // replace the figure, whatever its length.
    QCOMPARE(vm->cards()->cards().front().amount, QStringLiteral("KES \u2022\u2022\u2022\u2022\u2022\u2022"));
}

void TestBudgetViewModels::previewOfACustomRange_data() {
    // Counted from 20 January 2027: 30 gives 19 February, 0 a valid range of one day, and -1 gives
    // 19 January, the nearest end that is refused.
    QTest::addColumn<int>("endAfterStart"); // days
    QTest::addColumn<bool>("refused");
    QTest::newRow("a month on") << 30 << false;
    QTest::newRow("the start day itself") << 0 << false;
    QTest::newRow("the day before the start") << -1 << true;
    QTest::newRow("a year before the start") << -365 << true;
}

// The preview of a range that ends before it starts says what saving will say, not a range of one day.
void TestBudgetViewModels::previewOfACustomRange() {
    QFETCH(int, endAfterStart);
    QFETCH(bool, refused);
    BudgetsFixture f;
    auto editor = f.editor();
    // Without an amount the preview stays empty, so neither text could be checked.
    editor->setAmount(QStringLiteral("1000"));
    editor->_setPeriod(QStringLiteral("Custom"));
    const QDate start(2027, 1, 20);
    editor->pickDay(QStringLiteral("start"), start);
    // Picked in each row, since the chosen start lies after the end that Custom proposes by
    // itself, 14 January 2027.
    editor->pickDay(QStringLiteral("end"), start.addDays(endAfterStart));
    if (refused)
        QCOMPARE(editor->previewText(), QStringLiteral("Pick an end date after the start."));
    else
        QVERIFY2(editor->previewText().startsWith(QStringLiteral("Already spent KES ")), qPrintable(editor->previewText()));
}

void TestBudgetViewModels::editorEntries() {
    BudgetsFixture f;
    // Both records are made before any editor: a wallet that exists but is archived, and a budget
    // whose wallet and category ids belong to no record.
    const QString archived = f.save(Kind::wallets, "{'name':'Old card','isArchived':true}");
    const QString kept = f.save(Kind::budgets, "{'name':'Kept','amount':300,'walletSyncId':'gone','categorySyncId':'gone',"
                                               "'period':'Monthly','year':2026,'month':12}");
    // A new budget: all expenses, all wallets, this month.
    auto fresh = f.editor();
    QCOMPARE(fresh->title(), QStringLiteral("Create budget"));
    QVERIFY(!fresh->categoryFound());
    QCOMPARE(fresh->categoryTitle(), QStringLiteral("All expenses"));
    QCOMPARE(fresh->categoryLabel(), QStringLiteral("All"));
    QCOMPARE(fresh->categoryEmoji(), QStringLiteral("\U0001F9EE"));
    QCOMPARE(fresh->categorySubtitle(), QStringLiteral("Tap to limit to one category"));
    QCOMPARE(fresh->walletIndex(), 0);
    QCOMPARE(fresh->walletItems().first().toMap().value("text").toString(), QStringLiteral("All wallets"));
    for (const QVariant& item : fresh->walletItems()) QVERIFY(item.toMap().value("value").toString() != archived);
    QCOMPARE(fresh->periodIndex(), 1);
    QCOMPARE(fresh->startText(), QStringLiteral("December 2026"));
    QVERIFY(!fresh->endShown());
    // No amount has been entered yet, so there is nothing to preview.
    QCOMPARE(fresh->previewText(), QString());
    QCOMPARE(fresh->amountPrefix(), QStringLiteral("KES "));
    // An amount far above the demo's spending, so that money is left and the text ends with a sum
    // per day. The spent figure itself is not pinned down.
    fresh->setAmount(QStringLiteral("1000000"));
    QVERIFY(fresh->previewText().startsWith(QStringLiteral("Already spent KES ")));
    QVERIFY(fresh->previewText().contains(QStringLiteral(" in December 2026 \u00B7 KES ")));
    QVERIFY(fresh->previewText().endsWith(QStringLiteral(" a day left.")));
    fresh->_setPeriod(QStringLiteral("Custom"));
    // Custom proposes today and the day before the same date next month: 15 December to 14
    // January, 31 days with both ends.
    QCOMPARE(fresh->startText(), QStringLiteral("From 15 Dec 2026"));
    QCOMPARE(fresh->endText(), QStringLiteral("To 14 Jan 2027"));
    QVERIFY(!fresh->repeatShown());
    fresh->_setPeriod(QStringLiteral("Weekly"));
    // Weekly moves the start back to the Monday of the current week, the 14th for Tuesday the
    // 15th.
    QCOMPARE(fresh->startText(), QStringLiteral("From 14 Dec 2026"));

    // A deleted wallet shows "All wallets", an archived one no entry; a deleted category the chevron.
    auto editing = f.editor(f.budget(kept));
    QCOMPARE(editing->title(), QStringLiteral("Edit budget"));
    QCOMPARE(editing->walletIndex(), 0);
    QVERIFY(!editing->categoryFound());
    QCOMPARE(editing->categoryTitle(), QStringLiteral("All expenses"));
    // The id is accepted although the list has no entry for it, so the index is -1 and not 0,
    // which would read as all wallets.
    editing->pickWallet(archived);
    QCOMPARE(editing->walletIndex(), -1);
    waitTask(editing->_save());
    QCOMPARE(f.budget(kept)->walletSyncId(), std::optional(archived));
    // The missing category was shown as all expenses, but nobody cleared it, so saving must write
    // its id back unchanged.
    QCOMPARE(f.budget(kept)->categorySyncId(), std::optional(QStringLiteral("gone")));

    // A budget of the demo: its category with the clear button.
    auto food = f.editor(f.budgetNamed(QStringLiteral("Food")));
    QVERIFY(food->categoryFound());
    QCOMPARE(food->categoryTitle(), QStringLiteral("Food & Beverage"));
    QCOMPARE(food->categorySubtitle(), QStringLiteral("Includes its subcategories"));
    // The field gets the plain number, without currency or thousands separator, unlike the amounts
    // on the cards.
    QCOMPARE(food->amount(), QStringLiteral("6000"));
    food->clearCategory();
    QVERIFY(!food->categoryFound());

    // The category picker: expense categories, no type switch, the chosen one marked.
    auto picking = f.editor(f.budgetNamed(QStringLiteral("Transport")));
    picking->pickCategory();
    QCOMPARE(f.opened.size(), 1);
    QCOMPARE(f.opened[0].first.fileName(), QStringLiteral("CategoryPickerScreen.qml"));
    QCOMPARE(f.opened[0].second.value("income").toBool(), false);
    QCOMPARE(f.opened[0].second.value("showTypeToggle").toBool(), false);
    // The editor passes its current category on, so the picker can mark it.
    QCOMPARE(f.opened[0].second.value("selectedId").toString(), *f.budgetNamed(QStringLiteral("Transport"))->categorySyncId());
}

// Two refused saves come first, then the same editor is corrected and saved, which shows that a
// refusal keeps what was entered.
void TestBudgetViewModels::editorToastsAndSave() {
    BudgetsFixture f;
    auto vm = f.editor();
    QSignalSpy done(vm.get(), &BudgetEditorViewModel::done);
    const int budgets = int(f.data().state()->budgets().size());
    // Refused because no amount has been entered; this gives the first toast.
    waitTask(vm->_save());
    // The field takes a sum with thousands separators: 1,500 + 250 is stored as 1750.
    vm->setAmount(QStringLiteral("1,500 + 250"));
    vm->_setPeriod(QStringLiteral("Custom"));
    // 1 December lies before the proposed start of the 15th, so the next save is refused with the
    // second toast.
    vm->pickDay(QStringLiteral("end"), QDate(2026, 12, 1));
    waitTask(vm->_save());
    QCOMPARE(f.toasts, QStringList({"Enter the budget amount.", "Pick an end date after the start."}));
    QCOMPARE(int(f.data().state()->budgets().size()), budgets);
    QCOMPARE(done.size(), 0);

    // The start picker: Custom keeps the chosen day; the end picker opens from the start.
    QSignalSpy asked(vm.get(), &BudgetEditorViewModel::dateRequested);
    vm->_pickStart();
    // The arguments are which day is asked for, the day shown first, and the earliest and latest
    // day allowed.
    QCOMPARE(asked.last().at(0).toString(), QStringLiteral("start"));
    QCOMPARE(asked.last().at(1).toDate(), QDate(2026, 12, 15));
    QCOMPARE(asked.last().at(2).toDate(), QDate(2000, 1, 1));
    QCOMPARE(asked.last().at(3).toDate(), QDate(2100, 1, 1));
    // Moving the start to 20 November makes the range valid with the end already chosen, which the
    // end picker then offers with the new start as its earliest day.
    vm->pickDay(QStringLiteral("start"), QDate(2026, 11, 20));
    vm->pickEnd();
    QCOMPARE(asked.last().at(1).toDate(), QDate(2026, 12, 1));
    QCOMPARE(asked.last().at(2).toDate(), QDate(2026, 11, 20));
    vm->setName(QStringLiteral("  Holidays "));
    waitTask(vm->_save());
    QCOMPARE(done.size(), 1);
    // The signal carries the id of the saved budget, the only way to find a new one for sure.
    const auto saved = f.budget(done.first().first().toString());
    QVERIFY(saved);
    QCOMPARE(saved->amount(), 1750.0);
    QCOMPARE(saved->name(), std::optional(QStringLiteral("Holidays")));
    QCOMPARE(saved->period(), QStringLiteral("Custom"));
    // Custom offers no repeat switch, and the saved budget does not repeat.
    QVERIFY(!saved->isRepeating());
    QCOMPARE(saved->startDate()->date(), QDate(2026, 11, 20));
    QCOMPARE(saved->endDate()->date(), QDate(2026, 12, 1));
    // Still the two refusals: a successful save shows no toast.
    QCOMPARE(f.toasts.size(), 2);
}

void TestBudgetViewModels::deleteClosesEveryPageAboveTheShell() {
    BudgetsFixture f;
    // A copy, so its id can still be used after the budget has been deleted.
    const auto food = f.budgetNamed(QStringLiteral("Food"));
    QVERIFY(food);
    auto vm = f.editor(food);
    QSignalSpy asked(&f.app->pages(), &PageHost::confirmRequested);
    QSignalSpy closed(&f.app->pages(), &PageHost::closeToFirstPageRequested);

    // Refusing must leave the budget in place and close no page.
    f.answer = false;
    waitTask(vm->_delete());
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().at(1).toString(), QStringLiteral("Delete this budget?"));
    QCOMPARE(asked.first().at(2).toString(), QStringLiteral("Transactions are not affected."));
    QCOMPARE(asked.first().at(3).toString(), QStringLiteral("Delete"));
    QVERIFY(asked.first().at(4).toBool());
    QVERIFY(f.budget(food->syncId()));
    QCOMPARE(closed.size(), 0);

    f.answer = true;
    waitTask(vm->_delete());
    QVERIFY(!f.budget(food->syncId()));
    // The spy has counted since before the refusal, so one means that only the confirmed delete
    // closed the pages.
    QCOMPARE(closed.size(), 1);

    // An editor closed while its delete runs closes no other page: the delete still ends. Another connection
    // holds the account file's write lock until the editor has gone, so the delete cannot end first.
    const QString id = f.save(Kind::budgets, "{'name':'Closed early','amount':100,'period':'Monthly','year':2026,'month':12}");
    auto early = f.editor(f.budget(id));
    // It has to be a second connection, as SQLite does not lock a connection out by its own
    // transaction. The budget is saved before the lock is taken, or that save would be held up
    // too.
    RawSqlite other(f.data().db()->path());
    other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    auto deleting = early->_delete();
    f.drain(); // the answer, and the delete queued behind the lock
    // Destroys the editor while the task lives on in the test, so the rest of the delete must not
    // touch the editor.
    early.reset();
    // Nothing was written in this transaction; ending it only frees the lock. This has to come
    // before the wait, which could not see the delete succeed while the lock is held.
    other.exec(QStringLiteral("COMMIT"));
    waitTask(std::move(deleting));
    QVERIFY(!f.budget(id));
    // Unchanged from the delete before, so this one closed nothing.
    QCOMPARE(closed.size(), 1);
}

QTEST_MAIN(TestBudgetViewModels)
#include "test_budget_view_models.moc"
