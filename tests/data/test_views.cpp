// Typed views over record maps: tolerant readers, defaults, clamps and derived getters.

#include "data/models/kind.h"
#include "data/models/views.h"
#include "fixed_clock.h"
#include "json_text.h"

#include <QTest>

using namespace elmaro;
using elmaro::test::jsonText;

namespace {
// Turns fixture text into a Record. Text that doesn't parse ends the whole test program through
// qFatal, so the dereference below it is reached only with a parsed value.
Record rec(const QByteArray& json) {
    auto r = Record::parse(std::string_view(json.constData(), json.size()));
    if (!r) qFatal("bad fixture %s", json.constData());
    return *r;
}
} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot it is named after, which then runs once per row. A pair therefore has to keep
// matching names, and the QFETCH names and types must match the columns.
class TestViews : public QObject {
    Q_OBJECT
private slots:
    void doubleReader_data();
    void doubleReader();
    void integerReader_data();
    void integerReader();
    void flagReader_data();
    void flagReader();
    void textReader_data();
    void textReader();
    void emptyMapDefaults();
    void walletIcons_data();
    void walletIcons();
    void equality();
    void contactRuleSummary_data();
    void contactRuleSummary();
    void lineLabel_data();
    void lineLabel();
    void kinds();
};

void TestViews::doubleReader_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("amount");
    QTest::newRow("number") << QByteArray(R"({"amount":-12.5})") << -12.5;
    QTest::newRow("integer") << QByteArray(R"({"amount":3})") << 3.0;
    QTest::newRow("text") << QByteArray(R"({"amount":"12.50"})") << 12.5;
    QTest::newRow("text with blanks") << QByteArray(R"({"amount":" 7 "})") << 7.0;
    // Values that can't be read as a number give 0.0 instead of an error. A flag belongs here too:
    // true is not read as 1.
    QTest::newRow("not a number") << QByteArray(R"({"amount":"abc"})") << 0.0;
    QTest::newRow("flag") << QByteArray(R"({"amount":true})") << 0.0;
    QTest::newRow("null") << QByteArray(R"({"amount":null})") << 0.0;
    QTest::newRow("absent") << QByteArray(R"({})") << 0.0;
    QTest::newRow("list") << QByteArray(R"({"amount":[1]})") << 0.0;
    // 1e999 is beyond the largest double, so a plain conversion would end in infinity. The reader
    // must give its default and never let an infinite amount through.
    QTest::newRow("infinite text") << QByteArray(R"({"amount":"1e999"})") << 0.0;
    // Numbers are read from their own text: long fractions of numbers below 1 came out as 0.131, 0.0277.
    QTest::newRow("long fraction 0.5") << jsonText("{'amount':0.50000000000000000000}") << 0.5;
    QTest::newRow("long fraction 0.95") << jsonText("{'amount':0.95000000000000000000}") << 0.95;
    // The last digit is far below what a double can hold, so the nearest value is exactly -0.125.
    QTest::newRow("long negative fraction") << jsonText("{'amount':-0.12500000000000000000001}") << -0.125;
    QTest::newRow("long fraction above 1") << jsonText("{'amount':12.50000000000000000000}") << 12.5;
    QTest::newRow("exponent") << jsonText("{'amount':2.5E+3}") << 2500.0;
    // This is 2^63, one more than the largest int64. A reader that goes through a 64-bit integer
    // would overflow, while a double holds the value exactly.
    QTest::newRow("beyond int64") << jsonText("{'amount':9223372036854775808}") << 9223372036854775808.0;
}

void TestViews::doubleReader() {
    QFETCH(QByteArray, json);
    QFETCH(double, amount);
    // QCOMPARE allows doubles a small relative difference, but with an expected 0.0 that tolerance
    // is nil, so the fallback rows demand exactly zero.
    QCOMPARE(Txn(rec(json)).amount(), amount);
}

