// The events page's rules on snapshots built from JSON, with the standing standing on 15 December 2026:
// what an event spent (a refund left out, an excluded expense and a transfer category counted, nothing
// rounded), the order of open and finished events, the card's lines and budget bar, the editor's
// starting fields (a budget with cents kept) and its saved map, and the untagging before a delete.

#include "budget_sets.h"
#include "core/utils/number_text.h"
#include "features/events/event_editor_state.h"
#include "features/events/event_editor_view_model.h"
#include "features/events/event_tile.h"

#include <QTest>

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Each test turns short JSON texts into stored records, builds a snapshot from them with setOf and
// hands it to the rule under test: the event lists, the card text, the editor state or the
// untagging. The result is compared as text, as names or as plain numbers through the small
// helpers above the class. The fixed clock is the one object the tests share; it goes into the
// snapshots and into the editor states, so no expected date depends on the day of the run.
const auto standing = std::make_shared<FixedClock>(2026, 12, 15);

// Records go in as category, events, transactions, and carry the same timestamp, so the stamps
// cannot put one before another. A transaction text may start with "deleted:" to be stored as a
// deleted record.
DataSet::Ptr setOf(const std::vector<QByteArray>& events, const std::vector<QByteArray>& txns = {}) {
    std::vector<StoredRecord> stored;
    // Present in each snapshot so that a transaction can name 'move' as its category and be tied
    // to a transfer.
    stored.push_back({Kind::categories, recordOf("{'syncId':'move','name':'Move','type':'Transfer'}"),
                      QStringLiteral("2026-01-01T00:00:00"), false, false});
    for (const QByteArray& e : events)
        stored.push_back({Kind::events, recordOf(e.constData()), QStringLiteral("2026-01-01T00:00:00"), false, false});
    for (const QByteArray& t : txns) {
        const bool deleted = t.startsWith("deleted:");
        // The prefix "deleted:" is 8 characters long, so mid(8) leaves the bare JSON. A changed
        // prefix needs a changed count.
        const QByteArray json = deleted ? t.mid(8) : t;
        stored.push_back({Kind::transactions, recordOf(json.constData()), QStringLiteral("2026-01-01T00:00:00"), deleted, false});
    }
    return DataSet::fromRecords(std::move(stored), standing);
}

// Two decimals without currency or grouping: 110.754 gives "110.75". budgetBar builds its expected
// text with it too.
QString plainMoney(double v) {
    return QString::number(v, 'f', 2);
}
// Passed to eventCard as its formatter. It reads the amount alone, so the expected card texts hold
// no currency.
QString plainMoneyOf(const Money& m) {
    return plainMoney(m.amount);
}

// The null type is asked first, then the missing field, each with a text of its own, so a failed
// comparison says what was found instead of showing an empty string.
QString text(const Record& r, const char* key) {
    const JsonField f = r.field(key);
    if (f.type == JsonField::Type::Null) return QStringLiteral("null");
    return f.isMissing() ? QStringLiteral("<absent>") : QString::fromStdString(f.textForm());
}

// Keeps the list's order, so one comparison checks both which events are in it and how they are
// sorted.
QStringList names(const QList<MoneyEvent>& events) {
    QStringList out;
    for (const MoneyEvent& e : events) out << e.name();
    return out;
}
} // namespace

// Qt Test runs the private slots. One ending in _data fills the table for the slot of the same
// name without the ending, which then runs once per row.
class TestEventRules : public QObject {
    Q_OBJECT
private slots:
    void spentAndCount();
    void order();
    void cardLines_data();
    void cardLines();
    void budgetBar_data();
    void budgetBar();
    void editorStartValues();
    void editorSaves();
    void editorBudgetBound_data();
    void editorBudgetBound();
    void untagsOnlyTheEventsLiveTransactions();
};

