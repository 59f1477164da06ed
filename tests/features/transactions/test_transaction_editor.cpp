// The transaction editor's view model on the demo account: the amount's shown text and keys, the start
// values, the checks of a save in their order, the transfer fee, the maps written on save, duplicate
// and delete, "Save & add another", the category suggested from the note, the date chips, the default
// wallet and the listed wallets, one save at a time and a store that fails.

#include "core/utils/dates.h"
#include "core/utils/number_text.h"
#include "data/models/transfer.h"
#include "features/transactions/editor_fields.h"
#include "features/categories/category_result.h"
#include "transaction_editor_fixture.h"

#include <QSignalSpy>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {
using Opening = TransactionEditorViewModel::Opening;

// Returns the keys in the order the record holds them, so a test can check the order as well as
// the names. The map is a named local because items() only refers to the object it walks and must
// not outlive it.
QStringList keysOf(const Record& record) {
    QStringList out;
    const OrderedJson map = record.toJson();
    for (const auto& [key, value] : map.items()) out << QString::fromStdString(key);
    return out;
}

// Two wallets of their own and an expense category, so no case depends on the demo's names.
struct Setup {
    // The ids of the added records, not their names. Wallet a starts with 1000 and b with 0.
    // Members are initialised in the order declared here, so the records are added in that order
    // too.
    QString a, b, food, salary;
    // Needs a fixture that is ready to save. The last argument of each category is the word the
    // suggestion test types in a note to have that category proposed.
    explicit Setup(TransactionEditorFixture& f)
        : a(f.addWallet(1000, QStringLiteral("KES"), QStringLiteral("Alpha"))),
          b(f.addWallet(0, QStringLiteral("KES"), QStringLiteral("Beta"))),
          food(f.addCategory(QStringLiteral("Zz food"), QStringLiteral("Expense"), QStringLiteral("zzfood"))),
          salary(f.addCategory(QStringLiteral("Zz salary"), QStringLiteral("Income"), QStringLiteral("zzpay"))) {}
};
} // namespace

// Each test makes its own fixture, so saved records, toasts and the clock do not carry over from
// one row or slot to the next.
class TestTransactionEditor : public QObject {
    Q_OBJECT
private slots:
    void display_data();
    void display();
    void amountKeys_data();
    void amountKeys();
    void keypadAndKeyboardAgree();
    void amountTextToneAndPreview();
    void startValues_data();
    void startValues();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void noWalletsStopAtChooseAWallet();
    void transferFee_data();
    void transferFee();
    void editKeepsKeysTheEditorDoesNotSet();
    void transferMapIsBuiltNew();
    void duplicateDropsCodesAndDatesNow();
    void deleteAsksThenRemoves();
    void saveAndAddAnotherOnATransfer();
    void kindSwitchAndCategory_data();
    void kindSwitchAndCategory();
    void suggestion_data();
    void suggestion();
    void pickedCategorySetsTheKind();
    void dateChipsKeepTheTime();
    void defaultWallet_data();
    void defaultWallet();
    void archivedWalletsAndTheHeldOne();
    void eventItemsListOpenEventsAndTheHeldOne();
    void enterHeldDuringASaveWritesOnce();
    void failingStoreKeepsTheForm();
};

// Raw amount text on the left, as the keys build it, and on the right what the page shows. Only
// the display gets separators, blanks and typographic signs.
void TestTransactionEditor::display_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // Each operand is grouped by itself, operators get a blank on both sides, and * becomes the
    // multiplication sign.
    QTest::newRow("the example") << "12500.75+3000*2" << QStringLiteral("12,500.75 + 3,000 \u00D7 2");
    // Grouping stops at the decimal point: 1234567 becomes 1,234,567 while 12345 after the point
    // stays whole.
    QTest::newRow("decimals stay ungrouped") << "1234567.12345" << "1,234,567.12345";
    QTest::newRow("leading minus") << "-1500" << "-1,500";
    // A minus at the start or after an operator is a sign: it stays a plain hyphen against its
    // number. After a digit, as in the next row, it is a subtraction and is shown as U+2212 with
    // blanks.
    QTest::newRow("minus after an operator") << "1000*-2" << QStringLiteral("1,000 \u00D7 -2");
    QTest::newRow("minus after a digit") << "5-10" << QStringLiteral("5 \u2212 10");
    QTest::newRow("division") << "9000/3" << QStringLiteral("9,000 \u00F7 3");
    QTest::newRow("three digits") << "999" << "999";
    // The point just typed must stay visible, or the user could not tell that decimals come next.
    QTest::newRow("a trailing point") << "1000." << "1,000.";
    QTest::newRow("empty") << "" << "";
}

void TestTransactionEditor::display() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(TransactionEditorState::_display(text), shown);
}

// handled tells whether the amount took the key. With false the text is unchanged and the key is
// left to others, which is how Tab and Escape keep working on the page.
void TestTransactionEditor::amountKeys_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("after");
    QTest::newRow("digit") << "12" << int(Qt::Key_7) << "7" << true << "127";
    QTest::newRow("point") << "12" << int(Qt::Key_Period) << "." << true << "12.";
    // A decimal comma is stored as a point, so the amount text knows one decimal sign only.
    QTest::newRow("comma enters a point") << "12" << int(Qt::Key_Comma) << "," << true << "12.";
    QTest::newRow("plus") << "12" << int(Qt::Key_Plus) << "+" << true << "12+";
    QTest::newRow("minus") << "12" << int(Qt::Key_Minus) << "-" << true << "12-";
    QTest::newRow("times") << "12" << int(Qt::Key_Asterisk) << "*" << true << "12*";
    QTest::newRow("divide") << "12" << int(Qt::Key_Slash) << "/" << true << "12/";
    QTest::newRow("backspace") << "12" << int(Qt::Key_Backspace) << "\b" << true << "1";
    QTest::newRow("a letter is passed on") << "12" << int(Qt::Key_A) << "a" << false << "12";
    QTest::newRow("tab is passed on") << "12" << int(Qt::Key_Tab) << "\t" << false << "12";
    QTest::newRow("escape is passed on") << "12" << int(Qt::Key_Escape) << "\x1b" << false << "12";
}

void TestTransactionEditor::amountKeys() {
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, handled);
    QFETCH(QString, after);
    TransactionEditorFixture f;
    auto vm = f.editor();
    vm->setAmount(before);
    QCOMPARE(vm->_onAmountKey(key, text), handled);
    QCOMPARE(vm->amount(), after);
}

