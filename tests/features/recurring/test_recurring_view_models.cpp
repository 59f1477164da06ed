// The bills page's, the recurring editor's and the event editor's view models in a whole application
// over fakes, on the demo account (its clock stands on 15 December 2026): one automatic posting per
// opening and none on a page opened while the account is read, the snack bar's Undo after the page was
// closed, the editor's title, recorded row and save, and the event delete that untags before it deletes.

#include "app_fixture.h"
#include "data/finance/txn_groups.h"
#include "data/models/kind.h"
#include "features/categories/category_result.h"
#include "features/events/event_editor_view_model.h"
#include "features/recurring/recurring_editor_view_model.h"
#include "features/recurring/recurring_screen_view_model.h"
#include "json_text.h"
#include "started_page.h"
#include "wait_task.h"
#include "wait_until.h"

#include <QSignalSpy>

using namespace elmaro;
using namespace elmaro::test;

namespace {
// A signed-in application with no window, which stands in for the user interface: it notes the
// pages and toasts asked for and answers confirmations itself. Tests read the results from the
// data controller's current state.
struct RecurringFixture : AppFixture {
    // Filled together with requests, so the last entry of one belongs to the last entry of the
    // other; that is how a test answers the page opened most recently.
    QList<QPair<QUrl, QVariantMap>> opened;
    QList<int> requests;
    QStringList toasts;
    // The reply given to each confirmation, read when the reply is delivered and not when the
    // question is asked.
    bool answer = true;

    // The connections are made before signing in, so nothing asked for during loading is missed.
    // Failures end the run with qFatal, because a failed QVERIFY would merely leave the
    // constructor and let the test go on with a half-ready account.
    RecurringFixture() : AppFixture([](AppFixture& f) { f.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {
        PageHost& pages = app->pages();
        QObject::connect(&pages, &PageHost::pageRequested, &pages,
                         [this](int request, const QUrl& page, const QVariantMap& properties) {
                             requests.append(request);
                             opened.append({page, properties});
                         });
        QObject::connect(&pages, &PageHost::toastRequested, &pages, [this](const QString& text) { toasts << text; });
        // The answer is queued, so it reaches the page host after the code that raised the
        // question has returned, not in the middle of its signal.
        QObject::connect(&pages, &PageHost::confirmRequested, &pages, [this](int request) {
            QMetaObject::invokeMethod(&app->pages(), [this, request] { app->pages().finishConfirm(request, answer); },
                                      Qt::QueuedConnection);
        });
        if (!restored()) qFatal("the restore did not end");
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return data().state()->loaded(); })) qFatal("the demo did not load");
    }
    DataController& data() { return app->scope().data(); }
    QString save(const QString& kind, const OrderedJson& json) { return waitTask(data().save(kind, Record::fromJson(json))); }
    // Looks in the state as it is at the call and returns a copy. A copy fetched earlier does not
    // follow later changes, so tests call this again after a posting or an undo. Empty when no
    // item has the name.
    std::optional<Recurring> item(const QString& name) {
        for (const Recurring& r : data().state()->recurring())
            if (r.name() == name) return r;
        return std::nullopt;
    }
    // Gives an empty string for an unknown name, so a test that relies on the category should
    // check it.
    QString categoryId(const QString& name) {
        for (const Category& c : data().state()->categories())
            if (c.name() == name) return c.syncId();
        return {};
    }
    QString walletId() { return data().state()->wallets().first().syncId(); }
    // Counts the transactions that carry the item's id in the current state, whatever their
    // category or date.
    int recordedBy(const QString& id) { return TxnGroups::of(*data().state())->byRecurring(id).count; }
    // Several passes, because a queued call may queue another. Used before checking that nothing
    // more has happened, where there is no condition to wait for.
    void drain() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};

// Finds the card's position by name, or -1 when the page shows none, which callers must check
// before using it as an index.
int rowNamed(const RecurringScreenViewModel& vm, const QString& name) {
    const auto& cards = vm.cards()->cards();
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].name == name) return int(i);
    return -1;
}
} // namespace

// Each test makes its own fixture, so saved items and recorded postings do not carry over from one
// to the next.
class TestRecurringViewModels : public QObject {
    Q_OBJECT
private slots:
    void oneAutomaticPostingPerOpening();
    void noAutomaticPostingWhileLoading();
    void undoAfterThePageWasClosed();
    void editorTitleRecordedRowAndSave();
    void eventDeleteUntagsThenDeletes();
};

