// Editors opened while the account is still being read (the shell shows on the loading snapshot, so a quick
// click opens an editor before the rows are in): once the rows are in, the choices each field lists, and the
// entry it shows, are what the page's bindings read at the editor's last notification. The demo holds a
// person and a default wallet for it. And the category chip of each editor with one, as its bindings read
// it: the chosen category, the one picked in the category picker, then the editor's own fallback once that
// category is deleted.

#include "app_fixture.h"
#include "core/utils/ids.h"
#include "data/models/kind.h"
#include "data/models/wallet.h"
#include "features/budgets/budget_editor_view_model.h"
#include "features/categories/category_editor_view_model.h"
#include "features/categories/category_result.h"
#include "features/debts/debt_editor_view_model.h"
#include "features/goals/goal_editor_view_model.h"
#include "features/messages/contact_rule_editor_view_model.h"
#include "features/messages/message_editor_view_model.h"
#include "features/recurring/recurring_editor_view_model.h"
#include "features/transactions/transaction_editor_view_model.h"
#include "features/wallets/wallet_pages.h"
#include "json_text.h"
#include "wait_task.h"
#include "wait_until.h"

#include <QMetaProperty>

using namespace elmaro;
using namespace elmaro::test;

namespace {

// The person is saved by the test itself, while the wallet and the parent category are looked up
// among the demo records.
const QString personName = QStringLiteral("Wanjiku Kamau");
const QString walletName = QStringLiteral("M-Pesa");
const QString parentName = QStringLiteral("Food & Beverage");

// Works out the id of a seeded category from its name, without a search. The key text must stay
// the same as the one the demo data uses, and nothing here checks that the category exists.
QString demoCategory(const QString& name) { return stableUuid(QStringLiteral("demo:category:") + name); }

} // namespace

// A property as a binding shows it: read again each time its notify signal fires, and only then.
class Shown : public QObject {
    Q_OBJECT
public:
    // Connects before the first read, so value starts as what a binding would show when it is
    // created and then follows the notifications.
    Shown(QObject* source, const char* name) : source_(source) {
        const QMetaObject* meta = source->metaObject();
        // An unknown name has index -1, which gives an invalid property. That and a property
        // without a notify signal both abort the run, because the watcher could never update and a
        // test would compare a stale value.
        property_ = meta->property(meta->indexOfProperty(name));
        if (!property_.isValid() || !property_.hasNotifySignal()) qFatal("no notifying property %s", name);
        // The signal is known only at run time, so both ends are connected as meta methods. read()
        // has to remain a declared slot without arguments: indexOfSlot finds it by that exact
        // signature, and a slot without arguments fits a notify signal with or without them.
        connect(source, property_.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("read()")));
        read();
    }
    // Tests compare this copy and not the property itself. If an editor changes a property without
    // notifying, the copy keeps the old value and the test fails, just as the page would stay
    // wrong.
    QVariant value;

public slots:
    void read() { value = property_.read(source_); }

private:
    // Not owned. The tests declare the editor before its watchers, so the watchers are destroyed
    // first.
    QObject* source_;
    QMetaProperty property_;
};

// Both tests sign in to the local demo account and hold the editor as a plain QObject, reaching
// its fields by property name through Shown. One test body can so serve all the editors, and a new
// editor needs just an enum value, a case in the opening helper and a data row.
class TestEditorChoices : public QObject {
    Q_OBJECT
private slots:
    void choicesAfterTheLoad_data();
    void choicesAfterTheLoad();
    void categoryChipAsShown_data();
    void categoryChipAsShown();
};