// Feeds the same entry through the keyboard and the on-screen keypad and expects equal text, so
// both must follow the same rules for editing the amount.
void TestTransactionEditor::keypadAndKeyboardAgree() {
    TransactionEditorFixture f;
    auto typed = f.editor();
    auto tapped = f.editor();
    // The text grows to 12.5+3*2, Backspace takes off the 2, and 4 makes it 12.5+3*4. Backspace
    // comes with an empty text here, so it has to be recognised by its key code.
    const QList<std::pair<int, QString>> keys{{Qt::Key_1, "1"},    {Qt::Key_2, "2"},     {Qt::Key_Comma, ","},
                                              {Qt::Key_5, "5"},    {Qt::Key_Plus, "+"},  {Qt::Key_3, "3"},
                                              {Qt::Key_Asterisk, "*"}, {Qt::Key_2, "2"}, {Qt::Key_Backspace, ""},
                                              {Qt::Key_4, "4"}};
    for (const auto& [key, text] : keys) QVERIFY(typed->_onAmountKey(key, text));
    // The keypad names its keys by text: "." where the keyboard list has a comma, and "back" for
    // Backspace.
    for (const char* k : {"1", "2", ".", "5", "+", "3", "*", "2", "back", "4"}) tapped->keypad(QString::fromLatin1(k));
    QCOMPARE(typed->amount(), QStringLiteral("12.5+3*4"));
    QCOMPARE(tapped->amount(), typed->amount());

    // Enter saves: with an empty amount it only tells so, and the page stays.
    auto empty = f.editor();
    // The spy is connected before the keys are sent, as it records only the signals that come
    // after it.
    QSignalSpy closed(empty.get(), &TransactionEditorViewModel::closed);
    QVERIFY(empty->_onAmountKey(Qt::Key_Enter, QStringLiteral("\r")));
    QVERIFY(empty->_onAmountKey(Qt::Key_Return, QStringLiteral("\r")));
    // Qt reports the main key as Key_Return and the one on the number pad as Key_Enter. Two toasts
    // show that each of them tried to save.
    QCOMPARE(f.toasts, QStringList({"Enter an amount.", "Enter an amount."}));
    QCOMPARE(closed.count(), 0);
}

void TestTransactionEditor::amountTextToneAndPreview() {
    TransactionEditorFixture f;
    auto vm = f.editor();
    // The empty amount is shown as a muted 0, although amount() itself stays empty.
    QCOMPARE(vm->amountText(), QStringLiteral("0"));
    QCOMPARE(vm->amountTone(), QStringLiteral("muted"));
    QCOMPARE(vm->preview(), QString());
    vm->setAmount(QStringLiteral("100+50"));
    QCOMPARE(vm->amountText(), QStringLiteral("100 + 50"));
    QCOMPARE(vm->amountTone(), QStringLiteral("expense"));
    // The preview appears only for an expression that has a value: 100+50 gives 150, shown with
    // the currency.
    QCOMPARE(vm->preview(), QStringLiteral("= KES 150"));
    vm->setAmount(QStringLiteral("1500"));
    QCOMPARE(vm->preview(), QString()); // a plain number is no expression
    vm->setAmount(QStringLiteral("-1500"));
    QCOMPARE(vm->preview(), QString()); // nor is a leading minus
    vm->setAmount(QStringLiteral("5-"));
    QCOMPARE(vm->preview(), QString()); // an expression without a value
    vm->chooseKind(QStringLiteral("income"));
    // The tone follows the chosen kind and not the value: the text is still the unfinished "5-"
    // here.
    QCOMPARE(vm->amountTone(), QStringLiteral("income"));
    vm->chooseKind(QStringLiteral("transfer"));
    QCOMPARE(vm->amountTone(), QStringLiteral("transfer"));
}

// What the page shows when it opens on a stored transaction. The sign of the amount gives the
// kind, the amount is shown without its sign, and any of the four extra details opens the details
// section.
void TestTransactionEditor::startValues_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("extraKey"); // a detail the record carries, or none
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<bool>("more");
    // Only an amount below zero counts as an expense, so 0 opens as an income. The category used
    // in these rows is an expense one, which shows that it does not decide the kind.
    QTest::newRow("zero opens as an income") << 0.0 << "" << "income" << "0" << false;
    // The minus is dropped, and cents are filled up to two digits: -1250.5 gives 1,250.50, while
    // the whole 300 below gets no decimals.
    QTest::newRow("an expense with cents") << -1250.5 << "" << "expense" << "1,250.50" << false;
    QTest::newRow("an income") << 300.0 << "" << "income" << "300" << false;
    QTest::newRow("a location opens the details") << -5.0 << "location" << "expense" << "5" << true;
    QTest::newRow("a person opens the details") << -5.0 << "personSyncId" << "expense" << "5" << true;
    QTest::newRow("an event opens the details") << -5.0 << "eventSyncId" << "expense" << "5" << true;
    QTest::newRow("excluded opens the details") << -5.0 << "excludeFromReport" << "expense" << "5" << true;
}

