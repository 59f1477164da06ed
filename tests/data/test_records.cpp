// The record map and the typed views: tolerant readers, defaults, and keys that survive load, edit and save.

#include "core/json/json_read.h"
#include "data/models/kind.h"
#include "data/models/lookups.h"
#include "data/models/me.h"
#include "core/json/record.h"
#include "core/json/record_packing.h"
#include "core/memory/large_blocks.h"
#include "data/models/views.h"
#include "fixed_clock.h"
#include "json_text.h"

#include <QTest>
#include <algorithm>
#include <cmath>

using namespace elmaro;
using elmaro::test::jsonText;

namespace {
Record rec(const char* json) {
    auto r = Record::parse(json);
    if (!r) qFatal("bad fixture %s", json);
    return *r;
}
} // namespace

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    void recordKeepsTextExactly();
    void recordRejectsNonObjects_data();
    void recordRejectsNonObjects();
    void unknownKeysSurviveEdit();
    void duplicateKeysLastWins();
    void severalKeysInOnePass();
    void oneStringReplacedInPlace_data();
    void oneStringReplacedInPlace();
    void syncIdForms_data();
    void syncIdForms();
    void arenaRecordsOutliveTheirArena_data();
    void arenaRecordsOutliveTheirArena();
    void numberKinds_data();
    void numberKinds();
    void packedAndKeptTextsReadAlike_data();
    void packedAndKeptTextsReadAlike();
    void sharedValuesAreOneView();
    void placedTextsGiveTheirSlabsBack();
    void sharedStoreKeepsValuesThatRepeat();
};

void TestRecords::recordKeepsTextExactly() {
    const char* text = R"({"syncId":"a1","amount":129.0,"count":5,"big":12345678901234,"x":{"n":[1,2.50]},"zz":null})";
    const Record r = rec(text);
    QCOMPARE(r.jsonText(), std::string_view(text));
    QCOMPARE(r.field("amount").type, JsonField::Type::Double);
    QCOMPARE(r.field("count").type, JsonField::Type::Int);
    QCOMPARE(r.field("big").integer, 12345678901234LL);
    QCOMPARE(r.field("x").type, JsonField::Type::Object);
    QCOMPARE(r.field("zz").type, JsonField::Type::Null);
    QCOMPARE(r.field("nope").type, JsonField::Type::Absent);
    // An edit round trip keeps order and number kinds.
    const Record back = Record::fromJson(r.toJson());
    QCOMPARE(back.jsonText(), std::string_view(R"({"syncId":"a1","amount":129.0,"count":5,"big":12345678901234,"x":{"n":[1,2.5]},"zz":null})"));
}

void TestRecords::recordRejectsNonObjects_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("array") << QByteArray("[1,2]");
    QTest::newRow("number") << QByteArray("42");
    QTest::newRow("broken") << QByteArray("{\"a\":");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("bad utf8") << QByteArray("{\"a\":\"\xff\"}");
}

void TestRecords::recordRejectsNonObjects() {
    QFETCH(QByteArray, text);
    std::string error;
    QVERIFY(!Record::parse(std::string_view(text.constData(), text.size()), &error));
    QVERIFY(!error.empty());
}

void TestRecords::unknownKeysSurviveEdit() {
    const Record loaded = rec(R"({"syncId":"t1","future":{"deep":[1,"two"]},"amount":-50,"serverOnly":7.0})");
    OrderedJson copy = loaded.toJson();
    copy["amount"] = -75.5;
    copy["note"] = "Lunch";
    const Record saved = Record::fromJson(copy);
    QCOMPARE(saved.jsonText(), std::string_view(R"({"syncId":"t1","future":{"deep":[1,"two"]},"amount":-75.5,"serverOnly":7.0,"note":"Lunch"})"));
    QCOMPARE(Txn(saved).amount(), -75.5);
    QCOMPARE(saved.syncId(), std::string_view("t1"));
}

