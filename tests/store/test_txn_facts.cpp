// A transaction's list facts, packed: each record's ids, flag, note and code read back as the record holds
// them, however the facts keep them (pooled, viewed in the record, kept of their own), while the ids' pool
// has room and once it is full.

#include "data/store/txn_facts.h"

#include <QTest>
#include <optional>
#include <string>

using namespace elmaro;

namespace {
using Tag = TxnFacts::Tag;

// Every "$" of a case's text is the run's mark, so the ids of the run past the pool's bound are new to it.
std::string marked(QByteArray text, char mark) {
    return text.replace('$', mark).toStdString();
}

Record recordOf(const std::string& json) {
    std::string error;
    std::optional<Record> r = Record::parse(json, &error);
    if (!r) qFatal("not a record: %s", error.c_str());
    return *r;
}

// Fills the ids' pool for the rest of the process.
void fillThePool() {
    static bool full = false;
    for (std::uint32_t n = 0; !full; ++n) {
        full = FactId::offer("filler-" + std::to_string(n)) == 0;
        if (n > FactId::kMostPooled) qFatal("the pool takes more ids than its bound");
    }
}
} // namespace

class TestTxnFacts : public QObject {
    Q_OBJECT
private slots:
    void readsWhatTheRecordHolds_data();
    void readsWhatTheRecordHolds();
};

void TestTxnFacts::readsWhatTheRecordHolds_data() {
    using B = QByteArray;
    QTest::addColumn<bool>("poolFull");
    QTest::addColumn<B>("json");
    QTest::addColumn<B>("wallet");
    QTest::addColumn<B>("category");
    QTest::addColumn<B>("note"); // as the search sees it
    QTest::addColumn<B>("code");
    QTest::addColumn<bool>("excluded");
    QTest::addColumn<B>("event");
    QTest::addColumn<B>("person");
    QTest::addColumn<B>("recurring");
    const B l(100, 'l'), lv(int(FactId::kLongestView) + 1, 'v');
    for (const bool full : {false, true}) {
        const char* run = full ? "past the pool's bound: " : "";
        const auto row = [&](const char* name) { return &QTest::newRow((std::string(run) + name).c_str()); };
        *row("plain")
            << full
            << B(R"({"walletSyncId":"w-$","categorySyncId":"c-$","note":"Lunch at Java","code":"QX12AB",)"
                 R"("excludeFromReport":true,"eventSyncId":"e-$","personSyncId":"p-$",)"
                 R"("recurringSyncId":"r-$"})")
            << B("w-$") << B("c-$") << B("Lunch at Java") << B("QX12AB") << true << B("e-$") << B("p-$")
            << B("r-$");
        *row("escapes") << full
                        << B(R"({"walletSyncId":"w\u002d$","categorySyncId":"c\"$","note":"Line\none \"q\"",)"
                             R"("code":"A\/B","eventSyncId":"e\t$","personSyncId":"p\\$"})")
                        << B("w-$") << B("c\"$") << B("Line\none \"q\"") << B("A/B") << false << B("e\t$")
                        << B("p\\$") << B();
        *row("not ASCII, lower-cased")
            << full
            << B(R"({"walletSyncId":"wé$","note":"ÉCOLE Café","code":"Ω\u00c9","recurringSyncId":"rÉ$",)"
                 R"("excludeFromReport":"1"})")
            << B("wé$") << B() << B("école café") << B("ωé") << true << B() << B() << B("rÉ$");
        *row("missing and null") << full << B(R"({"note":null,"eventSyncId":null,"excludeFromReport":false})")
                                 << B() << B() << B() << B() << false << B() << B() << B();
        *row("empty texts")
            << full << B(R"({"walletSyncId":"","note":"","code":"","eventSyncId":"","personSyncId":""})")
            << B() << B() << B() << B() << false << B() << B() << B();
        // The run's mark is a digit here, so the numbers are new to the pool past its bound too.
        *row("numbers for texts") << full
                                  << B(R"({"walletSyncId":12$,"categorySyncId":true,"note":42,"code":-1.5,)"
                                       R"("eventSyncId":7$,"personSyncId":3.$,"recurringSyncId":{"a":$}})")
                                  << B("12$") << B("true") << B("42") << B("-1.5") << false << B("7$")
                                  << B("3.$") << B(R"({"a":$})");
        *row("long ids") << full
                         << B(R"({"walletSyncId":")" + l + R"($","categorySyncId":")" + lv +
                              R"($","eventSyncId":")" + l + R"($","personSyncId":")" + l +
                              R"(\n$","note":")" + lv + R"("})")
                         << l + "$" << lv + "$" << lv << B() << false << l + "$" << l + "\n$" << B();
        // Short texts written after a long one: further into the record than their word can say.
        *row("texts far into a long record")
            << full << B(R"({"location":")" + B(70000, 'x') + R"(","note":"Lunch at Java","code":"QX12AB"})")
            << B() << B() << B("Lunch at Java") << B("QX12AB") << false << B() << B() << B();
        // Past the size a searched text's word holds: as written, and lower-cased.
        const B longNote(70000, 'N'), longCode = B("\xc3\x89").repeated(40000);
        *row("long note and code") << full
                                   << B(R"({"note":")" + longNote + R"(","code":")" + longCode + R"("})")
                                   << B() << B() << longNote << B("\xc3\xa9").repeated(40000) << false << B()
                                   << B() << B();
    }
}

