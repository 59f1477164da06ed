// A row's stamp: the exact text back from either way in, on both sides of the inline limit; equality between
// the two ways in and with a QString; copies and moves between inline and held texts.

#include "data/local/record_stamp.h"

#include <QTest>
#include <string>
#include <utility>

using namespace elmaro;

namespace {

QByteArray ascii(int length) {
    QByteArray out = "2026-03-01T10:00:00.123456789+03:00:00";
    while (out.size() < length) out.append('x');
    return out.left(length);
}

std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

} // namespace

class TestRecordStamp : public QObject {
    Q_OBJECT

private slots:
    void keepsTheExactText_data();
    void keepsTheExactText();
    void differentTextsDiffer_data();
    void differentTextsDiffer();
    void copiesAndMovesKeepTheText();
};

void TestRecordStamp::keepsTheExactText_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain") << QByteArray("2026-03-01T10:00:00");
    QTest::newRow("fraction and zone") << QByteArray("2026-03-01T10:00:00.123Z");
    QTest::newRow("at the inline limit") << ascii(RecordStamp::kInlineCapacity);
    QTest::newRow("one byte over") << ascii(RecordStamp::kInlineCapacity + 1);
    QTest::newRow("long") << ascii(80);
    QTest::newRow("short, not ASCII") << QByteArray("2026-03-01 caf\u00e9");
    QTest::newRow("not ASCII, at the limit in characters")
        << ascii(RecordStamp::kInlineCapacity - 1) + QByteArray("\u00e9");
    QTest::newRow("outside the basic plane") << QByteArray("\U0001F600 2026");
    QTest::newRow("a zero byte inside") << QByteArray("2026\0" "03", 7);
}

void TestRecordStamp::keepsTheExactText() {
    QFETCH(QByteArray, utf8);
    const QString text = QString::fromUtf8(utf8);
    const RecordStamp fromFile = RecordStamp::fromUtf8(viewOf(utf8));
    const RecordStamp fromText = text;
    for (const RecordStamp* stamp : {&fromFile, &fromText}) {
        QCOMPARE(stamp->toString(), text);
        QCOMPARE(stamp->toUtf8(), utf8);
        QCOMPARE(stamp->toStdString(), utf8.toStdString());
        QByteArray spare;
        QCOMPARE(stamp->utf8(spare), viewOf(utf8));
        QCOMPARE(stamp->isEmpty(), utf8.isEmpty());
        QVERIFY(*stamp == text);
        QVERIFY(text == *stamp);
        QVERIFY(!(*stamp != text));
    }
    QVERIFY(fromFile == fromText);
    QVERIFY(fromText == fromFile);
    QVERIFY(!(fromFile != fromText));
}

void TestRecordStamp::differentTextsDiffer_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::newRow("empty and plain") << QByteArray() << QByteArray("2026-03-01T10:00:00");
    QTest::newRow("a prefix") << QByteArray("2026-03-01T10:00:00") << QByteArray("2026-03-01T10:00:00Z");
    QTest::newRow("last byte at the limit") << ascii(RecordStamp::kInlineCapacity)
                                            << ascii(RecordStamp::kInlineCapacity - 1) + "y";
    QTest::newRow("inline and one byte longer") << ascii(RecordStamp::kInlineCapacity)
                                                << ascii(RecordStamp::kInlineCapacity + 1);
    QTest::newRow("two long ones") << ascii(60) << ascii(59) + "y";
    QTest::newRow("accent") << QByteArray("cafe") << QByteArray("caf\u00e9");
}

void TestRecordStamp::differentTextsDiffer() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    const QString textA = QString::fromUtf8(a);
    const QString textB = QString::fromUtf8(b);
    const RecordStamp stampA = RecordStamp::fromUtf8(viewOf(a));
    const RecordStamp stampB = textB;
    QVERIFY(stampA != stampB);
    QVERIFY(stampB != stampA);
    QVERIFY(stampA != textB);
    QVERIFY(textA != stampB);
    QVERIFY(!(stampA == stampB));
}

void TestRecordStamp::copiesAndMovesKeepTheText() {
    const QString shortText = QStringLiteral("2026-03-01T10:00:00");
    const QString longText = QString::fromLatin1(ascii(50));
    const QString otherLong = QStringLiteral("2026-03-01 caf\u00e9");

    RecordStamp held = longText;
    RecordStamp small = shortText;
    RecordStamp copy = held;
    QCOMPARE(copy.toString(), longText);
    copy = small; // a held text replaced by an inline one
    QCOMPARE(copy.toString(), shortText);
    copy = held; // and back
    QCOMPARE(copy.toString(), longText);
    const RecordStamp& self = copy;
    copy = self;
    QCOMPARE(copy.toString(), longText);

    RecordStamp moved = std::move(copy);
    QCOMPARE(moved.toString(), longText);
    QVERIFY(copy.isEmpty()); // a moved-from stamp is empty and usable
    QCOMPARE(copy.toString(), QString());
    copy = otherLong;
    QCOMPARE(copy.toString(), otherLong);
    moved = std::move(copy);
    QCOMPARE(moved.toString(), otherLong);
    moved = std::move(small);
    QCOMPARE(moved.toString(), shortText);
    QCOMPARE(held.toString(), longText);
}

QTEST_GUILESS_MAIN(TestRecordStamp)

#include "test_record_stamp.moc"