void TestTransactionEditor::startValues() {
    QFETCH(double, amount);
    QFETCH(QString, extraKey);
    QFETCH(QString, kind);
    QFETCH(QString, amountText);
    QFETCH(bool, more);
    TransactionEditorFixture f;
    const Setup s(f);
    OrderedJson m = OrderedJson::object();
    m["amount"] = amount;
    m["date"] = "2026-11-03T08:15:00";
    m["categorySyncId"] = s.food.toStdString();
    m["walletSyncId"] = s.b.toStdString();
    m["note"] = "lunch";
    // The exclude detail is a flag and the others are texts. "x-1" belongs to no saved person or
    // event: that the key has a value is enough to open the details.
    if (extraKey == QLatin1String("excludeFromReport")) m[extraKey.toStdString()] = true;
    else if (!extraKey.isEmpty()) m[extraKey.toStdString()] = "x-1";
    auto vm = f.editorOf(f.addTxn(m));
    QVERIFY(!vm->isNew());
    QCOMPARE(vm->title(), QStringLiteral("Edit transaction"));
    QCOMPARE(vm->entryKind(), kind);
    QCOMPARE(vm->amountText(), amountText);
    QCOMPARE(vm->more(), more);
    // The keypad is closed when an existing entry is opened. A new one below opens with it, since
    // its amount comes first.
    QVERIFY(!vm->pad());
    QCOMPARE(vm->note(), QStringLiteral("lunch"));
    QCOMPARE(vm->selectedWalletId(), s.b);
    QCOMPARE(vm->selectedCategoryId(), s.food);
    QCOMPARE(vm->date(), QDateTime(QDate(2026, 11, 3), QTime(8, 15), Qt::LocalTime));
    QCOMPARE(vm->dateText(), QStringLiteral("3 Nov 2026"));

    // A new entry: the keypad, now, and the given kind, wallet and category.
    auto fresh = f.editor(Opening{std::nullopt, EntryKind::transfer, s.b, s.food});
    QCOMPARE(fresh->title(), QStringLiteral("Add transaction"));
    QCOMPARE(fresh->entryKind(), QStringLiteral("transfer"));
    QVERIFY(fresh->pad());
    QVERIFY(!fresh->more());
    QCOMPARE(fresh->amount(), QString());
    QCOMPARE(fresh->selectedWalletId(), s.b);
    // A transfer holds on to the category it was opened with, so switching to another kind can
    // still use it.
    QCOMPARE(fresh->selectedCategoryId(), s.food);
    // The start date comes from the services' clock, not from the system time, so the test can
    // compare it exactly.
    QCOMPARE(fresh->date(), f.services().clock().now());
    QCOMPARE(fresh->noteHint(), QStringLiteral("Note (e.g. Send to Mshwari)"));
    // vm is an expense or an income depending on the row, and both use this hint. Only a transfer
    // has its own.
    QCOMPARE(vm->noteHint(), QStringLiteral("Note \u2014 try \u201Cuber to town\u201D"));
}

// Each row is refused with exactly one toast. Rows with two faults fix the order: the amount is
// checked before the category and before the target wallet.
void TestTransactionEditor::saveChecksInOrder_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("to");       // "other", "same" or none
    QTest::addColumn<bool>("category");
    QTest::addColumn<QString>("toast");
    QTest::newRow("zero") << "expense" << "0" << "" << true << "Enter an amount.";
    // The expression is worked out before the check: 5-10 is -5, which is not above zero.
    QTest::newRow("below zero") << "expense" << "5-10" << "" << true << "Enter an amount.";
    QTest::newRow("empty") << "expense" << "" << "" << true << "Enter an amount.";
    QTest::newRow("invalid") << "expense" << "5+" << "" << true << "Enter an amount.";
    // Both the amount and the category are missing, but only the amount is reported.
    QTest::newRow("amount before category") << "expense" << "" << "" << false << "Enter an amount.";
    QTest::newRow("no category") << "expense" << "50" << "" << false << "Select a category.";
    QTest::newRow("income without category") << "income" << "50" << "" << false << "Select a category.";
    QTest::newRow("transfer to the same wallet") << "transfer" << "50" << "same" << true
                                                 << "Choose a different wallet to transfer to.";
    // A transfer with no target gets the same message as one to its own wallet.
    QTest::newRow("transfer without a target") << "transfer" << "50" << "" << true
                                               << "Choose a different wallet to transfer to.";
    QTest::newRow("transfer amount first") << "transfer" << "0" << "same" << true << "Enter an amount.";
    // The limit is applied to the result and not to the typed operands: 999999999999.99 alone is
    // allowed, but with 0.01 added it is 1000000000000.
    QTest::newRow("a cent above the largest") << "expense" << "999999999999.99+0.01" << "" << true
                                              << largestAmountMessage();
    // A double cannot hold this number exactly, as the nearest one is 100000000000000000. It must
    // be refused, not saved rounded.
    QTest::newRow("seventeen nines") << "income" << "99999999999999999" << "" << true << largestAmountMessage();
    QTest::newRow("transfer above the largest") << "transfer" << "1000000000000" << "other" << true
                                                << largestAmountMessage();
}

void TestTransactionEditor::saveChecksInOrder() {
    QFETCH(QString, kind);
    QFETCH(QString, amount);
    QFETCH(QString, to);
    QFETCH(bool, category);
    QFETCH(QString, toast);
    TransactionEditorFixture f;
    const Setup s(f);
    // The demo account has records of its own, so the test compares counts before and after
    // instead of expecting fixed numbers.
    const int transactions = f.count(QStringLiteral("transactions"));
    const int transfers = f.count(QStringLiteral("transfers"));
    // The dereference relies on each row naming a known kind, as entryKindFromName gives an
    // optional.
    auto vm = f.editor(Opening{std::nullopt, *entryKindFromName(kind), s.a,
                               category ? std::optional(s.food) : std::nullopt});
    if (kind == QLatin1String("income") && category) vm->chooseKind(QStringLiteral("income"));
    vm->setAmount(amount);
    if (to == QLatin1String("same")) vm->setToWalletId(s.a);
    else if (to == QLatin1String("other")) vm->setToWalletId(s.b);
    QSignalSpy closed(vm.get(), &TransactionEditorViewModel::closed);
    // Nothing is awaited after this call: a refusal is complete when _save() returns, so the toast
    // and the counts can be read at once.
    vm->_save();
    QCOMPARE(f.toasts, QStringList{toast});
    // A refused save must leave the saving state off, or the next attempt would be ignored as a
    // repeat.
    QVERIFY(!vm->saving());
    QCOMPARE(closed.count(), 0);
    QCOMPARE(f.count(QStringLiteral("transactions")), transactions);
    QCOMPARE(f.count(QStringLiteral("transfers")), transfers);
}

// With no wallet in the account the page still opens, with an empty list and no selection, and a
// save stops with a message.
void TestTransactionEditor::noWalletsStopAtChooseAWallet() {
    TransactionEditorFixture f;
    std::vector<RecordKey> keys;
    // The keys are gathered first and deleted in one call, so the set is not changed while its
    // wallets are being walked.
    for (const Wallet& w : f.set().wallets()) keys.push_back({QStringLiteral("wallets"), w.syncId()});
    waitTask(f.data().deleteAll(std::move(keys)));
    f.setDefaultWallet(std::nullopt);
    auto vm = f.editor(Opening{std::nullopt, EntryKind::expense, std::nullopt, std::nullopt});
    QCOMPARE(vm->wallets().size(), 0);
    QCOMPARE(EditorFields::walletHint(vm->wallets().size()), QStringLiteral("Add a wallet first"));
    QCOMPARE(vm->selectedWalletId(), QString());
    vm->setAmount(QStringLiteral("50"));
    vm->_save();
    // No category is set either, so this toast also shows that the wallet is checked after the
    // amount and before the category.
    QCOMPARE(f.toasts, QStringList{"Choose a wallet."});
    QVERIFY(!vm->saving());
}