void TestRecurringViewModels::oneAutomaticPostingPerOpening() {
    RecurringFixture f;
    OrderedJson gym = jsonOf("{'name':'Gym','amount':-3000,'frequency':'Monthly','nextDueDate':'2026-09-15',"
                             "'autoCreate':true}");
    gym["walletSyncId"] = f.walletId().toStdString();
    gym["categorySyncId"] = f.categoryId(QStringLiteral("Rent")).toStdString();
    const QString id = f.save(Kind::recurring, gym);
    // Taken after Gym is saved, so whatever the revision gains from here on comes from opening the
    // page.
    const std::int64_t before = f.data().state()->revision();

    // Building the page only queues the posting step; it runs once the event loop turns, in the
    // wait below.
    auto vm = std::make_unique<test::StartedPage<RecurringScreenViewModel>>(f.app->services(), f.app->ui());
    // Nothing runs before the page stands.
    QCOMPARE(f.data().state()->revision(), before);
    QVERIFY(elmaro::test::waitUntil([&] { return f.data().state()->revision() > before; }));
    f.drain();
    // September to December in one batch, and nothing shown.
    QCOMPARE(f.data().state()->revision(), before + 1);
    QCOMPARE(f.recordedBy(id), 4);
    // Due monthly from 15 September with the clock on 15 December, the item owes 15 September,
    // October, November and December, which makes four, and then stands at 15 January 2027.
    QCOMPARE(f.item("Gym")->nextDueDate()->date(), QDate(2027, 1, 15));
    QCOMPARE(f.toasts, QStringList());
    QVERIFY(!f.app->pages().snackShown());
    // Gym was saved without isBill, so it is counted in this segment and not among the bills.
    QCOMPARE(vm->segments()[1].toMap().value("label").toString(), QStringLiteral("Recurring (1)"));

    // A second opening finds nothing due.
    auto again =
        std::make_unique<test::StartedPage<RecurringScreenViewModel>>(f.app->services(), f.app->ui());
    // Gives a wrongly queued second posting the chance to run; without it the unchanged revision
    // would prove nothing.
    f.drain();
    QCOMPARE(f.data().state()->revision(), before + 1);
}

void TestRecurringViewModels::noAutomaticPostingWhileLoading() {
    RecurringFixture f;
    // The id is fixed here because the save below is detached and its result is not read; the
    // counts later look the item up by it.
    OrderedJson gym = jsonOf("{'syncId':'gym','name':'Gym','amount':-3000,'frequency':'Monthly',"
                             "'nextDueDate':'2026-09-15','autoCreate':true}");
    // The wallet and category are read before signing out, while the account's rows are still
    // there.
    gym["walletSyncId"] = f.walletId().toStdString();
    gym["categorySyncId"] = f.categoryId(QStringLiteral("Rent")).toStdString();
    waitTask(f.app->scope().auth().signOut());

    // The demo opens again; on its loading snapshot, before a row is read, the page opens and a due
    // automatic item is saved, so the snapshot the queued posting step meets holds it (and none of the
    // transactions already recorded for it could be seen).
    std::unique_ptr<RecurringScreenViewModel> vm;
    // Acts once, on the first change that finds the account not yet loaded. The page is stored
    // before the save starts, so a change raised by that save meets a filled vm and returns at
    // once.
    QObject::connect(&f.data(), &DataController::changed, &f.data(), [&] {
        if (vm || f.data().state()->loaded()) return;
        vm = std::make_unique<test::StartedPage<RecurringScreenViewModel>>(f.app->services(), f.app->ui());
        f.app->services().detach(f.data().save(Kind::recurring, Record::fromJson(gym)));
    });
    waitTask(f.app->scope().auth().signInLocal());
    // Shows that a loading state was really met; if the account had loaded in one step, the checks
    // below would pass without testing anything.
    QVERIFY(vm);
    QVERIFY(elmaro::test::waitUntil([&] { return f.data().state()->loaded() && f.item("Gym"); }));
    f.drain();
    // That opening stays silent once the rows are in: nothing recorded, nothing moved, nothing shown.
    const std::int64_t loaded = f.data().state()->revision();
    // The item was overdue by the same four postings as in the test above, so zero here means the
    // step was skipped and not that nothing was due.
    QCOMPARE(f.recordedBy(QStringLiteral("gym")), 0);
    QCOMPARE(f.item("Gym")->nextDueDate()->date(), QDate(2026, 9, 15));
    QCOMPARE(f.toasts, QStringList());
    QCOMPARE(vm->segments()[1].toMap().value("label").toString(), QStringLiteral("Recurring (1)"));

    // The next opening, on the loaded account, records the four months in one batch.
    auto again =
        std::make_unique<test::StartedPage<RecurringScreenViewModel>>(f.app->services(), f.app->ui());
    QVERIFY(elmaro::test::waitUntil([&] { return f.recordedBy(QStringLiteral("gym")) == 4; }));
    f.drain();
    // Measured from the revision after loading: four transactions and the moved due date together
    // count as a single change.
    QCOMPARE(f.data().state()->revision(), loaded + 1);
    QCOMPARE(f.item("Gym")->nextDueDate()->date(), QDate(2027, 1, 15));
}