void TestRecords::duplicateKeysLastWins() {
    // Reading, the id and an edit copy must agree on one value.
    const Record r = rec(R"({"syncId":"a","amount":1,"syncId":"b","amount":2.5})");
    QCOMPARE(r.syncIdString(), QStringLiteral("b"));
    QCOMPARE(Txn(r).amount(), 2.5);
    QCOMPARE(r.jsonText(), std::string_view(R"({"syncId":"b","amount":2.5})"));
    QCOMPARE(Record::fromJson(r.toJson()), r);

    // The last id is no plain string of the text (a number, an escape): the record keeps the one form.
    const Record number = rec(R"({"syncId":"t2","syncId":5})");
    QCOMPARE(number.jsonText(), std::string_view(R"({"syncId":5})"));
    QCOMPARE(number.syncIdString(), QStringLiteral("5"));
    const Record escaped = rec(R"({"syncId":"a","note":"x","syncId":"\u0062"})");
    QCOMPARE(escaped.jsonText(), std::string_view(R"({"syncId":"\u0062","note":"x"})"));
    QCOMPARE(escaped.syncIdString(), QStringLiteral("b"));
}

void TestRecords::severalKeysInOnePass() {
    const Record r = rec(R"({"date":"2025-03-07T10:00:00","walletSyncId":"w\u0031","amount":-5,"x":{"amount":9},"categorySyncId":"c1"})");
    const std::string_view keys[] = {"amount", "categorySyncId", "walletSyncId", "missing"};
    JsonField out[4];
    r.fields(keys, out);
    QCOMPARE(out[0].number, -5.0);
    QCOMPARE(out[1].text, std::string("c1"));
    QCOMPARE(out[2].text, std::string("w1"));
    QVERIFY(out[2].plain.empty()); // escaped in the text
    QCOMPARE(out[1].plain, std::string_view("c1"));
    JsonField again[4]; // a view of the record's own bytes: the same one each time
    r.fields(keys, again);
    QVERIFY(again[1].plain.data() == out[1].plain.data());
    QCOMPARE(out[3].type, JsonField::Type::Absent);
}

// An edit of one string value in the record's own text: every other byte stays, the id is found again,
// and a value that is no string, or a replacement that is no JSON, is refused (the caller edits a decoded
// copy then).
void TestRecords::oneStringReplacedInPlace_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected"); // empty: refused
    QTest::addColumn<QByteArray>("syncId");
    QTest::newRow("spacing and number forms kept") << QByteArray(R"({ "a":1.50, "p":"x1" ,"b":"y"})") << QByteArray("p")
                                                   << QByteArray("null") << QByteArray(R"({ "a":1.50, "p":null ,"b":"y"})")
                                                   << QByteArray();
    QTest::newRow("an empty text") << QByteArray(R"({"syncId":"s","u":""})") << QByteArray("u") << QByteArray(R"("now")")
                                   << QByteArray(R"({"syncId":"s","u":"now"})") << QByteArray("s");
    QTest::newRow("the id itself") << QByteArray(R"({"n":1,"syncId":"old","m":2})") << QByteArray("syncId")
                                   << QByteArray(R"("newer")") << QByteArray(R"({"n":1,"syncId":"newer","m":2})")
                                   << QByteArray("newer");
    QTest::newRow("escaped") << QByteArray(R"({"p":"x\u0031","q":"\"x\""})") << QByteArray("p") << QByteArray("null")
                             << QByteArray(R"({"p":null,"q":"\"x\""})") << QByteArray();
    QTest::newRow("a stamp") << QByteArray(R"({"syncId":"s","updatedAt":"2026-03-05T09:30:00","n":1})") << QByteArray("updatedAt")
                             << QByteArray(R"("2026-03-06T10:00:00")")
                             << QByteArray(R"({"syncId":"s","updatedAt":"2026-03-06T10:00:00","n":1})") << QByteArray("s");
    QTest::newRow("not a string") << QByteArray(R"({"p":12})") << QByteArray("p") << QByteArray("null") << QByteArray()
                                  << QByteArray();
    QTest::newRow("absent") << QByteArray(R"({"q":"x"})") << QByteArray("p") << QByteArray("null") << QByteArray()
                            << QByteArray();
    QTest::newRow("no JSON value") << QByteArray(R"({"p":"x","q":1})") << QByteArray("p") << QByteArray("nul")
                                   << QByteArray() << QByteArray();
}