void TestViews::integerReader_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("firstDay");
    QTest::newRow("absent") << QByteArray(R"({})") << 1 << 1;
    // Numbers out of range are moved to the nearest bound, not replaced by the default: 9 becomes
    // 7, although the default is 1. The rows hold interval to 1..365 and firstDayOfWeek to 1..7.
    QTest::newRow("zero and nine") << QByteArray(R"({"interval":0,"firstDayOfWeek":9})") << 1 << 7;
    QTest::newRow("clamped high, negative") << QByteArray(R"({"interval":1000,"firstDayOfWeek":-3})") << 365 << 1;
    // Fractions are cut off, not rounded. Rounding would give 3 and 7, both within range, so
    // clamping couldn't hide the difference.
    QTest::newRow("double truncates") << QByteArray(R"({"interval":2.9,"firstDayOfWeek":6.99})") << 2 << 6;
    // Text is stricter than a JSON number: 2.9 as a number truncates to 2, but "2.5" as text isn't
    // an integer and gives the default 1.
    QTest::newRow("text fraction falls back") << QByteArray(R"({"interval":"2.5","firstDayOfWeek":"x"})") << 1 << 1;
    QTest::newRow("integer text") << QByteArray(R"({"interval":"12","firstDayOfWeek":"+3"})") << 12 << 3;
    QTest::newRow("flag falls back") << QByteArray(R"({"interval":true,"firstDayOfWeek":false})") << 1 << 1;
    // Converting a double this large straight to int is undefined in C++, so the limits have to be
    // applied before the value is narrowed.
    QTest::newRow("huge") << QByteArray(R"({"interval":1e300,"firstDayOfWeek":-1e300})") << 365 << 1;
}

void TestViews::integerReader() {
    QFETCH(QByteArray, json);
    QFETCH(int, interval);
    QFETCH(int, firstDay);
    const Record r = rec(json);
    QCOMPARE(Recurring(r).interval(), interval);
    QCOMPARE(Prefs(r).firstDayOfWeek(), firstDay);
}

void TestViews::flagReader_data() {
    // The same value goes into two fields with opposite defaults. A row expecting true and false
    // shows that both readers fell back, and a row expecting the same result twice shows that the
    // value itself was read.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("isActive"); // default true
    QTest::addColumn<bool>("isArchived"); // default false
    // A null byte array, unlike an empty one, stands for fields left out of the map.
    QTest::newRow("absent") << QByteArray() << true << false;
    QTest::newRow("null") << QByteArray("null") << true << false;
    // Empty text counts as a value meaning false, not as absent, so isActive loses its default of
    // true.
    QTest::newRow("empty text") << QByteArray(R"("")") << false << false;
    QTest::newRow("TRUE") << QByteArray(R"("TRUE")") << true << true;
    QTest::newRow("text 1") << QByteArray(R"("1")") << true << true;
    QTest::newRow("yes") << QByteArray(R"("yes")") << false << false;
    QTest::newRow("number 2") << QByteArray("2") << true << true;
    QTest::newRow("number 0") << QByteArray("0") << false << false;
    QTest::newRow("false") << QByteArray("false") << false << false;
    QTest::newRow("list") << QByteArray("[true]") << true << false;
    QTest::newRow("object") << QByteArray("{}") << true << false;
}

void TestViews::flagReader() {
    QFETCH(QByteArray, value);
    QFETCH(bool, isActive);
    QFETCH(bool, isArchived);
    // The value is pasted in as raw JSON, so text rows must bring their own quotes: 2 gives
    // {"isActive":2,"isArchived":2}.
    const QByteArray json = value.isNull() ? QByteArray("{}")
                                           : "{\"isActive\":" + value + ",\"isArchived\":" + value + "}";
    const Record r = rec(json);
    QCOMPARE(Recurring(r).isActive(), isActive);
    QCOMPARE(Wallet(r).isArchived(), isArchived);
}

void TestViews::textReader_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("syncId");
    QTest::newRow("text") << QByteArray(R"({"name":"M-Pesa","syncId":"w1"})") << "M-Pesa" << "w1";
    // For a field with a default, empty text is the same as no text. This differs from the flag
    // reader, where empty text is a value.
    QTest::newRow("empty is default") << QByteArray(R"({"name":""})") << "Wallet" << "";
    QTest::newRow("null is default") << QByteArray(R"({"name":null,"syncId":null})") << "Wallet" << "";
    // A number read as text keeps the spelling it had in the JSON: 129.0 stays "129.0" and isn't
    // shortened to "129".
    QTest::newRow("numbers as text") << QByteArray(R"({"name":129.0,"syncId":42})") << "129.0" << "42";
    QTest::newRow("flag as text") << QByteArray(R"({"name":true})") << "true" << "";
    // Inside the raw string the escapes reach the JSON parser undecoded. In the expected text the
    // C++ compiler resolves them.
    QTest::newRow("escapes") << QByteArray(R"({"name":"Caf\u00e9 \"A\""})") << QString::fromUtf8("Caf\u00e9 \"A\"") << "";
}

void TestViews::textReader() {
    QFETCH(QByteArray, json);
    QFETCH(QString, name);
    QFETCH(QString, syncId);
    const Wallet w(rec(json));
    QCOMPARE(w.name(), name);
    QCOMPARE(w.syncId(), syncId);
}