void TestTxnFacts::readsWhatTheRecordHolds() {
    QFETCH(bool, poolFull);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, wallet);
    QFETCH(QByteArray, category);
    QFETCH(QByteArray, note);
    QFETCH(QByteArray, code);
    QFETCH(bool, excluded);
    QFETCH(QByteArray, event);
    QFETCH(QByteArray, person);
    QFETCH(QByteArray, recurring);
    if (poolFull) fillThePool();
    const char mark = poolFull ? '2' : '1';
    const Record record = recordOf(marked(json, mark));
    // Copies share what the facts keep, and keep it once the facts they were made from are gone; facts
    // assigned over give up what they kept before.
    auto first = std::make_optional(TxnFacts::of(record, 0));
    const TxnFacts read = *first;
    const TxnFacts copy = read;
    TxnFacts taken = TxnFacts(*first);
    const TxnFacts moved = std::move(taken);
    const Record other = recordOf(R"({"walletSyncId":"w\u002dother","note":"ÉCOLE","code":"x"})");
    TxnFacts assigned = TxnFacts::of(other, 0), moveAssigned = TxnFacts::of(other, 0);
    assigned = *first;
    moveAssigned = TxnFacts(*first);
    first.reset();
    // Pooled: an id of at most 64 bytes, unless it is new to a full pool.
    const auto poolable = [&](const std::string& id) {
        return !id.empty() && id.size() <= 64 && !(poolFull && id.find(mark) != std::string::npos);
    };
    const std::initializer_list<const TxnFacts*> all = {&read, &copy, &moved, &assigned, &moveAssigned};
    for (const TxnFacts* f : all) {
        for (const auto& [column, got] :
             {std::pair{&wallet, f->walletId()}, std::pair{&category, f->categoryId()}}) {
            const std::string want = marked(*column, mark);
            QCOMPARE(got.view(), std::string_view(want));
            QCOMPARE(got.hash(), std::hash<std::string_view>()(want));
            QCOMPARE(got.empty(), want.empty());
            QCOMPARE(got.pooled(), poolable(want));
        }
        QCOMPARE(f->walletNumber(), f->walletId().number());
        QCOMPARE(f->categoryNumber(), f->categoryId().number());
        // Keys: one for every copy, none for an absent id, and a pool number exactly for a pooled id.
        QCOMPARE(f->walletKey(), read.walletKey());
        QCOMPARE(f->categoryKey(), read.categoryKey());
        QCOMPARE(f->walletKey() == 0, wallet.isEmpty());
        QCOMPARE(f->walletKey() <= FactId::kMostPooled, wallet.isEmpty() || f->walletId().pooled());
        QCOMPARE(f->noteText(record), std::string_view(note.toStdString()));
        QCOMPARE(f->codeText(record), std::string_view(code.toStdString()));
        QCOMPARE(f->excludeFromReport(), excluded);
        for (const auto& [column, t] : {std::pair{&event, Tag::Event}, std::pair{&person, Tag::Person},
                                        std::pair{&recurring, Tag::Recurring}}) {
            const std::string want = marked(*column, mark);
            QCOMPARE(f->has(t), !want.empty());
            QCOMPARE(f->hashOf(t, record), TxnFacts::idHash(want));
            QCOMPARE(f->mayBe(t, TxnFacts::Wanted(want)), !want.empty());
            // Another id is told apart without the record wherever the pool holds one of the two.
            const std::string other = want + "-other";
            if (poolable(want)) QVERIFY(!f->mayBe(t, TxnFacts::Wanted(other)));
            QVERIFY(!f->mayBe(t, TxnFacts::Wanted(std::string_view())));
        }
    }
}

QTEST_APPLESS_MAIN(TestTxnFacts)
#include "test_txn_facts.moc"
