// The senders and rules page over the demo account with its seeded senders: the sender and rule rows,
// the sender sheet's two checks (errors under the field), the record it saves and the catch-up it decides
// on, the line choice without the phone permission, the switch, the delete, and the desktop's phone check.

#include "features/messages/sms_setup_view_model.h"
#include "editors_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {

// Looks through the message sources of the current snapshot by exact name. It reads the set again
// on each call, so a test calls it once more after a save to see the stored record. An empty
// result means that no sender has the name, which the delete test relies on.
std::optional<MessageSource> sourceNamed(EditorsFixture& f, const QString& name) {
    for (const MessageSource& s : f.set().messageSources())
        if (s.name() == name) return s;
    return std::nullopt;
}

// Gives an empty map when no row has the title. Reading "enabled" from that map gives false, so a
// check for a switched-off row must first compare its subtitle, or a missing row would pass.
QVariantMap rowTitled(const QVariantList& rows, const QString& title) {
    for (const QVariant& r : rows)
        if (r.toMap().value(QStringLiteral("title")).toString() == title) return r.toMap();
    return {};
}

} // namespace

// Each test builds its own EditorsFixture, so a sender or rule saved in one test is not seen by
// the next. Actions that return a task are run to their end with waitTask; after saveSender(),
// which is not awaited, the tests poll for the stored record.
class TestSmsSetup : public QObject {
    Q_OBJECT
private slots:
    void senderRows() {
        EditorsFixture f;
        // The stored simSlot counts from 0 while the page counts SIMs from 1, so 1 must be shown
        // as "SIM 2". The wallet id "gone" belongs to no wallet.
        OrderedJson s = jsonOf("{'name':'Stima','senderMatch':'STIMA','simSlot':1,'lineNumber':'0722 000 111',"
                               "'walletSyncId':'gone','isEnabled':false}");
        s["syncId"] = "s1";
        f.save(Kind::messageSources, s);
        SmsSetupViewModel vm(f.services());
        const QVariantMap mpesa = rowTitled(vm.senders(), QStringLiteral("M-PESA"));
        // The subtitle joins its parts with a middle dot and leaves out the ones without a value:
        // this sender has no line and no number, so the wallet name follows the sender text
        // directly.
        QCOMPARE(mpesa.value(QStringLiteral("subtitle")).toString(), QStringLiteral("Sender contains \u201CMPESA\u201D \u00B7 M-Pesa"));
        QVERIFY(mpesa.value(QStringLiteral("enabled")).toBool());
        const QVariantMap stima = rowTitled(vm.senders(), QStringLiteral("Stima"));
        QCOMPARE(stima.value(QStringLiteral("subtitle")).toString(),
                 QStringLiteral("Sender contains \u201CSTIMA\u201D \u00B7 SIM 2 \u00B7 0722 000 111 \u00B7 no wallet"));
        QVERIFY(!stima.value(QStringLiteral("enabled")).toBool());
    }

