// Readers of server JSON, the lookup tables, the user record and number texts.

#include "core/utils/number_text.h"
#include "core/json/json_read.h"
#include "data/models/lookups.h"
#include "data/models/me.h"
#include "json_text.h"

#include <QTest>

using namespace elmaro;
using elmaro::test::jsonText;

namespace {
// Fixtures go through nlohmann's own parser, not decodeJson, so the reader tests below do not
// depend on the decoder tested further down. Malformed text throws, which fails the slot that
// passed it.
OrderedJson j(const char* text) { return OrderedJson::parse(text); }
} // namespace

// Qt Test runs each private slot by itself; where a slot has a partner ending in _data, that one
// fills a table first and the slot then runs once per row. The names and types in QFETCH must
// match those given to addColumn. The class has no fields, so the slots share nothing and their
// order does not matter.
class TestServerJson : public QObject {
    Q_OBJECT
private slots:
    void readers();
    void decode();
    void decodeAnyValue_data();
    void decodeAnyValue();
    void decodeLargeObjectKeepsOrderAndLastValue();
    void unreadablePartsAreMarked_data();
    void unreadablePartsAreMarked();
    void numbersBeyondADoubleAreMarked_data();
    void numbersBeyondADoubleAreMarked();
    void lookups();
    void me_data();
    void me();
    void numberTexts_data();
    void numberTexts();
    void cents_data();
    void cents();
    void plainAmounts_data();
    void plainAmounts();
};

// JsonRead finds a key whatever its letter case and turns a value of another kind into the one
// asked for, or gives the fallback. These checks pin which values convert and which count as
// missing.
void TestServerJson::readers() {
    QCOMPARE(JsonRead(j(R"({"Name":"Kiwi"})")).str("name"), QStringLiteral("Kiwi"));
    // A null under the asked name gives the fallback; the NAME beside it, which differs in case
    // only, is not tried in its place.
    QCOMPARE(JsonRead(j(R"({"name":null,"NAME":"Fig"})")).str("name", QStringLiteral("fb")), QStringLiteral("fb"));
    QCOMPARE(JsonRead(j(R"({"count":5})")).str("count"), QStringLiteral("5"));
    // A double keeps its fraction as text, so 129.0 reads as "129.0" while the integer 5 above
    // reads as "5".
    QCOMPARE(JsonRead(j(R"({"rate":129.0})")).str("rate"), QStringLiteral("129.0"));
    // For str an empty text is a value and the fallback "x" stays unused; strOrNull takes the same
    // empty text as nothing.
    QCOMPARE(JsonRead(j(R"({"a":""})")).str("a", QStringLiteral("x")), QString());
    QVERIFY(!JsonRead(j(R"({"a":""})")).strOrNull("a"));
    QCOMPARE(*JsonRead(j(R"({"A":7})")).strOrNull("a"), QStringLiteral("7"));
    // Only a JSON true or the text "true" in whatever case sets a flag. The number 1 and the text
    // "1" leave it unset, which matters for `base` in the currency list below.
    QVERIFY(!JsonRead(j(R"({"base":1})")).flag("base"));
    QVERIFY(JsonRead(j(R"({"base":"TRUE"})")).flag("base"));
    QVERIFY(JsonRead(j(R"({"Base":true})")).flag("base"));
    QVERIFY(!JsonRead(j(R"({"base":"1"})")).flag("base"));
    // A text holding a number is read as that number; a text that is none, or a list, gives the
    // fallback.
    QCOMPARE(JsonRead(j(R"({"rate":"129.5"})")).number("rate", 1), 129.5);
    QCOMPARE(JsonRead(j(R"({"rate":"x"})")).number("rate", 1), 1.0);
    QCOMPARE(JsonRead(j(R"({"rate":[2]})")).number("rate", 1), 1.0);
    // The function is called for the objects of the list alone: of four entries "Bank" and 3 are
    // passed over, which leaves two names in their order.
    const auto names = JsonRead(j(R"({"l":[{"name":"Cash"},"Bank",3,{"name":"M"}]})"))
                           .list<QString>("l", [](const OrderedJson& o) { return JsonRead(o).str("name"); });
    QCOMPARE(names, (std::vector<QString>{QStringLiteral("Cash"), QStringLiteral("M")}));
    QVERIFY(JsonRead(j(R"({"l":"no"})")).list<QString>("l", [](const OrderedJson&) { return QString(); }).empty());
    // A value that is no object reads as an empty object, so a caller can go on reading keys from
    // the result without a check.
    QVERIFY(JsonRead(j(R"({"o":{"k":1}})")).obj("o") == j(R"({"k":1})"));
    QVERIFY(JsonRead(j(R"({"o":[1]})")).obj("o") == OrderedJson::object());
    // Here no entry is passed over: each becomes a text in its place, with null as an empty one,
    // so positions still match those of the list sent.
    QCOMPARE(JsonRead(j(R"({"s":["a",1,2.0,null]})")).strings("s"),
             (QStringList{"a", "1", "2.0", ""}));
}