// saved is the fee expected in the stored transfer. -1 can mark a refused row because a fee below
// zero is itself refused.
void TestTransactionEditor::transferFee_data() {
    QTest::addColumn<QString>("fee");
    QTest::addColumn<double>("saved"); // -1: refused
    QTest::addColumn<QString>("refusal");
    QTest::newRow("empty is 0") << "" << 0.0 << "";
    // Blanks count as no fee, not as an invalid one.
    QTest::newRow("blank is 0") << "   " << 0.0 << "";
    QTest::newRow("zero") << "0" << 0.0 << "";
    QTest::newRow("a number") << "25" << 25.0 << "";
    // The fee field takes expressions like the amount does: 10+5.5 is stored as 15.5.
    QTest::newRow("an expression") << "10+5.5" << 15.5 << "";
    QTest::newRow("not a number") << "abc" << -1.0 << "Enter a valid fee.";
    QTest::newRow("an unfinished expression") << "10+" << -1.0 << "Enter a valid fee.";
    QTest::newRow("below zero") << "-5" << -1.0 << "Enter a valid fee.";
    QTest::newRow("an expression below zero") << "5-10" << -1.0 << "Enter a valid fee.";
    // The limit is inclusive: this value is saved, and one cent more, in the next row, is refused.
    QTest::newRow("the largest") << "999999999999.99" << 999999999999.99 << "";
    QTest::newRow("above the largest") << "999999999999.99+0.01" << -1.0 << largestAmountMessage();
}

void TestTransactionEditor::transferFee() {
    QFETCH(QString, fee);
    QFETCH(double, saved);
    QFETCH(QString, refusal);
    TransactionEditorFixture f;
    const Setup s(f);
    const int transfers = f.count(QStringLiteral("transfers"));
    auto vm = f.editor(Opening{std::nullopt, EntryKind::transfer, s.a, std::nullopt});
    QSignalSpy closed(vm.get(), &TransactionEditorViewModel::closed);
    vm->setAmount(QStringLiteral("200"));
    vm->setToWalletId(s.b);
    vm->setFee(fee);
    vm->_save();
    // A refusal is known at once, so this branch does not wait. It checks that nothing was written
    // and leaves the slot.
    if (saved < 0) {
        QCOMPARE(f.toasts, QStringList{refusal});
        QVERIFY(!vm->saving());
        QCOMPARE(f.count(QStringLiteral("transfers")), transfers);
        return;
    }
    // A save that passes the checks finishes later, so the test waits for the page to close before
    // it looks at the data.
    QVERIFY(elmaro::test::waitUntil([&] { return closed.count() == 1; }));
    // closed carries true, which tells the opener that something was changed.
    QCOMPARE(closed.first().first(), QVariant(true));
    QCOMPARE(f.count(QStringLiteral("transfers")), transfers + 1);
    bool found = false;
    for (const Transfer& t : f.set().transfers()) {
        // Wallet a was made for this test, so a transfer from it can only be the one just saved.
        // The demo's own are skipped.
        if (t.fromWalletSyncId() != s.a) continue;
        found = true;
        QCOMPARE(t.amount(), 200.0);
        QCOMPARE(t.fee(), saved);
        QCOMPARE(t.toWalletSyncId(), std::optional(s.b));
    }
    // Without this the loop would pass even if no transfer from wallet a existed.
    QVERIFY(found);
}

// An edit writes over the stored record and does not build a new one, so keys the form does not
// know must come through unchanged. zzUnknown stands for such a key.
void TestTransactionEditor::editKeepsKeysTheEditorDoesNotSet() {
    TransactionEditorFixture f;
    const Setup s(f);
    OrderedJson m = OrderedJson::object();
    m["amount"] = -80;
    m["date"] = "2026-12-01T09:30:00";
    m["categorySyncId"] = s.food.toStdString();
    m["walletSyncId"] = s.a.toStdString();
    m["recurringSyncId"] = "rec-1";
    m["code"] = "QX12";
    m["zzUnknown"] = "kept";
    m["note"] = "old";
    const QString id = f.addTxn(m);
    auto vm = f.editorOf(id);
    // The form holds positive numbers: 100+20 is 120, and the expense is stored as -120.
    vm->setAmount(QStringLiteral("100+20"));
    vm->_onNote(QStringLiteral("  new note  "));
    // A location of blanks only is no location, and reads back as null below, while the note loses
    // just its outer blanks.
    vm->setLocation(QStringLiteral("   "));
    vm->setExclude(true);
    QSignalSpy closed(vm.get(), &TransactionEditorViewModel::closed);
    vm->_save();
    QVERIFY(elmaro::test::waitUntil([&] { return closed.count() == 1; }));
    const auto saved = f.recordOf(QStringLiteral("transactions"), id);
    QVERIFY(saved);
    const Txn t(*saved);
    QCOMPARE(t.amount(), -120.0);
    QCOMPARE(t.recurringSyncId(), std::optional<QString>(QStringLiteral("rec-1")));
    QCOMPARE(t.code(), std::optional<QString>(QStringLiteral("QX12")));
    QCOMPARE(t.s("zzUnknown"), std::optional<QString>(QStringLiteral("kept")));
    QCOMPARE(t.note(), std::optional<QString>(QStringLiteral("new note")));
    QVERIFY(saved->toJson()["location"].is_null());
    QVERIFY(saved->toJson()["personSyncId"].is_null());
    QVERIFY(t.excludeFromReport());
    // Compared as text, so this also shows that saving other fields does not change the form in
    // which the date is stored.
    QCOMPARE(t.s("date"), std::optional<QString>(QStringLiteral("2026-12-01T09:30:00")));

    // An income stays an income: the amount is not negated.
    auto income = f.editorOf(id);
    // An existing entry keeps the kind its sign gave it. If the switch were taken, the next save
    // could turn the sign of the stored amount.
    income->chooseKind(QStringLiteral("income")); // no kind switch on an existing entry
    QCOMPARE(income->entryKind(), QStringLiteral("expense"));
}

