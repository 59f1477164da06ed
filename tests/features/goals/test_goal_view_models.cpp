// The goals page's, the goal detail's and the goal editor's view models in a whole application over fakes,
// on the demo account (its clock stands on 15 December 2026; its goal "Fridge" holds 12,000 of 43,000, high
// priority, in "Home Stuff"): the tabs, banner and plurals, the add-money sheet's saves and toasts, the
// withdrawal cap, the cover saved at once, "Goal deleted", the editor's one batch for a new goal and the
// delete of a goal with its history, after which every page above the tab shell closes, and the editor's
// second tap while a save or a delete runs.

#include "app_fixture.h"
#include "data/finance/goal_savings.h"
#include "data/models/kind.h"
#include "features/goals/goal_detail_view_model.h"
#include "features/goals/goal_editor_view_model.h"
#include "features/goals/goals_screen_view_model.h"
#include "json_text.h"
#include "raw_sqlite.h"
#include "started_page.h"
#include "wait_task.h"
#include "wait_until.h"

#include <QSignalSpy>

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Drives the goals view models against the application's real data layer and checks what they
// show, store and ask for. GoalsFixture signs in to the demo, records the pages, toasts and
// closings that PageHost requests, and answers its confirmations. Most tests wait on the view
// models' underscored tasks, which makes the result of a step ready for the next line; the last
// test uses the public calls and polls busy instead. Every test has its own fixture, but the steps
// inside a test build on each other's saved records, so their order matters.
struct GoalsFixture : AppFixture {
    QList<QPair<QUrl, QVariantMap>> opened;
    QStringList toasts;
    int closedToFirst = 0;
    // Read when the queued reply runs and not when the question is asked, so a test sets it before
    // it lets events run.
    bool answer = true;

    GoalsFixture() : AppFixture([](AppFixture& f) { f.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {
        PageHost& pages = app->pages();
        QObject::connect(&pages, &PageHost::pageRequested, &pages,
                         [this](int, const QUrl& page, const QVariantMap& properties) { opened.append({page, properties}); });
        QObject::connect(&pages, &PageHost::toastRequested, &pages, [this](const QString& text) { toasts << text; });
        QObject::connect(&pages, &PageHost::closeToFirstPageRequested, &pages, [this] { ++closedToFirst; });
        // The reply is queued so that finishConfirm does not run inside the signal that asks the
        // question. It also leaves a span in which the question is open, which the test of the
        // editor's second tap needs.
        QObject::connect(&pages, &PageHost::confirmRequested, &pages, [this](int request) {
            QMetaObject::invokeMethod(&app->pages(), [this, request] { app->pages().finishConfirm(request, answer); },
                                      Qt::QueuedConnection);
        });
        // A constructor cannot hand a failure to the test, and QVERIFY would only leave the
        // constructor, so a failed start ends the program.
        if (!restored()) qFatal("the restore did not end");
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return data().state()->loaded(); })) qFatal("the demo did not load");
    }
    DataController& data() { return app->scope().data(); }
    // Finds the goal by name in the current snapshot and returns it as it stands now. Call it
    // again after a save to see the change; a goal kept from before does not follow.
    Goal fridge() {
        for (const Goal& g : data().state()->goals())
            if (g.name() == QLatin1String("Fridge")) return g;
        qFatal("no demo goal");
    }
    double saved(const QString& id) { return GoalSavings::of(*data().state())->saved(id); }
    int contributionsOf(const QString& id) { return GoalSavings::of(*data().state())->count(id); }
    // Several passes, because handling one event can post another. Gives an action that should not
    // have started the chance to show itself before a test counts.
    void drain() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};
} // namespace

class TestGoalViewModels : public QObject {
    Q_OBJECT
private slots:
    void pageTabsBannerAndGroups();
    void addingFromTheCardReachesTheGoal();
    void detailFactsWithdrawalsAndCover();
    void detailTurnsIntoGoalDeleted();
    void editorSavesANewGoalInOneBatch();
    void editorKeepsWhatItDoesNotList();
    void editorDeletesTheGoalWithItsHistory();
    void editorTakesOneSaveOrDeleteAtATime();
};

