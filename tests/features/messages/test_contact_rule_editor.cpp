// The contact-rule editor over the demo account: an edited rule's start values, the three checks with
// their toasts, amounts as expressions, every key written in order with null for none, "autoApprove"
// off while ignored, the time window's picker and "Any time", the ids of new and renamed rules, and the
// delete behind its question.

#include "features/messages/contact_rule_editor_view_model.h"
#include "editors_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {

// The expected id is built here apart from the editor. The mention is lower-cased first, so "KPLC"
// and "kplc" both hash "rule:kplc" and share one id.
QString ruleId(const QString& mention) { return stableUuid(QStringLiteral("rule:") + mention.toLower()); }

// OrderedJson keeps its keys in the order they were written, so this list can check the order as
// well as the presence of keys.
QStringList keysOf(const OrderedJson& map) {
    QStringList out;
    for (const auto& [key, value] : map.items()) out << QString::fromStdString(key);
    return out;
}

} // namespace

// Each test builds its own fixture and an editor on it; an empty id opens a new rule and a stored
// id opens that rule. Setters change only the editor, and _save() either writes one record and
// emits done, or shows one toast and writes nothing. The underscored methods are called directly
// so that the test can wait for their tasks.
class TestContactRuleEditor : public QObject {
    Q_OBJECT
private slots:
    // A mention typed with a trailing blank: trimmed, every other key null, the mention's stable id.
    void newRuleWithAMention() {
        EditorsFixture f;
        ContactRuleEditorViewModel vm(f.services(), QString());
        QVERIFY(vm.isNew());
        QCOMPARE(vm.title(), QStringLiteral("New contact rule"));
        QCOMPARE(vm.fromLabel(), QStringLiteral("From --:--"));
        QCOMPARE(vm.toLabel(), QStringLiteral("To --:--"));
        QCOMPARE(vm.expenseTile().value(QStringLiteral("title")).toString(), QStringLiteral("Suggest automatically"));
        // The text is read at the chosen index, so this checks what a user sees selected and not
        // just that the entry exists.
        QCOMPARE(vm.walletItems().at(vm.walletIndex()).toMap().value(QStringLiteral("text")).toString(),
                 QStringLiteral("Sender's wallet"));
        QSignalSpy done(&vm, &ContactRuleEditorViewModel::done);
        vm.setName(QStringLiteral(" Power "));
        vm.setMatch(QStringLiteral("KPLC "));
        // The blanks around " Power " and "KPLC " go at the save, before the id is made; otherwise
        // the record would not be found under the id of "kplc".
        waitTask(vm._save());
        QCOMPARE(done.count(), 1);
        QVERIFY(f.toasts.isEmpty());
        const OrderedJson r = f.stored(Kind::contactRules, ruleId(QStringLiteral("kplc")));
        // Only the first 13 keys are compared, which leaves room for further keys after them. The
        // check also has to come before the reads below, because operator[] on a const JSON object
        // requires the key to exist.
        QCOMPARE(keysOf(r).mid(0, 13),
                 (QStringList{"syncId", "name", "match", "minAmount", "maxAmount", "fromTime", "toTime",
                              "expenseCategorySyncId", "incomeCategorySyncId", "personSyncId", "walletSyncId",
                              "isIgnored", "autoApprove"}));
        QCOMPARE(r["name"].get<std::string>(), "Power");
        QCOMPARE(r["match"].get<std::string>(), "KPLC");
        // A key set to null is wanted here, not a missing one: the editor writes out each choice
        // that was left open.
        for (const char* key : {"minAmount", "maxAmount", "fromTime", "toTime", "expenseCategorySyncId",
                                "incomeCategorySyncId", "personSyncId", "walletSyncId"})
            QVERIFY2(r[key].is_null(), key);
        QCOMPARE(r["isIgnored"].get<bool>(), false);
        QCOMPARE(r["autoApprove"].get<bool>(), false);
    }

