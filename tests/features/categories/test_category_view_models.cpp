// The category pages' view models over a whole application signed in to the demo: the editor's checks
// and the maps it saves, the picker's "New category" after a type switch, and deletes through the move
// sheet, the confirmation, a dismissed sheet and a deletion that fails after the moves.

#include "app_fixture.h"
#include "core/utils/ids.h"
#include "data/local/store_error.h"
#include "data/models/kind.h"
#include "features/categories/categories_screen_view_model.h"
#include "features/categories/category_deletion.h"
#include "features/categories/category_editor_view_model.h"
#include "features/categories/category_picker_view_model.h"
#include "features/categories/category_result.h"
#include "json_text.h"
#include "raw_sqlite.h"
#include "wait_task.h"

#include <QSignalSpy>
#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using elmaro::test::AppFixture;
using elmaro::test::waitTask;

namespace {

// Has to build the same text that the demo's ids are made from. A name the demo lacks gives an id
// without a category, which Demo::category must not be asked for.
QString demoId(const char* name) { return stableUuid(QStringLiteral("demo:category:") + QString::fromUtf8(name)); }

// The spy needs the application's page host, so f stands before it. It listens from the start,
// before the sign-in, and so misses no toast of a test.
struct Demo {
    AppFixture f;
    QSignalSpy toasts{&f.app->services().pages(), &PageHost::toastRequested};

    bool open() {
        if (!f.restored()) return false;
        waitTask(f.app->scope().auth().signInLocal());
        return elmaro::test::waitUntil([this] { return set().loaded() && !set().categories().isEmpty(); });
    }
    AppServices& services() { return f.app->services(); }
    DataController& data() { return services().data(); }
    // The reference belongs to the current snapshot and has to be fetched again after a save.
    const DataSet& set() { return *data().state(); }
    // Returns a copy that outlives the snapshot. The id must exist, since the iterator is read
    // without a check.
    Category category(const QString& id) { return set().categoryById().constFind(id).value(); }
    // An empty string means that no toast came, which lets the data rows write "" for a save that
    // goes through.
    QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.last().first().toString(); }
    // The JSON is written with single quotes and names no syncId. The new id comes back from the
    // save.
    QString save(const char* json) { return waitTask(data().save(Kind::categories, Record::fromJson(test::jsonOf(json)))); }
    QStringList categoriesOf(const QString& kind, const QStringList& ids) {
        QStringList out;
        // The ids must belong to records that are still there: the result of the lookup is used
        // without a check. The order of the ids is kept, so the result can be compared with a
        // list.
        for (const QString& id : ids) out << set().record(kind, id)->data.field("categorySyncId").text.c_str();
        return out;
    }
};

// Transactions without a category are passed over before the optional is read. Callers collect the
// ids before a delete, because afterwards the records no longer carry the old category.
QStringList txnIdsIn(const DataSet& set, const QStringList& categories) {
    QStringList out;
    for (const Txn& t : set.transactions().toList())
        if (t.categorySyncId() && categories.contains(*t.categorySyncId())) out << t.syncId();
    return out;
}

} // namespace