void TestGoalViewModels::pageTabsBannerAndGroups() {
    GoalsFixture f;
    test::StartedPage<GoalsScreenViewModel> vm(f.app->services(), f.app->ui());
    QCOMPARE(vm.segments().first().toMap().value("label").toString(), QStringLiteral("Active (1)"));
    QCOMPARE(vm.segments().last().toMap().value("label").toString(), QStringLiteral("Reached (0)"));
    QVERIFY(vm.bannerShown());
    QCOMPARE(vm.savedTotalText(), QStringLiteral("KES 12,000"));
    QCOMPARE(vm.acrossText(), QStringLiteral("of KES 43,000 across 1 goal"));
    // Refers into the model's own list, so it is read only before the save below changes the
    // cards.
    const GoalCardText& card = vm.cards()->cards().front();
    QCOMPARE(card.name, QStringLiteral("Fridge"));
    QVERIFY(card.highPriority);
    // 12,000 / 43,000 is 27.9%, rounded to 28.
    QCOMPARE(card.percentText, QStringLiteral("28%"));
    QCOMPARE(card.targetText, QStringLiteral("  of KES 43,000"));
    // The missing 31,000 spread over four months is 7,750 a month.
    QCOMPARE(card.line, QStringLiteral("By 1 Apr 2027 \u00B7 KES 7,750/month"));
    QCOMPARE(card.heading, QString()); // one group: no heading

    // A second group brings both headings; two active goals make the plural.
    waitTask(f.data().save(Kind::goals, Record::fromJson(jsonOf("{'name':'Trip','targetAmount':1000}"))));
    QCOMPARE(vm.acrossText(), QStringLiteral("of KES 44,000 across 2 goals"));
    QCOMPARE(vm.cards()->cards()[0].heading, QStringLiteral("Home Stuff"));
    // A goal without a group comes under the heading "Goals".
    QCOMPARE(vm.cards()->cards()[1].heading, QStringLiteral("Goals"));

    vm.choose(true);
    QVERIFY(vm.empty());
    QCOMPARE(vm.emptyTitle(), QStringLiteral("No goals reached yet"));
    QCOMPARE(vm.emptyMessage(), QString());
    QVERIFY(vm.bannerShown()); // on both tabs while goals are active

    // openCard counts within the chosen tab, and the reached tab is empty, so the test goes back
    // to the active one first.
    vm.choose(false);
    vm.openCard(0);
    vm.create();
    QCOMPARE(f.opened.size(), 2);
    QCOMPARE(f.opened[0].first.fileName(), QStringLiteral("GoalDetailScreen.qml"));
    QCOMPARE(f.opened[0].second.value("goalId").toString(), f.fridge().syncId());
    QCOMPARE(f.opened[1].first.fileName(), QStringLiteral("GoalEditor.qml"));
}

void TestGoalViewModels::addingFromTheCardReachesTheGoal() {
    GoalsFixture f;
    // Held by pointer so that the page can be destroyed below while its save is still running.
    auto vm = std::make_unique<test::StartedPage<GoalsScreenViewModel>>(f.app->services(), f.app->ui());
    QSignalSpy sheets(vm.get(), &GoalsScreenViewModel::sheetRequested);
    vm->addTo(0);
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets[0][1].toString(), QStringLiteral("Add to Fridge"));
    QCOMPARE(sheets[0][2].toString(), QStringLiteral("Add"));
    const QString id = f.fridge().syncId();

    // Text that gives no amount brings a toast and stores nothing; the one contribution left is
    // the demo's own.
    waitTask(vm->_finishSheet(id, false, QStringLiteral("lots"), {}));
    QCOMPARE(f.toasts, QStringList{"Enter an amount."});
    QCOMPARE(f.contributionsOf(id), 1);

    // The sheet works out sums: 30,000 + 1,000 is exactly the missing 31,000, so the goal reaches
    // 43,000 and is marked completed by the same step.
    waitTask(vm->_finishSheet(id, false, QStringLiteral("30,000 + 1000"), QStringLiteral("bonus")));
    QCOMPARE(f.toasts.last(), QStringLiteral("\U0001F389 Goal reached: Fridge!"));
    QVERIFY(f.fridge().isCompleted());
    QCOMPARE(f.saved(id), 43000.0);
    QCOMPARE(vm->segments().last().toMap().value("label").toString(), QStringLiteral("Reached (1)"));
    // The only active goal has just been reached, so there is nothing left for the banner to add
    // up.
    QVERIFY(!vm->bannerShown());

    // No toast once the page is gone. Another connection holds the account file's write lock until the
    // page has gone, so the save cannot end first however the threads are scheduled.
    RawSqlite other(f.data().db()->path());
    other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    // Starts the save without waiting. The order from here matters: the page goes while the lock
    // is held, and only then does COMMIT let the write through.
    auto last = vm->_finishSheet(id, false, QStringLiteral("5"), {});
    vm.reset();
    other.exec(QStringLiteral("COMMIT"));
    waitTask(std::move(last));
    // Still the two earlier toasts, while the saved sum has grown by 5: the save outlives the page
    // and only its message is dropped.
    QCOMPARE(f.toasts.size(), 2);
    QCOMPARE(f.saved(id), 43005.0);
}