// decodeJson promises an object: valid JSON with another root becomes an empty one, while text
// that is no JSON throws. A caller needs no check of the root but must expect parse_error.
void TestServerJson::decode() {
    QVERIFY(decodeJson(std::string_view("[1, 2]")) == OrderedJson::object());
    QVERIFY(decodeJson(std::string_view("42")) == OrderedJson::object());
    const OrderedJson ordered = decodeJson(std::string_view(R"({"b":1,"a":2.0})"));
    QCOMPARE(QString::fromStdString(ordered.dump()), QStringLiteral(R"({"b":1,"a":2.0})"));
    QVERIFY_THROWS_EXCEPTION(OrderedJson::parse_error, decodeJson(std::string_view("{nope")));
}

// Every JSON value as nlohmann's parser reads it (key order, a repeated key's last value in its first
// place, integer kinds), numbers read exactly; nesting beyond the limit and text that is not UTF-8 are
// marked in their place (tested below), anything else that is not JSON refused.
void TestServerJson::decodeAnyValue_data() {
    QTest::addColumn<QByteArray>("text");
    // Results are compared as dumped text, which shows key order and the difference between 2 and
    // 2.0. No JSON value dumps to nothing, so an empty column is free to mean refusal.
    QTest::addColumn<QByteArray>("decoded"); // as JSON text; empty: refused
    QTest::newRow("order") << jsonText("{'b':1,'a':{'d':[],'c':null}}")
                           << jsonText("{'b':1,'a':{'d':[],'c':null}}");
    QTest::newRow("repeated key") << jsonText("{'a':1,'b':2,'a':3}") << jsonText("{'a':3,'b':2}");
    QTest::newRow("repeated nested key")
        << jsonText("[{'x':{'y':1,'y':[2]}}]") << jsonText("[{'x':{'y':[2]}}]");
    QTest::newRow("blanks") << jsonText(" { 'k' : [ 1 , 2.0 , true ] } ") << jsonText("{'k':[1,2.0,true]}");
    QTest::newRow("text") << jsonText("'plain'") << jsonText("'plain'");
    QTest::newRow("escapes") << jsonText("['a\\u00e9\\n']") << QByteArray("[\"a\xc3\xa9\\n\"]");
    QTest::newRow("long fraction 0.5") << QByteArray("[0.50000000000000000000]") << QByteArray("[0.5]");
    QTest::newRow("long fraction 0.95") << QByteArray("0.95000000000000000000") << QByteArray("0.95");
    // 2^64 - 1 is the largest whole number kept as an integer. One more becomes a double, and its
    // dump turns to the exponent form.
    QTest::newRow("uint64") << QByteArray("18446744073709551615") << QByteArray("18446744073709551615");
    QTest::newRow("past uint64") << QByteArray("18446744073709551616")
                                 << QByteArray("1.8446744073709552e+19");
    // One below the smallest int64, so a double as well.
    QTest::newRow("past int64 below")
        << QByteArray("-9223372036854775809") << QByteArray("-9.223372036854776e+18");
    // An integer has no negative zero and the sign of -0 is lost; the double -0.0 keeps it.
    QTest::newRow("negative zero") << QByteArray("[-0,-0.0]") << QByteArray("[0,-0.0]");
    // Too small a number becomes zero and is neither refused nor marked, unlike one too large.
    QTest::newRow("below the smallest double") << QByteArray("[1e-400]") << QByteArray("[0.0]");
    // The deepest nesting that is read unmarked; one level more is tested with the marks below.
    QTest::newRow("64 levels") << QByteArray(64, '[') + QByteArray(64, ']')
                               << QByteArray(64, '[') + QByteArray(64, ']');
    QTest::newRow("unclosed") << QByteArray("[1,2") << QByteArray();
    QTest::newRow("closed twice") << QByteArray("[1]]") << QByteArray();
    QTest::newRow("two values") << QByteArray("{}{}") << QByteArray();
    QTest::newRow("text after") << QByteArray("1 2") << QByteArray();
    QTest::newRow("trailing comma") << QByteArray("[1,]") << QByteArray();
    QTest::newRow("missing colon") << jsonText("{'a' 1}") << QByteArray();
    QTest::newRow("leading zero") << QByteArray("[01]") << QByteArray();
    QTest::newRow("bare dot") << QByteArray("[1.]") << QByteArray();
    QTest::newRow("bare minus") << QByteArray("[-]") << QByteArray();
    QTest::newRow("short null") << QByteArray("[nul]") << QByteArray();
    // Blanks alone are no value: refused, not read as null.
    QTest::newRow("blank") << QByteArray("  ") << QByteArray();
}

