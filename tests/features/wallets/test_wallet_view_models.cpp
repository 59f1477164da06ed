// The wallet pages' view models on the demo account: the balance adjustment (difference, category,
// record, toasts, today's balance), the editor's start values and saved maps, the delete with the
// wallet's transactions and transfers, the figures of the list and the detail page with amounts hidden,
// a detail page whose wallet a synchronisation removes, and the person field's "Add person".

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/finance/finance_math.h"
#include "features/transactions/editor_fields.h"
#include "features/transactions/person_field_model.h"
#include "features/wallets/wallet_detail_view_model.h"
#include "features/wallets/wallet_editor_view_model.h"
#include "features/wallets/wallets_view_model.h"
#include "started_page.h"
#include "wait_until.h"
#include "wallet_fixture.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {
// How adjustment() sets up the category that a balance correction is filed under. The table
// carries the value as an int and the test casts it back, so a new case needs a branch in
// arrangeCategories() as well as a row.
enum class Categories { demo, namedBeforeTyped, namedArchivedOnly, none };

// Gives the id of the first category whose isAdjustment() holds, or an empty string when there is
// none.
QString demoAdjustId(WalletFixture& f) {
    for (const Category& c : f.set().categories())
        if (c.isAdjustment()) return c.syncId();
    return {};
}

// Leaves the categories as the case wants them; gives the id of the one the adjustment must use.
QString arrangeCategories(WalletFixture& f, Categories which) {
    // Looked up before the switch, because two of the cases delete this very record and need its
    // id to do so.
    const QString typed = demoAdjustId(f);
    OrderedJson named = OrderedJson::object();
    named["name"] = "Adjust Balance";
    named["type"] = "Expense";
    named["sortOrder"] = 0;
    switch (which) {
    case Categories::demo: return typed;
    // A plain category with the same name now stands beside the typed one. The typed id is still
    // the expected answer, so a match by name alone would fail the test.
    case Categories::namedBeforeTyped: f.save(QStringLiteral("categories"), named); return typed;
    case Categories::namedArchivedOnly: {
        // The typed category has to be gone before the test acts; otherwise it would be picked and
        // the fallback to an archived category found by name would not be exercised.
        waitTask(f.data().deleteRecord(QStringLiteral("categories"), typed));
        named["isArchived"] = true;
        return f.save(QStringLiteral("categories"), named);
    }
    // The empty id is not compared with anything: the row that uses this case expects no record at
    // all.
    case Categories::none: waitTask(f.data().deleteRecord(QStringLiteral("categories"), typed)); return {};
    }
    return {};
}

// Lists the top-level keys in the order the map gives them, so comparing the result with a fixed
// list checks their order as well as their presence.
QStringList keysOf(const Record& record) {
    QStringList out;
    // Kept in a local because items() is only a view onto the object, which has to outlive the
    // loop.
    const OrderedJson map = record.toJson();
    for (const auto& [key, value] : map.items()) out << QString::fromStdString(key);
    return out;
}
} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. Each test body builds its own WalletFixture, so
// rows do not share a fixture.
class TestWalletViewModels : public QObject {
    Q_OBJECT
private slots:
    void adjustment_data();
    void adjustment();
    void editorStartValues_data();
    void editorStartValues();
    void editorLabelsForNewAndExisting();
    void savedMaps_data();
    void savedMaps();
    void availableCredit_data();
    void availableCredit();
    void deleteCountsTransactionsAndTransfers_data();
    void deleteCountsTransactionsAndTransfers();
    void listGroupsTotalAndHiddenAmounts();
    void detailHidesItsAmounts();
    void detailAfterASyncRemovesItsWallet();
    void addPerson_data();
    void addPerson();
    void walletDropdownHintForUnlistedSelection();
};