void TestGoalViewModels::detailFactsWithdrawalsAndCover() {
    GoalsFixture f;
    const QString id = f.fridge().syncId();
    // Given only the id, so the view model looks the goal up itself and follows later saves and a
    // delete.
    GoalDetailViewModel vm(f.app->services(), f.app->ui(), id);
    QVERIFY(vm.found());
    QCOMPARE(vm.savedLine(), QStringLiteral("KES 12,000 saved"));
    QCOMPARE(vm.stillNeeded(), 31000.0);
    QVERIFY(vm.canWithdraw());
    QStringList facts;
    for (const QVariant& v : vm.facts()) facts << v.toMap().value("title").toString() + " | " + v.toMap().value("subtitle").toString();
    // 107 days from 15 December: 16 left in December, 31 + 28 + 31 for January to March, and 1
    // April.
    QCOMPARE(facts, (QStringList{"Target KES 43,000 | High priority \u00B7 Home Stuff", "By 1 Apr 2027 | In 107 days",
                                 "Save KES 7,750 a month | to make the deadline"}));
    QCOMPARE(vm.history().size(), 1);

    QSignalSpy sheets(&vm, &GoalDetailViewModel::sheetRequested);
    vm.withdraw();
    QCOMPARE(sheets[0][0].toString(), QStringLiteral("Withdraw from Fridge"));
    // Asks for 20,000 where 12,000 is saved; the withdrawal is cut to 12,000 and the toast says
    // so.
    waitTask(vm._finishSheet(true, QStringLiteral("20000"), {}));
    QCOMPARE(f.toasts.last(), QStringLiteral("Withdrawn KES 12,000, all that was saved."));
    QCOMPARE(f.saved(id), 0.0);
    QVERIFY(!vm.canWithdraw());
    // A withdrawal is stored as a contribution with a negative amount and stands ahead of the
    // demo's older entry.
    QCOMPARE(vm.history().first().toMap().value("amount").toDouble(), -12000.0);
    QCOMPARE(vm.history().first().toMap().value("positive").toBool(), false);

    // A negative saved amount from elsewhere (a synchronisation) reads as it is.
    waitTask(f.data().save(Kind::goalContributions,
                           Record::fromJson(jsonOf(("{'goalSyncId':'" + id.toStdString() + "','amount':-300}").c_str()))));
    QCOMPARE(vm.saved(), -300.0);
    // 43,000 - (-300) is 43,300: the negative sum is not raised to 0 first, so more than the
    // target is needed.
    QCOMPARE(vm.stillNeeded(), 43300.0);

    // The cover is saved at once; Remove stores null.
    waitTask(vm._coverChosen(QStringLiteral("preset:home")));
    QCOMPARE(f.fridge().coverImage(), std::optional<QString>(QStringLiteral("preset:home")));
    QCOMPARE(vm.cover(), QStringLiteral("preset:home"));
    // An empty string stands for Remove.
    waitTask(vm._coverChosen(QString()));
    QVERIFY(!f.fridge().coverImage());
    // The accessor gives nothing both for null and for a missing key, so the raw JSON is checked:
    // the key must stay in the record.
    QVERIFY(f.fridge().data().toJson().contains("coverImage"));

    // A deleted entry leaves the goal's flag alone.
    const QString entry = vm.history().first().toMap().value("syncId").toString();
    // Counted just before the delete, so the check does not depend on how many entries the steps
    // above made.
    const int before = f.contributionsOf(id);
    waitTask(vm._deleteEntry(entry));
    QCOMPARE(f.contributionsOf(id), before - 1);
}