// t1 to t4 are live and tagged e1. t2 is positive, hence the refund; t5 is deleted and t6 belongs
// to e2, so neither may reach the sum or the count.
void TestEventRules::spentAndCount() {
    const auto set = setOf({"{'syncId':'e1','name':'Trip'}"},
                           {"{'syncId':'t1','amount':-100.25,'date':'2026-12-01','eventSyncId':'e1'}",
                            "{'syncId':'t2','amount':40,'date':'2026-12-02','eventSyncId':'e1'}",
                            "{'syncId':'t3','amount':-10.5,'date':'2026-12-03','eventSyncId':'e1','excludeFromReport':true}",
                            "{'syncId':'t4','amount':-0.004,'date':'2026-12-04','eventSyncId':'e1','categorySyncId':'move'}",
                            "deleted:{'syncId':'t5','amount':-999,'date':'2026-12-05','eventSyncId':'e1'}",
                            "{'syncId':'t6','amount':-7,'date':'2026-12-05','eventSyncId':'e2'}"});
    const MoneyEvent trip = set->events().first();
    // Summed newest first, unrounded.
    const Conversion conversion(*set, Lookups());
    // The sum is 110.754. Rounded to cents it would be 110.75, a difference far above the
    // tolerance QCOMPARE allows for doubles.
    QCOMPARE(eventSpent(*set, trip, conversion).value, ((0.0 + 0.004) + 10.5) + 100.25);
    const EventCardText card = eventCard(*set, trip, conversion, plainMoneyOf);
    // The refund counts in the number, not in the amount.
    QCOMPARE(card.line, QStringLiteral("4 transactions"));
    // The third decimal is lost in plainMoneyOf, not in the sum.
    QCOMPARE(card.spentText, QStringLiteral("110.75"));
}

void TestEventRules::order() {
    const auto set = setOf({"{'syncId':'a','name':'Undated'}", "{'syncId':'b','name':'Old','startDate':'2025-03-01'}",
                            "{'syncId':'c','name':'Done 1','isCompleted':true,'startDate':'2020-01-01'}",
                            "{'syncId':'d','name':'New','startDate':'2026-11-01'}",
                            "{'syncId':'e','name':'Done 2','isCompleted':true,'startDate':'2026-12-01'}",
                            "{'syncId':'f','name':'Before 2000','startDate':'1999-05-01'}"});
    const EventLists lists = EventLists::of(*set);
    // Newest start first, yet the undated event is not simply last: it stands after 2025 and
    // before 1999.
    QCOMPARE(names(lists.open), QStringList({"New", "Old", "Undated", "Before 2000"}));
    // Finished events do not follow the newest-first order: the one of 2020 stays ahead of the one
    // of 2026, as they were given.
    QCOMPARE(names(lists.finished), QStringList({"Done 1", "Done 2"}));
    // Only finished events: they are listed, not the empty view.
    const EventLists onlyFinished = EventLists::of(*setOf({"{'syncId':'c','isCompleted':1}"}));
    QVERIFY(onlyFinished.open.isEmpty());
    // The number 1 counts as completed just as true does, and an event without a name is shown as
    // "Event".
    QCOMPARE(names(onlyFinished.finished), QStringList({"Event"}));
}

void TestEventRules::cardLines_data() {
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("emoji");
    // With both dates the year stands on the end alone, although this start lies in another year.
    QTest::newRow("start and end") << QByteArray("{'syncId':'e1','icon':'\xE2\x9C\x88','startDate':'2026-12-01','endDate':'2027-01-03'}")
                                   << QStringLiteral("1 Dec \u2013 3 Jan 2027 \u00B7 1 transaction") << QStringLiteral("\u2708");
    QTest::newRow("start only") << QByteArray("{'syncId':'e1','startDate':'2026-12-01'}")
                                << QStringLiteral("1 Dec 2026 \u00B7 1 transaction") << QStringLiteral("\U0001F389");
    // An end date by itself adds nothing, so the line begins with the count and has no separator
    // dot.
    QTest::newRow("end without start: no dates") << QByteArray("{'syncId':'e1','endDate':'2026-12-01'}")
                                                 << QStringLiteral("1 transaction") << QStringLiteral("\U0001F389");
}

// The single transaction checks the singular "1 transaction". No row has a name, so the fallback
// name is expected in each.
void TestEventRules::cardLines() {
    QFETCH(QByteArray, event);
    QFETCH(QString, line);
    QFETCH(QString, emoji);
    const auto set = setOf({event}, {"{'syncId':'t1','amount':-5,'date':'2026-12-01','eventSyncId':'e1'}"});
    const EventCardText card =
        eventCard(*set, set->events().first(), Conversion(*set, Lookups()), plainMoneyOf);
    QCOMPARE(card.line, line);
    QCOMPARE(card.emoji, emoji);
    QCOMPARE(card.name, QStringLiteral("Event"));
}