void TestRecords::oneStringReplacedInPlace() {
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, syncId);
    const Record r = rec(json.constData());
    const auto edited = r.withStringReplaced(key.toStdString(), value.toStdString());
    QCOMPARE(edited.has_value(), !expected.isEmpty());
    if (!edited) return;
    QCOMPARE(edited->jsonText(), std::string_view(expected.constData(), size_t(expected.size())));
    QCOMPARE(edited->syncId(), std::string_view(syncId.constData(), size_t(syncId.size())));
    QCOMPARE(r.jsonText(), std::string_view(json.constData(), size_t(json.size()))); // the original untouched
}

void TestRecords::syncIdForms_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("syncId");
    QTest::newRow("plain") << QByteArray(R"({"syncId":"abc"})") << "abc";
    QTest::newRow("number") << QByteArray(R"({"syncId":42})") << "42";
    QTest::newRow("escaped") << QByteArray(R"({"syncId":"a\"b"})") << "a\"b";
    QTest::newRow("null") << QByteArray(R"({"syncId":null})") << "";
    QTest::newRow("absent") << QByteArray(R"({"name":"x"})") << "";
    QTest::newRow("nested only") << QByteArray(R"({"x":{"syncId":"inner"}})") << "";
}

void TestRecords::syncIdForms() {
    QFETCH(QByteArray, text);
    QFETCH(QString, syncId);
    const Record r = rec(text.constData());
    QCOMPARE(r.syncIdString(), syncId);
    QCOMPARE(Record::fromJson(r.toJson()).syncIdString(), syncId);
    RecordArena arena;
    QCOMPARE(arena.parse(text.toStdString())->syncIdString(), syncId);
}

// Records cut from one arena's slabs, among texts it refuses, with ids that need bytes of their own, keys
// given twice and one text larger than a slab: each keeps its own text and keys after the arena is gone,
// whichever of its neighbours were let go. Parsed one by one, or placed and read in parts on several threads
// while the placing goes on (each record handed back under its place's index, and shown to the readers'
// `also` where placed so), or given up while read.
void TestRecords::arenaRecordsOutliveTheirArena_data() {
    QTest::addColumn<bool>("placed");
    QTest::addColumn<bool>("givenUp"); // the arena goes while its readers still read, nothing handed over
    QTest::newRow("parsed one by one") << false << false;
    QTest::newRow("placed, read in parts") << true << false;
    QTest::newRow("placed, given up while read") << true << true;
}