void TestGoalViewModels::detailTurnsIntoGoalDeleted() {
    GoalsFixture f;
    const QString id = f.fridge().syncId();
    GoalDetailViewModel vm(f.app->services(), f.app->ui(), id);
    QVERIFY(vm.found());
    // Deletes through the data layer and not through the view model, as if the goal went away
    // elsewhere while its page is open.
    waitTask(f.data().deleteRecord(Kind::goals, id));
    QVERIFY(!vm.found());
    // Empty, and not the facts of the goal as last seen.
    QVERIFY(vm.facts().isEmpty());
}

void TestGoalViewModels::editorSavesANewGoalInOneBatch() {
    GoalsFixture f;
    GoalEditorViewModel vm(f.app->services(), f.app->ui(), std::nullopt);
    QSignalSpy done(&vm, &GoalEditorViewModel::done);
    QCOMPARE(vm.title(), QStringLiteral("New goal"));
    QCOMPARE(vm.coverLabel(), QStringLiteral("Add a cover image"));
    // Both the name and the target are missing, but only the name is reported: the checks run in
    // order and stop at the first failure.
    waitTask(vm._save());
    QCOMPARE(f.toasts, QStringList{"Name the goal."});
    vm.setName(QStringLiteral("Laptop"));
    waitTask(vm._save());
    QCOMPARE(f.toasts.last(), QStringLiteral("Enter the target amount."));

    vm.setTarget(QStringLiteral("80000.50"));
    // Both the plain 80000.50 and the grouped 2,500.25 must be read to the cent; the values are
    // compared after the save.
    vm.setInitial(QStringLiteral("2,500.25"));
    vm.coverChosen(QStringLiteral("preset:tech"));
    QCOMPARE(vm.coverLabel(), QStringLiteral("Change cover"));
    vm.setGroup(QStringLiteral("home"));
    // The typed "home" finds "Home Stuff" whatever the case of the letters.
    QCOMPARE(vm.groupSuggestions(), QStringList{"Home Stuff"});
    const std::int64_t before = f.data().state()->revision();
    waitTask(vm._save());
    // One signal from three calls of _save: the two refused ones must not report done, as that
    // would close the editor on unsaved input.
    QCOMPARE(done.size(), 1);
    // One batch: one new snapshot holds both records.
    QCOMPARE(f.data().state()->revision(), before + 1);
    // done carries the id of the new goal, which is not known before the save.
    const QString id = done[0][0].toString();
    const Goal goal = *f.data().state()->goalById().constFind(id);
    QCOMPARE(goal.targetAmount(), 80000.5);
    QCOMPARE(goal.coverImage(), std::optional<QString>(QStringLiteral("preset:tech")));
    QCOMPARE(f.saved(id), 2500.25);
}

