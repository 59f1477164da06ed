// The rows of the picker and of the categories screen, and the plan of a category delete, on small
// snapshots under a fixed clock: the usage order and its ties, the search, the 90-day window, the third
// level, archived parents and cycles, the marked choice, and what a delete moves or refuses.

#include "category_sets.h"
#include "data/finance/finance_math.h"
#include "features/categories/category_deletion.h"
#include "features/categories/category_rows_model.h"
#include "features/categories/category_tree.h"

#include <QTest>

using namespace elmaro;
using elmaro::test::FixedClock;
using elmaro::test::setOf;

namespace {

// A fixed noon on 15 March 2026 stands for today. The day offsets in the lines, such as -91 and 1,
// are counted from it, so a row falls on the same side of the usage window whatever the date of
// the run.
std::shared_ptr<FixedClock> fixedClock() { return std::make_shared<FixedClock>(2026, 3, 15, 12, 0); }

// "name count", a child with a leading "-", a group's last row with a trailing "|".
QStringList shown(const QList<CategoryRow>& rows) {
    QStringList out;
    // The two marks are independent: a child that closes its group gets both, as in "-Snacks 0|".
    // Rows found by a search carry neither, so one list of strings tells a flat result from a
    // tree.
    for (const CategoryRow& r : rows)
        out << (r.child ? QStringLiteral("-") : QString()) + r.category.name() + QLatin1Char(' ') +
                   QString::number(r.count) + (r.groupEnd ? QStringLiteral("|") : QString());
    return out;
}

// The usage is counted from the same set that the rows come from, so a row's count and its place
// rest on one snapshot.
QStringList pickerShown(const QStringList& lines, bool income, const QString& query, bool byUsage) {
    const auto set = setOf(lines, fixedClock());
    return shown(CategoryTree::pickerRows(*set, FinanceMath::categoryUsage(*set), income, query, byUsage));
}

// The Part's example: a parent with 2 and a child with 5 against a parent with 6 and no children.
const QStringList partExample{
    "c {'syncId':'rent','name':'Rent','sortOrder':0}",
    "c {'syncId':'food','name':'Food','sortOrder':1}",
    "c {'syncId':'lunch','name':'Lunch','sortOrder':2,'parentSyncId':'food'}",
    "c {'syncId':'snacks','name':'Snacks','sortOrder':3,'parentSyncId':'food'}",
    "t rent 6", "t food 2", "t lunch 5",
};

} // namespace

// Qt Test calls each slot once for every row its _data slot adds, and once if it has none. The
// class has no fields, so every run builds its own snapshot and no row depends on an earlier one.
class TestCategoryLists : public QObject {
    Q_OBJECT
private slots:
    // Each entry of "lines" starts with its kind: "c" a category, "b" a budget and "r" a recurring
    // item, each with its record as single-quoted JSON. "t" takes a category id, a number of
    // transactions and, if they are not from today, an offset in days: "t a 4 -91" is four
    // transactions of 91 days ago on a.
    void pickerRows_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("income");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("byUsage");
        QTest::addColumn<QStringList>("expected");