void TestServerJson::decodeAnyValue() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, decoded);
    const std::string_view view(text.constData(), static_cast<size_t>(text.size()));
    if (decoded.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(OrderedJson::parse_error, decodeJsonValue(view));
        return;
    }
    QCOMPARE(QByteArray::fromStdString(decodeJsonValue(view).dump()), decoded);
}

// Past the few keys an object finds a repeated one by hashing: the same rule holds there.
void TestServerJson::decodeLargeObjectKeepsOrderAndLastValue() {
    std::string text = "{";
    // The keys go round three times: k0 is given 0, 1000 and 2000, k999 is given 999, 1999 and
    // 2999. The first round fixes the order and the last one the values.
    for (int i = 0; i < 3000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i % 1000) + "\":" + std::to_string(i);
    text += "}";
    const OrderedJson decoded = decodeJsonValue(text);
    QCOMPARE(decoded.size(), size_t(1000));
    QVERIFY(decoded == OrderedJson::parse(text));
    QCOMPARE(decoded.begin().key(), std::string("k0"));
    QCOMPARE(decoded.at("k999").get<int>(), 2999);
    QCOMPARE(std::prev(decoded.end()).key(), std::string("k999"));
}

// A text or a key with bytes that are not UTF-8, and lists or objects nested past the limit, are marked in
// their place and the values beside them kept as sent (in the expected texts, "T" and "N" stand for the
// marks of a text and of nesting); a byte that is not UTF-8 outside a text is no JSON.
void TestServerJson::unreadablePartsAreMarked_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("decoded"); // empty: refused
    // 70064 lists, each one closed, so that nesting is the only thing wrong with the text.
    const QByteArray deep = QByteArray(64, '[') + QByteArray(70000, '[') + QByteArray(70064, ']');
    QTest::newRow("a bad byte among good records")
        << QByteArray("{\"r\":[{\"id\":\"a\"},{\"id\":\"b\xff\"},{\"id\":\"c\xc3\xa9\"}]}")
        << QByteArray("{\"r\":[{\"id\":\"a\"},{\"id\":T},{\"id\":\"c\xc3\xa9\"}]}");
    // Each bad byte of the key becomes a question mark, and the value under it is marked although
    // {"x":1} could be read by itself. The \? in the expected text is a plain question mark.
    QTest::newRow("a bad key") << QByteArray("{\"a\xc0\xafz\":{\"x\":1},\"b\":2}")
                               << QByteArray("{\"a?\?z\":T,\"b\":2}");
    // These three bytes have the shape of a sequence but encode U+D800, which UTF-8 does not
    // allow.
    QTest::newRow("a surrogate") << QByteArray("[\"\xed\xa0\x80\",1]") << QByteArray("[T,1]");
    // The sequence lacks its third byte. The quote that follows must still end the text and not be
    // taken as that byte, or the list would never close.
    QTest::newRow("cut short at the end of a text") << QByteArray("[\"ab\xe2\x82\"]") << QByteArray("[T]");
    QTest::newRow("past U+10FFFF") << QByteArray("[\"\xf4\x90\x80\x80\"]") << QByteArray("[T]");
    QTest::newRow("a whole text at the root") << QByteArray("\"\xfe\"") << QByteArray("T");
    // U+10FFFF is the last code point. U+FFFD, the replacement character, is ordinary text when it
    // was sent as such and must not be taken for damage.
    QTest::newRow("the longest sequences") << QByteArray("[\"\xf4\x8f\xbf\xbf\xef\xbf\xbd\"]")
                                           << QByteArray("[\"\xf4\x8f\xbf\xbf\xef\xbf\xbd\"]");
    QTest::newRow("outside a text") << QByteArray("[1,\xff]") << QByteArray();
    // The bad bytes come after the closing quote and belong to no text, so there is nothing to
    // mark in their place.
    QTest::newRow("between a key and its colon")
        << QByteArray("{\"a\"\xff\xff:[{\"b\":[{[}]]}]}") << QByteArray();
    // The 65th list is replaced whole by the mark, inside the 64 that are kept.
    QTest::newRow("65 levels") << QByteArray(65, '[') + QByteArray(65, ']')
                               << QByteArray(64, '[') + "N" + QByteArray(64, ']');
    // The outer object counts as the first level, which leaves 63 lists before the mark. The value
    // of "b" shows that reading picks up again right after the nesting passed over.
    QTest::newRow("70000 levels beside a value")
        << "{\"a\":" + deep + ",\"b\":[1]}"
        << "{\"a\":" + QByteArray(63, '[') + "N" + QByteArray(63, ']') + ",\"b\":[1]}";
    QTest::newRow("objects 65 levels") << jsonText("{'a':").repeated(65) + "1" + QByteArray(65, '}')
                                       << jsonText("{'a':").repeated(64) + "N" + QByteArray(64, '}');
    // Brackets are still matched past the limit: with one missing at the end the text is refused,
    // not marked.
    QTest::newRow("70000 levels cut short")
        << QByteArray(70000, '[') + QByteArray(69999, ']') << QByteArray();
}