void TestGoalViewModels::editorKeepsWhatItDoesNotList() {
    GoalsFixture f;
    // An archived wallet is one the editor does not offer, yet the goal may still point to it.
    const QString archived = waitTask(f.data().save(Kind::wallets, Record::fromJson(jsonOf("{'name':'Old','isArchived':true}"))));
    OrderedJson m = f.fridge().data().toJson();
    m["priority"] = "Someday";
    m["walletSyncId"] = archived.toStdString();
    // The JSON came from the stored goal and keeps its syncId, so this changes Fridge and adds no
    // second goal.
    waitTask(f.data().save(Kind::goals, Record::fromJson(m)));
    GoalEditorViewModel vm(f.app->services(), f.app->ui(), f.fridge());
    // -1 means the stored value is not among the choices. The save below must then write the
    // stored value back and not an empty or first choice.
    QCOMPARE(vm.priorityIndex(), -1);
    QCOMPARE(vm.walletIndex(), -1);
    QCOMPARE(vm.deadlineText(), QStringLiteral("By 1 Apr 2027"));
    vm.clearDeadline(); // the picker dismissed
    waitTask(vm._save());
    // Read again from the snapshot, as the goal given to the editor is the one from before the
    // save.
    const Goal saved = f.fridge();
    QCOMPARE(saved.priority(), QStringLiteral("Someday"));
    QCOMPARE(saved.walletSyncId(), std::optional<QString>(archived));
    QVERIFY(!saved.deadline());
}

void TestGoalViewModels::editorDeletesTheGoalWithItsHistory() {
    GoalsFixture f;
    const QString id = f.fridge().syncId();
    for (int i = 0; i < 2; ++i)
        waitTask(f.data().save(Kind::goalContributions,
                               Record::fromJson(jsonOf(("{'goalSyncId':'" + id.toStdString() + "','amount':10}").c_str()))));
    // The two added here and the demo's own.
    QCOMPARE(f.contributionsOf(id), 3);
    GoalEditorViewModel vm(f.app->services(), f.app->ui(), f.fridge());
    const std::int64_t before = f.data().state()->revision();
    waitTask(vm._delete());
    QCOMPARE(f.data().state()->revision(), before + 1); // four records in one call
    QVERIFY(!f.data().state()->goalById().contains(id));
    QCOMPARE(f.contributionsOf(id), 0);
    QCOMPARE(f.closedToFirst, 1);
}

// A second save or delete while one runs (the delete from its question on) starts nothing.
void TestGoalViewModels::editorTakesOneSaveOrDeleteAtATime() {
    GoalsFixture f;
    // The starting count, so the checks below hold whatever number of goals the demo has.
    const qsizetype goals = f.data().state()->goals().size();
    GoalEditorViewModel fresh(f.app->services(), f.app->ui(), std::nullopt);
    QSignalSpy saved(&fresh, &GoalEditorViewModel::done);
    fresh.setName(QStringLiteral("Laptop"));
    fresh.setTarget(QStringLiteral("80000"));
    // save starts the work and returns, unlike _save, which the test would wait for. busy must be
    // set by the time it returns, or the second call would slip in.
    fresh.save();
    QVERIFY(fresh.busy());
    fresh.save();
    QTRY_VERIFY(!fresh.busy());
    // busy has ended by now; a second save would need more events to show its goal or its signal.
    f.drain();
    QCOMPARE(saved.size(), 1);
    QCOMPARE(f.data().state()->goals().size(), goals + 1);

    QSignalSpy asked(&f.app->pages(), &PageHost::confirmRequested);
    GoalEditorViewModel vm(f.app->services(), f.app->ui(), f.fridge());
    QSignalSpy closed(&vm, &GoalEditorViewModel::done);
    f.answer = false;
    // The question is open but its reply is still queued, so busy has to be true already here.
    // Both calls that follow must be dropped: no second question and no save.
    vm.deleteGoal();
    QVERIFY(vm.busy());
    vm.deleteGoal();
    vm.save();
    QTRY_VERIFY(!vm.busy());
    f.drain();
    QCOMPARE(asked.size(), 1);
    // Answering no leaves the editor open and the goal in place; the count still includes the
    // Laptop saved above.
    QCOMPARE(closed.size(), 0);
    QCOMPARE(f.data().state()->goals().size(), goals + 1);
    // The answer given, the page takes the next action.
    f.answer = true;
    // A refused delete must clear busy again, or this call would be ignored and the wait below
    // would time out.
    vm.deleteGoal();
    QTRY_COMPARE(f.closedToFirst, 1);
    QCOMPARE(asked.size(), 2);
    // Back at the starting count: Laptop was added and Fridge deleted.
    QCOMPARE(f.data().state()->goals().size(), goals);
}

QTEST_MAIN(TestGoalViewModels)
#include "test_goal_view_models.moc"