void TestEventRules::budgetBar_data() {
    QTest::addColumn<QByteArray>("budget");
    QTest::addColumn<QByteArray>("spent");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QColor>("color");
    // In the two rows without a bar, the percent and the colour are never compared, because
    // budgetBar returns first.
    QTest::newRow("no budget") << QByteArray("0") << QByteArray("-84") << false << 0.0 << QColor();
    QTest::newRow("negative budget") << QByteArray("-100") << QByteArray("-84") << false << 0.0 << QColor();
    QTest::newRow("84 %") << QByteArray("100") << QByteArray("-84") << true << 84.0 << QColor(0xFF16C172);
    QTest::newRow("85 % orange") << QByteArray("100") << QByteArray("-85") << true << 85.0 << QColor(0xFFDD7F0E);
    QTest::newRow("100 % red") << QByteArray("84") << QByteArray("-84") << true << 100.0 << QColor(0xFFEF6F6C);
    // 84 spent of 42 gives 200: the percent is not capped at 100.
    QTest::newRow("above: drawn full, red") << QByteArray("42") << QByteArray("-84") << true << 200.0 << QColor(0xFFEF6F6C);
}

// The amounts arrive as text and are joined into the JSON without quotes, so they are read as
// numbers there.
void TestEventRules::budgetBar() {
    QFETCH(QByteArray, budget);
    QFETCH(QByteArray, spent);
    QFETCH(bool, shown);
    QFETCH(double, percent);
    QFETCH(QColor, color);
    const auto set = setOf({"{'syncId':'e1','budget':" + budget + "}"},
                           {"{'syncId':'t1','amount':" + spent + ",'date':'2026-12-01','eventSyncId':'e1'}"});
    const EventCardText card =
        eventCard(*set, set->events().first(), Conversion(*set, Lookups()), plainMoneyOf);
    QCOMPARE(card.budgetShown, shown);
    if (!shown) return;
    QCOMPARE(card.percent, percent);
    QCOMPARE(card.barColor, color);
    // The budget passes through the same two-decimal formatter, so 100 is expected as "Budget
    // 100.00".
    QCOMPARE(card.budgetText, QStringLiteral("Budget ") + plainMoney(budget.toDouble()));
}

void TestEventRules::editorStartValues() {
    const auto set = setOf({"{'syncId':'e1','name':'Wedding','budget':1500.75,'endDate':'2027-02-01','note':'hall'}",
                            "{'syncId':'e2','budget':2000}", "{'syncId':'e3','budget':-5}"});
    // This event has neither an icon nor a start date, so the state fills in the default emoji and
    // the clock's present time.
    const EventEditorState s = EventEditorState::forEvent(set->events()[0], *standing);
    QCOMPARE(s._budget, QStringLiteral("1500.75"));
    QCOMPARE(s._icon, QStringLiteral("\U0001F389"));
    QCOMPARE(s._start, standing->now());
    QCOMPARE(s._end, std::optional<QDate>(QDate(2027, 2, 1)));
    QCOMPARE(s._note, QStringLiteral("hall"));
    // A whole budget opens without decimals, and a negative one opens as an empty field.
    QCOMPARE(EventEditorState::forEvent(set->events()[1], *standing)._budget, QStringLiteral("2000"));
    QCOMPARE(EventEditorState::forEvent(set->events()[2], *standing)._budget, QString());
    // Saved untouched, the budget keeps its cents.
    const Record saved = std::get<Record>(s.saved(set->events()[0].data()));
    QCOMPARE(text(saved, "budget"), QStringLiteral("1500.75"));
    // Saving an undated event untouched gives it a start date, because the state had already
    // filled in today.
    QCOMPARE(text(saved, "startDate"), QStringLiteral("2026-12-15"));
}