void TestRecords::arenaRecordsOutliveTheirArena() {
    QFETCH(bool, placed);
    QFETCH(bool, givenUp);
    std::vector<std::string> texts;
    for (int i = 0; i < 30000; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 7) {
        case 0: texts.push_back(test::quoted("{'syncId':'a\\u0041" + n + "','n':" + n + "}")); break;
        case 1: texts.push_back(test::quoted("{'syncId':" + n + ",'n':" + n + ",'n':" + n + "}")); break;
        case 2: texts.push_back(test::quoted("{'syncId':")); break; // refused
        default: texts.push_back(test::quoted("{'syncId':'r" + n + "','note':'" + std::string(size_t(i % 300), 'x') + "','n':" + n + "}"));
        }
    }
    texts.push_back(test::quoted("{'syncId':'big','note':'" + std::string(size_t(5) << 20, 'y') + "','n':-1}"));
    std::vector<std::pair<size_t, Record>> kept;
    {
        // Declared before the arena: its reader threads write here until the arena is gone.
        std::vector<std::optional<Record>> read(texts.size());
        std::vector<std::string> errors(texts.size());
        std::vector<int> shown(texts.size(), 0);
        std::vector<std::string> shownIds(texts.size());
        RecordArena arena;
        if (placed) {
            // Every fifth text is read without being shown to `also`.
            arena.readAhead(givenUp ? 256 : 4000, [&](size_t i, const Record& r) {
                ++shown[i];
                shownIds[i] = std::string(r.syncId());
            });
            for (size_t i = 0; i < texts.size(); ++i) arena.place(texts[i], i % 5 != 4);
            if (givenUp) return;
            std::vector<int> handed(texts.size(), 0);
            arena.readPlaced([&](size_t i, std::optional<Record> r) {
                read[i] = std::move(r);
                ++handed[i];
            });
            QVERIFY(std::all_of(handed.begin(), handed.end(), [](int n) { return n == 1; }));
            for (size_t i = 0; i < texts.size(); ++i) {
                QCOMPARE(shown[i], read[i] && i % 5 != 4 ? 1 : 0);
                if (shown[i]) QCOMPARE(shownIds[i], std::string(read[i]->syncId()));
            }
        } else {
            for (size_t i = 0; i < texts.size(); ++i) read[i] = arena.parse(texts[i], &errors[i]);
        }
        std::vector<Record> dropped;
        for (size_t i = 0; i < texts.size(); ++i) {
            auto& r = read[i];
            QCOMPARE(r.has_value(), i % 7 != 2 || i + 1 == texts.size());
            if (!r) {
                if (!placed) QVERIFY(!errors[i].empty());
                continue;
            }
            if (i % 3 == 0)
                dropped.push_back(std::move(*r));
            else
                kept.emplace_back(i, *r);
        }
        read.clear();
    }
    for (const auto& [i, r] : kept) {
        const std::int64_t n = i + 1 == texts.size() ? -1 : std::int64_t(i);
        QCOMPARE(r.field("n").toInteger(0), n); // the last key, read up to the end of the text
        if (i % 7 == 1) {
            QCOMPARE(r.syncIdString(), QString::number(i)); // a key given twice: one form of the record only
        } else {
            QCOMPARE(std::string(r.jsonText()), texts[i]);
            if (i % 7 == 0) QCOMPARE(r.syncIdString(), QStringLiteral("aA") + QString::number(i));
        }
    }
}

// A number keeps its kind and its exact value: whole numbers within int64 are integers, the rest doubles.
void TestRecords::numberKinds_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<qint64>("whole");
    QTest::addColumn<double>("number");
    QTest::newRow("int64 max") << jsonText("{'n':9223372036854775807}") << true
                               << std::numeric_limits<qint64>::max() << 9223372036854775807.0;
    QTest::newRow("int64 min") << jsonText("{'n':-9223372036854775808}") << true
                               << std::numeric_limits<qint64>::min() << -9223372036854775808.0;
    QTest::newRow("past int64") << jsonText("{'n':9223372036854775808}") << false << qint64(0)
                                << 9223372036854775808.0;
    QTest::newRow("long fraction") << jsonText("{'n':0.50000000000000000000}") << false << qint64(0) << 0.5;
    QTest::newRow("long fraction 0.95") << jsonText("{'n':0.95000000000000000000}") << false << qint64(0) << 0.95;
    QTest::newRow("negative zero") << jsonText("{'n':-0.0}") << false << qint64(0) << -0.0;
    QTest::newRow("below the smallest double") << jsonText("{'n':1e-400}") << false << qint64(0) << 0.0;
}

void TestRecords::numberKinds() {
    QFETCH(QByteArray, text);
    QFETCH(bool, integer);
    QFETCH(qint64, whole);
    QFETCH(double, number);
    const Record r = rec(text.constData());
    const JsonField f = r.field("n");
    QCOMPARE(f.type, integer ? JsonField::Type::Int : JsonField::Type::Double);
    if (integer) QCOMPARE(f.integer, whole);
    QCOMPARE(f.number, number);
    QCOMPARE(f.toDouble(), number);
    // The same value through the one-pass reader of every key.
    double seen = -1;
    r.forEachField([&](std::string_view, const JsonField& v) { seen = v.number; });
    QCOMPARE(seen, number);
}