// Each test opens an application of its own and can save or delete without an effect on the next.
// Most build a view model directly and play the page's part themselves through signals and finish
// calls.
class TestCategoryViewModels : public QObject {
    Q_OBJECT
private slots:
    void editorChecks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("income");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("toast");
        QTest::newRow("blank name") << "   " << false << "Food & Beverage" << CategoryEditorViewModel::nameMissing;
        // The name is trimmed and compared without regard to case, so " restaurants " meets the
        // demo's Restaurants. The toast shows the trimmed text as it was typed, not the name
        // already in the data.
        QTest::newRow("same name in other case, same parent")
            << " restaurants " << false << "Food & Beverage" << "There is already a category called restaurants.";
        // Having no parent on both sides counts as having the same one, so top-level names are
        // held against each other as well.
        QTest::newRow("same top-level name") << "SALARY" << true << "" << "There is already a category called SALARY.";
        // A name has to be unique only beside its siblings: Restaurants stands under Food &
        // Beverage, so Shopping may have one too.
        QTest::newRow("same name under another parent") << "Restaurants" << false << "Shopping" << "";
        // The demo's Restaurants is an expense, so a top-level income category of that name meets
        // no clash.
        QTest::newRow("same name in the other type") << "Restaurants" << true << "" << "";
    }
    void editorChecks() {
        QFETCH(QString, name);
        QFETCH(bool, income);
        QFETCH(QString, parent);
        QFETCH(QString, toast);
        Demo d;
        QVERIFY(d.open());
        const int before = int(d.set().categories().size());
        CategoryEditorViewModel editor(d.services(), income, std::nullopt,
                                       parent.isEmpty() ? std::nullopt : std::optional<QString>(demoId(qPrintable(parent))));
        QSignalSpy done(&editor, &CategoryEditorViewModel::done);
        editor.setName(name);
        // The task ends normally whether or not the checks let the name through. The outcome shows
        // in the toast, the done signal and the number of categories.
        waitTask(editor._save());
        QCOMPARE(d.lastToast(), toast);
        // An expected toast means a refusal: done must stay silent, so that the page remains open,
        // and no category may be added.
        QCOMPARE(done.size(), toast.isEmpty() ? 1 : 0);
        QCOMPARE(int(d.set().categories().size()), before + (toast.isEmpty() ? 1 : 0));
    }

    // A copy of the record with the editor's keys: unknown keys kept, blank keywords null, the icon's
    // default, and a parent that is no candidate saved again as it was.
    void savedMaps() {
        Demo d;
        QVERIFY(d.open());
        const QString shopping = demoId("Shopping");
        // The record gets a key the editor does not know and a sortOrder the editor does not show.
        // Both have to be found again after the save.
        OrderedJson m = test::jsonOf("{'name':'Mid','type':'Expense','future':{'k':1},'sortOrder':7}");
        m["parentSyncId"] = shopping.toStdString();
        const QString mid = waitTask(d.data().save(Kind::categories, Record::fromJson(m)));
        // Leaf makes Mid a parent while Mid is itself a child of Shopping. That is the case in
        // which the editor offers no parent field.
        OrderedJson leaf = test::jsonOf("{'name':'Leaf','type':'Expense'}");
        leaf["parentSyncId"] = mid.toStdString();
        waitTask(d.data().save(Kind::categories, Record::fromJson(leaf)));

        CategoryEditorViewModel editor(d.services(), false, d.category(mid), std::nullopt);
        // The field is hidden because Mid has a child. The user can't change the parent here, so
        // the save must not drop the one that is stored.
        QVERIFY(!editor.parentFieldShown());
        QCOMPARE(editor.name(), QStringLiteral("Mid"));
        editor.setName(QStringLiteral(" Middle "));
        editor.setKeywords(QStringLiteral("   "));
        QSignalSpy done(&editor, &CategoryEditorViewModel::done);
        waitTask(editor._save());
        QCOMPARE(done.size(), 1);
        // done carries the id of the saved category. It is Mid's own id, so the save has changed
        // the record and not added a second one.
        QCOMPARE(done.first().first().toString(), mid);
        const OrderedJson saved = d.set().record(Kind::categories, mid)->data.toJson();
        QCOMPARE(saved["name"].get<std::string>(), std::string("Middle"));
        QCOMPARE(saved["future"].dump(), test::quoted("{'k':1}"));
        QCOMPARE(saved["sortOrder"].get<int>(), 7);
        QCOMPARE(QString::fromStdString(saved["parentSyncId"].get<std::string>()), shopping);
        // The keywords were blanks only and are stored as null, not as an empty or blank text.
        QVERIFY(saved["keywords"].is_null());
        // The record came without an icon and a colour, so the save fills in the defaults shown
        // for an expense. The two flags below are likewise written out as false although they were
        // missing.
        QCOMPARE(saved["icon"].get<std::string>(), std::string("🧾"));
        QCOMPARE(saved["color"].get<std::string>(), std::string("#F97316"));
        QCOMPARE(saved["isArchived"].get<bool>(), false);
        QCOMPARE(saved["isSystem"].get<bool>(), false);
    }

    // A new subcategory starts under its parent; a type switch clears it and rebuilds the choices.
    void typeSwitchClearsTheParent() {
        Demo d;
        QVERIFY(d.open());
        const QString shopping = demoId("Shopping");
        CategoryEditorViewModel editor(d.services(), false, std::nullopt, shopping);
        QCOMPARE(editor.parent(), std::optional<QString>(shopping));
        // Index 0 is the entry for the top level, so a real parent has to be found further down
        // the choices.
        QVERIFY(editor.parentIndex() > 0);
        QCOMPARE(editor.parentChoices().value(editor.parentIndex()).toMap().value("value").toString(), shopping);
        // Shopping is an expense category and can't be the parent of an income one, so the switch
        // drops it and falls back to the first entry.
        editor.setIncome(true);
        QCOMPARE(editor.parent(), std::nullopt);
        QCOMPARE(editor.parentIndex(), 0);
        QCOMPARE(editor.parentChoices().first().toMap().value("label").toString(), QStringLiteral("None (top level)"));
        // The first choice is skipped because it stands for the top level and has no category to
        // look up.
        for (const QVariant& c : editor.parentChoices().mid(1))
            QVERIFY(d.category(c.toMap().value("value").toString()).isIncome());
        // No icon was chosen, so the one shown is the default of the type and changes with it.
        QCOMPARE(editor.shownIcon(), QStringLiteral("💰"));
    }

    void systemCategoryHasNoTypeSwitch() {
        Demo d;
        QVERIFY(d.open());
        const QString id = d.save("{'name':'Sys','type':'Expense','isSystem':true}");
        CategoryEditorViewModel system(d.services(), false, d.category(id), std::nullopt);
        QVERIFY(!system.typeSwitchShown());
        // The counterpart, saved without isSystem: it has no subcategories either, so both the
        // type switch and the parent field are shown.
        const QString own = d.save("{'name':'Own','type':'Expense'}");
        CategoryEditorViewModel plain(d.services(), false, d.category(own), std::nullopt);
        QVERIFY(plain.typeSwitchShown());
        QVERIFY(plain.parentFieldShown());
        // The demo's categories are system ones; this one has subcategories too.
        CategoryEditorViewModel shopping(d.services(), false, d.category(demoId("Shopping")), std::nullopt);
        QVERIFY(!shopping.typeSwitchShown());
        QVERIFY(!shopping.parentFieldShown());
    }

    // The picker opens the editor on its type; the editor saves an income category after a switch, and
    // the picker closes with it.
    void newCategoryFromThePickerAfterATypeSwitch() {
        Demo d;
        QVERIFY(d.open());
        PageHost& pages = d.services().pages();
        // No page host is shown in a window here, so the test takes its place. The signal carries
        // the request's number, the page's address and its properties, in this order.
        QSignalSpy requested(&pages, &PageHost::pageRequested);
        CategoryPickerViewModel picker(d.services(), false, QString());
        QSignalSpy picked(&picker, &CategoryPickerViewModel::done);
        picker.newCategory();
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().at(1).toUrl(), QUrl(CategoryPickerViewModel::editorPage));
        const QVariantMap props = requested.first().at(2).toMap();
        QCOMPARE(props.value("income"), QVariant(false));
        // An invalid parentId means that the new category starts at the top level.
        QVERIFY(!props.value("parentId").isValid());

        // Built from the requested properties, as the page would do it, so that the type really
        // comes from the picker.
        CategoryEditorViewModel editor(d.services(), props.value("income").toBool(), std::nullopt, std::nullopt);
        QSignalSpy saved(&editor, &CategoryEditorViewModel::done);
        editor.setName(QStringLiteral("Side gigs"));
        editor.setIncome(true);
        waitTask(editor._save());
        QCOMPARE(saved.size(), 1);
        // The request's number links the result to the picker that waits for it. What is passed on
        // is the id from the editor's done signal.
        pages.finishPage(requested.first().at(0).toInt(), saved.first().first());
        // The picker goes on only after the page is finished, so its signal is awaited. It then
        // reports the whole category, though the editor gave it just an id.
        QTRY_COMPARE(picked.size(), 1);
        const auto category = pickedCategory(picked.first().first());
        QVERIFY(category);
        QCOMPARE(category->name(), QStringLiteral("Side gigs"));
        QVERIFY(category->isIncome());
    }

    void pickerClosesWithNothingWhenTheEditorIsLeft() {
        Demo d;
        QVERIFY(d.open());
        QSignalSpy requested(&d.services().pages(), &PageHost::pageRequested);
        CategoryPickerViewModel picker(d.services(), false, QString());
        QSignalSpy picked(&picker, &CategoryPickerViewModel::done);
        picker.newCategory();
        // An invalid value is what a page left without a save gives back.
        d.services().pages().finishPage(requested.first().at(0).toInt(), QVariant());
        // The picker must have taken in the empty result before the signals are counted. Without
        // this wait the count of 0 would hold simply because nothing had happened yet.
        QTRY_VERIFY(!picker.busy());
        QCOMPARE(picked.size(), 0);
    }

    // Deleting a parent whose children carry transactions and a budget: the sheet names them, the
    // choice moves them all, then the subtree goes.
    void deleteWithAMove() {
        Demo d;
        QVERIFY(d.open());
        const QString food = demoId("Food & Beverage"), shopping = demoId("Shopping");
        // Food & Beverage and its subcategories, all of which must be gone at the end.
        const QStringList subtree{food, demoId("Restaurants"), demoId("Caf\u00E9"), demoId("Groceries")};
        // Taken before the delete, since afterwards these transactions carry Shopping and could
        // not be told from those that had it all along.
        const QStringList txns = txnIdsIn(d.set(), subtree);
        QVERIFY(!txns.isEmpty());
        QString budget;
        for (const Budget& b : d.set().budgets())
            if (b.categorySyncId() == food) budget = b.syncId();
        QVERIFY(!budget.isEmpty());

        CategoryEditorViewModel editor(d.services(), false, d.category(food), std::nullopt);
        QSignalSpy done(&editor, &CategoryEditorViewModel::done);
        // Stands in for the user and has to be connected before the delete starts, which waits for
        // an answer from the sheet. The signal tells of changes to the sheet, so the answer is
        // given only while it is open.
        connect(&editor, &CategoryEditorViewModel::moveSheetChanged, &editor, [&] {
            if (editor.moveSheetOpen()) editor.finishMoveSheet(shopping);
        });
        waitTask(editor._delete());
        // The transactions of all four categories are added up and the budget of the parent joins
        // them. No recurring item is named because none uses the subtree.
        QCOMPARE(editor.moveSheetLine(),
                 QStringLiteral("%1 transaction(s), 1 budget(s) use Food & Beverage. Move them to:").arg(txns.size()));
        QStringList names;
        for (const QVariant& t : editor.moveTargets()) names << t.toMap().value("name").toString();
        // Groceries goes with its parent and Salary is an income category, so neither may take the
        // records.
        QVERIFY(names.contains("Shopping") && !names.contains("Groceries") && !names.contains("Salary"));
        // Every transaction found before must now carry Shopping, so the expected list is that one
        // id repeated as often as there are transactions.
        QCOMPARE(d.categoriesOf(Kind::transactions, txns), QStringList(QList<QString>(txns.size(), shopping)));
        QCOMPARE(d.categoriesOf(Kind::budgets, {budget}), QStringList{shopping});
        for (const QString& id : subtree) QVERIFY(!d.set().categoryById().contains(id));
        QCOMPARE(done.size(), 1);
        // A delete reports an invalid value where a save reports the category's id, which lets the
        // page's caller tell the two apart.
        QVERIFY(!done.first().first().isValid());
    }

    // A sheet closed without a choice, and a refusal without a target, change nothing.
    void dismissedSheetAndNoTarget() {
        Demo d;
        QVERIFY(d.open());
        const QString food = demoId("Food & Beverage");
        // An unchanged revision at the end shows that nothing at all was written, without a
        // comparison of the records.
        const std::int64_t revision = d.set().revision();
        CategoryEditorViewModel editor(d.services(), false, d.category(food), std::nullopt);
        QSignalSpy done(&editor, &CategoryEditorViewModel::done);
        connect(&editor, &CategoryEditorViewModel::moveSheetChanged, &editor, [&] {
            // An empty id stands for a sheet that was closed without a choice.
            if (editor.moveSheetOpen()) editor.finishMoveSheet(QString());
        });
        waitTask(editor._delete());
        QCOMPARE(d.set().revision(), revision);
        QCOMPARE(done.size(), 0);
        // The editor stays open after the dismissal, so it must be free again for another try.
        QVERIFY(!editor.busy());

        const QString salary = demoId("Salary");
        // Each save installs a new snapshot: walk the one taken before the saves.
        const auto before = d.data().state();
        for (const Category& c : before->categories())
            if (c.isIncome() && c.syncId() != salary) {
                // The whole record is copied and one key changed, so nothing else is lost. With
                // every other income category archived, Salary has no target left.
                OrderedJson m = c.data().toJson();
                m["isArchived"] = true;
                waitTask(d.data().save(Kind::categories, Record::fromJson(m)));
            }
        CategoryEditorViewModel last(d.services(), true, d.category(salary), std::nullopt);
        // No one answers a sheet for this editor, so the delete has to end by itself, with the
        // toast.
        waitTask(last._delete());
        QCOMPARE(d.lastToast(), CategoryDeletion::hasTransactions);
        QVERIFY(d.set().categoryById().contains(salary));
    }

    // Nothing uses it: the confirmation with its message; "Cancel" keeps it, "Delete" removes the subtree.
    void unusedDeleteAsks_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("cancel") << false;
        QTest::newRow("delete") << true;
    }
    void unusedDeleteAsks() {
        QFETCH(bool, answer);
        Demo d;
        QVERIFY(d.open());
        const QString shopping = demoId("Shopping");
        PageHost& pages = d.services().pages();
        QSignalSpy asked(&pages, &PageHost::confirmRequested);
        // Gives the answer as soon as the question is asked, under the number of its request. It
        // must be connected before the delete, which waits for it.
        connect(&pages, &PageHost::confirmRequested, &pages,
                [&](int request) { pages.finishConfirm(request, answer); });
        CategoryEditorViewModel editor(d.services(), false, d.category(shopping), std::nullopt);
        waitTask(editor._delete());
        // One question for the whole subtree, not one for each category. The arguments after the
        // request's number are its title and its message.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().at(1).toString(), QStringLiteral("Delete Shopping?"));
        QCOMPARE(asked.first().at(2).toString(), CategoryDeletion::subcategoriesGo);
        QCOMPARE(d.set().categoryById().contains(shopping), !answer);
        // Clothing is a subcategory of Shopping and shares its fate: both stay after "Cancel",
        // both go after "Delete".
        QCOMPARE(d.set().categoryById().contains(demoId("Clothing")), !answer);
    }

    // The moves are saved before the deletion; a deletion the file refuses leaves them moved and the
    // categories there, and the editor open.
    void deletionFailingAfterTheMoves() {
        Demo d;
        QVERIFY(d.open());
        const QString groceries = demoId("Groceries"), shopping = demoId("Shopping");
        const QStringList txns = txnIdsIn(d.set(), {groceries});
        QVERIFY(!txns.isEmpty());
        // A second connection puts a trigger into the application's own database file. It aborts
        // the removal of a category record but lets updates through, so the moves succeed and only
        // the deletion after them fails.
        test::RawSqlite(d.data().db()->path())
            .exec("CREATE TRIGGER refuse BEFORE DELETE ON records WHEN OLD.kind = 'categories' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        CategoryEditorViewModel editor(d.services(), false, d.category(groceries), std::nullopt);
        QSignalSpy done(&editor, &CategoryEditorViewModel::done);
        connect(&editor, &CategoryEditorViewModel::moveSheetChanged, &editor, [&] {
            if (editor.moveSheetOpen()) editor.finishMoveSheet(shopping);
        });
        // The failure has to come out of the task as a StoreError. An ordinary end would mean that
        // the editor had swallowed it.
        test::waitError<StoreError>(editor._delete());
        QCOMPARE(d.categoriesOf(Kind::transactions, txns), QStringList(QList<QString>(txns.size(), shopping)));
        QVERIFY(d.set().categoryById().contains(groceries));
        QCOMPARE(done.size(), 0);
        // The busy state must be lifted on the way out of an error too, or the editor left open
        // could not be used for a second try.
        QVERIFY(!editor.busy());
    }

    void screenOpensTheEditorAndTheTransactions() {
        Demo d;
        QVERIFY(d.open());
        QSignalSpy requested(&d.services().pages(), &PageHost::pageRequested);
        CategoriesScreenViewModel screen(d.services());
        const auto& rows = screen.rows()->rows();
        // A top-level row that doesn't end its group has a child right after it, so top + 1 is
        // known to be a child. If there is no such row the index equals the size, and the next
        // check stops the test before rows[top] is read.
        const qsizetype top = std::find_if(rows.begin(), rows.end(), [](const CategoryRow& r) { return !r.child && r.groupEnd == false; }) - rows.begin();
        QVERIFY(top < rows.size());
        // Three calls but two requests: the one on the child is ignored. The request at index 1 is
        // therefore the one for the transactions.
        screen.open(int(top), "sub");
        screen.open(int(top + 1), "sub"); // a child: no subcategory of its own
        screen.open(int(top), "tx");
        QCOMPARE(requested.size(), 2);
        // The first request passes the parent on by its id, the second takes the category's name
        // as the title of its page.
        QCOMPARE(requested.at(0).at(2).toMap().value("parentId").toString(), rows[top].category.syncId());
        QCOMPARE(requested.at(1).at(2).toMap().value("title").toString(), rows[top].category.name());
    }
};

QTEST_MAIN(TestCategoryViewModels)
#include "test_category_view_models.moc"
