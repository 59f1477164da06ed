// The message editor over the demo account: the fields a message opens with, the amount and fee texts it
// takes or refuses, the sign by type, transfers and the other-wallet list, the date then time, the
// contact rule that "Remember" writes or updates, and the save over the record as it is stored now (a
// status, postings and unknown keys kept; a message posted meanwhile refused).

#include "core/utils/number_text.h"
#include "data/sms/rule_ids.h"
#include "editors_fixture.h"
#include "features/messages/message_editor_view_model.h"
#include "wait_until.h"

#include <QSignalSpy>
#include <QTest>

using namespace elmaro;
using namespace elmaro::test;

namespace {

// The id is expected to be the same for all letter cases of a mention, so "Naivas Ltd" and "NAIVAS
// LTD" lead to one rule.
QString ruleId(const QString& mention) { return stableUuid(QStringLiteral("rule:") + mention.toLower()); }

} // namespace

// Each test stores a message, opens the editor on its id, changes fields through the setters and
// waits for _save(). The outcome is then read from the stored record, the toasts and the done
// signal, not from the editor alone. A refused save must leave all three in step: one toast, no
// done and an unchanged record.
class TestMessageEditor : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheMessage_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("amountText");
        QTest::addColumn<QString>("feeText");
        // The type comes from the sign of the amount, and the field then shows the amount without
        // it. A fee of 0 gives an empty field.
        QTest::newRow("income, no fee") << 1500.0 << 0.0 << "{}" << "income" << "1500" << "";
        // An amount with cents is shown with two decimals, whereas a whole one has none.
        QTest::newRow("cents") << 1500.5 << 0.0 << "{}" << "income" << "1500.50" << "";
        // The fee is written differently from the amount: a whole 33 reads "33.0", while an amount
        // of 350 reads "350".
        QTest::newRow("whole fee") << -350.0 << 33.0 << "{}" << "expense" << "350" << "33.0";
        QTest::newRow("fee with a half") << -350.0 << 27.5 << "{}" << "expense" << "350" << "27.5";
        // The amount is positive and would read as income, but the presence of another wallet
        // decides first and makes it a transfer.
        QTest::newRow("other wallet") << 3000.0 << 0.0 << "{'toWalletSyncId':'w2'}" << "transfer" << "3000" << "";
    }
    void opensWithTheMessage() {
        QFETCH(double, amount);
        QFETCH(double, fee);
        QFETCH(QString, extra);
        EditorsFixture f;
        // The temporary from toUtf8() lives until the end of the full statement, so the pointer
        // stays valid for the whole call.
        const QString id = f.addMessage(amount, extra.toUtf8().constData(), fee);
        MessageEditorViewModel vm(f.services(), id);
        QVERIFY(vm.found());
        QTEST(vm.type(), "type");
        QTEST(vm.amount(), "amountText");
        QTEST(vm.fee(), "feeText");
        // The message was received at 09:05:30; the seconds are not shown.
        QCOMPARE(vm.dateText(), QStringLiteral("14 Dec 2026, 09:05"));
        QCOMPARE(vm.body(), QStringLiteral("a text"));
        QCOMPARE(vm.walletItems().at(vm.walletIndex()).toMap().value(QStringLiteral("text")).toString(),
                 QStringLiteral("\U0001F4F1  M-Pesa \u00B7 KES"));
        // The first entry of the person list is a dash that stands for nobody, so index 0 means
        // that no person is chosen.
        QCOMPARE(vm.personIndex(), 0);
        QCOMPARE(vm.personItems().first().toMap().value(QStringLiteral("text")).toString(), QStringLiteral("\u2014"));
        QCOMPARE(vm.categoryTitle(), QStringLiteral("Select category"));
        QCOMPARE(vm.categoryEmoji(), QStringLiteral("\u2754"));
        QVERIFY(!vm.remember());
    }

    void amountTexts_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("saved"); // 0: refused
        QTest::addColumn<QString>("refusal");
        const QString missing = QStringLiteral("Enter the amount.");
        // The user types an amount without a sign and the type supplies it: "1,500" as an expense
        // is saved as -1500.
        QTest::newRow("grouped expense") << "expense" << "1,500" << -1500.0 << "";
        QTest::newRow("sum as income") << "income" << "1000+500" << 1500.0 << "";
        QTest::newRow("zero") << "expense" << "0" << 0.0 << missing;
        // A minus sign doesn't turn an income into an expense; the text is refused as if no amount
        // had been given.
        QTest::newRow("negative") << "income" << "-50" << 0.0 << missing;
        QTest::newRow("empty") << "expense" << "" << 0.0 << missing;
        QTest::newRow("not a sum") << "expense" << "12+" << 0.0 << missing;
        // This value is still accepted, so the limit itself is allowed, and its cents must come
        // through the save unrounded.
        QTest::newRow("the largest expense") << "expense" << "999,999,999,999.99" << -999999999999.99 << "";
        QTest::newRow("above the largest") << "income" << "99999999999999999" << 0.0 << largestAmountMessage();
    }
    void amountTexts() {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(double, saved);
        QFETCH(QString, refusal);
        EditorsFixture f;
        // The message starts at -200, an amount that no row saves, so an unwanted write after a
        // refusal would show.
        const QString id = f.addMessage(-200);
        MessageEditorViewModel vm(f.services(), id);
        QSignalSpy done(&vm, &MessageEditorViewModel::done);
        vm.setType(type);
        vm.setAmount(text);
        waitTask(vm._save());
        const OrderedJson m = f.stored(Kind::pendingMessages, id);
        // 0 can mark a refusal because an amount of 0 is itself refused and never saved.
        if (saved == 0) {
            QCOMPARE(f.toasts, QStringList{refusal});
            QCOMPARE(done.count(), 0);
            QCOMPARE(m["amount"].get<double>(), -200.0);
            // The refused text stays in the field as typed, ready to be corrected.
            QCOMPARE(vm.amount(), text);
        } else {
            QVERIFY(f.toasts.isEmpty());
            QCOMPARE(done.count(), 1);
            QCOMPARE(m["amount"].get<double>(), saved);
        }
    }

    // An empty fee is 0; a negative fee or one that is no expression is refused, nothing saved.
    void feeTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("saved"); // -1: refused; -2: refused as above the largest
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blank") << "  " << 0.0;
        QTest::newRow("sum") << "12+1" << 13.0;
        QTest::newRow("negative") << "-5" << -1.0;
        QTest::newRow("letters") << "abc" << -1.0;
        // This is one cent above the largest amount, 999,999,999,999.99, and it gets that limit's
        // own message in place of the general one about the fee.
        QTest::newRow("above the largest") << "1000000000000" << -2.0;
    }
    void feeTexts() {
        QFETCH(QString, text);
        QFETCH(double, saved);
        EditorsFixture f;
        // The stored fee is 33, so the blank rows prove that 0 is really written and the refused
        // rows that the old fee survives.
        const QString id = f.addMessage(-350, "{}", 33);
        MessageEditorViewModel vm(f.services(), id);
        vm.setFee(text);
        waitTask(vm._save());
        const OrderedJson m = f.stored(Kind::pendingMessages, id);
        if (saved < 0) {
            // Both marks are negative: -2 is below -1 and picks the message about the largest
            // amount, while -1 picks the one about a valid fee.
            QCOMPARE(f.toasts, QStringList{saved < -1 ? largestAmountMessage() : QStringLiteral("Enter a valid fee.")});
            QCOMPARE(m["fee"].get<double>(), 33.0);
        } else {
            QVERIFY(f.toasts.isEmpty());
            QCOMPARE(m["fee"].get<double>(), saved);
        }
    }

    // Money leaving in a transfer is negative, with the other wallet and no category; switched to an
    // expense, the message is no transfer any more.
    void transfers() {
        EditorsFixture f;
        // The message carries a category so that the test can see the save as a transfer clear it.
        const QString id = f.addMessage(-3000, "{'categorySyncId':'c1'}");
        MessageEditorViewModel vm(f.services(), id);
        vm.setType(QStringLiteral("transfer"));
        QCOMPARE(vm.walletLabel(), QStringLiteral("This wallet"));
        // The direction of a transfer comes from the message's sign. -3000 is money leaving, so
        // the other wallet is labelled as the one it goes to.
        QVERIFY(!vm.incoming());
        QCOMPARE(vm.otherWalletLabel(), QStringLiteral("To wallet"));
        vm.pickOtherWallet(f.bank);
        waitTask(vm._save());
        OrderedJson m = f.stored(Kind::pendingMessages, id);
        QCOMPARE(m["amount"].get<double>(), -3000.0);
        QCOMPARE(m["toWalletSyncId"].get<std::string>(), f.bank.toStdString());
        // The category key stays in the record with null as its value; the same goes for the other
        // wallet after the change back to an expense.
        QVERIFY(m["categorySyncId"].is_null());

        // A second editor is opened on the saved record, so "transfer" must now come from the
        // stored wallet id and not from the first editor's state.
        MessageEditorViewModel again(f.services(), id);
        QCOMPARE(again.type(), QStringLiteral("transfer"));
        again.setType(QStringLiteral("expense"));
        QCOMPARE(again.walletLabel(), QStringLiteral("Wallet"));
        waitTask(again._save());
        m = f.stored(Kind::pendingMessages, id);
        QVERIFY(m["toWalletSyncId"].is_null());
        QCOMPARE(m["amount"].get<double>(), -3000.0);
    }

    void otherWalletList() {
        EditorsFixture f;
        const QString id = f.addMessage(-100);
        MessageEditorViewModel vm(f.services(), id);
        vm.setType(QStringLiteral("transfer"));
        // The list is read anew at each call because it depends on the wallet chosen at that
        // moment.
        auto values = [&vm] {
            QStringList out;
            for (const QVariant& v : vm.otherWalletItems()) out << v.toMap().value(QStringLiteral("value")).toString();
            return out;
        };
        QVERIFY(!values().contains(f.mpesa));
        // Just one entry is missing from the other list, the message's own wallet, since a
        // transfer needs two different ones.
        QCOMPARE(values().size(), vm.walletItems().size() - 1);
        vm.pickOtherWallet(f.bank);
        QVERIFY(vm.otherWalletIndex() >= 0);
        // The bank, picked as the other wallet, now becomes the message's own wallet and so drops
        // out of the other list.
        vm.pickWallet(f.bank);
        QVERIFY(!values().contains(f.bank));
        QCOMPARE(vm.otherWalletIndex(), -1);
        // Only the index becomes -1; the earlier pick is still held in the state.
        QCOMPARE(vm.state()._toWallet, std::optional<QString>(f.bank));
    }

    // A day chosen and the time picker dismissed keeps the hour and minute; seconds become 0.
    void dateThenTime() {
        EditorsFixture f;
        const QString id = f.addMessage(-100);
        MessageEditorViewModel vm(f.services(), id);
        QSignalSpy asked(&vm, &MessageEditorViewModel::timeRequested);
        // Choosing a day at once asks for the time, and the picker starts on the time the message
        // already has.
        vm.pickDay(QDate(2026, 11, 2));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toString(), QStringLiteral("09:05"));
        // -1 for hour and minute means that the picker was dismissed. The day picked before it
        // still counts.
        vm.pickTime(-1, -1);
        // The message came at 09:05:30, so the 0 expected here shows that the seconds are dropped,
        // not carried over to the new day.
        QCOMPARE(vm.state()._date, QDateTime(QDate(2026, 11, 2), QTime(9, 5, 0)));
        vm.pickDay(QDate(2026, 11, 3));
        vm.pickTime(18, 40);
        QCOMPARE(vm.dateText(), QStringLiteral("3 Nov 2026, 18:40"));
        waitTask(vm._save());
        QCOMPARE(QString::fromStdString(f.stored(Kind::pendingMessages, id)["receivedAt"].get<std::string>()),
                 isoString(QDateTime(QDate(2026, 11, 3), QTime(18, 40))));
    }

    // The rule "Remember" writes: new, then updated in place; the mention taken from a usable phone, else
    // the counterparty.
    void rememberWritesTheRule_data() {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("match");
        QTest::newRow("no phone") << "{'counterparty':'Naivas Ltd'}" << "Naivas Ltd";
        // The phone has its middle digits starred out and couldn't be found in a later message, so
        // the counterparty serves as the mention.
        QTest::newRow("masked phone") << "{'counterparty':'Naivas Ltd','phone':'0722***111'}" << "Naivas Ltd";
        // The dashes leave no run of more than three digits, and such a phone is passed over too.
        QTest::newRow("three digits in a row") << "{'counterparty':'Naivas Ltd','phone':'072-212-111'}" << "Naivas Ltd";
        QTest::newRow("phone") << "{'counterparty':'Naivas Ltd','phone':'254722000111'}" << "254722000111";
        // Without a counterparty the phone serves both as the mention and as the name of the rule.
        QTest::newRow("phone alone") << "{'phone':'0722000111'}" << "0722000111";
    }
    void rememberWritesTheRule() {
        QFETCH(QString, extra);
        QFETCH(QString, match);
        EditorsFixture f;
        // The amount is negative, so the message opens as an expense and the chosen category
        // belongs under the rule's expense key.
        const QString id = f.addMessage(-450, extra.toUtf8().constData());
        const QString person = f.addPerson("Wanjiru");
        MessageEditorViewModel vm(f.services(), id);
        QVERIFY(vm.rememberShown());
        vm.setRemember(true);
        vm.pickPerson(person);
        QSignalSpy done(&vm, &MessageEditorViewModel::done);
        vm.chooseCategory(f.groceries);
        waitTask(vm._save());
        QCOMPARE(done.count(), 1);
        QCOMPARE(f.rules().size(), 1);
        const ContactRule rule = f.rules().first();
        QCOMPARE(rule.syncId(), ruleId(match));
        QCOMPARE(rule.match(), std::optional<QString>(match));
        QCOMPARE(rule.name(), extra.contains(QStringLiteral("counterparty")) ? QStringLiteral("Naivas Ltd") : match);
        QCOMPARE(rule.expenseCategorySyncId(), std::optional<QString>(f.groceries));
        QCOMPARE(rule.personSyncId(), std::optional<QString>(person));
        // The key of the other direction is left out altogether and not written as null, so a
        // category learned from an income is not wiped by an expense.
        QVERIFY(!rule.data().has("incomeCategorySyncId"));
        // isIgnored() alone could also give false for a missing key; the type check shows that the
        // value was really written.
        QCOMPARE(rule.data().field("isIgnored").type, JsonField::Type::Bool);
        QVERIFY(!rule.isIgnored());
        QVERIFY(!rule.autoApprove());

        // Saved again with no person: the same record, the person kept.
        MessageEditorViewModel again(f.services(), id);
        again.setRemember(true);
        again.chooseCategory(f.categoryId(QStringLiteral("Rent")));
        waitTask(again._save());
        // The same mention leads to the same rule, so the second save changes its category from
        // Groceries to Rent and adds no record.
        QCOMPARE(f.rules().size(), 1);
        QCOMPARE(f.rules().first().expenseCategorySyncId(), std::optional<QString>(f.categoryId(QStringLiteral("Rent"))));
        QCOMPARE(f.rules().first().personSyncId(), std::optional<QString>(person));
    }

    // A rule whose mention differs only in letter case is the one updated; an income leaves its expense key.
    void rememberUpdatesAnExistingRule() {
        EditorsFixture f;
        // The rule's id isn't the stable one of its mention, so it can be found only by comparing
        // mentions without regard to letter case.
        OrderedJson r = jsonOf("{'name':'Shop','match':'NAIVAS LTD','isIgnored':true,'autoApprove':true,"
                               "'expenseCategorySyncId':'e1','walletSyncId':'w9','extra':7}");
        r["syncId"] = "rule-1";
        f.save(Kind::contactRules, r);
        const QString id = f.addMessage(900, "{'counterparty':'Naivas Ltd'}");
        MessageEditorViewModel vm(f.services(), id);
        QCOMPARE(vm.type(), QStringLiteral("income"));
        vm.setRemember(true);
        vm.chooseCategory(f.salary);
        waitTask(vm._save());
        QCOMPARE(f.rules().size(), 1);
        const OrderedJson saved = f.stored(Kind::contactRules, QStringLiteral("rule-1"));
        QCOMPARE(saved["name"].get<std::string>(), "Shop");
        // The mention is rewritten in the message's spelling, while the rule keeps the name it
        // had.
        QCOMPARE(saved["match"].get<std::string>(), "Naivas Ltd");
        QCOMPARE(saved["incomeCategorySyncId"].get<std::string>(), f.salary.toStdString());
        QCOMPARE(saved["expenseCategorySyncId"].get<std::string>(), "e1");
        // Remembering a counterparty ends the ignoring of its messages. The other settings, and
        // keys the editor doesn't know, are left as they were.
        QCOMPARE(saved["isIgnored"].get<bool>(), false);
        QCOMPARE(saved["autoApprove"].get<bool>(), true);
        QCOMPARE(saved["walletSyncId"].get<std::string>(), "w9");
        QCOMPARE(saved["extra"].get<int>(), 7);
    }

    // With the switch on and the type switched to transfer, no rule is written; the switch is hidden but
    // keeps its value.
    void transferWritesNoRule() {
        EditorsFixture f;
        const QString id = f.addMessage(-450, "{'counterparty':'Naivas Ltd'}");
        MessageEditorViewModel vm(f.services(), id);
        vm.setRemember(true);
        // The switch is turned on before the type changes, so this shows that the save looks at
        // the type as well as the switch.
        vm.setType(QStringLiteral("transfer"));
        QVERIFY(!vm.rememberShown());
        QVERIFY(vm.remember());
        waitTask(vm._save());
        QVERIFY(f.rules().isEmpty());
        QCOMPARE(f.message(id)->amount(), -450.0);
    }

    // A new rule whose stable id a renamed rule holds gets an id of its own; the renamed rule survives.
    void renamedRuleKeepsItsRecord() {
        EditorsFixture f;
        OrderedJson r = jsonOf("{'name':'Landlord','match':'Mr Otieno'}");
        // The planted rule has the id made from "Naivas Ltd" but now matches "Mr Otieno". Writing
        // the new rule by id alone would destroy it.
        r["syncId"] = ruleId(QStringLiteral("Naivas Ltd")).toStdString();
        f.save(Kind::contactRules, r);
        const QString id = f.addMessage(-450, "{'counterparty':'Naivas Ltd'}");
        MessageEditorViewModel vm(f.services(), id);
        vm.setRemember(true);
        waitTask(vm._save());
        QCOMPARE(f.rules().size(), 2);
        QCOMPARE(f.stored(Kind::contactRules, ruleId(QStringLiteral("Naivas Ltd")))["match"].get<std::string>(), "Mr Otieno");
    }

    // The save lays the editor's keys over the record as stored now, not as it was opened.
    void savesOverTheStoredRecord() {
        EditorsFixture f;
        const QString id = f.addMessage(-450);
        // The editor must be opened before the record changes below; opened afterwards, it would
        // hold the new values anyway and the test would prove nothing.
        MessageEditorViewModel vm(f.services(), id);
        OrderedJson now = f.stored(Kind::pendingMessages, id);
        // An ignored message can still be edited, and saving it doesn't put it back to pending.
        now["status"] = "Ignored";
        now["transactionSyncId"] = "t1";
        now["transferSyncId"] = "x1";
        now["unknown"] = "kept";
        f.save(Kind::pendingMessages, now);
        vm.setAmount(QStringLiteral("500"));
        waitTask(vm._save());
        const OrderedJson m = f.stored(Kind::pendingMessages, id);
        QCOMPARE(m["status"].get<std::string>(), "Ignored");
        QCOMPARE(m["transactionSyncId"].get<std::string>(), "t1");
        QCOMPARE(m["transferSyncId"].get<std::string>(), "x1");
        QCOMPARE(m["unknown"].get<std::string>(), "kept");
        // The message opened at -450 and so as an expense, which is why the 500 typed in is stored
        // as -500.
        QCOMPARE(m["amount"].get<double>(), -500.0);
        QCOMPARE(m["body"].get<std::string>(), "a text");
    }

    // A message posted while the page was open is not saved; the page stays with its toast.
    void postedMeanwhileIsRefused() {
        EditorsFixture f;
        const QString id = f.addMessage(-450, "{'counterparty':'Naivas Ltd'}");
        MessageEditorViewModel vm(f.services(), id);
        QSignalSpy done(&vm, &MessageEditorViewModel::done);
        // The message is posted behind the open editor's back, so the refusal has to come from the
        // status in the store at the time of the save.
        OrderedJson now = f.stored(Kind::pendingMessages, id);
        now["status"] = "Posted";
        now["transactionSyncId"] = "t1";
        f.save(Kind::pendingMessages, now);
        vm.setAmount(QStringLiteral("500"));
        vm.setRemember(true);
        waitTask(vm._save());
        QCOMPARE(f.toasts, QStringList{QStringLiteral("This message is already posted.")});
        QCOMPARE(done.count(), 0);
        QCOMPARE(f.message(id)->amount(), -450.0);
        // The refusal comes before the rule is written too, so a save that fails leaves no half of
        // its work behind.
        QVERIFY(f.rules().isEmpty());
    }
};

QTEST_MAIN(TestMessageEditor)
#include "test_message_editor.moc"