// Checks the record itself without saving it. The key list is exact, so a key added to or missing
// from the map, or a changed order, fails the test.
void TestTransactionEditor::transferMapIsBuiltNew() {
    TransactionEditorFixture f;
    const Setup s(f);
    auto vm = f.editor(Opening{std::nullopt, EntryKind::transfer, s.a, std::nullopt});
    vm->setToWalletId(s.b);
    vm->_onNote(QStringLiteral("  "));
    // The arguments are the amount and the fee, already worked out. The wallets, the note and the
    // date come from the form.
    const Record r = vm->transferRecord(50, 2);
    QCOMPARE(keysOf(r), QStringList({"syncId", "fromWalletSyncId", "toWalletSyncId", "amount", "fee", "date", "note"}));
    QVERIFY(!r.syncIdString().isEmpty());
    // A blank note keeps its key with a null value, which is why "note" still stands in the list
    // above.
    QVERIFY(r.toJson()["note"].is_null());
    // The date was taken when the page opened. It equals now because the test does not move the
    // clock in between.
    QCOMPARE(QString::fromStdString(r.toJson()["date"].get<std::string>()), isoString(f.services().clock().now()));
}

// The copy is made from the stored record, not from the form. It keeps unknown keys but drops
// those that tie the original to one event: code, recurringSyncId and id.
void TestTransactionEditor::duplicateDropsCodesAndDatesNow() {
    TransactionEditorFixture f;
    const Setup s(f);
    OrderedJson m = OrderedJson::object();
    m["amount"] = -80;
    m["date"] = "2026-12-01T09:30:00";
    m["categorySyncId"] = s.food.toStdString();
    m["walletSyncId"] = s.a.toStdString();
    m["recurringSyncId"] = "rec-1";
    m["code"] = "QX12";
    m["id"] = 77;
    m["zzUnknown"] = "kept";
    const QString id = f.addTxn(m);
    const int before = f.count(QStringLiteral("transactions"));
    auto vm = f.editorOf(id);
    vm->setAmount(QStringLiteral("999")); // unsaved form values are not copied
    QSignalSpy closed(vm.get(), &TransactionEditorViewModel::closed);
    vm->_duplicate();
    // Called again before the first copy is finished, so the guard has to be set at once and not
    // after the write.
    vm->_duplicate(); // one copy per page
    QVERIFY(elmaro::test::waitUntil([&] { return closed.count() == 1; }));
    QCOMPARE(closed.first().first(), QVariant(true));
    QCOMPARE(f.toasts, QStringList{"Duplicated to today."});
    QCOMPARE(f.count(QStringLiteral("transactions")), before + 1);
    int copies = 0;
    for (const Txn& t : f.set().transactions()) {
        // The unknown key picks out the original and its copy among the demo's transactions, and
        // the id then leaves out the original.
        if (t.s("zzUnknown") != QStringLiteral("kept") || t.syncId() == id) continue;
        ++copies;
        QCOMPARE(t.amount(), -80.0);
        QVERIFY(!t.code());
        QVERIFY(!t.recurringSyncId());
        QVERIFY(!t.data().toJson().contains("id"));
        // The copy is dated now by the services' clock, not with the original's 1 December.
        QCOMPARE(t.s("date"), std::optional(isoString(f.services().clock().now())));
    }
    // Also keeps the checks inside the loop from being skipped when no copy is found.
    QCOMPARE(copies, 1);
    QVERIFY(f.recordOf(QStringLiteral("transactions"), id)); // the original stays
}

// Deleting waits for an answer: a no leaves both the record and the page, and a yes removes the
// record and then closes the page.
void TestTransactionEditor::deleteAsksThenRemoves() {
    TransactionEditorFixture f;
    const Setup s(f);
    OrderedJson m = OrderedJson::object();
    m["amount"] = -80;
    m["categorySyncId"] = s.food.toStdString();
    m["walletSyncId"] = s.a.toStdString();
    const QString id = f.addTxn(m);
    auto vm = f.editorOf(id);
    QSignalSpy closed(vm.get(), &TransactionEditorViewModel::closed);

    vm->_delete();
    // The question is asked asynchronously, so the test waits until the fixture has recorded it.
    QVERIFY(elmaro::test::waitUntil([&] { return f.questions.size() == 1; }));
    QCOMPARE(f.questions[0].title, QStringLiteral("Delete this transaction?"));
    QCOMPARE(f.questions[0].message, QStringLiteral("Balances and reports update right away."));
    // The answer goes back by the request it belongs to, as the page's own dialog would send it.
    f.app->pages().finishConfirm(f.questions[0].request, false);
    // One turn of the event loop gives the delete its chance to go on, so the checks below would
    // notice one that ignored the refusal.
    QTest::qWait(0);
    QCOMPARE(closed.count(), 0);
    QVERIFY(f.recordOf(QStringLiteral("transactions"), id));

    // A refusal must not block the button: asking again puts up a second question. The fixture
    // keeps the first, hence the count of 2 and the index 1.
    vm->_delete();
    QVERIFY(elmaro::test::waitUntil([&] { return f.questions.size() == 2; }));
    f.app->pages().finishConfirm(f.questions[1].request, true);
    QVERIFY(elmaro::test::waitUntil([&] { return closed.count() == 1; }));
    QCOMPARE(closed.first().first(), QVariant(true));
    QVERIFY(!f.recordOf(QStringLiteral("transactions"), id));
}

// After "Save & add another" the page stays open for a series of entries: the amount and the note
// are cleared, while the kind, both wallets, the fee and the date stay.
void TestTransactionEditor::saveAndAddAnotherOnATransfer() {
    TransactionEditorFixture f;
    const Setup s(f);
    const int transfers = f.count(QStringLiteral("transfers"));
    auto vm = f.editor(Opening{std::nullopt, EntryKind::transfer, s.a, std::nullopt});
    QSignalSpy closed(vm.get(), &TransactionEditorViewModel::closed);
    vm->setToWalletId(s.b);
    vm->setAmount(QStringLiteral("300"));
    vm->setFee(QStringLiteral("15"));
    vm->_onNote(QStringLiteral("rent share"));
    // A date other than the start value, so that keeping it can be told apart from setting it back
    // to now.
    vm->pickYesterday();
    const QDateTime date = vm->date();
    vm->_save(true);
    // The toast marks the end of this kind of save, as closed is not sent.
    QVERIFY(elmaro::test::waitUntil([&] { return !f.toasts.isEmpty(); }));
    QCOMPARE(f.toasts, QStringList{"Saved. Add the next one."});
    QVERIFY(!vm->saving());
    QCOMPARE(closed.count(), 0);
    QCOMPARE(f.count(QStringLiteral("transfers")), transfers + 1);
    QCOMPARE(vm->amount(), QString());
    QCOMPARE(vm->note(), QString());
    QCOMPARE(vm->entryKind(), QStringLiteral("transfer"));
    QCOMPARE(vm->selectedWalletId(), s.a);
    QCOMPARE(vm->toWalletId(), s.b);
    QCOMPARE(vm->fee(), QStringLiteral("15"));
    QCOMPARE(vm->date(), date);
}