void TestServerJson::unreadablePartsAreMarked() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, decoded);
    const std::string_view view(text.constData(), static_cast<size_t>(text.size()));
    if (decoded.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(OrderedJson::parse_error, decodeJsonValue(view));
        return;
    }
    const OrderedJson value = decodeJsonValue(view);
    QByteArray expected = decoded;
    // T is replaced before N, so the dump of the text mark must hold no capital N, or the second
    // step would change it. For the same reason the rows use these two letters for nothing else.
    expected.replace("T", QByteArray::fromStdString(unreadableValue(Unreadable::text).dump()))
        .replace("N", QByteArray::fromStdString(unreadableValue(Unreadable::nesting).dump()));
    QCOMPARE(QByteArray::fromStdString(value.dump()), expected);
    // No row holds both kinds of mark, so the order of these two tests does not matter. Rows
    // without a mark expect nullopt.
    QCOMPARE(unreadableIn(value), decoded.contains('T')   ? std::optional(Unreadable::text)
                                  : decoded.contains('N') ? std::optional(Unreadable::nesting)
                                                          : std::nullopt);
}

// A number too large for a double is marked where it stood, so the record holding it can be set aside
// and the rest read; the marker reads as no text, and one that is merely long is a number still.
void TestServerJson::numbersBeyondADoubleAreMarked_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("marked");
    QTest::newRow("1e400") << QByteArray("[1e400]") << true;
    QTest::newRow("negative") << QByteArray("[-1.5E+999]") << true;
    // A whole number without an exponent can be too large as well: the limit lies near 1.8e308.
    QTest::newRow("400 digits") << "{\"a\":" + QByteArray(400, '9') + "}" << true;
    QTest::newRow("deep in a record") << jsonText("{'r':[{'syncId':'x','n':{'m':[1,1e400]}}]}") << true;
    QTest::newRow("at the root") << QByteArray("1e400") << true;
    QTest::newRow("largest double") << QByteArray("[1.7976931348623157e308]") << false;
    // 308 nines are just under 1e308 and still fit, so it is the value and not the count of digits
    // that decides.
    QTest::newRow("308 digits") << "[" + QByteArray(308, '9') + "]" << false;
    QTest::newRow("tiny") << QByteArray("[1e-400]") << false;
    // Zero times a power of ten is zero, so a large exponent alone is no reason for a mark.
    QTest::newRow("zero with a large exponent") << QByteArray("[0e999]") << false;
}

