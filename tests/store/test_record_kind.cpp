// A row's kind: the exact text back from either way in, for the kinds this app knows and for any other text
// a server or a file may bring; equality between the ways in, with a QString and across copies and moves.

#include "data/local/record_kind.h"
#include "data/models/kind.h"
#include "zero_bytes.h"

#include <QTest>
#include <string>
#include <utility>

using namespace elmaro;

namespace {

// The view borrows the array's memory, so the array must outlive every use of it. Passing the size
// keeps a zero byte inside the text from ending it early.
std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

} // namespace

// Qt Test finds the private slots through the meta-object. The class sits in a .cpp, so its moc
// output must be included at the end of the file.
class TestRecordKind : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its _data slot by name, calls the _data slot first, then runs the
    // test once per row.
    void keepsTheExactText_data();
    void keepsTheExactText();
    void knownKindsAreShared();
    void differentTextsDiffer_data();
    void differentTextsDiffer();
    void copiesAndMovesKeepTheText();
};

void TestRecordKind::keepsTheExactText_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("empty") << QByteArray();
    for (const QString& kind : Kind::all()) QTest::newRow(qPrintable(kind)) << kind.toUtf8();
    QTest::newRow("unknown") << QByteArray("attachments");
    QTest::newRow("a known kind in capitals") << QByteArray("Wallets");
    QTest::newRow("a known kind with a space") << QByteArray("wallets ");
    QTest::newRow("a prefix of a known kind") << QByteArray("wallet");
    QTest::newRow("a known kind and more") << QByteArray("transactionsArchive");
    QTest::newRow("not ASCII") << QByteArray("caf\u00e9s");
    QTest::newRow("known length, not ASCII") << QByteArray("wallet\u00e9"); // 7 bytes, like "wallets"
    QTest::newRow("outside the basic plane") << QByteArray("\U0001F600");
    // The length is needed: 8 is the seven letters plus the zero. Without it the constructor would
    // stop at the zero and this row would test plain "wallets" again.
    QTest::newRow("a zero byte inside") << QByteArray("wallets\0", 8);
    QTest::newRow("long") << QByteArray(300, 'k');
}

void TestRecordKind::keepsTheExactText() {
    QFETCH(QByteArray, utf8);
    // Decoding replaces malformed sequences, so a row must be valid UTF-8 for the byte comparisons
    // below to hold.
    const QString text = QString::fromUtf8(utf8);
    const RecordKind fromFile = RecordKind::fromUtf8(viewOf(utf8));
    const RecordKind fromText = text;
    // Pointers, so the checks run on the two objects themselves and not on copies of them.
    for (const RecordKind* kind : {&fromFile, &fromText}) {
        QCOMPARE(kind->text(), text);
        const QString& asText = *kind;
        QCOMPARE(asText, text);
        QCOMPARE(kind->toUtf8(), utf8);
        QCOMPARE(kind->toStdString(), utf8.toStdString());
        QCOMPARE(kind->isEmpty(), utf8.isEmpty());
        QVERIFY(*kind == text);
        QVERIFY(text == *kind);
        QVERIFY(!(*kind != text));
    }
    QVERIFY(fromFile == fromText);
    QVERIFY(!(fromFile != fromText));
    // Compares the two lookups with each other and not with a fixed index, so the check suits
    // known and unknown texts alike.
    QCOMPARE(Kind::indexOf(fromFile), Kind::indexOf(text));
}

void TestRecordKind::knownKindsAreShared() {
    // Every row of a known kind points at the one text, whichever way it came in.
    for (const QString& kind : Kind::all()) {
        // QString(data, size) copies the characters. Equal addresses below therefore can't come
        // from QString's own implicit sharing.
        const RecordKind fromText = QString(kind.data(), kind.size()); // a copy of its own, not shared
        // The toUtf8() temporary lives until the end of this statement, so the viewed bytes are
        // gone when the comparisons run.
        const RecordKind fromFile = RecordKind::fromUtf8(viewOf(kind.toUtf8()));
        QCOMPARE(&fromText.text(), &fromFile.text());
        QCOMPARE(fromText.text().constData(), fromFile.text().constData());
    }
    const RecordKind other = QStringLiteral("attachments");
    const RecordKind copy = other;
    // Compares the addresses of the QString objects, not of their characters, which implicit
    // sharing may leave common to both.
    QVERIFY(&copy.text() != &other.text()); // a held text is the row's own
}

void TestRecordKind::differentTextsDiffer_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::newRow("empty and known") << QByteArray() << QByteArray("wallets");
    QTest::newRow("empty and unknown") << QByteArray() << QByteArray("attachments");
    QTest::newRow("two known") << QByteArray("goals") << QByteArray("debts");
    QTest::newRow("known and unknown") << QByteArray("wallets") << QByteArray("Wallets");
    QTest::newRow("two unknown") << QByteArray("attachments") << QByteArray("attachment");
    // Both decode to five characters, so a comparison of lengths alone would not tell them apart.
    QTest::newRow("accent") << QByteArray("cafes") << QByteArray("caf\u00e9s");
}

void TestRecordKind::differentTextsDiffer() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    // One side comes in as bytes and the other as text, so each comparison also crosses the two
    // ways in.
    const RecordKind kindA = RecordKind::fromUtf8(viewOf(a));
    const RecordKind kindB = QString::fromUtf8(b);
    QVERIFY(kindA != kindB);
    QVERIFY(kindB != kindA);
    QVERIFY(kindA != QString::fromUtf8(b));
    QVERIFY(QString::fromUtf8(a) != kindB);
    QVERIFY(!(kindA == kindB));
}

void TestRecordKind::copiesAndMovesKeepTheText() {
    const QString unknown = QStringLiteral("attachments");
    const QString otherUnknown = QStringLiteral("caf\u00e9s");

    RecordKind held = unknown;
    RecordKind known = Kind::wallets;
    RecordKind copy = held;
    QCOMPARE(copy.text(), unknown);
    QVERIFY(copy == held);
    copy = known; // a held text replaced by a known one
    QCOMPARE(copy.text(), Kind::wallets);
    copy = held; // and back
    QCOMPARE(copy.text(), unknown);
    // Self-assignment: an operator that let go of its own text before reading the source would
    // lose it here.
    const RecordKind& self = copy;
    copy = self;
    QCOMPARE(copy.text(), unknown);

    RecordKind moved = std::move(copy);
    QCOMPARE(moved.text(), unknown);
    QVERIFY(test::zeroBytes(copy));
    QVERIFY(copy.isEmpty()); // a moved-from kind is empty and usable
    QCOMPARE(copy.text(), QString());
    copy = otherUnknown;
    QCOMPARE(copy.text(), otherUnknown);
    // Here the target already holds "attachments", so the move has to replace a text, unlike the
    // move construction above.
    moved = std::move(copy);
    QCOMPARE(moved.text(), otherUnknown);
    QVERIFY(test::zeroBytes(copy));
    // A known kind must leave its source empty too, although its text is shared.
    moved = std::move(known);
    QCOMPARE(moved.text(), Kind::wallets);
    QVERIFY(test::zeroBytes(known));
    // The source of the earlier copies must be untouched by everything done to them since.
    QCOMPARE(held.text(), unknown);
}

QTEST_GUILESS_MAIN(TestRecordKind)

#include "test_record_kind.moc"