void TestEventRules::editorSaves() {
    // One state serves all the saves below, so what is set for one carries over. The name stays
    // valid from the second save on, which lets the budget refusals show.
    EventEditorState s = EventEditorState::forNew(*standing);
    s._name = QStringLiteral("   ");
    // saved() returns either a Record or a message. std::get throws when the other one is held, so
    // a wrong outcome fails the test.
    QCOMPARE(std::get<QString>(s.saved(std::nullopt)), QStringLiteral("Name the event."));
    s._name = QStringLiteral(" Mombasa ");
    s._budget = QStringLiteral("-50");
    s._end = QDate(2026, 12, 1); // before the start: nothing checks the order
    const Record r = std::get<Record>(s.saved(std::nullopt));
    QCOMPARE(text(r, "name"), QStringLiteral("Mombasa"));
    // A negative budget is accepted and stored as a decimal number, although forEvent opens a
    // stored -5 as an empty field.
    QCOMPARE(text(r, "budget"), QStringLiteral("-50.0"));
    QCOMPARE(text(r, "endDate"), QStringLiteral("2026-12-01"));
    QCOMPARE(text(r, "note"), QStringLiteral("null"));
    QCOMPARE(text(r, "isCompleted"), QStringLiteral("false"));
    // A budget that is no number is refused, not saved as none; an empty one is none.
    s._budget = QStringLiteral("lots");
    QCOMPARE(std::get<QString>(s.saved(std::nullopt)), EventEditorState::budgetNotNumber);
    s._budget = QStringLiteral("  ");
    // Cleared because the date set earlier would otherwise be saved again.
    s._end.reset();
    const Record blank = std::get<Record>(s.saved(std::nullopt));
    QCOMPARE(text(blank, "budget"), QStringLiteral("0.0"));
    QCOMPARE(text(blank, "endDate"), QStringLiteral("null"));
}

void TestEventRules::editorBudgetBound_data() {
    QTest::addColumn<QString>("budget");
    QTest::addColumn<QString>("refusal"); // empty when saved
    QTest::newRow("the largest amount") << "999,999,999,999.99"
                                        << "";
    // The sum is worked out before the limit is applied: it comes to 1000000000000, one cent too
    // much.
    QTest::newRow("a cent above") << "999999999999.99+0.01" << largestAmountMessage();
    // The limit holds for the size of the number, whatever its sign.
    QTest::newRow("a negative one above") << "-1000000000000" << largestAmountMessage();
    QTest::newRow("far above") << "99999999999999999999" << largestAmountMessage();
}

void TestEventRules::editorBudgetBound() {
    QFETCH(QString, budget);
    QFETCH(QString, refusal);
    EventEditorState s = EventEditorState::forNew(*standing);
    s._name = QStringLiteral("Trip");
    s._budget = budget;
    const auto saved = s.saved(std::nullopt);
    // The missing braces are harmless to the else, since QCOMPARE expands to a single statement.
    if (refusal.isEmpty())
        QCOMPARE(text(std::get<Record>(saved), "budget"), QStringLiteral("999999999999.99"));
    else
        QCOMPARE(std::get<QString>(saved), refusal);
}

void TestEventRules::untagsOnlyTheEventsLiveTransactions() {
    const auto set = setOf({"{'syncId':'e1'}"},
                           {"{'syncId':'t1','amount':-5,'date':'2026-12-01','eventSyncId':'e1','note':'taxi'}",
                            "{'syncId':'t2','amount':-5,'date':'2026-12-01','eventSyncId':'e2'}",
                            "deleted:{'syncId':'t3','amount':-5,'date':'2026-12-01','eventSyncId':'e1'}"});
    const std::vector<Record> copies = EventEditorViewModel::untagged(*set, QStringLiteral("e1"));
    // A failed QCOMPARE leaves the test, so copies[0] is not read when the list is empty.
    QCOMPARE(copies.size(), size_t(1));
    QCOMPARE(text(copies[0], "syncId"), QStringLiteral("t1"));
    // The tag is written as null in the copy, while the other fields, such as the note, stay as
    // they were.
    QCOMPARE(text(copies[0], "eventSyncId"), QStringLiteral("null"));
    QCOMPARE(text(copies[0], "note"), QStringLiteral("taxi"));
}

// Runs with a core application only, so no display is needed; QColor works here as a plain value.
QTEST_GUILESS_MAIN(TestEventRules)
#include "test_event_rules.moc"