    void ruleRows() {
        EditorsFixture f;
        SmsSetupViewModel vm(f.services());
        // The demo account has senders but no rules, so the three rows counted below are exactly
        // the ones saved here.
        QVERIFY(vm.rules().isEmpty());
        OrderedJson a = jsonOf("{'name':'Power','match':'KPLC','autoApprove':true}");
        a["syncId"] = "r1";
        a["expenseCategorySyncId"] = f.groceries.toStdString();
        f.save(Kind::contactRules, a);
        // The lower-case name makes the sort check count: ordered by character code, "bets" would
        // come after "Contact" and "Power" instead of first. Saving it second also rules out plain
        // insertion order.
        OrderedJson b = jsonOf("{'name':'bets','match':'Betika','isIgnored':true}");
        b["syncId"] = "r2";
        b["expenseCategorySyncId"] = f.groceries.toStdString();
        f.save(Kind::contactRules, b);
        // This rule has neither a name nor a match text, so its title has to come from a default
        // and its subtitle starts with the amounts.
        OrderedJson c = jsonOf("{'minAmount':50,'maxAmount':100,'expenseCategorySyncId':'gone'}");
        c["syncId"] = "r3";
        c["incomeCategorySyncId"] = f.salary.toStdString();
        f.save(Kind::contactRules, c);
        const QVariantList rows = vm.rules();
        QCOMPARE(rows.size(), 3);
        // By name, letter case ignored.
        QCOMPARE(rows.at(0).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("bets"));
        // The default title takes part in the sorting like a typed name: bets, Contact, Power.
        QCOMPARE(rows.at(1).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Contact"));
        const QVariantMap ignored = rows.at(0).toMap();
        // Being ignored outranks the category for the icon. This rule names Groceries just as
        // "Power" does, yet only "Power" shows the category's own emoji.
        QCOMPARE(ignored.value(QStringLiteral("emoji")).toString(), QStringLiteral("\U0001F648"));
        QCOMPARE(ignored.value(QStringLiteral("subtitle")).toString(),
                 QStringLiteral("mentions \u201CBetika\u201D \u00B7 pay \u2192 Groceries \u00B7 ignored"));
        // The expense key is set but names no category: no icon from the income side, and no "pay".
        const QVariantMap range = rows.at(1).toMap();
        QCOMPARE(range.value(QStringLiteral("emoji")).toString(), QStringLiteral("\U0001F464"));
        QCOMPARE(range.value(QStringLiteral("subtitle")).toString(), QStringLiteral("50\u2013100 \u00B7 receive \u2192 Salary"));
        const QVariantMap power = rows.at(2).toMap();
        QCOMPARE(power.value(QStringLiteral("emoji")).toString(), QStringLiteral("\U0001F6D2"));
        QCOMPARE(power.value(QStringLiteral("subtitle")).toString(),
                 QStringLiteral("mentions \u201CKPLC\u201D \u00B7 pay \u2192 Groceries \u00B7 posts automatically"));
    }

    // A new sender with no name and "stima " typed: its record under a new id, then its catch-up.
    void addSender() {
        EditorsFixture f;
        SmsSetupViewModel vm(f.services());
        // Both spies are made before the sheet is asked for, so its first signal is counted too.
        QSignalSpy opened(&vm, &SmsSetupViewModel::senderSheetRequested);
        QSignalSpy closing(&vm, &SmsSetupViewModel::senderSheetCloseRequested);
        // An empty id opens the sheet for a new sender instead of an existing one.
        waitTask(vm._editSender(QString()));
        QCOMPARE(opened.count(), 1);
        QVERIFY(vm.senderIsNew());
        QCOMPARE(vm.senderTitle(), QStringLiteral("Add a sender"));
        QCOMPARE(vm.slotIndex(), 0);
        QVERIFY(vm.senderEnabled());
        QCOMPARE(vm.senderWalletIndex(), 0);
        const int before = int(f.set().messageSources().size());
        vm.setSenderMatch(QStringLiteral("stima "));
        vm.saveSender();
        // The sheet is closed by the time saveSender() returns, so this is compared at once. The
        // record arrives later, which is why the next check polls.
        QCOMPARE(closing.count(), 1);
        QTRY_COMPARE(int(f.set().messageSources().size()), before + 1);
        // With no name typed, the cleaned sender text becomes the name: "stima " loses its blank,
        // is put in capitals and is stored as "STIMA" in both fields.
        const auto s = sourceNamed(f, QStringLiteral("STIMA"));
        QVERIFY(s);
        const OrderedJson m = s->data().toJson();
        QCOMPARE(m["senderMatch"].get<std::string>(), "STIMA");
        QCOMPARE(m["isEnabled"].get<bool>(), true);
        // Slot index 0 in the sheet means no chosen line and is stored as null. A stored 0 would
        // mean SIM 1 instead.
        QVERIFY(m["simSlot"].is_null());
        QVERIFY(m["lineNumber"].is_null());
        QVERIFY(m["walletSyncId"].is_null());
        // The sheet was opened with an empty id, so this shows that storing the sender gave it
        // one.
        QCOMPARE(s->syncId().size(), 36);
        QTRY_COMPARE(vm.catchUps(), QStringList{QStringLiteral("STIMA")});
    }

    // The two checks: too short, and a sender text another sender reads on the same line.
    void senderChecks_data() {
        QTest::addColumn<QString>("match");
        QTest::addColumn<int>("slotIndex");
        QTest::addColumn<QString>("error");
        // The dash does not count towards the two characters, so "a-" has a length of 2 but only
        // one letter.
        QTest::newRow("one letter and a dash") << "a-" << 0 << "Give at least 2 letters or digits of the sender.";
        // The punctuation is ignored: "M-PESA" equals the seeded text "MPESA". With no line chosen
        // it clashes with the seeded sender, which has no line either, and not with "Second line",
        // which is tied to SIM 2.
        QTest::newRow("M-PESA on any line")
            << "M-PESA" << 0 << "M-PESA already reads this sender. Pick a line (SIM) to read it twice.";
        // A sender tied to one SIM may repeat the text of a sender without a line, so this row is
        // saved.
        QTest::newRow("M-PESA on SIM 1") << "M-PESA" << 1 << "";
        // Case and blanks are ignored as well, so "m pesa" equals "MPESA". Slot index 2 is the
        // stored simSlot 1, the line that "Second line" already holds.
        QTest::newRow("already on SIM 2") << "m pesa" << 2 << "Second line already reads this sender on SIM 2.";
    }
    void senderChecks() {
        QFETCH(QString, match);
        QFETCH(int, slotIndex);
        QFETCH(QString, error);
        EditorsFixture f;
        OrderedJson s = jsonOf("{'name':'Second line','senderMatch':'MPESA','simSlot':1}");
        s["syncId"] = "s2";
        f.save(Kind::messageSources, s);
        SmsSetupViewModel vm(f.services());
        waitTask(vm._editSender(QString()));
        QSignalSpy closing(&vm, &SmsSetupViewModel::senderSheetCloseRequested);
        vm.setSenderMatch(match);
        // Choosing a SIM here may raise the permission toast, but that does not stop the save.
        vm.pickSlot(slotIndex);
        vm.saveSender();
        // The check runs inside saveSender() itself, so its error can be read without waiting.
        QCOMPARE(vm.senderError(), error);
        QCOMPARE(closing.count(), error.isEmpty() ? 1 : 0);
        QCOMPARE(vm.sheetOpen(), !error.isEmpty());
        // Twelve is the ten seeded senders, "Second line" and the one just saved.
        if (error.isEmpty()) QTRY_COMPARE(int(f.set().messageSources().size()), 12);
    }

    // A sender compared with itself is no duplicate; only a new text or line catches up.
    void editSenderCatchUp_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("catchesUp");
        QTest::newRow("wallet only") << "wallet" << false;
        QTest::newRow("number only") << "number" << false;
        QTest::newRow("sender text") << "match" << true;
        QTest::newRow("line") << "line" << true;
    }
    void editSenderCatchUp() {
        QFETCH(QString, change);
        QFETCH(bool, catchesUp);
        EditorsFixture f;
        SmsSetupViewModel vm(f.services());
        const auto mpesa = sourceNamed(f, QStringLiteral("M-PESA"));
        // Starting from an enabled sender keeps the switch out of the result, so that only the
        // change made below decides on the catch-up.
        QVERIFY(mpesa && mpesa->isEnabled());
        waitTask(vm._editSender(mpesa->syncId()));
        QCOMPARE(vm.senderTitle(), QStringLiteral("Sender"));
        QCOMPARE(vm.senderMatch(), QStringLiteral("MPESA"));
        if (change == QLatin1String("wallet")) vm.pickSenderWallet(f.cash);
        if (change == QLatin1String("number")) vm.setSenderNumber(QStringLiteral(" 0722 "));
        if (change == QLatin1String("match")) vm.setSenderMatch(QStringLiteral("MPESA2"));
        if (change == QLatin1String("line")) vm.pickSlot(1);
        // The check and the storing are called separately, not through saveSender(), so that the
        // storing can be awaited. The rows that expect no catch-up need this: an empty list read
        // too early would prove nothing.
        QVERIFY(vm.checkSender());
        waitTask(vm.storeSender());
        // The name is left alone in each row, so the sender is still found by it, even after its
        // text became "MPESA2".
        const auto saved = sourceNamed(f, QStringLiteral("M-PESA"));
        QCOMPARE(saved->syncId(), mpesa->syncId());
        if (change == QLatin1String("number")) QCOMPARE(saved->lineNumber(), std::optional<QString>(QStringLiteral("0722")));
        if (change == QLatin1String("wallet")) QCOMPARE(saved->walletSyncId(), std::optional<QString>(f.cash));
        QCOMPARE(vm.catchUps(), catchesUp ? QStringList{QStringLiteral("M-PESA")} : QStringList{});
    }