    // The rows also pin the order of the checks. The name comes first, then whether the amounts
    // are numbers, and only then whether there is anything to match.
    void checks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("match");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no name") << "  " << "KPLC" << "" << "" << "Give the rule a name.";
        // With a blank mention and "abc" as the highest amount, two complaints are possible; the
        // one about the number wins.
        QTest::newRow("nothing to match but a text")
            << "Power" << " " << "0" << "abc" << "The highest amount is not a number.";
        // A lowest amount of 0 counts as no limit, so together with a blank highest one the rule
        // has nothing to match by.
        QTest::newRow("nothing to match, blank range")
            << "Power" << " " << "0" << " " << "Say what the message mentions, or give an amount range or a time of day.";
        QTest::newRow("lowest not a number") << "Fare" << "KPLC" << "ten" << "100" << "The lowest amount is not a number.";
        // Both amounts are valid by themselves, but 500 to 100 could match no message. The range
        // alone would be enough without a mention.
        QTest::newRow("range upside down") << "Fare" << "" << "500" << "100" << "The lowest amount is above the highest.";
        // The fields take expressions, and "1/0" has the form of one but no usable value, so it is
        // refused like a word.
        QTest::newRow("invalid highest refused") << "Fare" << "" << "50" << "1/0" << "The highest amount is not a number.";
    }
    void checks() {
        QFETCH(QString, name);
        QFETCH(QString, match);
        QFETCH(QString, low);
        QFETCH(QString, high);
        EditorsFixture f;
        ContactRuleEditorViewModel vm(f.services(), QString());
        QSignalSpy done(&vm, &ContactRuleEditorViewModel::done);
        vm.setName(name);
        vm.setMatch(match);
        vm.setMinText(low);
        vm.setMaxText(high);
        waitTask(vm._save());
        // value(0) gives an empty string when no toast came, so the test fails on the comparison
        // and doesn't read past the end of the list.
        QTEST(f.toasts.value(0), "toast");
        QCOMPARE(f.toasts.size(), 1);
        QCOMPARE(done.count(), 0);
        QVERIFY(f.rules().isEmpty());
        // After a refusal the fields keep exactly what was typed, untrimmed, so that the user can
        // correct it.
        QCOMPARE(vm.name(), name);
        QCOMPARE(vm.maxText(), high);
    }

    void amounts_data() {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<double>("min"); // 0: null
        QTest::addColumn<double>("max");
        // The comma is taken as a thousands separator: "1,500" is stored as the number 1500.
        QTest::newRow("grouped") << "1,500" << "" << 1500.0 << 0.0;
        // The stored value is the result, 2 * 750 = 1500, and not the text of the expression.
        QTest::newRow("product") << "" << "2*750" << 0.0 << 1500.0;
        QTest::newRow("from only") << "500" << "" << 500.0 << 0.0;
        QTest::newRow("range") << "50" << "100.5" << 50.0 << 100.5;
    }
    void amounts() {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(double, min);
        QFETCH(double, max);
        EditorsFixture f;
        ContactRuleEditorViewModel vm(f.services(), QString());
        // No mention is set, so the amount limit is what makes these rules valid; one limit,
        // lowest or highest, is enough.
        vm.setName(QStringLiteral("Fare"));
        vm.setMinText(low);
        vm.setMaxText(high);
        waitTask(vm._save());
        QCOMPARE(f.rules().size(), 1);
        const OrderedJson r = f.rules().first().data().toJson();
        if (min > 0) QCOMPARE(r["minAmount"].get<double>(), min);
        else QVERIFY(r["minAmount"].is_null());
        if (max > 0) QCOMPARE(r["maxAmount"].get<double>(), max);
        else QVERIFY(r["maxAmount"].is_null());
        QVERIFY(r["match"].is_null());
    }

    // A window past midnight is valid; the picker opens on 06:00 and 09:00 while unset; "Any time" clears both.
    void timeWindow() {
        EditorsFixture f;
        ContactRuleEditorViewModel vm(f.services(), QString());
        QSignalSpy asked(&vm, &ContactRuleEditorViewModel::timeRequested);
        // The flag tells which end is being picked: true for "from", false for "to". The signal's
        // second argument is the time the picker starts on.
        vm._pickTime(true);
        vm._pickTime(false);
        QCOMPARE(asked.at(0).at(1).toString(), QStringLiteral("06:00"));
        QCOMPARE(asked.at(1).at(1).toString(), QStringLiteral("09:00"));
        QCOMPARE(ContactRuleEditorState::_hhmm(6, 5), QStringLiteral("06:05"));
        // 22:00 to 06:00 runs over midnight. Unlike an amount range, a start later than its end
        // isn't refused.
        vm.pickTime(true, 22, 0);
        vm.pickTime(false, 6, 0);
        QVERIFY(vm.timeSet());
        QCOMPARE(vm.fromLabel(), QStringLiteral("From 22:00"));
        // Once a time is chosen the picker starts on it, 22:00 here, and no longer on the default
        // 06:00.
        vm._pickTime(true);
        QCOMPARE(asked.at(2).at(1).toString(), QStringLiteral("22:00"));
        vm.setName(QStringLiteral("Night"));
        waitTask(vm._save());
        QCOMPARE(f.rules().size(), 1);
        QCOMPARE(f.rules().first().fromTime(), std::optional<QString>(QStringLiteral("22:00")));
        QCOMPARE(f.rules().first().toTime(), std::optional<QString>(QStringLiteral("06:00")));

        ContactRuleEditorViewModel edit(f.services(), f.rules().first().syncId());
        // The time window was all this rule matched by. Without a mention in its place, clearing
        // the times would leave nothing to match and the save would be refused.
        edit.setMatch(QStringLiteral("Bolt"));
        edit.clearTimes();
        QVERIFY(!edit.timeSet());
        waitTask(edit._save());
        const OrderedJson r = f.rules().first().data().toJson();
        QVERIFY(r["fromTime"].is_null());
        QVERIFY(r["toTime"].is_null());
    }

    // "Ignore" shows "Post automatically" off and disabled, writes it false, and gives it back when off.
    void ignoreHoldsAutoApprove() {
        EditorsFixture f;
        ContactRuleEditorViewModel vm(f.services(), QString());
        // The switch's own value and what is shown are kept apart: ignoring only hides the value,
        // so turning it off again brings back the true set here.
        vm.setAuto(true);
        QVERIFY(vm.autoShown());
        vm.setIgnored(true);
        QVERIFY(!vm.autoShown());
        QVERIFY(!vm.autoEnabled());
        vm.setIgnored(false);
        QVERIFY(vm.autoShown());
        vm.setIgnored(true);
        vm.setName(QStringLiteral("Spam"));
        vm.setMatch(QStringLiteral("Betting"));
        waitTask(vm._save());
        QCOMPARE(f.rules().first().isIgnored(), true);
        // The rule is saved while ignored, so false is written even though the switch underneath
        // still holds true.
        QCOMPARE(f.rules().first().autoApprove(), false);
    }

    // An edited rule starts from its record and keeps its id and unknown keys, also with a new mention.
    void editedRule() {
        EditorsFixture f;
        // The record is odd on purpose. It has no name, a highest amount of 0, a wallet id that no
        // wallet has, and a key the editor doesn't know.
        OrderedJson r = jsonOf("{'match':'kplc','minAmount':1500.5,'maxAmount':0,'fromTime':'06:00',"
                               "'autoApprove':true,'walletSyncId':'gone','extra':[1,2]}");
        r["syncId"] = "rule-1";
        r["expenseCategorySyncId"] = f.groceries.toStdString();
        f.save(Kind::contactRules, r);
        ContactRuleEditorViewModel vm(f.services(), QStringLiteral("rule-1"));
        QVERIFY(!vm.isNew());
        QCOMPARE(vm.title(), QStringLiteral("Edit rule"));
        // A rule stored without a name opens as "Contact", which also lets it pass the name check
        // when saved.
        QCOMPARE(vm.name(), QStringLiteral("Contact"));
        // A fraction is shown with two decimals, 1500.5 as "1500.50", while a stored 0 reads as no
        // limit and leaves the field empty.
        QCOMPARE(vm.minText(), QStringLiteral("1500.50"));
        QCOMPARE(vm.maxText(), QString());
        QCOMPARE(vm.fromLabel(), QStringLiteral("From 06:00"));
        QCOMPARE(vm.expenseTile().value(QStringLiteral("title")).toString(), QStringLiteral("Groceries"));
        QVERIFY(vm.expenseTile().value(QStringLiteral("found")).toBool());
        QCOMPARE(vm.walletIndex(), 0); // a deleted wallet reads "Sender's wallet"
        vm.setMatch(QStringLiteral("Stima"));
        waitTask(vm._save());
        // The count stays at one because an edited rule is saved under its old id; an id made anew
        // from "Stima" would have left a second rule behind.
        QCOMPARE(f.rules().size(), 1);
        const OrderedJson saved = f.stored(Kind::contactRules, QStringLiteral("rule-1"));
        QCOMPARE(saved["match"].get<std::string>(), "Stima");
        // The picker fell back to its first entry, but as the user chose nothing there, the stored
        // wallet id is written back unchanged.
        QCOMPARE(saved["walletSyncId"].get<std::string>(), "gone");
        QCOMPARE(saved["extra"].size(), 2u);
        QCOMPARE(saved["autoApprove"].get<bool>(), true);
    }

    // A new rule takes the stable id of its mention: it replaces a rule with the same mention in any
    // letter case, but never a rule that holds the id under another mention (one renamed since).
    void newRuleIds_data() {
        QTest::addColumn<QString>("heldMatch");
        QTest::addColumn<bool>("replaces");
        QTest::newRow("same mention, other case") << "kplc" << true;
        QTest::newRow("renamed rule") << "Stima" << false;
    }
    void newRuleIds() {
        QFETCH(QString, heldMatch);
        QFETCH(bool, replaces);
        EditorsFixture f;
        // The record is planted under the id that a new rule for "KPLC" would take, so in both
        // rows the save meets an occupied id. Whether it may overwrite depends on the mention held
        // there.
        const QString stable = ruleId(QStringLiteral("KPLC"));
        OrderedJson r = jsonOf("{'name':'Old'}");
        r["syncId"] = stable.toStdString();
        r["match"] = heldMatch.toStdString();
        f.save(Kind::contactRules, r);
        ContactRuleEditorViewModel vm(f.services(), QString());
        vm.setName(QStringLiteral("Power"));
        vm.setMatch(QStringLiteral("KPLC"));
        waitTask(vm._save());
        // For the renamed rule the count is 2: "Stima" keeps its record under the stable id, and
        // the new rule must go under another.
        QCOMPARE(f.rules().size(), replaces ? 1 : 2);
        const OrderedJson held = f.stored(Kind::contactRules, stable);
        QCOMPARE(QString::fromStdString(held["name"].get<std::string>()), replaces ? QStringLiteral("Power") : QStringLiteral("Old"));
    }

    // Without a mention a new rule gets a random id every time.
    void ruleWithoutMentionGetsNewIds() {
        EditorsFixture f;
        // Both passes save the same name and amount. An id made from the empty mention would be
        // equal both times, and the second save would replace the first.
        for (int i = 0; i < 2; ++i) {
            ContactRuleEditorViewModel vm(f.services(), QString());
            vm.setName(QStringLiteral("Fare"));
            vm.setMinText(QStringLiteral("50"));
            waitTask(vm._save());
        }
        QCOMPARE(f.rules().size(), 2);
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }
    void deleteAsksFirst() {
        QFETCH(bool, yes);
        EditorsFixture f;
        // The answer must be set before _delete() runs, because the fixture replies from inside
        // its handler for the confirm signal.
        f.answer = yes;
        OrderedJson r = jsonOf("{'name':'Power','match':'KPLC'}");
        r["syncId"] = "rule-1";
        f.save(Kind::contactRules, r);
        ContactRuleEditorViewModel vm(f.services(), QStringLiteral("rule-1"));
        QSignalSpy done(&vm, &ContactRuleEditorViewModel::done);
        waitTask(vm._delete());
        QCOMPARE(f.confirms, QStringList{QStringLiteral("Delete this rule?")});
        QCOMPARE(f.rules().size(), yes ? 0 : 1);
        // A cancelled delete emits no done, so the editor stays open on the rule.
        QCOMPARE(done.count(), yes ? 1 : 0);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file
// and not in a header.
QTEST_MAIN(TestContactRuleEditor)
#include "test_contact_rule_editor.moc"