        // Food's group ranks by 2 + 5 + 0 = 7 and so passes Rent's 6, although Food's own row
        // still shows 2. Ranking by the parent's own count would leave Rent first.
        QTest::newRow("2 + 5 above 6, own counts shown")
            << partExample << false << "" << true << QStringList{"Food 2", "-Lunch 5", "-Snacks 0|", "Rent 6|"};
        // The same lines with the usage order off: Rent has sortOrder 0 and Food 1, so the two
        // groups change places while the counts stay.
        QTest::newRow("default order without usage")
            << partExample << false << "" << false << QStringList{"Rent 6|", "Food 2", "-Lunch 5", "-Snacks 0|"};
        // Inside a group a child ranks by its own count, so Snacks with 9 passes Lunch with 5
        // against their sortOrder. The group's end mark goes to Lunch, which is now the last row.
        QTest::newRow("children by their own count")
            << (partExample + QStringList{"t snacks 9"}) << false << "" << true
            << QStringList{"Food 2", "-Snacks 9", "-Lunch 5|", "Rent 6|"};
        // All three have 3 transactions. Zulu leads with sortOrder 0. Alpha and Beta share 1, so
        // the name decides, although Beta comes first in the lines.
        QTest::newRow("ties keep sortOrder, then name")
            << QStringList{"c {'syncId':'b','name':'Beta','sortOrder':1}", "c {'syncId':'a','name':'Alpha','sortOrder':1}",
                           "c {'syncId':'z','name':'Zulu','sortOrder':0}", "t a 3", "t b 3", "t z 3"}
            << false << "" << true << QStringList{"Zulu 3|", "Alpha 3|", "Beta 3|"};
        // "n" is found in Rent, Lunch and Snacks but not in Food. The two children are listed
        // without their parent, so they are shown neither as children nor as the end of a group.
        QTest::newRow("search is flat, in the default order, usage ignored")
            << partExample << false << "n" << true << QStringList{"Rent 6", "Lunch 5", "Snacks 0"};
        // "  LUN " is cut to "LUN" and then matched without regard to case. Lunch stands alone: a
        // match does not bring its parent Food along.
        QTest::newRow("search trims and ignores case")
            << partExample << false << "  LUN " << true << QStringList{"Lunch 5"};
        // A query that is empty once trimmed is no search, so the tree and its usage order come
        // back instead of a flat list of every name.
        QTest::newRow("blanks only show the tree")
            << partExample << false << "   " << true << QStringList{"Food 2", "-Lunch 5", "-Snacks 0|", "Rent 6|"};
        // Of Old's five transactions only the one of day -90 counts, which leaves 1 against New's
        // 2. If the four of day -91 counted too, Old would show 5 and lead, as its sortOrder would
        // also have it.
        QTest::newRow("91 days ago does not count, tomorrow does")
            << QStringList{"c {'syncId':'a','name':'Old','sortOrder':0}", "c {'syncId':'b','name':'New','sortOrder':1}",
                           "t a 4 -91", "t a 1 -90", "t b 2 1"}
            << false << "" << true << QStringList{"New 2|", "Old 1|"};
        // Were Grandkid's 9 added up through Kid, Parent's group would pass Other with 1. It stays
        // at 0 and comes second, so what a hidden third level uses has no effect on the order.
        QTest::newRow("a third level is left out, its count not added")
            << QStringList{"c {'syncId':'p','name':'Parent','sortOrder':0}",
                           "c {'syncId':'k','name':'Kid','sortOrder':1,'parentSyncId':'p'}",
                           "c {'syncId':'g','name':'Grandkid','sortOrder':2,'parentSyncId':'k'}",
                           "c {'syncId':'o','name':'Other','sortOrder':3}", "t g 9", "t o 1"}
            << false << "" << true << QStringList{"Other 1|", "Parent 0", "-Kid 0|"};
        // With Parent gone Kid counts as top level, which puts Grandkid on the second level and in
        // the list. In the row above the same depth hides it, so the level is counted from the
        // topmost category that is listed.
        QTest::newRow("an archived parent lifts its child with the child's own children")
            << QStringList{"c {'syncId':'p','name':'Parent','isArchived':true}",
                           "c {'syncId':'k','name':'Kid','parentSyncId':'p','sortOrder':1}",
                           "c {'syncId':'g','name':'Grandkid','parentSyncId':'k','sortOrder':2}"}
            << false << "" << true << QStringList{"Kid 0", "-Grandkid 0|"};
        // X and Y name each other and Self names itself, so none of them leads up to a top-level
        // category. A cycle must neither appear nor keep the building of the rows from ending.
        QTest::newRow("a cycle is hidden")
            << QStringList{"c {'syncId':'x','name':'X','parentSyncId':'y'}", "c {'syncId':'y','name':'Y','parentSyncId':'x'}",
                           "c {'syncId':'s','name':'Self','parentSyncId':'s'}", "c {'syncId':'o','name':'Other'}"}
            << false << "" << true << QStringList{"Other 0|"};
        // Income is asked for here, so Salary alone remains. Food names no type and counts as an
        // expense, as it does in the rows that ask for expenses.
        QTest::newRow("transfers and adjustments never offered")
            << QStringList{"c {'syncId':'i','name':'Salary','type':'Income'}", "c {'syncId':'t','name':'Move','type':'Transfer'}",
                           "c {'syncId':'a','name':'Fix','type':'Adjustment'}", "c {'syncId':'e','name':'Food'}"}
            << true << "" << true << QStringList{"Salary 0|"};
        // Salary is no row of the expense list, so Food has no parent there to stand under. It
        // moves to the top level, as under an archived parent, rather than drop out of the list.
        QTest::newRow("a parent of the other type lifts its child")
            << QStringList{"c {'syncId':'i','name':'Salary','type':'Income'}",
                           "c {'syncId':'e','name':'Food','parentSyncId':'i'}"}
            << false << "" << true << QStringList{"Food 0|"};
        // With no category of the type the result is an empty list, with no placeholder row in it.
        QTest::newRow("nothing of the type")
            << QStringList{"c {'syncId':'e','name':'Food'}"} << true << "" << true << QStringList{};
    }
    void pickerRows() {
        QFETCH(QStringList, lines);
        QFETCH(bool, income);
        QFETCH(QString, query);
        QFETCH(bool, byUsage);
        QFETCH(QStringList, expected);
        QCOMPARE(pickerShown(lines, income, query, byUsage), expected);
    }

    // The search ignores the order switch: both give the same rows.
    void searchIgnoresTheOrderSwitch() {
        const QStringList lines = partExample + QStringList{"t snacks 20"};
        QCOMPARE(pickerShown(lines, false, "s", true), pickerShown(lines, false, "s", false));
    }

    // "marked" is the index of the row that should report itself selected, or -1 for none. The
    // archived category and the one of the other type exist in the set but are not listed for
    // expenses, so their ids must mark nothing, just like an unknown or an empty id.
    void selectedIdMarksOnlyAListedRow_data() {
        QTest::addColumn<QString>("selectedId");
        QTest::addColumn<int>("marked");
        QTest::newRow("listed") << "food" << 1;
        QTest::newRow("archived") << "old" << -1;
        QTest::newRow("other type") << "salary" << -1;
        QTest::newRow("unknown") << "nobody" << -1;
        QTest::newRow("none") << "" << -1;
    }
    void selectedIdMarksOnlyAListedRow() {
        QFETCH(QString, selectedId);
        QFETCH(int, marked);
        const auto set = setOf({"c {'syncId':'rent','name':'Rent','sortOrder':0}", "c {'syncId':'food','name':'Food','sortOrder':1}",
                                "c {'syncId':'old','name':'Old','isArchived':true}",
                                "c {'syncId':'salary','name':'Salary','type':'Income'}"},
                               fixedClock());
        CategoryRowsModel model;
        // The usage passed in is empty, so all counts tie at 0 and sortOrder decides even with the
        // usage order on: Rent is row 0 and Food row 1.
        model.reset(CategoryTree::pickerRows(*set, {}, false, {}, true), selectedId);
        int found = -1;
        // The rows are read through the role, as a view reads them. If no row reports itself
        // selected, found stays -1.
        for (int i = 0; i < model.rowCount(); ++i)
            if (model.data(model.index(i), CategoryRowsModel::SelectedRole).toBool()) found = i;
        QCOMPARE(found, marked);
    }

    void rowTexts_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("screen");
        // A category without transactions gets an empty text in both places, not "0×" or "0
        // transactions".
        QTest::newRow("none") << 0 << "" << "";
        QTest::newRow("one") << 1 << "1×" << "1 transaction";
        QTest::newRow("many") << 12 << "12×" << "12 transactions";
    }
    void rowTexts() {
        QFETCH(int, count);
        QFETCH(QString, picker);
        QFETCH(QString, screen);
        QCOMPARE(CategoryRowsModel::countText(count), picker);
        QCOMPARE(CategoryRowsModel::subtitle(count), screen);
    }

    void screenRows_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("income");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("default order, no usage order")
            << partExample << false << false << QStringList{"Rent 6|", "Food 2", "-Lunch 5", "-Snacks 0|"};
        // One set serves both states of the archived switch. Zipped is archived, has two
        // transactions and is the parent of Kid, which is not archived itself.
        const QStringList withArchived{"c {'syncId':'a','name':'Active','sortOrder':0}",
                                       "c {'syncId':'z','name':'Zipped','sortOrder':1,'isArchived':true}",
                                       "c {'syncId':'k','name':'Kid','sortOrder':2,'parentSyncId':'z'}", "t z 2"};
        // Kid loses its hidden parent and becomes a top-level row. Its sortOrder of 2 puts it
        // after Active with 0.
        QTest::newRow("archived hidden, their children lifted")
            << withArchived << false << false << QStringList{"Active 0|", "Kid 0|"};
        // With the switch on, Kid goes back under Zipped and takes the end mark. Active stays
        // first although Zipped has more transactions, because the screen does not sort by usage.
        QTest::newRow("archived shown with their count and children")
            << withArchived << false << true << QStringList{"Active 0|", "Zipped 2", "-Kid 0|"};
        // G would be a third level and X and Y form a cycle; the screen leaves them out by the
        // same rules as the picker.
        QTest::newRow("third level and cycle left out")
            << QStringList{"c {'syncId':'p','name':'P'}", "c {'syncId':'k','name':'K','parentSyncId':'p'}",
                           "c {'syncId':'g','name':'G','parentSyncId':'k'}", "c {'syncId':'x','name':'X','parentSyncId':'y'}",
                           "c {'syncId':'y','name':'Y','parentSyncId':'x'}"}
            << false << false << QStringList{"P 0", "-K 0|"};
        // The archived switch is on as well: it widens the list to archived categories, not to the
        // other types.
        QTest::newRow("income tab without transfers and adjustments")
            << QStringList{"c {'syncId':'i','name':'Salary','type':'Income'}", "c {'syncId':'t','name':'Move','type':'Transfer'}",
                           "c {'syncId':'a','name':'Fix','type':'Adjustment'}"}
            << true << true << QStringList{"Salary 0|"};
    }
    void screenRows() {
        QFETCH(QStringList, lines);
        QFETCH(bool, income);
        QFETCH(bool, archived);
        QFETCH(QStringList, expected);
        const auto set = setOf(lines, fixedClock());
        QCOMPARE(shown(CategoryTree::screenRows(*set, FinanceMath::categoryUsage(*set), income, archived)), expected);
    }

    // Each row expects at most one of the three texts: the sheet's line when something uses the
    // category and there is a target, the refusal when there is none, the confirmation's message
    // when nothing uses it. Where nothing uses it and it has no subcategories, all three stay
    // empty.
    void deletePlans_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QString>("confirmMessage");
        // For a delete of Food only Rent is left as a target: Food and Lunch go, Old is archived
        // and Pay is an income category.
        const QStringList tree{"c {'syncId':'food','name':'Food','sortOrder':1}",
                               "c {'syncId':'lunch','name':'Lunch','sortOrder':2,'parentSyncId':'food'}",
                               "c {'syncId':'rent','name':'Rent','sortOrder':0}",
                               "c {'syncId':'old','name':'Old','isArchived':true}",
                               "c {'syncId':'pay','name':'Pay','type':'Income'}"};
        // The transactions are 400 days old, far outside the window that orders the picker, and
        // sit on the child. The plan still counts them, and the line names the category being
        // deleted, not the child.
        QTest::newRow("a child with 3 transactions")
            << (tree + QStringList{"t lunch 3 -400"}) << "food" << "" << "3 transaction(s) use Food. Move them to:"
            << QStringList{"rent"} << "";
        // The counts are taken over the whole subtree: three transactions on Food, the budget on
        // Lunch, and one recurring item on each, which makes 2.
        QTest::newRow("every kind in use, zero parts left out")
            << (tree + QStringList{"t food 3", "b {'syncId':'b1','categorySyncId':'lunch'}",
                                   "r {'syncId':'r1','categorySyncId':'food'}", "r {'syncId':'r2','categorySyncId':'lunch'}"})
            << "food" << "" << "3 transaction(s), 1 budget(s), 2 recurring item(s) use Food. Move them to:"
            << QStringList{"rent"} << "";
        QTest::newRow("budgets only")
            << (tree + QStringList{"b {'syncId':'b1','categorySyncId':'food'}"}) << "food" << ""
            << "1 budget(s) use Food. Move them to:" << QStringList{"rent"} << "";
        // The only other category is archived, so the transaction has nowhere to go. The plan
        // refuses and offers no targets.
        QTest::newRow("no target, transactions")
            << QStringList{"c {'syncId':'food','name':'Food'}", "c {'syncId':'old','name':'Old','isArchived':true}", "t food 1"}
            << "food" << CategoryDeletion::hasTransactions << "" << QStringList{} << "";
        // Kid is deleted along with Food and is therefore no target, yet its recurring item counts
        // as use. Without transactions the refusal is the other text.
        QTest::newRow("no target, recurring items only")
            << QStringList{"c {'syncId':'food','name':'Food'}", "c {'syncId':'kid','name':'Kid','parentSyncId':'food'}",
                           "r {'syncId':'r1','categorySyncId':'kid'}"}
            << "food" << CategoryDeletion::hasPlans << "" << QStringList{} << "";
        // Nothing uses Food or Lunch, so no sheet is needed, but the message has to say that the
        // subcategory goes too. The targets are worked out all the same.
        QTest::newRow("unused with a subcategory")
            << tree << "food" << "" << "" << QStringList{"rent"} << CategoryDeletion::subcategoriesGo;
        // Rent has no children, so the message is empty. The targets show that a child such as
        // Lunch can take the moved records as well as a top-level category.
        QTest::newRow("unused alone") << tree << "rent" << "" << "" << QStringList{"food", "lunch"} << "";
    }
    void deletePlans() {
        QFETCH(QStringList, lines);
        QFETCH(QString, deleted);
        QFETCH(QString, refusal);
        QFETCH(QString, line);
        QFETCH(QStringList, targets);
        QFETCH(QString, confirmMessage);
        const auto set = setOf(lines, fixedClock());
        // The iterator is read without a check, so the id in "deleted" must be a category of the
        // row's own lines.
        const CategoryDeletion plan(*set, set->categoryById().constFind(deleted).value());
        QCOMPARE(plan.refusal().value_or(QString()), refusal);
        // The line is asked for only when the sheet would open. In use but refused, or not in use
        // at all, the row expects an empty string.
        QCOMPARE(plan.inUse() && !plan.refusal() ? plan.sheetLine() : QString(), line);
        QStringList ids;
        for (const Category& c : plan.targets()) ids << c.syncId();
        QCOMPARE(ids, targets);
        // The confirmation belongs to an unused category alone. When it is in use the sheet or the
        // refusal takes its place, and the two texts are not read.
        if (!plan.inUse()) {
            QCOMPARE(plan.confirmTitle(), "Delete " + set->categoryById().constFind(deleted).value().name() + "?");
            QCOMPARE(plan.confirmMessage(), confirmMessage);
        }
    }

    // The batch: transactions, then budgets, then recurring items, each a copy with the target; then the
    // subtree's keys, the category first.
    void movesThenRemovals() {
        // Both transactions and the recurring item hang on the child, one budget on the parent.
        // The second budget is on Rent already and must not turn up among the moves.
        const auto set = setOf({"c {'syncId':'food','name':'Food'}", "c {'syncId':'lunch','name':'Lunch','parentSyncId':'food'}",
                                "c {'syncId':'rent','name':'Rent'}", "t lunch 1", "t lunch 1 -2",
                                "b {'syncId':'b1','categorySyncId':'food','amount':5,'extra':{'k':1}}",
                                "r {'syncId':'r1','categorySyncId':'lunch'}", "b {'syncId':'b2','categorySyncId':'rent'}"},
                               fixedClock());
        const CategoryDeletion plan(*set, set->categoryById().constFind("food").value());
        const auto moves = plan.moves("rent");
        QStringList got;
        for (const auto& m : moves) got << m.kind + ":" + m.data.syncIdString() + ":" +
                                           QString::fromStdString(m.data.toJson()["categorySyncId"].get<std::string>());
        // Kinds and order are compared together with the new category. An extra entry for b2, or a
        // record of the child left behind, would break the match.
        QCOMPARE(got, (QStringList{"transactions:t1:rent", "transactions:t2:rent", "budgets:b1:rent", "recurring:r1:rent"}));
        // The whole text is compared, so the move may change categorySyncId and nothing else: the
        // key 'extra' survives and the keys keep their order.
        QCOMPARE(moves[2].data.toJson().dump(), test::quoted("{'syncId':'b1','categorySyncId':'rent','amount':5,'extra':{'k':1}}"));
        QStringList keys;
        for (const auto& k : plan.removals()) keys << k.kind + ":" + k.syncId;
        QCOMPARE(keys, (QStringList{"categories:food", "categories:lunch"}));
    }
};

// The rows, the model and the plan need no window, so this main creates a core application without
// the GUI.
QTEST_GUILESS_MAIN(TestCategoryLists)
#include "test_category_lists.moc"