void TestRecurringViewModels::undoAfterThePageWasClosed() {
    RecurringFixture f;
    // Kept as it was before the posting, so the undo can be compared with the original due date.
    const Recurring rent = *f.item("Rent");
    const QDate due = rent.nextDueDate()->date();
    auto vm = std::make_unique<test::StartedPage<RecurringScreenViewModel>>(f.app->services(), f.app->ui());
    // Lets the page's queued opening step finish first, so that the posting below is the only
    // change under test.
    f.drain();
    const int row = rowNamed(*vm, "Rent");
    QVERIFY(row >= 0);
    QCOMPARE(vm->cards()->cards()[size_t(row)].postLabel, QStringLiteral("Mark paid"));
    // Records the item by hand. Unlike the automatic posting, this shows a snack bar, adds one
    // transaction and moves the due date one month on.
    waitTask(vm->_post(rent));
    QVERIFY(f.app->pages().snackShown());
    QCOMPARE(f.app->pages().snackText(), QStringLiteral("Rent recorded \u00B7 KES 20,000"));
    QCOMPARE(f.app->pages().snackAction(), QStringLiteral("Undo"));
    QCOMPARE(f.recordedBy(rent.syncId()), 1);
    QCOMPARE(f.item("Rent")->nextDueDate()->date(), due.addMonths(1));

    // The page goes; the snack bar and its Undo stay.
    vm.reset();
    QVERIFY(f.app->pages().snackShown());
    // The view model is already destroyed here, so the undo has to work from what the snack bar's
    // action holds itself.
    f.app->pages().tapSnackAction();
    QVERIFY(!f.app->pages().snackShown());
    // The snack bar closes at the tap, but the undo runs on its own afterwards, hence the waits:
    // first for the transaction to go, then for the old due date to return.
    QVERIFY(elmaro::test::waitUntil([&] { return f.recordedBy(rent.syncId()) == 0; }));
    QVERIFY(elmaro::test::waitUntil([&] { return f.item("Rent")->nextDueDate()->date() == due; }));
    // The undo must also clear the day of the last posting, which the item did not have before.
    QVERIFY(!f.item("Rent")->lastPostedOn());

    // A toast replaces the snack bar.
    auto page = std::make_unique<test::StartedPage<RecurringScreenViewModel>>(f.app->services(), f.app->ui());
    // Fetches Rent again, so the posting starts from the state after the undo.
    waitTask(page->_post(*f.item("Rent")));
    QVERIFY(f.app->pages().snackShown());
    f.app->pages().toast(QStringLiteral("Up to date."));
    QVERIFY(!f.app->pages().snackShown());
}

