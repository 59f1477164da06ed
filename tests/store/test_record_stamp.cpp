// A row's stamp: the exact text back from either way in, for texts in the app's own form (kept packed) and
// for every near miss of it (held as they are); equality between the two ways in and with a QString; copies
// and moves between packed and held texts.

#include "data/local/record_stamp.h"
#include "zero_bytes.h"

#include <QTest>
#include <string>
#include <utility>

using namespace elmaro;

namespace {

// Returns exactly length characters: the 38-character base is cut when length is smaller and
// padded with 'x' when it is larger. So ascii(30) ends in the '+' of the offset, and ascii(50) is
// the base and twelve 'x'.
QByteArray ascii(int length) {
    QByteArray out = "2026-03-01T10:00:00.123456789+03:00:00";
    while (out.size() < length) out.append('x');
    return out.left(length);
}

// Only borrows the bytes: the array has to stay alive and unchanged while the view is in use.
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

// Most rows break the form in one place only. A parser that accepted such a text and wrote it back
// in normal form would return different characters and fail the exact comparison.
void TestRecordStamp::keepsTheExactText_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain") << QByteArray("2026-03-01T10:00:00");
    // Every field is at its lowest here, yet the stamp must not read as empty, since isEmpty() is
    // compared with that of the bytes.
    QTest::newRow("first moment of year 0") << QByteArray("0000-01-01T00:00:00");
    QTest::newRow("last moment of year 9999") << QByteArray("9999-12-31T23:59:59");
    QTest::newRow("leap day") << QByteArray("2024-02-29T12:30:45");
    QTest::newRow("leap day of a 400th year") << QByteArray("2000-02-29T00:00:00");
    // 1900 divides by 100 but not by 400, so it has no February 29, while 2000 in the row above
    // does. Rolling the day over to March 1 would change the text.
    QTest::newRow("no leap day in a 100th year") << QByteArray("1900-02-29T00:00:00");
    QTest::newRow("no leap day in a common year") << QByteArray("2026-02-29T00:00:00");
    QTest::newRow("day 31 of a 30-day month") << QByteArray("2026-04-31T00:00:00");
    QTest::newRow("month 0") << QByteArray("2026-00-10T00:00:00");
    QTest::newRow("month 13") << QByteArray("2026-13-10T00:00:00");
    QTest::newRow("day 0") << QByteArray("2026-03-00T00:00:00");
    QTest::newRow("hour 24") << QByteArray("2026-03-01T24:00:00");
    QTest::newRow("minute 60") << QByteArray("2026-03-01T10:60:00");
    // Second 60 must come back as written and not carried into the next year.
    QTest::newRow("leap second") << QByteArray("2026-12-31T23:59:60");
    QTest::newRow("milliseconds") << QByteArray("2026-03-01T10:00:00.123");
    QTest::newRow("fraction and zone") << QByteArray("2026-03-01T10:00:00.123Z");
    QTest::newRow("zone") << QByteArray("2026-03-01T10:00:00Z");
    QTest::newRow("offset") << QByteArray("2026-03-01T10:00:00+03:00");
    QTest::newRow("minutes only") << QByteArray("2026-03-01T10:00");
    QTest::newRow("space for T") << QByteArray("2026-03-01 10:00:00");
    QTest::newRow("lower-case t") << QByteArray("2026-03-01t10:00:00");
    QTest::newRow("slashes") << QByteArray("2026/03/01T10:00:00");
    QTest::newRow("five-digit year") << QByteArray("12026-03-01T10:00:00");
    QTest::newRow("negative year") << QByteArray("-0001-03-01T10:00:00");
    // The length is still 19, but a lenient number parser would read "+3" as 3 and give it back as
    // "03".
    QTest::newRow("signed digits") << QByteArray("2026-+3-01T10:00:00");
    QTest::newRow("a day alone") << QByteArray("2026-03-01");
    QTest::newRow("a number") << QByteArray("1772359200000");
    QTest::newRow("long") << ascii(80);
    QTest::newRow("short, not ASCII") << QByteArray("2026-03-01 caf\u00e9");
    // 17 ASCII bytes and a two-byte letter make 19 bytes, the length of the plain form, but only
    // 18 characters once decoded. This tries the length check on the byte side.
    QTest::newRow("the form's length, not ASCII") << QByteArray("2026-03-01T10:00:\u00e9");
    // The reverse of the row above: 19 characters but 20 bytes. A digit test that accepts any
    // Unicode digit would take the last one for 0 and lose the original character.
    QTest::newRow("an Arabic-Indic digit") << QByteArray("2026-03-01T10:00:0\u0660");
    // Four digits of three bytes each and 15 ASCII bytes make 27 bytes, but again 19 characters.
    QTest::newRow("full-width digits") << QByteArray("\uff12\uff10\uff12\uff16-03-01T10:00:00");
    QTest::newRow("outside the basic plane") << QByteArray("\U0001F600 2026");
    // The explicit 19 counts the final zero byte, which stands where the last digit would be.
    // Without it the array would end after 18 bytes.
    QTest::newRow("a zero byte inside") << QByteArray("2026-03-01T10:00:0\0", 19);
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
        // The buffer starts with unrelated text, so a utf8() that appended to it or left its old
        // tail in the result would fail the comparisons below.
        QByteArray spare = "left over from the row before, longer than any stamp here";
        QCOMPARE(stamp->utf8(spare), viewOf(utf8));
        QCOMPARE(stamp->utf8(spare), viewOf(utf8)); // and into the same spare again
        QCOMPARE(stamp->isEmpty(), utf8.isEmpty());
        QVERIFY(*stamp == text);
        QVERIFY(text == *stamp);
        QVERIFY(!(*stamp != text));
    }
    QVERIFY(fromFile == fromText);
    // Equality is checked in both orders, as the two stamps were built by different routes.
    QVERIFY(fromText == fromFile);
    QVERIFY(!(fromFile != fromText));
}