// A category belongs to either income or expense. Switching to the opposite kind clears it, while
// a transfer has no side and leaves it alone.
void TestTransactionEditor::kindSwitchAndCategory_data() {
    QTest::addColumn<bool>("incomeCategory");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("kept");
    QTest::newRow("expense category, income clears it") << false << "income" << false;
    QTest::newRow("expense category, transfer keeps it") << false << "transfer" << true;
    QTest::newRow("expense category, expense keeps it") << false << "expense" << true;
    QTest::newRow("income category, expense clears it") << true << "expense" << false;
    QTest::newRow("income category, income keeps it") << true << "income" << true;
}

void TestTransactionEditor::kindSwitchAndCategory() {
    QFETCH(bool, incomeCategory);
    QFETCH(QString, kind);
    QFETCH(bool, kept);
    TransactionEditorFixture f;
    const Setup s(f);
    const QString category = incomeCategory ? s.salary : s.food;
    // The page opens with a kind that fits the category, so the switch on the next line is the
    // only thing that can clear it.
    auto vm = f.editor(Opening{std::nullopt, incomeCategory ? EntryKind::income : EntryKind::expense, s.a, category});
    vm->chooseKind(kind);
    QCOMPARE(vm->entryKind(), kind);
    QCOMPARE(vm->selectedCategoryId(), kept ? category : QString());
    QCOMPARE(vm->categoryFound(), kept);
    // The lookup has an empty category as its default, so an id that is not in the map gives a
    // failed comparison and not a crash.
    QCOMPARE(vm->categoryTitle(), kept ? f.set().categoryById().value(category, Category(Record())).name()
                                       : QStringLiteral("Select category"));
}

// A note may set the category only if none is set or the present one was itself suggested. A
// choice made by the user or by the opener stays.
void TestTransactionEditor::suggestion_data() {
    QTest::addColumn<QString>("start"); // "none", "opened" (the page's category), "picked", "kept" (after add another)
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no category: suggested") << "none" << true;
    QTest::newRow("a suggested one is replaced") << "suggested" << true;
    QTest::newRow("the page's category stays") << "opened" << false;
    QTest::newRow("a picked category stays") << "picked" << false;
    // Here the category starts out as a suggestion. Once an entry is saved with it, it counts as
    // chosen for the next one.
    QTest::newRow("kept after add another stays") << "kept" << false;
}

void TestTransactionEditor::suggestion() {
    QFETCH(QString, start);
    QFETCH(bool, replaced);
    TransactionEditorFixture f;
    const Setup s(f);
    // A second category with its own keyword, so a replacement by zzfood can be seen.
    const QString other = f.addCategory(QStringLiteral("Zz other"), QStringLiteral("Expense"), QStringLiteral("zzother"));
    auto vm = f.editor(Opening{std::nullopt, EntryKind::expense, s.a,
                               start == QLatin1String("opened") ? std::optional(other) : std::nullopt});
    if (start == QLatin1String("suggested")) {
        vm->_onNote(QStringLiteral("zzother"));
        // The suggestion waits 400 ms after the last change of the note. The test moves the clock
        // itself instead of sleeping.
        f.advance(400);
        QCOMPARE(vm->selectedCategoryId(), other);
        QVERIFY(vm->suggested());
    } else if (start == QLatin1String("picked")) {
        // Picking goes the whole way: the view model asks for the picker page, the test answers
        // that request as the page would, and the result arrives later.
        vm->_pickCategory();
        QVERIFY(elmaro::test::waitUntil([&] { return f.pagesAsked.size() == 1; }));
        f.app->pages().finishPage(f.pagesAsked[0].request, categoryResult(f.set().categoryById().value(other, Category(Record()))));
        QVERIFY(elmaro::test::waitUntil([&] { return vm->selectedCategoryId() == other; }));
        QVERIFY(!vm->suggested());
    } else if (start == QLatin1String("kept")) {
        vm->_onNote(QStringLiteral("zzother"));
        f.advance(400);
        vm->setAmount(QStringLiteral("10"));
        vm->_save(true);
        // Waiting for saving to end works because _save() turns it on before it returns.
        QVERIFY(elmaro::test::waitUntil([&] { return !vm->saving(); }));
        QCOMPARE(vm->selectedCategoryId(), other);
        QVERIFY(!vm->suggested());
    }
    // The text contains the food keyword, and the two steps test the delay at its edge: nothing at
    // 399 ms, the suggestion at 400 ms.
    vm->_onNote(QStringLiteral("zzfood at the market"));
    f.advance(399);
    const QString before = vm->selectedCategoryId();
    f.advance(1);
    QCOMPARE(vm->selectedCategoryId(), replaced ? s.food : before);
    QCOMPARE(vm->suggested(), replaced);
    // Confirms that before holds the starting category, so the comparison above did see a change.
    if (replaced) QCOMPARE(before, start == QLatin1String("none") ? QString() : other);
    if (!replaced) QCOMPARE(before, other);
}