// The shared store takes only values that repeat: ids written into one record each (a transfer's, the ids
// of values seen once) take no place in it, however many come, and the wallets' and categories' ids that
// come after them are still shared. Once the store is full, a new value is written into each record, and
// every record still writes back byte for byte. (Last: the store is the program's.)
void TestRecords::sharedStoreKeepsValuesThatRepeat() {
    const auto packedSize = [](const std::string& text) {
        std::string packed;
        if (!packing::pack(text, packed)) qFatal("not packed: %s", text.c_str());
        std::string back;
        packing::unpack(packed, back);
        if (back != text) qFatal("written back otherwise: %s", text.c_str());
        return packed.size();
    };
    const auto idOf = [](const char* prefix, int n) {
        char id[40];
        std::snprintf(id, sizeof id, "%s%08d-6f9c-4162-abdc-3b70995a48d0", prefix, n);
        return std::string(id);
    };
    const std::size_t before = packing::sharedValues();
    for (int i = 0; i < 30000; ++i) {
        const std::string transfer = idOf("7", i);
        packedSize("{\"syncId\":\"" + idOf("a", i) + "\",\"transferSyncId\":\"" + transfer + "\"}");
        packedSize("{\"syncId\":\"" + idOf("b", i) + "\",\"transferSyncId\":\"" + transfer + "\"}");
        packedSize("{\"syncId\":\"" + idOf("c", i) + "\",\"categorySyncId\":\"" + idOf("9", i) + "\"}");
    }
    QCOMPARE(packing::sharedValues(), before);
    // A wallet's id is shared from its second record on: the packed form holds three bytes for it.
    const std::string wallet = idOf("5", 1);
    const std::size_t once = packedSize("{\"syncId\":\"x\",\"walletSyncId\":\"" + wallet + "\"}");
    const std::size_t twice = packedSize("{\"syncId\":\"x\",\"walletSyncId\":\"" + wallet + "\"}");
    QCOMPARE(once - twice, wallet.size() + 1 - 3);
    QCOMPARE(packing::sharedValues(), before + 1);

    // Filled up: new values are written into each record, and the shared ones stay shared.
    for (int i = 0; packing::sharedValues() < packing::sharedValuesAtMost(); ++i) {
        const std::string text = "{\"syncId\":\"y\",\"categorySyncId\":\"" + idOf("4", i) + "\"}";
        packedSize(text);
        packedSize(text);
        QVERIFY(i < 100000);
    }
    const std::string late = "{\"syncId\":\"z\",\"walletSyncId\":\"" + idOf("3", 0) + "\"}";
    QCOMPARE(packedSize(late), packedSize(late));
    QCOMPARE(packedSize(late), once);
    QCOMPARE(packedSize("{\"syncId\":\"x\",\"walletSyncId\":\"" + wallet + "\"}"), twice);
    QCOMPARE(packing::sharedValues(), packing::sharedValuesAtMost());
    const Record r = rec(late.c_str());
    QCOMPARE(r.jsonText(), std::string_view(late));
    QCOMPARE(r.field("walletSyncId").str(), std::string_view(idOf("3", 0)));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"

// Most texts are held packed; the rest as they are. Whichever form holds a text, it writes back byte for
// byte, and every reader sees the same values: each text here is read beside its twin with a space after
// the opening brace, which is always kept as it is.
void TestRecords::packedAndKeptTextsReadAlike_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("packs");
    QTest::newRow("a transaction") << jsonText("{'syncId':'00004632-6f9c-4162-abdc-3b70995a48d0','amount':-4634.21,"
                                               "'date':'2025-09-12T02:45:14','categorySyncId':'7c6eaffe-8ede-4c72-bdfc-"
                                               "36414b7ec56f','walletSyncId':'038d3e37-b4d0-48c6-990f-cd179cebe73e',"
                                               "'note':'Salary','excludeFromReport':false,'updatedAt':'2026-11-30T09:16:53'}")
                                   << true;
    QTest::newRow("every kind of value") << jsonText("{'syncId':'s','n':12,'d':1.50,'e':-2.5e-3,'t':true,'f':false,'z':null,"
                                                     "'s':'','u':'Ksh 1,000 · café','a':[1, 'x\\n', {'k': 2}],'o':{ 'p':[] }}")
                                         << true;
    QTest::newRow("keys nobody here writes") << jsonText("{'x-y':1,'':'empty key','Amount':'2','syncId':null}") << true;
    QTest::newRow("empty object") << QByteArray("{}") << true;
    QTest::newRow("long values") << QByteArray("{\"note\":\"" + QByteArray(300, 'n') + "\",\"n\":" + "0." + QByteArray(68, '5') + "}")
                                 << true;
    QTest::newRow("a shared value given twice") << jsonText("{'syncId':'t','fromWalletSyncId':'wallet-1','toWalletSyncId':"
                                                            "'wallet-1','walletSyncId':'wallet-2'}")
                                                << true;
    QTest::newRow("an escaped string") << jsonText("{'syncId':'s','note':'say \\'hi\\''}") << false;
    QTest::newRow("an escaped key") << jsonText("{'syncId':'s','n\\u0031':1}") << false;
    QTest::newRow("spaces between members") << jsonText("{'syncId':'s', 'n':1}") << false;
    QTest::newRow("a number as the id") << jsonText("{'syncId':42,'n':1}") << false;
    QTest::newRow("a list as the id") << jsonText("{'syncId':[1],'n':1}") << false;
}