    // A sender whose wallet was deleted: "no wallet" in its row, "Choose for each message" in its
    // sheet, and the old id written back when no wallet is chosen.
    void deletedWallet() {
        EditorsFixture f;
        OrderedJson s = jsonOf("{'name':'Stima','senderMatch':'STIMA','walletSyncId':'gone'}");
        s["syncId"] = "s1";
        f.save(Kind::messageSources, s);
        SmsSetupViewModel vm(f.services());
        QVERIFY(rowTitled(vm.senders(), QStringLiteral("Stima")).value(QStringLiteral("subtitle")).toString().endsWith(
            QStringLiteral("no wallet")));
        waitTask(vm._editSender(QStringLiteral("s1")));
        // Index 0 is the entry for no fixed wallet. A wallet id that matches nothing falls back to
        // it, although the record still holds the id.
        QCOMPARE(vm.senderWalletIndex(), 0);
        QCOMPARE(vm.senderWalletItems().first().toMap().value(QStringLiteral("text")).toString(),
                 QStringLiteral("Choose for each message"));
        vm.saveSender();
        // The record was first saved without a simSlot key, and the sheet writes that key even for
        // no line. Its appearance therefore marks the moment the sheet's save has landed.
        QTRY_VERIFY(f.stored(Kind::messageSources, QStringLiteral("s1")).contains("simSlot"));
        QCOMPARE(f.stored(Kind::messageSources, QStringLiteral("s1"))["walletSyncId"].get<std::string>(), "gone");
    }