void TestWalletViewModels::adjustment_data() {
    QTest::addColumn<double>("opening");
    QTest::addColumn<QVariant>("answer"); // a text, or none for "Cancel"
    QTest::addColumn<int>("categories");
    QTest::addColumn<bool>("futureRecord");
    QTest::addColumn<QVariant>("saved"); // the amount saved, or none
    QTest::addColumn<QString>("toast");  // empty: no toast

    const auto demo = int(Categories::demo);
    QTest::newRow("1,200.40 to 1,000") << 1200.40 << QVariant(QStringLiteral("1000")) << demo << false
                                       << QVariant(-200.40) << QStringLiteral("Balance adjusted by -KES 200.40.");
    QTest::newRow("same balance") << 1200.40 << QVariant(QStringLiteral("1200.40")) << demo << false << QVariant()
                                  << QString();
    // The product comes first: 1,000 + 500 = 1500, and 1500 - 1200.40 = 299.60. The comma is read
    // as a thousands separator.
    QTest::newRow("expression") << 1200.40 << QVariant(QStringLiteral("1,000 + 2*250")) << demo << false
                                << QVariant(299.60) << QStringLiteral("Balance adjusted by +KES 299.60.");
    QTest::newRow("not a number") << 1200.40 << QVariant(QStringLiteral("abc")) << demo << false << QVariant()
                                  << QStringLiteral("That is not a number.");
    // An invalid answer is silent, unlike "abc" above, which is answered with a toast.
    QTest::newRow("cancel") << 1200.40 << QVariant() << demo << false << QVariant() << QString();
    QTest::newRow("type before name") << 500.0 << QVariant(QStringLiteral("600")) << int(Categories::namedBeforeTyped)
                                      << false << QVariant(100.0) << QStringLiteral("Balance adjusted by +KES 100.");
    QTest::newRow("named and archived") << 500.0 << QVariant(QStringLiteral("450"))
                                        << int(Categories::namedArchivedOnly) << false << QVariant(-50.0)
                                        << QStringLiteral("Balance adjusted by -KES 50.");
    QTest::newRow("no category") << 500.0 << QVariant(QStringLiteral("450")) << int(Categories::none) << false
                                 << QVariant() << QStringLiteral("Sync first to get the \"Adjust Balance\" category.");
    // The extra record takes 700 off in three days' time. Were it counted, today's balance would
    // be 500.40 and the correction +499.60; the row expects the same -200.40 as without it.
    QTest::newRow("future-dated record") << 1200.40 << QVariant(QStringLiteral("1000")) << demo << true
                                         << QVariant(-200.40) << QStringLiteral("Balance adjusted by -KES 200.40.");
    // 999,999,999,999.99 - 0.01 = 999,999,999,999.98. The answer is exactly the largest amount,
    // which is still accepted.
    QTest::newRow("to the largest, cents kept") << 0.01 << QVariant(QStringLiteral("999,999,999,999.99")) << demo
                                                << false << QVariant(999999999999.98)
                                                << QStringLiteral("Balance adjusted by +KES 999,999,999,999.98.");
    QTest::newRow("above the largest") << 0.0 << QVariant(QStringLiteral("99999999999999999")) << demo << false
                                       << QVariant() << largestAmountMessage();
    // The answer alone is within the limit, but the correction would be 999,999,999,999.99 + 5 =
    // 1,000,000,000,004.99. The limit therefore has to hold for the difference as well as for the
    // typed balance.
    QTest::newRow("a difference above the largest") << -5.0 << QVariant(QStringLiteral("999,999,999,999.99")) << demo
                                                    << false << QVariant() << largestAmountMessage();
}