void TestRecords::packedAndKeptTextsReadAlike() {
    QFETCH(QByteArray, text);
    QFETCH(bool, packs);
    const std::string json = text.toStdString();
    std::string packed;
    QCOMPARE(packing::pack(json, packed), packs);
    if (packs) QVERIFY(packed.size() < json.size() || json == "{}");

    const Record r = rec(json.c_str());
    const std::string spaced = "{ " + json.substr(1);
    const Record kept = rec(spaced.c_str());
    QVERIFY(!packing::pack(spaced, packed));
    QCOMPARE(r.jsonText(), json);
    QCOMPARE(QByteArray(r.textBytes()), text);
    QCOMPARE(Record::fromJson(r.toJson()), Record::fromJson(kept.toJson()));
    QCOMPARE(r.syncId(), kept.syncId());
    QCOMPARE(r.syncIdInText(), kept.syncIdInText());
    QCOMPARE(r.isEmpty(), kept.isEmpty());
    QVERIFY(r == *Record::parse(json) && !(r == kept));

    // A string is a view where its bytes stand in the record, a copy where they do not (an escaped one,
    // a packed stamp): either way the same text.
    const auto same = [](const JsonField& a, const JsonField& b) {
        return a.type == b.type && a.boolean == b.boolean && a.integer == b.integer &&
               (a.number == b.number || (std::isnan(a.number) && std::isnan(b.number))) && a.str() == b.str() &&
               (a.type == JsonField::Type::String || a.text == b.text);
    };
    std::vector<std::string> keys;
    std::vector<JsonField> each;
    r.forEachField([&](std::string_view key, const JsonField& f) {
        keys.emplace_back(key);
        each.push_back(f);
    });
    size_t k = 0;
    kept.forEachField([&](std::string_view key, const JsonField& f) {
        QVERIFY(k < keys.size());
        QCOMPARE(std::string(key), keys[k]);
        QVERIFY(same(f, each[k]));
        ++k;
    });
    QCOMPARE(k, keys.size());
    keys.push_back("missing");
    std::vector<std::string_view> asked(keys.begin(), keys.end());
    std::vector<JsonField> a(asked.size()), b(asked.size()), va(asked.size()), vb(asked.size());
    r.fields(asked, a);
    kept.fields(asked, b);
    r.fieldViews(asked, va);
    kept.fieldViews(asked, vb);
    for (size_t i = 0; i < asked.size(); ++i) {
        QVERIFY2(same(a[i], b[i]), keys[i].c_str());
        QVERIFY2(same(va[i], vb[i]), keys[i].c_str());
        QVERIFY2(same(r.field(asked[i]), kept.field(asked[i])), keys[i].c_str());
        QCOMPARE(r.has(asked[i]), kept.has(asked[i]));
        // An edit of one string where it stands gives the same text from either form.
        const auto edited = r.withStringReplaced(asked[i], "\"new\"");
        const auto editedKept = kept.withStringReplaced(asked[i], "\"new\"");
        QCOMPARE(edited.has_value(), editedKept.has_value());
        if (edited) QCOMPARE("{ " + edited->jsonText().substr(1), editedKept->jsonText());
    }
}