    // The row's switch: off saves and reads nothing; on saves and catches up the sender.
    void senderSwitch() {
        EditorsFixture f;
        SmsSetupViewModel vm(f.services());
        const QString id = sourceNamed(f, QStringLiteral("M-PESA"))->syncId();
        waitTask(vm.switchSender(id, false));
        QVERIFY(!sourceNamed(f, QStringLiteral("M-PESA"))->isEnabled());
        QVERIFY(vm.catchUps().isEmpty());
        // Neither the text nor the line changes here, so the catch-up comes from switching on
        // alone.
        waitTask(vm.switchSender(id, true));
        QVERIFY(sourceNamed(f, QStringLiteral("M-PESA"))->isEnabled());
        QCOMPARE(vm.catchUps(), QStringList{QStringLiteral("M-PESA")});
    }

    // Without the phone permission a chosen SIM toasts and stays chosen.
    void lineWithoutPermission() {
        EditorsFixture f;
        SmsSetupViewModel vm(f.services());
        waitTask(vm._editSender(QString()));
        vm.pickSlot(2);
        // The toast follows after pickSlot() has returned, so it is waited for.
        QTRY_COMPARE(f.toasts, QStringList{SmsSetupViewModel::permissionText});
        QCOMPARE(vm.slotIndex(), 2);
        // Going back to no line needs no permission, so the toast count stays at one.
        vm.pickSlot(0);
        QCOMPARE(f.toasts.size(), 1);
    }

    void deleteSender_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }
    void deleteSender() {
        QFETCH(bool, yes);
        EditorsFixture f;
        // The fixture gives this answer to the confirm question, so it is set before
        // removeSender() asks.
        f.answer = yes;
        SmsSetupViewModel vm(f.services());
        const QString id = sourceNamed(f, QStringLiteral("M-PESA"))->syncId();
        waitTask(vm._editSender(id));
        QSignalSpy closing(&vm, &SmsSetupViewModel::senderSheetCloseRequested);
        waitTask(vm.removeSender());
        QCOMPARE(f.confirms, QStringList{QStringLiteral("Delete M-PESA?")});
        QCOMPARE(sourceNamed(f, QStringLiteral("M-PESA")).has_value(), !yes);
        // A cancelled delete leaves the sheet open with its sender; a confirmed one closes it.
        QCOMPARE(closing.count(), yes ? 1 : 0);
        QVERIFY(vm.catchUps().isEmpty());
    }

    void desktopPhone() {
        EditorsFixture f;
        SmsSetupViewModel vm(f.services());
        vm.checkPhone();
        QCOMPARE(f.toasts, QStringList{QStringLiteral("Reading SMS works on Android phones.")});
        // Catching up all senders does not repeat the phone toast. It is recorded as one entry
        // without a name, where the catch-up of a single sender carries that sender's name.
        vm.catchUpAll();
        QCOMPARE(f.toasts.size(), 1);
        QCOMPARE(vm.catchUps(), QStringList{QString()});
    }
};

QTEST_MAIN(TestSmsSetup)
#include "test_sms_setup.moc"