// Arranges the data, starts the adjustment, answers the recorded prompt by its request and waits
// for the view model to come to rest. Only then are the records and toasts compared, since the
// work goes on after adjust() returns.
void TestWalletViewModels::adjustment() {
    QFETCH(double, opening);
    QFETCH(QVariant, answer);
    QFETCH(int, categories);
    QFETCH(bool, futureRecord);
    QFETCH(QVariant, saved);
    QFETCH(QString, toast);
    WalletFixture f;
    const QString category = arrangeCategories(f, Categories(categories));
    const QString id = f.addWallet(opening);
    if (futureRecord) {
        OrderedJson t = OrderedJson::object();
        t["amount"] = -700;
        // Dated from the services' own clock, the one the view model is given, so the record lies
        // in the future whatever the real date is.
        t["date"] = isoString(QDateTime(f.services().clock().today().addDays(3), QTime(9, 0))).toStdString();
        t["walletSyncId"] = id.toStdString();
        f.save(QStringLiteral("transactions"), t);
    }
    // Counted after the future-dated record is saved, so that record cannot pass for the
    // adjustment.
    const qsizetype before = f.transactionsOf(id).size();

    WalletDetailViewModel vm(f.services(), f.ui(), id);
    vm.adjust();
    QTRY_COMPARE(f.prompts.size(), 1);
    const AskedPrompt asked = f.prompts.first();
    QCOMPARE(asked.title, QStringLiteral("Actual balance of Test wallet"));
    QCOMPARE(asked.label, QStringLiteral("Balance now"));
    // Today's balance: a future-dated record neither starts nor enters the correction.
    QCOMPARE(asked.initial, plainAmount(opening));
    QCOMPARE(asked.keyboard, int(Qt::ImhFormattedNumbersOnly));
    // The view model stays busy while the prompt is open. The end of that state is what the test
    // waits for below, for a refusal or a cancel as much as for a save.
    QVERIFY(vm.busy());
    f.app->pages().finishPrompt(asked.request, answer);
    QTRY_VERIFY(!vm.busy());

    const QList<Txn> after = f.transactionsOf(id);
    if (!saved.isValid()) {
        QCOMPARE(after.size(), before);
    } else {
        QCOMPARE(after.size(), before + 1);
        // Found by its note: the future-dated record is saved without one, so it cannot be
        // mistaken for the correction.
        const auto made = std::find_if(after.begin(), after.end(), [](const Txn& t) {
            return t.note() == QStringLiteral("Balance adjustment");
        });
        QVERIFY(made != after.end());
        QCOMPARE(made->amount(), saved.toDouble());
        QCOMPARE(*made->categorySyncId(), category);
        QVERIFY(made->excludeFromReport());
        // The date is compared as a whole text, so the fixture's clock has to give the same moment
        // when the record is made and when it is checked here.
        QCOMPARE(made->data().toJson()["date"].get<std::string>(), isoString(f.services().clock().now()).toStdString());
        QStringList keys = keysOf(made->data());
        // With syncId and updatedAt taken out, the remaining keys must be exactly these six, in
        // this order. A key added to the adjustment, dropped or moved fails here.
        keys.removeAll(QStringLiteral("syncId"));
        keys.removeAll(QStringLiteral("updatedAt"));
        QCOMPARE(keys, (QStringList{"amount", "date", "categorySyncId", "walletSyncId", "note", "excludeFromReport"}));
    }
    // The whole list is compared, so a second toast fails the row just as a missing one does.
    QCOMPARE(f.toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
}

// A whole balance is shown without decimals and any other with two. The credit limit is rounded to
// a whole number and left blank when it is zero or below.
void TestWalletViewModels::editorStartValues_data() {
    QTest::addColumn<double>("opening");
    QTest::addColumn<double>("creditLimit");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("limit");
    QTest::newRow("1500") << 1500.0 << 0.0 << QStringLiteral("1500") << QString();
    QTest::newRow("12.5") << 12.5 << 10000.4 << QStringLiteral("12.50") << QStringLiteral("10000");
    // The start text has a blank between the minus and the digits, and the editor must be able to
    // read that form back. The limit of -5 shows as blank, as 0 does.
    QTest::newRow("-2500.75 keeps the blank after the minus") << -2500.75 << -5.0 << QStringLiteral("- 2500.75")
                                                              << QString();
    // The start text carries no thousands separators, and a limit of 2500.5 is rounded up to 2501.
    QTest::newRow("thousands") << 1234567.0 << 2500.5 << QStringLiteral("1234567") << QStringLiteral("2501");
}

void TestWalletViewModels::editorStartValues() {
    QFETCH(double, opening);
    QFETCH(double, creditLimit);
    QFETCH(QString, initial);
    QFETCH(QString, limit);
    WalletFixture f;
    // Only the id, balance and limit are given, so every other value the editor shows has to come
    // from a default. The record goes straight to the view model and is not stored first.
    OrderedJson m = OrderedJson::object();
    m["syncId"] = "w-start";
    m["initialBalance"] = opening;
    m["creditLimit"] = creditLimit;
    WalletEditorViewModel vm(f.services(), f.ui(), Record::fromJson(m));
    QCOMPARE(vm.initial(), initial);
    QCOMPARE(vm.limit(), limit);
    // The defaults of the record's readers.
    QCOMPARE(vm.name(), QStringLiteral("Wallet"));
    QCOMPARE(vm.type(), QStringLiteral("Other"));
    QCOMPARE(vm.currency(), QStringLiteral("KES"));
    QCOMPARE(vm.color(), QStringLiteral("#16C172"));
    QVERIFY(vm.include());
    QVERIFY(!vm.archived());
    // The start text reads back as the same balance.
    QCOMPARE(*Fmt::evaluate(vm.initial()), opening);
}

void TestWalletViewModels::editorLabelsForNewAndExisting() {
    WalletFixture f;
    // No record means a new wallet. Its figure is asked for as the current balance, while an
    // existing wallet's is the starting balance, which its transactions then build on.
    WalletEditorViewModel fresh(f.services(), f.ui(), std::nullopt);
    QCOMPARE(fresh.title(), QStringLiteral("Add wallet"));
    QCOMPARE(fresh.balanceLabel(), QStringLiteral("Current balance"));
    QCOMPARE(fresh.balanceLine(), QStringLiteral("What is in it right now."));
    QCOMPARE(fresh.type(), QStringLiteral("Mobile Money"));
    QCOMPARE(fresh.currency(), QStringLiteral("KES"));
    QCOMPARE(fresh.shownIcon(), QStringLiteral("\U0001F4F1"));
    QVERIFY(!fresh.creditShown());
    // The credit limit field follows the type at once, so switching to a credit card shows it
    // without reopening the editor.
    fresh.setType(QStringLiteral("Credit Card"));
    QVERIFY(fresh.creditShown());

    WalletEditorViewModel existing(f.services(), f.ui(), f.walletRecord(f.walletId(QStringLiteral("M-Pesa"))));
    QCOMPARE(existing.title(), QStringLiteral("Edit wallet"));
    QCOMPARE(existing.balanceLabel(), QStringLiteral("Starting balance"));
    QCOMPARE(existing.balanceLine(), QStringLiteral("Use \u201CAdjust balance\u201D to correct today\u2019s figure."));
    QCOMPARE(existing.name(), QStringLiteral("M-Pesa"));
    QCOMPARE(existing.initial(), QStringLiteral("1500"));
    // Compared with the position in the lookups rather than a fixed number, so reordering the
    // wallet types does not break the test.
    QCOMPARE(existing.typeIndex(), int(f.app->scope().lookups().state().walletTypes().indexOf("Mobile Money")));
    QVERIFY(existing.currencyIndex() >= 0);
}

// A row either names the refusal toast and leaves the balance invalid, or has an empty toast and
// gives the balance that must be stored.
void TestWalletViewModels::savedMaps_data() {
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("toast");        // a refusal; empty when it saves
    QTest::addColumn<QVariant>("initialBalance");
    QTest::newRow("new, blank balance is 0") << false << QStringLiteral("  Cash box ") << QStringLiteral("  ")
                                             << QString() << QString() << QVariant(0.0);
    // The balance is good here (1250.5), but the unreadable limit refuses the whole save. The next
    // row has the same balance with a blank limit and goes through.
    QTest::newRow("new, an expression")
        << false << QStringLiteral("Till") << QStringLiteral("1,000 + 250.5") << QStringLiteral("abc")
        << QStringLiteral("The credit limit is not a number.") << QVariant();
    QTest::newRow("new, an expression, blank limit")
        << false << QStringLiteral("Till") << QStringLiteral("1,000 + 250.5") << QStringLiteral("  ")
        << QString() << QVariant(1250.5);
    QTest::newRow("invalid balance refused") << false << QStringLiteral("Till") << QStringLiteral("12 +")
                                             << QString() << QStringLiteral("The balance is not a number.")
                                             << QVariant();
    QTest::newRow("blank name refused") << false << QStringLiteral("   ") << QStringLiteral("5") << QString()
                                        << QStringLiteral("Name the wallet.") << QVariant();
    QTest::newRow("the largest balance") << false << QStringLiteral("Vault") << QStringLiteral("999,999,999,999.99")
                                         << QString() << QString() << QVariant(999999999999.99);
    // One cent above the previous row's balance, which is accepted; the two rows together pin the
    // edge of the limit.
    QTest::newRow("balance above the largest refused") << false << QStringLiteral("Vault")
                                                       << QStringLiteral("1000000000000") << QString()
                                                       << largestAmountMessage() << QVariant();
    QTest::newRow("limit above the largest refused") << false << QStringLiteral("Card") << QStringLiteral("5")
                                                     << QStringLiteral("99999999999999999")
                                                     << largestAmountMessage() << QVariant();
    QTest::newRow("existing keeps unknown keys") << true << QStringLiteral("Vault") << QStringLiteral("- 2500.75")
                                                 << QStringLiteral("9,000") << QString() << QVariant(-2500.75);
}

// Fills the editor as a user would and saves. A refused row ends after checking that nothing
// changed; the others wait for done() and then read the stored map back.
void TestWalletViewModels::savedMaps() {
    QFETCH(bool, existing);
    QFETCH(QString, name);
    QFETCH(QString, balance);
    QFETCH(QString, limit);
    QFETCH(QString, toast);
    QFETCH(QVariant, initialBalance);
    WalletFixture f;
    std::optional<Record> record;
    if (existing) {
        OrderedJson m = OrderedJson::object();
        m["name"] = "Old";
        m["type"] = "Crypto";  // outside the lookups: kept
        m["currency"] = "XYZ"; // outside the lookups: kept
        m["sortOrder"] = 7;
        // A key this test never sets through the editor. It has to come back unchanged, so saving
        // must build on the existing record instead of writing a new map.
        m["bankCode"] = "EQ-01";
        m["icon"] = "\U0001F511";
        const QString id = f.save(QStringLiteral("wallets"), m);
        record = f.walletRecord(id);
    }
    const qsizetype walletsBefore = f.set().wallets().size();
    WalletEditorViewModel vm(f.services(), f.ui(), record);
    QSignalSpy closed(&vm, &WalletEditorViewModel::done);
    vm.setName(name);
    vm.setInitial(balance);
    vm.setLimit(limit);
    vm.setAccount(QStringLiteral("  0712 345678 "));
    vm.save();
    // Checked without waiting: a refusal has to be given inside save() itself, with the editor
    // left open, not busy and no wallet added.
    if (!toast.isEmpty()) {
        QCOMPARE(f.toasts, QStringList{toast});
        QVERIFY(!vm.busy());
        QCOMPARE(closed.size(), 0);
        QCOMPARE(f.set().wallets().size(), walletsBefore);
        return;
    }
    QTRY_COMPARE(closed.size(), 1);
    QVERIFY(f.toasts.isEmpty());
    // A new wallet gets its id during the save, so it is found by its trimmed name; an existing
    // one must keep the id it had.
    const QString savedId = existing ? record->syncIdString() : f.walletId(name.trimmed());
    QVERIFY(!savedId.isEmpty());
    const OrderedJson saved = f.walletRecord(savedId).toJson();
    QCOMPARE(saved["name"].get<std::string>(), name.trimmed().toStdString());
    QCOMPARE(saved["initialBalance"].get<double>(), initialBalance.toDouble());
    QCOMPARE(saved["accountNumber"].get<std::string>(), std::string("0712 345678"));
    QCOMPARE(saved["includeInTotal"].get<bool>(), true);
    QCOMPARE(saved["isArchived"].get<bool>(), false);
    QCOMPARE(saved["color"].get<std::string>(), std::string("#16C172"));
    // Written whatever the type; 0 when blank.
    QCOMPARE(saved["creditLimit"].get<double>(), existing ? 9000.0 : 0.0);
    if (existing) {
        QCOMPARE(saved["type"].get<std::string>(), std::string("Crypto"));
        QCOMPARE(saved["currency"].get<std::string>(), std::string("XYZ"));
        QCOMPARE(saved["bankCode"].get<std::string>(), std::string("EQ-01"));
        QCOMPARE(saved["sortOrder"].get<int>(), 7);
        QCOMPARE(saved["icon"].get<std::string>(), std::string("\U0001F511"));
    } else {
        QCOMPARE(saved["type"].get<std::string>(), std::string("Mobile Money"));
        QCOMPARE(saved["currency"].get<std::string>(), std::string("KES"));
        QCOMPARE(saved["icon"].get<std::string>(), std::string("\U0001F4F1"));
    }
}

// Available credit is the limit plus a negative balance: 10,000 - 2,500 = 7,500. A positive
// balance does not raise it, so 1,500 still gives 10,000 and not 11,500. With a limit of 0 there
// is no line.
void TestWalletViewModels::availableCredit_data() {
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("limit");
    QTest::addColumn<QString>("shown"); // empty: no line
    QTest::newRow("1,500") << 1500.0 << 10000.0 << QStringLiteral("KES 10,000");
    QTest::newRow("-2,500") << -2500.0 << 10000.0 << QStringLiteral("KES 7,500");
    QTest::newRow("no limit") << -2500.0 << 0.0 << QString();
}

void TestWalletViewModels::availableCredit() {
    QFETCH(double, balance);
    QFETCH(double, limit);
    QFETCH(QString, shown);
    WalletFixture f;
    OrderedJson m = OrderedJson::object();
    m["name"] = "Card";
    m["type"] = "Credit Card";
    m["initialBalance"] = balance;
    m["creditLimit"] = limit;
    const QString id = f.save(QStringLiteral("wallets"), m);
    WalletDetailViewModel vm(f.services(), f.ui(), id);
    QCOMPARE(vm.creditShown(), !shown.isEmpty());
    QCOMPARE(vm.availableCreditText(), shown);
    QCOMPARE(vm.negative(), balance < 0);
}

// The counts in the messages come from the demo account's data, so a change to the demo records of
// these wallets has to be followed here.
void TestWalletViewModels::deleteCountsTransactionsAndTransfers_data() {
    QTest::addColumn<QString>("wallet"); // a demo wallet, or empty for a new one with one transfer
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("M-Pesa") << QStringLiteral("M-Pesa") << true
                            << QStringLiteral("Its 14 transaction(s) and 2 transfer(s) are deleted too. "
                                              "You can archive it instead.");
    QTest::newRow("transfers only") << QString() << true
                                    << QStringLiteral("Its 0 transaction(s) and 1 transfer(s) are deleted too. "
                                                      "You can archive it instead.");
    QTest::newRow("cancelled") << QStringLiteral("Cash") << false
                               << QStringLiteral("Its 4 transaction(s) and 0 transfer(s) are deleted too. "
                                                 "You can archive it instead.");
}

void TestWalletViewModels::deleteCountsTransactionsAndTransfers() {
    QFETCH(QString, wallet);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    WalletFixture f;
    QString id = f.walletId(wallet);
    if (wallet.isEmpty()) {
        id = f.addWallet(0, QStringLiteral("KES"), QStringLiteral("Spare"));
        OrderedJson t = OrderedJson::object();
        // The new wallet is only the receiving end. A transfer must be counted and deleted
        // whichever side the wallet is on.
        t["fromWalletSyncId"] = f.walletId(QStringLiteral("Cash")).toStdString();
        t["toWalletSyncId"] = id.toStdString();
        t["amount"] = 100;
        f.save(QStringLiteral("transfers"), t);
    }
    // Taken before the delete, because the title of the question is checked against the wallet's
    // name.
    const Wallet before = f.set().walletById().value(id, Wallet(Record()));
    // Reads the data set anew at each call, so it sees the state after the delete. A transfer with
    // this wallet at both ends would count once.
    auto transfersOf = [&] {
        int n = 0;
        for (const Transfer& t : f.set().transfers())
            n += t.fromWalletSyncId() == id || t.toWalletSyncId() == id;
        return n;
    };
    QSignalSpy closing(&f.app->pages(), &PageHost::closeToFirstPageRequested);
    WalletEditorViewModel vm(f.services(), f.ui(), f.walletRecord(id));
    vm.remove();
    QTRY_COMPARE(f.questions.size(), 1);
    QCOMPARE(f.questions.first().title, QStringLiteral("Delete ") + before.name() + QStringLiteral("?"));
    QCOMPARE(f.questions.first().message, message);
    f.app->pages().finishConfirm(f.questions.first().request, answer);
    if (!answer) {
        // A cancelled question must leave the wallet and its transactions in place and must not
        // ask the host to close any page.
        QTRY_VERIFY(!vm.busy());
        QVERIFY(f.set().walletById().contains(id));
        QVERIFY(!f.transactionsOf(id).isEmpty());
        QCOMPARE(closing.size(), 0);
        return;
    }
    QTRY_COMPARE(closing.size(), 1);
    QVERIFY(!f.set().walletById().contains(id));
    QVERIFY(f.transactionsOf(id).isEmpty());
    QCOMPARE(transfersOf(), 0);
    // Written to the account file too: a fresh read of the rows agrees.
    const auto rows = waitTask(f.data().db()->loadAll());
    for (const StoredRecord& r : rows) {
        // A deleted record may still have a row, marked as deleted, so only the live rows are
        // checked for the wallet and its transactions.
        if (r.deleted) continue;
        QVERIFY(!(r.kind == QLatin1String("wallets") && r.data.syncIdString() == id));
        QVERIFY(!(r.kind == QLatin1String("transactions") && Txn(r.data).walletSyncId() == id));
    }
}

void TestWalletViewModels::listGroupsTotalAndHiddenAmounts() {
    WalletFixture f;
    const QString usd = f.addWallet(-40, QStringLiteral("USD"), QStringLiteral("Dollar box"));
    OrderedJson m = OrderedJson::object();
    m["name"] = "Old box";
    m["initialBalance"] = 999;
    m["isArchived"] = true;
    // Marked both archived and included in the total: the archived group has to win, as the groups
    // checked below show.
    m["includeInTotal"] = true;
    f.save(QStringLiteral("wallets"), m);
    // Starts from an empty object again; otherwise the archived mark of the wallet above would
    // carry over to this one.
    m = OrderedJson::object();
    m["name"] = "Side box";
    m["initialBalance"] = 50;
    m["includeInTotal"] = false;
    f.save(QStringLiteral("wallets"), m);

    test::StartedPage<WalletsViewModel> vm(f.services(), f.ui());
    // This reference is read only before the amounts are hidden. The loop at the end asks for the
    // figures again, since the toggle changes their texts.
    const WalletListFigures& figures = vm.figures();
    QCOMPARE(figures.groups.size(), 3);
    QCOMPARE(figures.groups[0].title, QStringLiteral("Included in total"));
    QCOMPARE(figures.groups[1].title, QStringLiteral("Not included in total"));
    QCOMPARE(figures.groups[2].title, QStringLiteral("Archived"));
    QCOMPARE(figures.groups[2].rows.size(), 1);
    QCOMPARE(figures.groups[2].rows[0].name, QStringLiteral("Old box"));
    // Compared with the shared calculation on the same data, so no converted sum for the dollar
    // wallet has to be fixed here.
    QCOMPARE(figures.total, FinanceMath::totalBalance(f.set(), f.app->scope().lookups().state()));
    const auto usdRow = std::find_if(figures.groups[0].rows.begin(), figures.groups[0].rows.end(),
                                     [&](const WalletRow& r) { return r.syncId == usd; });
    QVERIFY(usdRow != figures.groups[0].rows.end());
    // The currency is added to the subtitle only when it differs from the account's main one; a
    // KES row, checked below, goes without it.
    QCOMPARE(usdRow->subtitle, QStringLiteral("Cash \u00B7 USD"));
    QCOMPARE(usdRow->balanceText, QStringLiteral("-USD 40"));
    QVERIFY(usdRow->negative);
    QCOMPARE(figures.groups[0].rows[0].subtitle.contains(QStringLiteral("KES")), false);

    QSignalSpy changed(&vm, &WalletsViewModel::changed);
    f.ui().privacy()->toggle();
    // Read with no wait in between, so the toggle has to reach the page at once, and with a single
    // signal.
    QCOMPARE(changed.size(), 1);
    const QString dots = QStringLiteral(" \u2022\u2022\u2022\u2022\u2022\u2022");
    QCOMPARE(vm.totalText(), QStringLiteral("KES") + dots);
    for (const WalletGroup& g : vm.figures().groups)
        for (const WalletRow& r : g.rows)
            QVERIFY2(r.balanceText.endsWith(dots), qPrintable(r.balanceText)); // other currencies too
}

void TestWalletViewModels::detailHidesItsAmounts() {
    WalletFixture f;
    OrderedJson m = OrderedJson::object();
    m["name"] = "Card";
    m["currency"] = "USD";
    m["initialBalance"] = -250;
    // No wallet type is given, so the credit text has to follow from the limit alone: 1000 - 250
    // leaves 750.
    m["creditLimit"] = 1000;
    const QString id = f.save(QStringLiteral("wallets"), m);
    WalletDetailViewModel vm(f.services(), f.ui(), id);
    QCOMPARE(vm.balanceText(), QStringLiteral("-USD 250"));
    QCOMPARE(vm.availableCreditText(), QStringLiteral("USD 750"));
    f.ui().privacy()->toggle();
    // The minus disappears with the digits: "-USD 250" becomes the currency and dots, so a hidden
    // balance does not give away its sign.
    QCOMPARE(vm.balanceText(), QStringLiteral("USD \u2022\u2022\u2022\u2022\u2022\u2022"));
    QCOMPARE(vm.availableCreditText(), QStringLiteral("USD \u2022\u2022\u2022\u2022\u2022\u2022"));
}

void TestWalletViewModels::detailAfterASyncRemovesItsWallet() {
    WalletFixture f;
    const QString id = f.walletId(QStringLiteral("M-Pesa"));
    WalletDetailViewModel vm(f.services(), f.ui(), id);
    QVERIFY(!vm.deleted());
    QCOMPARE(vm.name(), QStringLiteral("M-Pesa"));
    // Makes sure the page had real figures to show before its wallet is taken away.
    QVERIFY(vm.monthOut() > 0);
    QSignalSpy changed(&vm, &WalletDetailViewModel::changed);
    // What the synchronisation installs after the server removed the wallet.
    f.data().replace(f.data().state()->withRecords({}, {RecordKey{QStringLiteral("wallets"), id}}));
    // The page must react within replace() itself and only once, so no waiting is done here.
    QCOMPARE(changed.size(), 1);
    QVERIFY(vm.deleted());
    vm.adjust(); // nothing to adjust any more
    QVERIFY(f.prompts.isEmpty());
}

void TestWalletViewModels::addPerson_data() {
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("saved"); // empty: nothing saved
    QTest::newRow("trimmed") << QVariant(QStringLiteral("  Wanjiru Kamau ")) << QStringLiteral("Wanjiru Kamau");
    // A name of blanks counts as no name and ends like a cancel, with nobody saved.
    QTest::newRow("blanks only") << QVariant(QStringLiteral("   ")) << QString();
    QTest::newRow("cancel") << QVariant() << QString();
}

void TestWalletViewModels::addPerson() {
    QFETCH(QVariant, answer);
    QFETCH(QString, saved);
    WalletFixture f;
    PersonFieldModel field(f.services());
    // The count is of people only and leaves out the leading "Nobody" item, which is why it can be
    // compared with the size of the stored list below.
    const int before = field.count();
    QCOMPARE(field.items().first().toMap().value("text").toString(), QStringLiteral("Nobody"));
    QCOMPARE(field.currentIndex(), 0);
    QSignalSpy added(&field, &PersonFieldModel::added);
    field.addPerson();
    QTRY_COMPARE(f.prompts.size(), 1);
    QCOMPARE(f.prompts.first().label, QStringLiteral("Name"));
    QCOMPARE(f.prompts.first().title, QStringLiteral("Add person"));
    f.app->pages().finishPrompt(f.prompts.first().request, answer);
    if (saved.isEmpty()) {
        // Gives the event loop a turn, so that work resumed by the answer can run before the test
        // concludes that nothing was saved.
        QTest::qWait(0);
        QCOMPARE(f.set().people().size(), before);
        QCOMPARE(added.size(), 0);
        return;
    }
    QTRY_COMPARE(added.size(), 1);
    // The signal carries the new person's id as its first argument; the editor needs it to select
    // that person.
    const QString id = added.first().first().toString();
    QCOMPARE(f.set().personById().value(id, Person(Record())).name(), saved);
    QCOMPARE(field.count(), before + 1);
    field.setSelectedId(id); // what the editor does with the new id
    QCOMPARE(field.items().at(field.currentIndex()).toMap().value("text").toString(), saved);
}

void TestWalletViewModels::walletDropdownHintForUnlistedSelection() {
    WalletFixture f;
    EditorFields fields;
    QVariantList wallets;
    for (const Wallet& w : f.set().wallets()) wallets << QVariant::fromValue(w.data());
    const QVariantList items = fields.walletItems(wallets);
    // There is one item per wallet and no placeholder among them, so an item's index is also the
    // wallet's index.
    QCOMPARE(items.size(), wallets.size());
    QCOMPARE(items.first().toMap().value("text").toString(), EditorFields::walletText(f.set().wallets().first()));
    QVERIFY(fields.indexOf(items, f.walletId(QStringLiteral("Cash"))) >= 0);
    // An id that is not listed gives -1, so no wallet is selected in its place. The hint then
    // depends on the number of wallets: choose one if there are some, add one first if there are
    // none.
    QCOMPARE(fields.indexOf(items, QStringLiteral("archived-or-deleted")), -1);
    QCOMPARE(fields.hint(int(items.size())), QStringLiteral("Choose a wallet"));
    QCOMPARE(fields.hint(0), QStringLiteral("Add a wallet first"));
}

// Supplies main() for this test program. The .moc file is included after it because the Q_OBJECT
// class is declared in a source file and not in a header.
QTEST_MAIN(TestWalletViewModels)
#include "test_wallet_view_models.moc"