// A value kept once for the whole program is one view in every record that holds it, and a note a view of
// the record's own bytes; an edit of a value a record holds twice changes the one asked for.
void TestRecords::sharedValuesAreOneView() {
    // A value is shared from its second sighting on.
    const Record first = rec(R"({"syncId":"f","walletSyncId":"wallet-one"})");
    const Record a = rec(R"({"syncId":"a","walletSyncId":"wallet-one","note":"same","date":"2026-03-05T09:30:00"})");
    const Record b = rec(R"({"syncId":"b","walletSyncId":"wallet-one","note":"same","date":"2026-03-05T09:30:00"})");
    const std::string_view keys[] = {"walletSyncId", "note", "date"};
    JsonField fa[3], fb[3], again[3];
    a.fieldViews(keys, fa);
    b.fieldViews(keys, fb);
    a.fieldViews(keys, again);
    QVERIFY(fa[0].plain.data() == fb[0].plain.data());
    QVERIFY(first.field("walletSyncId").plain.data() != fa[0].plain.data());
    QVERIFY(!fa[1].plain.empty() && fa[1].plain.data() != fb[1].plain.data());
    QVERIFY(again[1].plain.data() == fa[1].plain.data());
    QCOMPARE(fa[2].str(), std::string_view("2026-03-05T09:30:00")); // a stamp: written out for each read

    const Record t = rec(R"({"syncId":"t","fromWalletSyncId":"wallet-one","toWalletSyncId":"wallet-one"})");
    const auto edited = t.withStringReplaced("toWalletSyncId", R"("wallet-two")");
    QVERIFY(edited);
    QCOMPARE(edited->jsonText(), std::string(R"({"syncId":"t","fromWalletSyncId":"wallet-one","toWalletSyncId":"wallet-two"})"));
    const auto from = t.withStringReplaced("fromWalletSyncId", "null");
    QVERIFY(from);
    QCOMPARE(from->jsonText(), std::string(R"({"syncId":"t","fromWalletSyncId":null,"toWalletSyncId":"wallet-one"})"));
}

// The texts of a load are placed into slabs as they come and read into slabs of the readers' own: once read,
// the placed slabs go, and what stays is about the records' packed size.
void TestRecords::placedTextsGiveTheirSlabsBack() {
    const size_t before = largemem::mappedBytes();
    size_t textBytes = 0;
    std::vector<Record> records;
    {
        RecordArena arena;
        arena.readAhead(2048, {}, 60000);
        for (int i = 0; i < 60000; ++i) {
            const std::string n = std::to_string(i);
            const std::string text = test::quoted(
                "{'syncId':'0000" + n + "-6f9c-4162-abdc-3b70995a48d0','amount':-" + n + ".21,'date':'2025-09-12T02:45:14',"
                "'categorySyncId':'7c6eaffe-8ede-4c72-bdfc-36414b7ec56f','walletSyncId':'038d3e37-b4d0-48c6-990f-cd179cebe73e',"
                "'note':'Salary','excludeFromReport':false,'updatedAt':'2026-11-30T09:16:53'}");
            textBytes += text.size();
            arena.place(text, false);
        }
        records.resize(60000);
        arena.readPlaced([&](size_t i, std::optional<Record> r) { records[i] = std::move(*r); });
    }
    const size_t held = largemem::mappedBytes() - before;
    QVERIFY2(held < textBytes * 6 / 10, qPrintable(QStringLiteral("%1 held for %2 of text").arg(held).arg(textBytes)));
    QCOMPARE(records[59999].field("amount").toDouble(), -59999.21);
    QCOMPARE(records[12].syncIdString(), QStringLiteral("000012-6f9c-4162-abdc-3b70995a48d0"));
}