void TestViews::emptyMapDefaults() {
    const Record empty;
    // Budget, Txn and Transfer fall back to the current time, so the clock is pinned to make those
    // defaults comparable.
    const test::FixedClock clock(2025, 3, 7, 14, 5, 9);
    const Wallet w(empty);
    QCOMPARE(w.name(), QStringLiteral("Wallet"));
    QCOMPARE(w.type(), QStringLiteral("Other"));
    QCOMPARE(w.currency(), QStringLiteral("KES"));
    QCOMPARE(w.initialBalance(), 0.0);
    QVERIFY(w.includeInTotal());
    QVERIFY(!w.isArchived());
    QCOMPARE(w.sortOrder(), 0);
    // icon() reports that nothing was stored instead of supplying a default; the fallback is
    // chosen in displayIcon(), which walletIcons checks.
    QVERIFY(!w.icon());
    const Budget b(empty);
    QCOMPARE(b.year(clock), 2025);
    QCOMPARE(b.month(clock), 3);
    QVERIFY(b.isRepeating());
    QVERIFY(!b.rollover());
    QCOMPARE(b.period(), QStringLiteral("Monthly"));
    QVERIFY(!b.name());
    const Prefs p(empty);
    QCOMPARE(p.baseCurrency(), QStringLiteral("KES"));
    QCOMPARE(p.firstDayOfWeek(), 1);
    QCOMPARE(p.reminderTime(), QStringLiteral("20:00"));
    QVERIFY(!p.syncSmsMessages());
    QCOMPARE(Txn(empty).date(clock), clock.now());
    // A date that can't be parsed is treated like a missing one and gives the clock's time.
    QCOMPARE(Transfer(rec(R"({"date":"not a date"})")).date(clock), clock.now());
    QCOMPARE(PendingMessage(empty).status(), QStringLiteral("Pending"));
    QVERIFY(PendingMessage(empty).isPending());
    QVERIFY(!PendingMessage(empty).isTransfer());
    QCOMPARE(Category(empty).name(), QStringLiteral("Category"));
    QVERIFY(Category(empty).isExpense());
    QCOMPARE(Debt(empty).type(), QStringLiteral("Borrowed"));
    QVERIFY(!Debt(empty).isLent());
    QVERIFY(Debt(rec(R"({"type":"Lent"})")).isLent());
    // Unlike Txn and Transfer, a Debt without a date has none, and the clock isn't consulted.
    QVERIFY(!Debt(empty).date());
    QCOMPARE(Goal(empty).priority(), QStringLiteral("Medium"));
    QCOMPARE(Recurring(empty).frequency(), QStringLiteral("Monthly"));
    QCOMPARE(Recurring(empty).remindDaysBefore(), 1);
    QCOMPARE(MessageSource(empty).senderMatch(), QStringLiteral("SMS"));
    QCOMPARE(MessageSource(rec(R"({"name":"MPESA"})")).senderMatch(), QStringLiteral("MPESA"));
    QVERIFY(MessageSource(empty).isEnabled());
    QCOMPARE(ContactRule(empty).name(), QStringLiteral("Contact"));
    QCOMPARE(Person(empty).name(), QStringLiteral("Person"));
    QCOMPARE(MoneyEvent(empty).name(), QStringLiteral("Event"));
    QCOMPARE(Recurring(rec(R"({"startDate":"2025-01-31","lastPostedOn":"2025-02-28"})")).startDateText(),
             QStringLiteral("2025-01-31"));
    // Only the day is compared, so the check doesn't depend on the time of day given to a
    // date-only text.
    QCOMPARE(Recurring(rec(R"({"lastPostedOn":"2025-02-28"})")).lastPostedOn()->date(), QDate(2025, 2, 28));
}

void TestViews::walletIcons_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("icon");
    QTest::newRow("own icon") << QByteArray(R"({"icon":"X","type":"Cash"})") << "X";
    QTest::newRow("cash") << QByteArray(R"({"type":"Cash"})") << QStringLiteral("\U0001F4B5");
    QTest::newRow("mobile money") << QByteArray(R"({"type":"Mobile Money"})") << QStringLiteral("\U0001F4F1");
    // An unrecognized type and a missing type give different icons, so the two cases can't be
    // merged.
    QTest::newRow("unknown type") << QByteArray(R"({"type":"Crypto"})") << QStringLiteral("\U0001F4B3");
    QTest::newRow("neither") << QByteArray(R"({})") << QStringLiteral("\U0001F45B");
    // An empty icon counts as none, and the choice moves on to the wallet's type.
    QTest::newRow("empty icon") << QByteArray(R"({"icon":"","type":"Savings"})") << QStringLiteral("\U0001F437");
}