void TestRecordStamp::differentTextsDiffer_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::newRow("empty and plain") << QByteArray() << QByteArray("2026-03-01T10:00:00");
    QTest::newRow("a prefix") << QByteArray("2026-03-01T10:00:00") << QByteArray("2026-03-01T10:00:00Z");
    QTest::newRow("one second apart") << QByteArray("2026-03-01T10:00:00") << QByteArray("2026-03-01T10:00:01");
    // All six fields differ by one.
    QTest::newRow("each field apart") << QByteArray("2026-03-01T10:00:00") << QByteArray("2027-04-02T11:01:01");
    QTest::newRow("a year apart") << QByteArray("0000-01-01T00:00:00") << QByteArray("0001-01-01T00:00:00");
    QTest::newRow("packed and held") << QByteArray("2026-03-01T10:00:00") << QByteArray("2026-03-01T10:00:00Z");
    // Both texts have 19 characters and differ only in the separator.
    QTest::newRow("packed and a held near miss")
        << QByteArray("2026-03-01T10:00:00") << QByteArray("2026-03-01 10:00:00");
    // Both have 31 characters and differ in the last alone: ascii(31) ends in the '0' of the
    // offset, the other in 'y'. A comparison that stopped early would call them equal.
    QTest::newRow("two held of one length") << ascii(31) << ascii(30) + "y";
    // The same at 60 characters, past the base text: the last one is 'x' against 'y'.
    QTest::newRow("two long ones") << ascii(60) << ascii(59) + "y";
    QTest::newRow("accent") << QByteArray("cafe") << QByteArray("caf\u00e9");
}

void TestRecordStamp::differentTextsDiffer() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    const QString textA = QString::fromUtf8(a);
    const QString textB = QString::fromUtf8(b);
    // Built from bytes on one side and from text on the other, so a difference must show whichever
    // way each stamp came in.
    const RecordStamp stampA = RecordStamp::fromUtf8(viewOf(a));
    const RecordStamp stampB = textB;
    QVERIFY(stampA != stampB);
    QVERIFY(stampB != stampA);
    QVERIFY(stampA != textB);
    QVERIFY(textA != stampB);
    QVERIFY(!(stampA == stampB));
}

void TestRecordStamp::copiesAndMovesKeepTheText() {
    const QString shortText = QStringLiteral("2026-03-01T10:00:00"); // packed
    // Latin-1 decoding is exact here because ascii() yields ASCII characters only.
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
    // Assigning a held text to itself must not release it before it is read.
    const RecordStamp& self = copy;
    copy = self;
    QCOMPARE(copy.toString(), longText);

    RecordStamp moved = std::move(copy);
    QCOMPARE(moved.toString(), longText);
    // The moved-from checks come before the next assignment, which gives the object a text again.
    QVERIFY(test::zeroBytes(copy));
    QVERIFY(copy.isEmpty()); // a moved-from stamp is empty and usable
    QCOMPARE(copy.toString(), QString());
    copy = otherLong;
    QCOMPARE(copy.toString(), otherLong);
    // The target still holds the 50-character text, which this move has to replace with a shorter
    // held one.
    moved = std::move(copy);
    QCOMPARE(moved.toString(), otherLong);
    QVERIFY(test::zeroBytes(copy));
    // Moves a packed stamp over a held text; the packed source must end up empty as well.
    moved = std::move(small);
    QCOMPARE(moved.toString(), shortText);
    QVERIFY(test::zeroBytes(small));
    // The copies taken from this stamp were overwritten and moved from, and none of that may reach
    // it.
    QCOMPARE(held.toString(), longText);
}

QTEST_GUILESS_MAIN(TestRecordStamp)

#include "test_record_stamp.moc"
