// The people page's rules on snapshots built from JSON: the rows in name order ignoring case with their
// phone, e-mail and count of live transactions ("transactions" for any count), the debts that block a
// delete (settled ones too, deleted ones not), the untagging of only the person's live transactions, and
// the editor's starting fields and saved map.

#include "budget_sets.h"
#include "features/people/people_rules.h"

#include <QTest>

using namespace elmaro;
using namespace elmaro::test;

namespace {
// A clock fixed at 15 December 2026 is shared by the snapshots, so no result depends on the day
// the tests run.
const auto standing = std::make_shared<FixedClock>(2026, 12, 15);

// Keeps a field that is present but null apart from one that is not there at all, which the tests
// on untagging and saving rely on. Other values come back in their text form, so the number -10
// reads as "-10".
QString text(const Record& r, const char* key) {
    const JsonField f = r.field(key);
    if (f.type == JsonField::Type::Null) return QStringLiteral("null");
    return f.isMissing() ? QStringLiteral("<absent>") : QString::fromStdString(f.textForm());
}

// The people are stored out of name order, so sorted rows cannot come from the order of insertion.
// Around them stand records that must not count: a deleted transaction, one without a person, a
// deleted debt and a pending message that carries a person's tag.
DataSet::Ptr people() {
    std::vector<StoredRecord> stored;
    auto add = [&](const QString& kind, const char* json, bool deleted = false) {
        stored.push_back({kind, recordOf(json), QStringLiteral("2026-01-01T00:00:00"), deleted, false});
    };
    add(Kind::people, "{'syncId':'z','name':'Zawadi','phone':'254722000111','email':'z@example.com'}");
    add(Kind::people, "{'syncId':'a','name':'amina'}");
    // No name at all: the row and the editor have to fall back to "Person".
    add(Kind::people, "{'syncId':'n'}");
    add(Kind::people, "{'syncId':'b','name':'Baraka','email':'b@example.com','note':'gym'}");
    add(Kind::people, "{'syncId':'q','name':'Quincy','phone':'0700 1'}");
    add(Kind::transactions, "{'syncId':'t1','amount':-10,'personSyncId':'z','date':'2026-12-01','note':'lunch'}");
    add(Kind::transactions, "{'syncId':'t2','amount':20,'personSyncId':'z','date':'2026-12-02'}");
    add(Kind::transactions, "{'syncId':'t3','amount':-30,'personSyncId':'z','date':'2026-12-03'}");
    add(Kind::transactions, "{'syncId':'t4','amount':-40,'personSyncId':'a','date':'2026-12-04'}");
    // Deleted, so z has three live transactions (t1, t2 and t3), not four.
    add(Kind::transactions, "{'syncId':'t5','amount':-50,'personSyncId':'z','date':'2026-12-05'}", true);
    add(Kind::transactions, "{'syncId':'t6','amount':-60,'date':'2026-12-06'}");
    add(Kind::debts, "{'syncId':'d1','amount':100,'personSyncId':'a','isSettled':true}");
    add(Kind::debts, "{'syncId':'d2','amount':100,'personSyncId':'b'}", true);
    // Tagged with z but neither a transaction nor a debt, so it must change neither the count of
    // three nor the list of untagged records.
    add(Kind::pendingMessages, "{'syncId':'m','personSyncId':'z'}");
    return DataSet::fromRecords(std::move(stored), standing);
}
} // namespace

class TestPeopleRules : public QObject {
    Q_OBJECT
private slots:
    void rowsInOrderWithTheirLines();
    void debtsBlockADelete_data();
    void debtsBlockADelete();
    void untagsOnlyThePersonsLiveTransactions();
    void untaggingKeepsTheRestOfTheText_data();
    void untaggingKeepsTheRestOfTheText();
    void editorStartValuesAndSave();
};

void TestPeopleRules::rowsInOrderWithTheirLines() {
    QStringList got;
    for (const PersonRowText& r : PeopleRules::rows(*people())) got << r.initials + QLatin1Char('|') + r.name + QLatin1Char('|') + r.line;
    // A case-sensitive sort would put the lower-case name last, after Z. The nameless person sorts
    // under P, by the fallback name. A full number such as 254722000111 is grouped and given a
    // plus, while "0700 1" is shown as stored. An absent phone or e-mail leaves no stray
    // separator.
    QCOMPARE(got, (QStringList{
                      "A|amina|1 transactions",
                      "B|Baraka|b@example.com \u00B7 0 transactions",
                      "P|Person|0 transactions",
                      "Q|Quincy|0700 1 \u00B7 0 transactions",
                      "Z|Zawadi|+254 722 000 111 \u00B7 z@example.com \u00B7 3 transactions",
                  }));
}

void TestPeopleRules::debtsBlockADelete_data() {
    QTest::addColumn<QString>("person");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("a settled debt") << "a" << true;
    QTest::newRow("a deleted debt") << "b" << false;
    // This person has live transactions, which do not block a delete; they are untagged instead.
    QTest::newRow("no debt") << "z" << false;
}

void TestPeopleRules::debtsBlockADelete() {
    QFETCH(QString, person);
    QFETCH(bool, blocked);
    QCOMPARE(PeopleRules::hasDebts(*people(), person), blocked);
}