void TestRecurringViewModels::editorTitleRecordedRowAndSave() {
    RecurringFixture f;
    // No item means a new one, and the flag makes it a bill. The title follows both: Add or Edit
    // from the item, bill or recurring from the flag, which can still change while the editor is
    // open.
    auto fresh = std::make_unique<RecurringEditorViewModel>(f.app->services(), f.app->ui(), std::nullopt, true);
    QCOMPARE(fresh->title(), QStringLiteral("Add bill"));
    fresh->setBill(false);
    QCOMPARE(fresh->title(), QStringLiteral("Add recurring"));
    QVERIFY(fresh->recordedText().isEmpty());
    waitTask(fresh->_save());
    // The whole list is compared, so this also shows that the message came once and nothing was
    // shown before it.
    QCOMPARE(f.toasts, QStringList({"Enter the amount."}));

    const Recurring rent = *f.item("Rent");
    auto page = std::make_unique<test::StartedPage<RecurringScreenViewModel>>(f.app->services(), f.app->ui());
    waitTask(page->_post(rent));
    // Reads Rent anew after the posting, since the copy above still has the old due date.
    auto editor = std::make_unique<RecurringEditorViewModel>(f.app->services(), f.app->ui(), *f.item("Rent"), true);
    QCOMPARE(editor->title(), QStringLiteral("Edit bill"));
    editor->setBill(false);
    QCOMPARE(editor->title(), QStringLiteral("Edit recurring"));
    // Paid early: dated now.
    QCOMPARE(editor->recordedText(), QStringLiteral("1 recorded \u00B7 last 15 Dec 2026"));
    // Counted by the item, opened by the category the editor now holds.
    const QString food = f.categoryId(QStringLiteral("Food & Beverage"));
    QVERIFY(!food.isEmpty());
    // The editor asks for the picker page and carries on when that request is finished; the test
    // plays the picker by answering the last request with the Food & Beverage category.
    editor->pickCategory();
    QCOMPARE(f.opened.last().first.fileName(), QStringLiteral("CategoryPickerScreen.qml"));
    QCOMPARE(f.opened.last().second.value("showTypeToggle").toBool(), true);
    f.app->pages().finishPage(f.requests.last(), categoryResult(*f.data().state()->categoryById().constFind(food)));
    // The answer is taken up in a later turn of the event loop, so openRecorded() must wait until
    // the editor holds the new category.
    QVERIFY(elmaro::test::waitUntil([&] { return editor->state()._category == food; }));
    editor->openRecorded();
    QCOMPARE(f.opened.last().first.fileName(), QStringLiteral("TransactionsScreen.qml"));
    QCOMPARE(f.opened.last().second.value("categoryId").toString(), food);
    QCOMPARE(f.opened.last().second.value("title").toString(), QStringLiteral("Rent"));

    // The spy is set up before saving, so the signal cannot slip by unseen.
    QSignalSpy done(editor.get(), &RecurringEditorViewModel::done);
    editor->setName(QStringLiteral("Groceries"));
    waitTask(editor->_save());
    QCOMPARE(done.count(), 1);
    QVERIFY(f.item("Groceries"));
    // The setBill(false) made earlier, until now visible only in the title, has reached the stored
    // item.
    QVERIFY(!f.item("Groceries")->isBill());
}

// Deletes an event that two transactions point to, and checks that none is left pointing to an
// event that no longer exists.
void TestRecurringViewModels::eventDeleteUntagsThenDeletes() {
    RecurringFixture f;
    const QString eventId = f.save(Kind::events, jsonOf("{'name':'Trip','budget':1500.75}"));
    for (int i = 0; i < 2; ++i) {
        OrderedJson t = jsonOf("{'amount':-100,'date':'2026-12-10T10:00:00'}");
        t["eventSyncId"] = eventId.toStdString();
        t["walletSyncId"] = f.walletId().toStdString();
        f.save(Kind::transactions, t);
    }
    // Taken after the event and both transactions are saved, so only the deletion is measured.
    const std::int64_t before = f.data().state()->revision();
    const MoneyEvent trip = *f.data().state()->eventById().constFind(eventId);
    auto editor = std::make_unique<EventEditorViewModel>(f.app->services(), f.app->ui(), trip);
    // The budget must keep its decimals when turned into the text of the field.
    QCOMPARE(editor->budget(), QStringLiteral("1500.75"));
    QSignalSpy done(editor.get(), &EventEditorViewModel::done);
    // The deletion asks for confirmation; the fixture's queued reply, yes by default, arrives
    // while this waits.
    waitTask(editor->_delete());
    QCOMPARE(done.count(), 1);
    // The untagging batch, then the deletion.
    QCOMPARE(f.data().state()->revision(), before + 2);
    QVERIFY(!f.data().state()->eventById().contains(eventId));
    QCOMPARE(TxnGroups::of(*f.data().state())->byEvent(eventId).count, 0);
}

QTEST_MAIN(TestRecurringViewModels)
#include "test_recurring_view_models.moc"