void TestServerJson::numbersBeyondADoubleAreMarked() {
    QFETCH(QByteArray, text);
    QFETCH(bool, marked);
    const OrderedJson decoded = decodeJsonValue(std::string_view(text.constData(), size_t(text.size())));
    QCOMPARE(holdsUnreadable(decoded), marked);
    if (!marked) return;
    // A lambda cannot name itself, so it is handed in as `self`, and the recursion needs the
    // return type written out. It gives the first mark in document order, going through r, its
    // record, n and m in the nested row. The pointer leads into `decoded`, which has to stay
    // alive.
    const auto deepest = [](const OrderedJson& v, auto& self) -> const OrderedJson* {
        if (isUnreadable(v)) return &v;
        if (v.is_structured())
            for (const OrderedJson& item : v)
                if (const OrderedJson* found = self(item, self)) return found;
        return nullptr;
    };
    const OrderedJson* mark = deepest(decoded, deepest);
    QVERIFY(mark);
    QCOMPARE(JsonRead::textOf(*mark), QString());
    // Being none of these kinds, the mark cannot pass for a sent value where a reader tests for a
    // number, a text, a list or an object.
    QVERIFY(!mark->is_number() && !mark->is_string() && !mark->is_structured());
}

void TestServerJson::lookups() {
    const Lookups defaults;
    QCOMPARE(Lookups::fromJson(OrderedJson::object()), defaults);
    QCOMPARE(defaults.currencies().size(), size_t(6));
    QCOMPARE(defaults.rateOf(QStringLiteral("KES")), 1.0);
    QCOMPARE(defaults.rateOf(QStringLiteral("USD")), 129.0);
    // Codes are matched by exact case, so "usd" is as unknown as "XYZ", and an unknown code has
    // the rate 1.
    QCOMPARE(defaults.rateOf(QStringLiteral("usd")), 1.0);
    QCOMPARE(defaults.rateOf(QStringLiteral("XYZ")), 1.0);
    // Each part falls back by itself. Wallet types without a name are dropped, which leaves Cash.
    // The budget periods are bare texts where objects are expected, so none remain and the
    // defaults stand in. A currency stays in the list even when its rate is negative or missing.
    const Lookups fromServer = Lookups::fromJson(j(R"({
        "walletTypes":[{"name":"Cash"},{"name":""},{}],
        "budgetPeriods":["Weekly"],
        "currencies":[{"code":"KES","base":1,"rate":2},{"code":"USD","rate":"129.5"},{"code":"BAD","rate":-5},{"code":"NR"}]})"));
    QCOMPARE(fromServer.walletTypes(), QStringList{QStringLiteral("Cash")});
    QCOMPARE(fromServer.budgetPeriods(), Lookups::defaultBudgetPeriods());
    QCOMPARE(fromServer.currencies().size(), size_t(4));
    // The 1 sent for `base` is a number, not true, so the flag stays unset.
    QVERIFY(!fromServer.currencies()[0].base);
    // A rate sent for KES is used as it is; the default of 1 is not forced on it.
    QCOMPARE(fromServer.rateOf(QStringLiteral("KES")), 2.0);
    QCOMPARE(fromServer.rateOf(QStringLiteral("USD")), 129.5);
    QCOMPARE(fromServer.rateOf(QStringLiteral("BAD")), 1.0);
    QCOMPARE(fromServer.currencies()[3].rate, 1.0);
    QCOMPARE(Lookups::fromJson(j(R"({"currencies":[]})")).currencies(), Lookups::defaultCurrencies());
    QCOMPARE(Lookups::fromJson(fromServer.toJson()), fromServer);
    QCOMPARE(Lookups::fromJson(defaults.toJson()), defaults);
    // Names are written as objects because that is the form fromJson reads: a list of bare texts
    // would come back as the defaults.
    QCOMPARE(QString::fromStdString(defaults.toJson()["walletTypes"][0].dump()), QStringLiteral(R"({"name":"Cash"})"));
}