void TestPeopleRules::untagsOnlyThePersonsLiveTransactions() {
    const std::vector<Record> out = PeopleRules::untagged(*people(), QStringLiteral("z"));
    QStringList ids;
    for (const Record& r : out) {
        ids << text(r, "syncId");
        // The key stays in the record with a null value; dropping it would read as "<absent>"
        // here.
        QCOMPARE(text(r, "personSyncId"), QStringLiteral("null"));
    }
    // Newest date first, the reverse of how they were stored, so the last record is t1, whose note
    // and amount are checked next.
    QCOMPARE(ids, (QStringList{"t3", "t2", "t1"}));
    QCOMPARE(text(out.back(), "note"), QStringLiteral("lunch"));
    QCOMPARE(text(out.back(), "amount"), QStringLiteral("-10"));
    QVERIFY(PeopleRules::untagged(*people(), QStringLiteral("n")).empty());
}

// The tag is rewritten inside the stored text, so spacing and number forms stay as they were, even where
// the tag is escaped; a tag that is no text (a number) is untagged through an edited copy.
void TestPeopleRules::untaggingKeepsTheRestOfTheText_data() {
    QTest::addColumn<QString>("person");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("untagged"); // empty: not the person's
    // The trailing zero of 1.50 and the space before the comma must both survive, which parsing
    // and writing the whole record again could lose.
    QTest::newRow("plain") << "p" << QByteArray("{'syncId':'t', 'amount':1.50,'personSyncId':'p' ,'note':'x'}")
                           << QByteArray("{'syncId':'t', 'amount':1.50,'personSyncId':null ,'note':'x'}");
    QTest::newRow("escaped") << "p" << QByteArray("{'syncId':'t','personSyncId':'\\u0070','amount':1.50}")
                             << QByteArray("{'syncId':'t','personSyncId':null,'amount':1.50}");
    // The number 7 matches the person "7", so the comparison goes by text form and not by JSON
    // type.
    QTest::newRow("a number") << "7" << QByteArray("{'syncId':'t','personSyncId':7,'amount':2}")
                              << QByteArray("{'syncId':'t','personSyncId':null,'amount':2}");
    QTest::newRow("someone else") << "p" << QByteArray("{'syncId':'t','personSyncId':'q'}") << QByteArray();
    // An empty tag means no person, even when the id asked for is empty too.
    QTest::newRow("an empty tag") << "" << QByteArray("{'syncId':'t','personSyncId':''}") << QByteArray();
}

void TestPeopleRules::untaggingKeepsTheRestOfTheText() {
    QFETCH(QString, person);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, untagged);
    std::vector<StoredRecord> rows{
        {Kind::transactions, recordOf(stored.constData()), QStringLiteral("2026-01-01T00:00:00"), false, false}};
    const DataSet::Ptr set = DataSet::fromRecords(std::move(rows), standing);
    const std::vector<Record> out = PeopleRules::untagged(*set, person);
    QCOMPARE(out.size(), untagged.isEmpty() ? size_t(0) : size_t(1));
    // Nothing was untagged, so there is no first record to compare.
    if (untagged.isEmpty()) return;
    const Record expected = recordOf(untagged.constData());
    // Compares the text itself, not the fields: 1.5 in place of 1.50 would be equal as a number
    // but fails here.
    QCOMPARE(out.front().jsonText(), expected.jsonText());
}

void TestPeopleRules::editorStartValuesAndSave() {
    const DataSet::Ptr set = people();
    // A nameless person opens as "Person", so saving it unchanged stores that name.
    const Person nameless = set->personById().constFind(QStringLiteral("n")).value();
    const PersonEditorState s = PersonEditorState::forPerson(nameless);
    QCOMPARE(s._name, QStringLiteral("Person"));
    // saved() gives either a record or an error message, and std::get throws when the other one is
    // held, so a refused save fails the test.
    QCOMPARE(text(std::get<Record>(s.saved(nameless.data())), "name"), QStringLiteral("Person"));

    Record stored = *Record::parse(quoted("{'syncId':'x','name':'Old','phone':'0722','colour':'teal'}"));
    PersonEditorState e = PersonEditorState::forPerson(Person(stored));
    // The editor starts from the phone as stored, not from the grouped form the rows show.
    QCOMPARE(e._phone, QStringLiteral("0722"));
    // Outer spaces are trimmed and the inner one is kept. A phone of blanks only trims to nothing
    // and is saved as null, which clears the old number.
    e._name = QStringLiteral("  Wanjiku Kamau ");
    e._phone = QStringLiteral("   ");
    e._email = QStringLiteral(" w@example.com ");
    const Record r = std::get<Record>(e.saved(stored));
    QCOMPARE(text(r, "syncId"), QStringLiteral("x"));
    QCOMPARE(text(r, "name"), QStringLiteral("Wanjiku Kamau"));
    QCOMPARE(text(r, "phone"), QStringLiteral("null"));
    QCOMPARE(text(r, "email"), QStringLiteral("w@example.com"));
    // The stored record had no note; saving writes the empty field as null instead of leaving it
    // out.
    QCOMPARE(text(r, "note"), QStringLiteral("null"));
    // The editor has no field for this key, so it shows that saving builds on the stored record
    // and keeps what it does not know.
    QCOMPARE(text(r, "colour"), QStringLiteral("teal"));
    // One space trims to an empty name, so saving returns the message and no record.
    e._name = QStringLiteral(" ");
    QCOMPARE(std::get<QString>(e.saved(stored)), QStringLiteral("Enter a name."));
    // With no person to edit the name starts empty; the "Person" fallback is just for an existing
    // person without a name.
    QCOMPARE(PersonEditorState::forPerson(std::nullopt)._name, QString());
}

// The rules need no window, so this runs on a plain QCoreApplication and works without a display.
QTEST_GUILESS_MAIN(TestPeopleRules)
#include "test_people_rules.moc"