// The picker offers both types, so the category that comes back may belong to the other kind, and
// the entry then takes on that kind.
void TestTransactionEditor::pickedCategorySetsTheKind() {
    TransactionEditorFixture f;
    const Setup s(f);
    auto vm = f.editor(Opening{std::nullopt, EntryKind::expense, s.a, std::nullopt});
    vm->_pickCategory();
    vm->_pickCategory(); // one picker at a time
    QVERIFY(elmaro::test::waitUntil([&] { return f.pagesAsked.size() == 1; }));
    // Lets a second request arrive if there was one, as the wait above ends with the first.
    QTest::qWait(0);
    QCOMPARE(f.pagesAsked.size(), 1);
    QCOMPARE(f.pagesAsked[0].page.fileName(), QStringLiteral("CategoryPickerScreen.qml"));
    // The picker opens on the side of the current kind, and showTypeToggle lets the user change to
    // the other.
    QCOMPARE(f.pagesAsked[0].properties.value("income"), QVariant(false));
    QCOMPARE(f.pagesAsked[0].properties.value("showTypeToggle"), QVariant(true));
    f.app->pages().finishPage(f.pagesAsked[0].request,
                              categoryResult(f.set().categoryById().value(s.salary, Category(Record()))));
    QVERIFY(elmaro::test::waitUntil([&] { return vm->entryKind() == QLatin1String("income"); }));
    QCOMPARE(vm->selectedCategoryId(), s.salary);

    // Leaving the picker without a choice changes nothing.
    vm->_pickCategory();
    QVERIFY(elmaro::test::waitUntil([&] { return f.pagesAsked.size() == 2; }));
    // The second picker starts from the result of the first: the income side with the salary
    // category marked.
    QCOMPARE(f.pagesAsked[1].properties.value("income"), QVariant(true));
    QCOMPARE(f.pagesAsked[1].properties.value("selectedId"), QVariant(s.salary));
    // An invalid QVariant is the answer of a page that was left without a choice.
    f.app->pages().finishPage(f.pagesAsked[1].request, QVariant());
    QTest::qWait(0);
    QCOMPARE(vm->selectedCategoryId(), s.salary);
    QCOMPARE(vm->entryKind(), QStringLiteral("income"));
}

// The fixture's clock stands at 15 December 2026. The chips and the calendar change the day only
// and leave the hour and minute as they were.
void TestTransactionEditor::dateChipsKeepTheTime() {
    TransactionEditorFixture f;
    const Setup s(f);
    OrderedJson m = OrderedJson::object();
    m["amount"] = -80;
    m["date"] = "2026-11-20T18:45:33";
    m["categorySyncId"] = s.food.toStdString();
    m["walletSyncId"] = s.a.toStdString();
    auto vm = f.editorOf(f.addTxn(m));
    QVERIFY(!vm->today());
    QVERIFY(!vm->yesterday());
    vm->pickYesterday();
    // The stored time is 18:45:33 and comes back as 18:45, as the form works in whole minutes.
    QCOMPARE(vm->date(), QDateTime(QDate(2026, 12, 14), QTime(18, 45), Qt::LocalTime));
    QVERIFY(vm->yesterday());
    QVERIFY(!vm->today());
    vm->pickToday();
    QCOMPARE(vm->date(), QDateTime(QDate(2026, 12, 15), QTime(18, 45), Qt::LocalTime));
    QVERIFY(vm->today());

    QSignalSpy asked(vm.get(), &TransactionEditorViewModel::dateRequested);
    // The view model does not open a calendar itself. It sends a signal with the current value and
    // the first and last day that can be picked, and the answer returns through pickDay().
    vm->_pickDate();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked[0][0].toDateTime(), vm->date());
    QCOMPARE(asked[0][1].toDate(), QDate(2000, 1, 1));
    QCOMPARE(asked[0][2].toDate(), QDate(2100, 1, 1));
    vm->pickDay(QDate(2026, 2, 3));
    QCOMPARE(vm->date(), QDateTime(QDate(2026, 2, 3), QTime(18, 45), Qt::LocalTime));
    vm->pickDay(QDate()); // cancelled: nothing changes
    QCOMPARE(vm->date().date(), QDate(2026, 2, 3));
}

// The default wallet is taken only if the page lists it. Otherwise the first listed wallet is
// selected.
void TestTransactionEditor::defaultWallet_data() {
    QTest::addColumn<QString>("setting"); // "listed", "archived", "deleted", "absent"
    QTest::addColumn<bool>("takesDefault");
    QTest::newRow("listed") << "listed" << true;
    QTest::newRow("archived") << "archived" << false;
    QTest::newRow("deleted") << "deleted" << false;
    QTest::newRow("absent") << "absent" << false;
}

void TestTransactionEditor::defaultWallet() {
    QFETCH(QString, setting);
    QFETCH(bool, takesDefault);
    TransactionEditorFixture f;
    const Setup s(f);
    const QString chosen = f.addWallet(50, QStringLiteral("KES"), QStringLiteral("Zz default"));
    // Archived or deleted before the setting is written, so the setting points at a wallet that
    // can no longer be offered.
    if (setting == QLatin1String("archived")) f.archive(chosen);
    if (setting == QLatin1String("deleted")) waitTask(f.data().deleteRecord(QStringLiteral("wallets"), chosen));
    f.setDefaultWallet(setting == QLatin1String("absent") ? std::nullopt : std::optional(chosen));
    auto vm = f.editor();
    // The list carries records inside QVariants, so each must be unpacked and wrapped as a Wallet
    // to read its id.
    const QString first = Wallet(vm->wallets().first().value<Record>()).syncId();
    QCOMPARE(vm->selectedWalletId(), takesDefault ? chosen : first);
    QVERIFY(!vm->selectedWalletId().isEmpty());
    bool listed = false;
    for (const QVariant& w : vm->wallets()) listed |= Wallet(w.value<Record>()).syncId() == vm->selectedWalletId();
    QVERIFY(listed); // nothing is saved into a wallet the dropdown does not show
}