void TestServerJson::me_data() {
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("firstName");
    QTest::newRow("blank") << "sun rise" << "Sun";
    QTest::newRow("dot") << "sun.rise" << "Sun";
    QTest::newRow("at") << "amina@x.com" << "Amina";
    QTest::newRow("leading underscore") << "_x" << "_x";
    QTest::newRow("empty") << "" << "";
}

void TestServerJson::me() {
    QFETCH(QString, displayName);
    QFETCH(QString, firstName);
    Me m;
    m.displayName = displayName;
    QCOMPARE(m.firstName(), firstName);

    // An empty answer still gives a usable user: KES as currency, active, with no roles and no
    // rights of an administrator.
    const Me empty = Me::fromJson(OrderedJson::object());
    QCOMPARE(empty.userName, QString());
    QCOMPARE(empty.baseCurrency, QStringLiteral("KES"));
    QVERIFY(empty.roles.isEmpty());
    QVERIFY(!empty.isAdministrator);
    QCOMPARE(empty.status, QStringLiteral("active"));
    QCOMPARE(Me::fromJson(j(R"({"UserName":"amina"})")).userName, QStringLiteral("amina"));
    // One flag is sent as a text and the other as a boolean. Both must come back from toJson with
    // the same meaning for the round trip to hold.
    const Me full = Me::fromJson(j(R"({"userName":"a","userOid":"u1","displayName":"A B","baseCurrency":"USD",
        "roles":["admin"],"isAdministrator":true,"mustChangePassword":"true","status":"locked"})"));
    QCOMPARE(Me::fromJson(full.toJson()), full);
    QVERIFY(full.mustChangePassword);
    QCOMPARE(QString::fromStdString(full.toJson().begin().key()), QStringLiteral("userName"));
}

// The text is the shortest that reads back as the same double. A whole number gets ".0" and so
// stays a double when read again; the exponent form has a sign only and no padding zeros, as in
// 1e+21 and 1e-7.
void TestServerJson::numberTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 129.0 << "129.0";
    QTest::newRow("fraction") << 0.1 << "0.1";
    QTest::newRow("negative") << -12.5 << "-12.5";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("large whole") << 100000.0 << "100000.0";
    QTest::newRow("exponent up") << 1e21 << "1e+21";
    QTest::newRow("exponent down") << 1e-7 << "1e-7";
    QTest::newRow("shortest") << 0.035 << "0.035";
}

void TestServerJson::numberTexts() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(doubleQText(value), text);
}

// Halves are judged by the decimal number as written, not by its binary value: 2.675 is stored
// slightly below the half, and rounding the stored value would give 2.67. 0.125 is stored exactly
// and goes up to 0.13, not to the even 0.12.
void TestServerJson::cents_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("2.675 up") << 2.675 << 2.68;
    QTest::newRow("-2.675 away from zero") << -2.675 << -2.68;
    QTest::newRow("1.005 up") << 1.005 << 1.01;
    QTest::newRow("half cent") << 0.125 << 0.13;
    QTest::newRow("just below half") << 2.67499 << 2.67;
    QTest::newRow("sum noise") << 0.1 + 0.2 << 0.3;
    QTest::newRow("large") << 123456789.125 << 123456789.13;
    QTest::newRow("whole") << 40.0 << 40.0;
}

void TestServerJson::cents() {
    QFETCH(double, value);
    QFETCH(double, rounded);
    // QCOMPARE allows doubles a relative difference of about 1e-12. For the large row that is near
    // 0.0001, so a result one cent off still fails.
    QCOMPARE(roundCents(value), rounded);
}

// A whole amount has no decimals and other amounts have exactly two, so 12.5 becomes "12.50".
// Thousands are not separated.
void TestServerJson::plainAmounts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("1500") << 1500.0 << "1500";
    QTest::newRow("12.5") << 12.5 << "12.50";
    QTest::newRow("0.1") << 0.1 << "0.10";
    QTest::newRow("3") << 3.0 << "3";
    QTest::newRow("-7.25") << -7.25 << "-7.25";
    QTest::newRow("no grouping") << 1234567.5 << "1234567.50";
}

void TestServerJson::plainAmounts() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(plainAmount(value), text);
}

// Makes a main with a QCoreApplication, so the tests run without a display. The moc output is
// included after it because a class with Q_OBJECT in a source file must be defined before that
// code.
QTEST_GUILESS_MAIN(TestServerJson)
#include "test_server_json.moc"