void TestViews::walletIcons() {
    QFETCH(QByteArray, json);
    QFETCH(QString, icon);
    QCOMPARE(Wallet(rec(json)).displayIcon(), icon);
}

void TestViews::equality() {
    const Txn a(rec(R"({"syncId":"s1","amount":1})"));
    const Txn b(rec(R"({"syncId":"s1","amount":2})"));
    const Transfer c(rec(R"({"syncId":"s1"})"));
    // Equality goes by syncId within one view type: a differing amount doesn't matter, but a
    // Transfer with the same id is not equal to a Txn. Equal views must also hash alike, or hashed
    // containers would miss them.
    QVERIFY(a == b);
    QVERIFY(!(a == c));
    QCOMPARE(a.hashCode(), b.hashCode());
}

void TestViews::contactRuleSummary_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("summary");
    // The summary joins its parts in the order text, amount, time. Here the match is trimmed to
    // Mama, a minimum without a maximum reads "500 or more", and the missing start time is filled
    // in as 00:00.
    QTest::newRow("match, min, to")
        << QByteArray(R"({"match":"  Mama ","minAmount":500,"toTime":"18:00"})")
        << QString::fromUtf8("mentions \u201CMama\u201D \u00B7 500 or more \u00B7 00:00\u201318:00");
    QTest::newRow("empty") << QByteArray(R"({})") << "Matches nothing yet";
    QTest::newRow("blank match") << QByteArray(R"({"match":"   "})") << "Matches nothing yet";
    // Whole amounts are written without decimals and others with two, so 100 stays 100 and 250.5
    // becomes 250.50.
    QTest::newRow("range") << QByteArray(R"({"minAmount":100,"maxAmount":250.5})") << QString::fromUtf8("100\u2013250.50");
    // 99.999 rounds to 100.00 and keeps its decimals, because the amount itself isn't whole. The
    // missing end time becomes 23:59.
    QTest::newRow("max only") << QByteArray(R"({"maxAmount":"99.999","fromTime":"08:00"})")
                              << QString::fromUtf8("up to 100.00 \u00B7 08:00\u201323:59");
}

void TestViews::contactRuleSummary() {
    QFETCH(QByteArray, json);
    QFETCH(QString, summary);
    QCOMPARE(ContactRule(rec(json)).summary(), summary);
}

void TestViews::lineLabel_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("label"); // empty for none
    // Slots count from 0 and labels from 1, so slot 0 reads SIM 1.
    QTest::newRow("slot and line") << QByteArray(R"({"simSlot":0,"lineNumber":"0712"})") << QString::fromUtf8("SIM 1 \u00B7 0712");
    QTest::newRow("neither") << QByteArray(R"({})") << QString();
    QTest::newRow("null slot") << QByteArray(R"({"simSlot":null})") << QString();
    // Text that isn't a number reads as slot 0, whereas a null slot counts as absent and gives no
    // label.
    QTest::newRow("text slot") << QByteArray(R"({"simSlot":"abc"})") << "SIM 1";
    QTest::newRow("line only") << QByteArray(R"({"lineNumber":"0733"})") << "0733";
}

void TestViews::lineLabel() {
    QFETCH(QByteArray, json);
    QFETCH(QString, label);
    // value_or folds a missing label into empty text, so the rows can't tell the two apart.
    QCOMPARE(MessageSource(rec(json)).lineLabel().value_or(QString()), label);
}

void TestViews::kinds() {
    // A new kind changes this count and the 15 below, and one placed before transactions also
    // shifts the index 8.
    QCOMPARE(Kind::all().size(), 16);
    QCOMPARE(Kind::all().first(), QStringLiteral("wallets"));
    QCOMPARE(Kind::all().last(), QStringLiteral("settings"));
    const QStringList without = Kind::synced(false);
    QCOMPARE(without.size(), 15);
    QVERIFY(!without.contains(Kind::pendingMessages));
    QStringList expected = Kind::all();
    expected.removeAll(Kind::pendingMessages);
    // Comparing whole lists checks the order too: leaving out pendingMessages must not rearrange
    // the rest.
    QCOMPARE(without, expected);
    QCOMPARE(Kind::synced(true), Kind::all());
    QCOMPARE(Kind::indexOf(Kind::transactions), 8);
    QCOMPARE(Kind::indexOf(QStringLiteral("nope")), -1);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestViews)
#include "test_views.moc"