namespace {

// Data rows carry these values as int, which QFETCH can read without registering the enum, and the
// test casts them back.
enum class Editor { category, budget, debt, goal, recurring, transaction, contactRule };

// Opens each editor as for a new entry, so that what it shows comes from its defaults and not from
// a stored record.
std::unique_ptr<QObject> openEditor(Editor editor, AppFixture& f) {
    AppServices& services = f.app->services();
    UiServices& ui = f.app->ui();
    switch (editor) {
    case Editor::category:
        // The parent is given by id while its row is not yet read, so the editor has to find its
        // place in the list later, when the categories arrive.
        return std::make_unique<CategoryEditorViewModel>(services, false, std::nullopt, demoCategory(parentName));
    case Editor::budget: return std::make_unique<BudgetEditorViewModel>(services, ui, std::nullopt);
    case Editor::debt: return std::make_unique<DebtEditorViewModel>(services, ui, std::nullopt, true);
    case Editor::goal: return std::make_unique<GoalEditorViewModel>(services, ui, std::nullopt);
    case Editor::recurring: return std::make_unique<RecurringEditorViewModel>(services, ui, std::nullopt, true);
    case Editor::transaction:
        return std::make_unique<TransactionEditorViewModel>(services, ui, TransactionEditorViewModel::Opening{});
    case Editor::contactRule: return std::make_unique<ContactRuleEditorViewModel>(services, QString());
    }
    return nullptr;
}

// A choice's shown text and its id: the maps of the drop-downs, or a wallet's record.
QString labelOf(const QVariant& choice) {
    if (choice.metaType() == QMetaType::fromType<Record>()) return Wallet(choice.value<Record>()).name();
    const QVariantMap map = choice.toMap();
    return map.contains(QStringLiteral("label")) ? map.value(QStringLiteral("label")).toString()
                                                 : map.value(QStringLiteral("text")).toString();
}
QString idOf(const QVariant& choice) {
    if (choice.metaType() == QMetaType::fromType<Record>()) return Wallet(choice.value<Record>()).syncId();
    return choice.toMap().value(QStringLiteral("value")).toString();
}

} // namespace

void TestEditorChoices::choicesAfterTheLoad_data() {
    QTest::addColumn<int>("editor");
    QTest::addColumn<QByteArray>("choices"); // the list of the field's entries
    QTest::addColumn<QString>("entry");      // what the list must hold once loaded
    QTest::addColumn<QByteArray>("picked");  // the field's shown entry (an index or an id); "" when none is asked
    // A picked property is named where the editor should open with the entry already chosen: the
    // parent passed in here, or the default wallet in the debt, recurring and transaction rows.
    // The other rows check the list alone.
    QTest::newRow("category parents") << int(Editor::category) << QByteArray("parentChoices") << parentName
                                      << QByteArray("parentIndex");
    QTest::newRow("budget wallets") << int(Editor::budget) << QByteArray("walletItems") << walletName << QByteArray();
    QTest::newRow("debt wallets") << int(Editor::debt) << QByteArray("walletItems") << walletName
                                  << QByteArray("walletIndex");
    QTest::newRow("debt people") << int(Editor::debt) << QByteArray("personItems") << personName << QByteArray();
    QTest::newRow("goal wallets") << int(Editor::goal) << QByteArray("walletItems") << walletName << QByteArray();
    QTest::newRow("recurring wallets") << int(Editor::recurring) << QByteArray("walletItems") << walletName
                                       << QByteArray("walletIndex");
    QTest::newRow("transaction wallets") << int(Editor::transaction) << QByteArray("wallets") << walletName
                                         << QByteArray("selectedWalletId");
    QTest::newRow("contact rule people") << int(Editor::contactRule) << QByteArray("personItems") << personName
                                         << QByteArray();
    QTest::newRow("contact rule wallets") << int(Editor::contactRule) << QByteArray("walletItems") << walletName
                                          << QByteArray();
}