// Archived wallets are left out of the list, except the one the form holds. Without that exception
// an old entry would open with a wallet its dropdown could not show.
void TestTransactionEditor::archivedWalletsAndTheHeldOne() {
    TransactionEditorFixture f;
    const Setup s(f);
    f.archive(s.b);
    auto idsOf = [](const QVariantList& wallets) {
        QStringList out;
        for (const QVariant& w : wallets) out << Wallet(w.value<Record>()).syncId();
        return out;
    };
    auto fresh = f.editor(Opening{std::nullopt, EntryKind::transfer, s.a, std::nullopt});
    QVERIFY(!idsOf(fresh->wallets()).contains(s.b));
    QVERIFY(idsOf(fresh->wallets()).contains(s.a));
    QVERIFY(!idsOf(fresh->toWallets()).contains(s.a)); // "To" leaves out the "From" wallet
    // The target list is the wallet list less the "From" wallet: exactly one shorter, so nothing
    // else is dropped.
    QCOMPARE(fresh->toWallets().size(), fresh->wallets().size() - 1);

    OrderedJson m = OrderedJson::object();
    m["amount"] = -80;
    m["categorySyncId"] = s.food.toStdString();
    m["walletSyncId"] = s.b.toStdString();
    // This entry is stored in b, which was archived above, so b is listed here although the fresh
    // page left it out.
    auto held = f.editorOf(f.addTxn(m));
    QVERIFY(idsOf(held->wallets()).contains(s.b));
    QCOMPARE(held->selectedWalletId(), s.b);

    // A new snapshot rebuilds the list: archiving the "From" wallet keeps it while it is held.
    f.archive(s.a);
    QVERIFY(idsOf(fresh->wallets()).contains(s.a));
    // Once the form lets go of the archived wallet it drops out of the list, so it cannot be
    // picked again.
    fresh->setSelectedWalletId(QString());
    QVERIFY(!idsOf(fresh->wallets()).contains(s.a));
}

// Completed events are hidden unless the entry already belongs to one, in the same way as archived
// wallets.
void TestTransactionEditor::eventItemsListOpenEventsAndTheHeldOne() {
    TransactionEditorFixture f;
    const Setup s(f);
    // A null icon leaves the key out of the record, which makes the list fall back to its default
    // icon, U+1F389.
    auto addEvent = [&](const char* name, bool completed, const char* icon) {
        OrderedJson e = OrderedJson::object();
        e["name"] = name;
        e["isCompleted"] = completed;
        if (icon) e["icon"] = icon;
        return f.save(QStringLiteral("events"), e);
    };
    const QString open = addEvent("Zz trip", false, nullptr);
    const QString done = addEvent("Zz wedding", true, "\U0001F48D");
    const QString otherDone = addEvent("Zz party", true, nullptr);
    OrderedJson m = OrderedJson::object();
    m["amount"] = -80;
    m["categorySyncId"] = s.food.toStdString();
    m["walletSyncId"] = s.a.toStdString();
    // The entry holds the wedding, a completed event. The party is completed too but not held, so
    // only the wedding may be listed.
    m["eventSyncId"] = done.toStdString();
    auto vm = f.editorOf(f.addTxn(m));
    QStringList texts;
    for (const QVariant& item : vm->eventItems()) texts << item.toMap().value("text").toString();
    QCOMPARE(texts.first(), QStringLiteral("None"));
    QVERIFY(texts.contains(QStringLiteral("\U0001F389 Zz trip")));
    QVERIFY(texts.contains(QStringLiteral("\U0001F48D Zz wedding")));
    QVERIFY(!texts.contains(QStringLiteral("\U0001F389 Zz party")));
    // eventIndex() is a position in eventItems(), "None" included, so the two must be built from
    // the same list.
    QCOMPARE(vm->eventItems().at(vm->eventIndex()).toMap().value("value").toString(), done);
    vm->setEventId(open);
    QCOMPARE(vm->eventItems().at(vm->eventIndex()).toMap().value("value").toString(), open);
    vm->setEventId(QStringLiteral("gone"));
    QCOMPARE(vm->eventIndex(), 0); // an unknown event shows "None"
    Q_UNUSED(otherDone);
}

// Five Return presses and one direct save may write only one transaction. The later calls have to
// be ignored while the first is running.
void TestTransactionEditor::enterHeldDuringASaveWritesOnce() {
    TransactionEditorFixture f;
    const Setup s(f);
    const int before = f.count(QStringLiteral("transactions"));
    auto vm = f.editor(Opening{std::nullopt, EntryKind::expense, s.a, s.food});
    QSignalSpy closed(vm.get(), &TransactionEditorViewModel::closed);
    vm->setAmount(QStringLiteral("45"));
    // The key repeats while the first save waits for the account file.
    for (int i = 0; i < 5; ++i) QVERIFY(vm->_onAmountKey(Qt::Key_Return, QStringLiteral("\r")));
    // If this call were taken, the page would show the "Saved" toast and stay open. The empty
    // toast list below shows that the first save's way of finishing holds.
    vm->_save(true);
    QVERIFY(vm->saving());
    QVERIFY(elmaro::test::waitUntil([&] { return closed.count() == 1; }));
    // Gives a second write or a second closing time to show up before they are counted.
    QTest::qWait(0);
    QCOMPARE(f.count(QStringLiteral("transactions")), before + 1);
    QCOMPARE(closed.count(), 1);
    QVERIFY(f.toasts.isEmpty());
}

// When the store refuses, the user is told why, the page stays open, and the form keeps what was
// typed for another try.
void TestTransactionEditor::failingStoreKeepsTheForm() {
    // Signed out: the store has no account open, so the save itself fails.
    AppFixture f([](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(f.restored());
    QStringList toasts;
    QObject::connect(&f.app->pages(), &PageHost::toastRequested, &f.app->pages(),
                     [&](const QString& t) { toasts << t; });
    // Neither id belongs to a saved record, yet the save gets past the form's checks: they ask
    // whether a wallet and a category are set, so the error comes from the store.
    TransactionEditorViewModel vm(f.app->services(), f.app->ui(),
                                  Opening{std::nullopt, EntryKind::expense, QStringLiteral("w-gone"),
                                          QStringLiteral("c-gone")});
    QSignalSpy closed(&vm, &TransactionEditorViewModel::closed);
    vm.setAmount(QStringLiteral("12.5"));
    vm._onNote(QStringLiteral("bread"));
    vm._save();
    QVERIFY(elmaro::test::waitUntil([&] { return !toasts.isEmpty(); }));
    QCOMPARE(toasts, QStringList{"Could not save: No account is open."});
    // The saving state must end on the failure path too, or the user could not try again.
    QVERIFY(!vm.saving());
    QCOMPARE(closed.count(), 0);
    QCOMPARE(vm.amount(), QStringLiteral("12.5"));
    QCOMPARE(vm.note(), QStringLiteral("bread"));
    QCOMPARE(vm.selectedWalletId(), QStringLiteral("w-gone"));
    QCOMPARE(vm.selectedCategoryId(), QStringLiteral("c-gone"));
}

// The moc file is included after the class because its Q_OBJECT declaration is in this source file
// and not in a header.
QTEST_MAIN(TestTransactionEditor)
#include "test_transaction_editor.moc"