void TestEditorChoices::choicesAfterTheLoad() {
    QFETCH(int, editor);
    QFETCH(QByteArray, choices);
    QFETCH(QString, entry);
    QFETCH(QByteArray, picked);
    AppFixture f([](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(f.restored());
    DataController& data = f.app->scope().data();
    // The first sign-in only prepares the account: it adds the person and the default wallet, and
    // signs out again.
    waitTask(f.app->scope().auth().signInLocal());
    QVERIFY(waitUntil([&] { return data.state()->loaded(); }));
    OrderedJson person = OrderedJson::object();
    person["name"] = personName.toStdString();
    waitTask(data.save(Kind::people, Record::fromJson(person)));
    QString walletId;
    for (const Wallet& w : data.state()->wallets())
        if (w.name() == walletName) walletId = w.syncId();
    // Without this check a renamed demo wallet would store an empty default, and the rows with a
    // picked entry would fail for a reason that is hard to see.
    QVERIFY(!walletId.isEmpty());
    OrderedJson prefs = data.state()->prefs().data().toJson();
    // Settings that have no id yet pass null in its place, so no record is saved under an empty
    // id.
    if (data.state()->prefs().syncId().isEmpty()) prefs["syncId"] = nullptr;
    prefs["defaultWalletSyncId"] = walletId.toStdString();
    waitTask(data.save(QStringLiteral("settings"), Record::fromJson(prefs)));
    // Signing out makes the next sign-in go through the loading snapshot again, which is the state
    // the editor has to be opened in.
    waitTask(f.app->scope().auth().signOut());

    // The account opens again, and the editor opens on its first snapshot, before a row is read.
    std::unique_ptr<QObject> vm;
    // Declared after the editor, so they are destroyed before the object they watch.
    std::unique_ptr<Shown> list, shown;
    QObject::connect(&data, &DataController::changed, &data, [&] {
        // Opens the editor once, at the first change that is not yet loaded. Later snapshots must
        // reach it through its own notifications. If the account came up loaded at once, no editor
        // would be made and the check after the sign-in would fail.
        if (vm || data.state()->loaded()) return;
        vm = openEditor(Editor(editor), f);
        // The watchers are made in the same call as the editor, so their first value is the one
        // from before the load.
        list = std::make_unique<Shown>(vm.get(), choices.constData());
        if (!picked.isEmpty()) shown = std::make_unique<Shown>(vm.get(), picked.constData());
    });
    waitTask(f.app->scope().auth().signInLocal());
    QVERIFY(vm);
    QVERIFY(waitUntil([&] { return data.state()->loaded(); }));
    // Gives updates still queued in the event loop a chance to reach the editor and its watchers.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

    const QVariantList entries = list->value.toList();
    QStringList labels;
    qsizetype at = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        labels << labelOf(entries[i]);
        // Compares the end of the label, so text placed before the name, such as an emoji, does
        // not matter. If several entries match, the last one counts.
        if (labels.last().endsWith(entry)) at = i;
    }
    QVERIFY2(at >= 0, qPrintable(QStringLiteral("the field lists only: ") + labels.join(QStringLiteral(" | "))));
    if (!shown) return;
    const QVariant value = shown->value;
    // An index must equal the position found above: a wallet listed second needs the index 1. A
    // field that holds an id is compared with the id of that same entry.
    if (value.typeId() == QMetaType::Int)
        QVERIFY2(value.toInt() == at, qPrintable(QStringLiteral("the field shows entry %1 of %2, not %3")
                                                     .arg(value.toInt()).arg(entries.size()).arg(at)));
    else QCOMPARE(value.toString(), idOf(entries[at]));
}

namespace {

// A separate list from Editor, because it includes the message editor and leaves out the ones
// whose chip is not tested.
enum class ChipEditor { budget, recurring, message, transaction };

// The editor opened on a record that names the category.
std::unique_ptr<QObject> openOnCategory(ChipEditor editor, AppFixture& f, const QString& category) {
    AppServices& services = f.app->services();
    UiServices& ui = f.app->ui();
    // Adds the category to a small record given as JSON. It holds the category by reference and is
    // used only before this function returns.
    auto naming = [&](const char* json) {
        OrderedJson m = jsonOf(json);
        m["categorySyncId"] = category.toStdString();
        return Record::fromJson(m);
    };
    switch (editor) {
    case ChipEditor::budget:
        return std::make_unique<BudgetEditorViewModel>(services, ui,
                                                       Budget(naming("{'name':'Food','amount':500}")));
    case ChipEditor::recurring:
        return std::make_unique<RecurringEditorViewModel>(
            services, ui, Recurring(naming("{'name':'Shop','amount':-50}")), true);
    case ChipEditor::message: {
        // The message editor takes an id and not a record, so the message is stored first and
        // opened by the id that the save gives back.
        const QString id = waitTask(f.app->scope().data().save(
            Kind::pendingMessages, naming("{'amount':-200,'body':'Paid Naivas','status':'Pending'}")));
        return std::make_unique<MessageEditorViewModel>(services, id);
    }
    case ChipEditor::transaction: {
        // No transaction is stored: the category comes in as the preset of a new entry.
        TransactionEditorViewModel::Opening opening;
        opening.categoryId = category;
        return std::make_unique<TransactionEditorViewModel>(services, ui, std::move(opening));
    }
    }
    return nullptr;
}

} // namespace

void TestEditorChoices::categoryChipAsShown_data() {
    QTest::addColumn<int>("editor");
    // Called by name at run time, so it must match the method exactly, including the leading
    // underscore of the transaction editor's.
    QTest::addColumn<QByteArray>("pick"); // the field's action
    QTest::addColumn<QString>("emoji");   // what the chip shows without its category
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("title");
    // A budget without a category covers all expenses, so its fallback is a real choice with its
    // own emoji and label. The others fall back to a request to select one.
    QTest::newRow("budget") << int(ChipEditor::budget) << QByteArray("pickCategory")
                            << QStringLiteral("\U0001F9EE") << QStringLiteral("All")
                            << QStringLiteral("All expenses");
    QTest::newRow("recurring") << int(ChipEditor::recurring) << QByteArray("pickCategory")
                               << QStringLiteral("\u2754") << QString() << QStringLiteral("Select category");
    QTest::newRow("message") << int(ChipEditor::message) << QByteArray("pickCategory")
                             << QStringLiteral("\u2754") << QString() << QStringLiteral("Select category");
    // This editor has no label property, so the empty label given here is never compared.
    QTest::newRow("transaction") << int(ChipEditor::transaction) << QByteArray("_pickCategory") << QString()
                                 << QString() << QStringLiteral("Select category");
}

void TestEditorChoices::categoryChipAsShown() {
    QFETCH(int, editor);
    QFETCH(QByteArray, pick);
    QFETCH(QString, emoji);
    QFETCH(QString, label);
    QFETCH(QString, title);
    AppFixture f([](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(f.restored());
    DataController& data = f.app->scope().data();
    waitTask(f.app->scope().auth().signInLocal());
    QVERIFY(waitUntil([&] { return data.state()->loaded(); }));
    const QString groceries = demoCategory(QStringLiteral("Groceries"));
    const std::unique_ptr<QObject> vm = openOnCategory(ChipEditor(editor), f, groceries);
    // Asked first because Shown aborts the run when a property is missing.
    const bool labelled = vm->metaObject()->indexOfProperty("categoryLabel") >= 0;
    Shown found(vm.get(), "categoryFound"), shownEmoji(vm.get(), "categoryEmoji"),
        color(vm.get(), "categoryColor"), shownTitle(vm.get(), "categoryTitle");
    std::unique_ptr<Shown> shownLabel =
        labelled ? std::make_unique<Shown>(vm.get(), "categoryLabel") : nullptr;
    // The account is already loaded, so the watchers' first read must show the category without a
    // notification.
    QVERIFY(found.value.toBool());
    QCOMPARE(shownEmoji.value.toString(), QStringLiteral("\U0001F6D2"));
    QCOMPARE(color.value.toString(), QStringLiteral("#F59E0B"));
    QCOMPARE(shownTitle.value.toString(), QStringLiteral("Groceries"));
    if (shownLabel) QCOMPARE(shownLabel->value.toString(), QStringLiteral("Groceries"));

    // The picker opens on the chosen category; the one picked there is shown.
    QList<QPair<int, QVariantMap>> asked;
    // Takes the place of the page host: it notes the picker's requests and ignores other pages, so
    // no QML is loaded.
    QObject::connect(&f.app->pages(), &PageHost::pageRequested, vm.get(),
                     [&](int request, const QUrl& page, const QVariantMap& properties) {
                         if (page.fileName() == QLatin1String("CategoryPickerScreen.qml"))
                             asked.append({request, properties});
                     });
    // invokeMethod only tells that the method was found and called. Whether a picker was asked for
    // shows in the list of requests, which must hold one entry after two calls.
    QVERIFY(QMetaObject::invokeMethod(vm.get(), pick.constData()));
    QVERIFY(QMetaObject::invokeMethod(vm.get(), pick.constData())); // one picker at a time
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().second.value(QStringLiteral("selectedId")).toString(), groceries);
    const QString rent = demoCategory(QStringLiteral("Rent"));
    // Answers the noted request by its number, with the result a picker page would give for Rent.
    f.app->pages().finishPage(asked.first().first,
                              categoryResult(*data.state()->categoryById().constFind(rent)));
    // The editor takes up the answer later, so the title is waited for. The emoji and colour are
    // compared straight after it, so they must have been notified by then.
    QVERIFY(waitUntil([&] { return shownTitle.value.toString() == QLatin1String("Rent"); }));
    QCOMPARE(shownEmoji.value.toString(), QStringLiteral("\U0001F3E0"));
    QCOMPARE(color.value.toString(), QStringLiteral("#3B82F6"));
    if (shownLabel) QCOMPARE(shownLabel->value.toString(), QStringLiteral("Rent"));

    // The category deleted elsewhere: the chip falls back at the next snapshot.
    waitTask(data.deleteRecord(Kind::categories, rent));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QVERIFY(!found.value.toBool());
    QCOMPARE(shownEmoji.value.toString(), emoji);
    // The colour is empty in each fallback, even for the budget, which keeps an emoji.
    QCOMPARE(color.value.toString(), QString());
    QCOMPARE(shownTitle.value.toString(), title);
    if (shownLabel) QCOMPARE(shownLabel->value.toString(), label);
}

QTEST_MAIN(TestEditorChoices)
#include "test_editor_choices.moc"
