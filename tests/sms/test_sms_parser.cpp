// The SMS text parser over the fixture texts (every kind, the notices that give none, the pastes that
// must split) and its edge cases: amounts, dates, names, references, the failure wordings and the limits.

#include "data/sms/sms_parser.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace elmaro;
using namespace elmaro::sms_internal;

namespace {

using Text = std::optional<QString>;

// Reads a fixture file whose root must be a JSON array. A missing file aborts the run, but text
// that is not valid JSON, or has another root, gives an empty array and so no rows. The folder
// macro must be a string literal, because it is joined to the slash at compile time.
QJsonArray fixture(const char* file) {
    QFile f(QStringLiteral(ELMARO_SMS_FIXTURES "/") + QLatin1String(file));
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing SMS fixture");
    return QJsonDocument::fromJson(f.readAll()).array();
}

// Only an explicit JSON null means none. A key left out of the object is undefined, not null, and
// becomes a present but empty text, so fixtures have to write their nulls out.
Text text(const QJsonValue& v) { return v.isNull() ? Text() : Text(v.toString()); }

// Anything that is not an array, null included, gives an empty list.
QStringList strings(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& s : v.toArray()) out.append(s.toString());
    return out;
}

// Flattens a result into one line, so a failed comparison prints every field of both sides at
// once. A missing field shows as "-", which keeps a missing balance apart from a balance of 0, and
// a missing result shows as "none". Numbers are written with up to six significant digits, so
// 2345.50 reads 2345.5.
QString show(const std::optional<ParsedSms>& p) {
    if (!p) return QStringLiteral("none");
    const auto t = [](const Text& s) { return s ? *s : QStringLiteral("-"); };
    return QStringList{t(p->reference), p->kind, QString::number(p->amount), QString::number(p->fee),
                       p->balance ? QString::number(*p->balance) : QStringLiteral("-"), t(p->counterparty),
                       t(p->phone), t(p->account), p->date ? p->date->toString(Qt::ISODate) : QStringLiteral("-"),
                       p->isSelf ? QStringLiteral("self") : QStringLiteral("other"),
                       p->statesTime ? QStringLiteral("time") : QStringLiteral("no time")}
        .join(QStringLiteral(" | "));
}

// Builds the expected result from a fixture row. A null row stands for a text that must give
// nothing, which show() writes as "none", just as it does for the parser's own empty result.
std::optional<ParsedSms> expectedOf(const QJsonValue& v) {
    if (v.isNull()) return std::nullopt;
    const QJsonObject o = v.toObject();
    ParsedSms p;
    p.reference = text(o.value(QLatin1String("reference")));
    p.kind = o.value(QLatin1String("kind")).toString();
    p.amount = o.value(QLatin1String("amount")).toDouble();
    p.fee = o.value(QLatin1String("fee")).toDouble();
    if (!o.value(QLatin1String("balance")).isNull()) p.balance = o.value(QLatin1String("balance")).toDouble();
    p.counterparty = text(o.value(QLatin1String("counterparty")));
    p.phone = text(o.value(QLatin1String("phone")));
    p.account = text(o.value(QLatin1String("account")));
    // An ISO text without an offset is read as local time, which matches the local times that the
    // parser is expected to give.
    if (const Text d = text(o.value(QLatin1String("date"))))
        p.date = QDateTime::fromString(*d, Qt::ISODate);
    p.isSelf = o.value(QLatin1String("isSelf")).toBool();
    p.statesTime = o.value(QLatin1String("statesTime")).toBool();
    return p;
}

// One well-formed money text around a part that a case changes.
QString sentText(const QString& amount) {
    // The reference, the name, the phone and the date stay fixed, so a different result can be
    // traced to the amount or to the words a case adds around the text.
    return QStringLiteral("QAB1CD2EF3 Confirmed. %1 sent to GAMMA DELTA 0712345678 on 5/3/24 at 2:15 PM.").arg(amount);
}

// The texts state no time zone, so expected moments are built in the machine's local time and the
// cases hold in whatever zone the tests run.
QDateTime local(int y, int m, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::LocalTime);
}

} // namespace

// The parser is checked at two levels. Fixture texts run through parseSms and are compared whole,
// by way of expectedOf and show, while the tables further down put short inputs to single steps
// such as _parseDate, _reference, _splitPhone and _num. Most tests come as a pair, where the _data
// method fills the rows and the method of the same name runs once for each. Several columns use a
// marker for "none" (0, -1 or an invalid date), so such a value cannot also be expected as a real
// result there.
class TestSmsParser : public QObject {
    Q_OBJECT
private slots:
    void fixtureTexts_data();
    void fixtureTexts();
    void fixtureCoversEveryKind();
    void fixturePastes_data();
    void fixturePastes();
    void amounts_data();
    void amounts();
    void notices_data();
    void notices();
    void dates_data();
    void dates();
    void references_data();
    void references();
    void titleNames_data();
    void titleNames();
    void keepCaps_data();
    void keepCaps();
    void addressed_data();
    void addressed();
    void ownNames_data();
    void ownNames();
    void phonesAndCleaning();
    void numbers_data();
    void numbers();
    void limitsAndMatchErrors();
};

// The expected result is turned into its show() line here, so the row holds plain text and the
// test needs no comparison of ParsedSms values.
void TestSmsParser::fixtureTexts_data() {
    QTest::addColumn<QString>("sms");
    QTest::addColumn<Text>("displayName");
    QTest::addColumn<QStringList>("ownNames");
    QTest::addColumn<QString>("expected");
    for (const QJsonValue& v : fixture("parse_texts.json")) {
        const QJsonObject row = v.toObject();
        QTest::newRow(qPrintable(row.value(QLatin1String("name")).toString()))
            << row.value(QLatin1String("text")).toString() << text(row.value(QLatin1String("displayName")))
            << strings(row.value(QLatin1String("ownNames"))) << show(expectedOf(row.value(QLatin1String("expected"))));
    }
}

void TestSmsParser::fixtureTexts() {
    QFETCH(QString, sms);
    QFETCH(Text, displayName);
    QFETCH(QStringList, ownNames);
    QFETCH(QString, expected);
    // Money texts and notices go through the same comparison, because an empty result is the line
    // "none" on both sides.
    QCOMPARE(show(parseSms(sms, displayName, ownNames)), expected);
}

// Guards the fixture file, not the parser: if the last text of some kind were removed, the fixture
// test would still pass, but this one fails.
void TestSmsParser::fixtureCoversEveryKind() {
    QSet<QString> kinds;
    int none = 0;
    for (const QJsonValue& v : fixture("parse_texts.json")) {
        const QJsonValue e = v.toObject().value(QLatin1String("expected"));
        if (e.isNull()) ++none;
        else kinds.insert(e.toObject().value(QLatin1String("kind")).toString());
    }
    // The sets must be equal, so a misspelled kind in the fixture fails as well as a missing one.
    // A new kind has to be added both here and to the fixture.
    const QSet<QString> all{SmsKind::fuliza,   SmsKind::loan,     SmsKind::loanRepayment, SmsKind::received,
                            SmsKind::till,     SmsKind::paybill,  SmsKind::airtime,       SmsKind::sent,
                            SmsKind::withdraw, SmsKind::savings,  SmsKind::deposit,       SmsKind::bankOut,
                            SmsKind::bankIn,   SmsKind::reversal};
    QCOMPARE(kinds, all);
    // Enough texts must also give nothing, or a parser that took every text for money could pass.
    QVERIFY(none >= 10);
}

void TestSmsParser::fixturePastes_data() {
    QTest::addColumn<QString>("paste");
    QTest::addColumn<QStringList>("pieces");
    for (const QJsonValue& v : fixture("pastes.json")) {
        const QJsonObject row = v.toObject();
        QTest::newRow(qPrintable(row.value(QLatin1String("name")).toString()))
            << row.value(QLatin1String("paste")).toString() << strings(row.value(QLatin1String("pieces")));
    }
}

void TestSmsParser::fixturePastes() {
    QFETCH(QString, paste);
    QFETCH(QStringList, pieces);
    // Compares the pieces in order and character by character, so blanks left at a cut count as a
    // difference.
    QCOMPARE(splitMessages(paste), pieces);
}

// Each amount is put into sentText. The rows cover the ways a currency is written, and which
// amount is chosen when the text holds several.
void TestSmsParser::amounts_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("expected"); // 0: none
    QTest::newRow("Ksh with thousands and cents") << "Ksh1,000.00" << 1000.0;
    QTest::newRow("Kshs. and a blank") << "Kshs. 2,000" << 2000.0;
    QTest::newRow("KES") << "KES 5,000.00" << 5000.0;
    QTest::newRow("Ksh.") << "Ksh.500" << 500.0;
    QTest::newRow("lower case") << "ksh 12.50" << 12.5;
    // A zero where the payment stands makes the whole text none; the parser must not move on to
    // the 500.
    QTest::newRow("zero first, a later amount") << "Ksh0.00 (then Ksh500.00)" << 0.0;
    // The comma directly after the currency leaves no digits to read as an amount, and the 500
    // behind the blank must not be picked up instead.
    QTest::newRow("commas only") << "Ksh, 500" << 0.0;
    // Costs, fees and balances can stand before the payment, so the first amount in the text is
    // not always the right one: 13.00 is passed over and 700.00 is taken.
    QTest::newRow("cost first") << "Transaction cost, Ksh13.00 then Ksh700.00" << 700.0;
    QTest::newRow("balance first") << "New M-PESA balance is Ksh2,345.50 and Ksh800.00" << 800.0;
    QTest::newRow("balance in another wording first") << "Avail. Bal: KES 9,000.00, KES 90.00" << 90.0;
    // The currency may follow the number, with or without a blank between them.
    QTest::newRow("currency after the number") << "1,000.00Ksh" << 1000.0;
    QTest::newRow("KES after the number and a blank") << "500.00 KES" << 500.0;
    QTest::newRow("fee first") << "Fee: Ksh 15.00, Ksh 600.00" << 600.0;
}

void TestSmsParser::amounts() {
    QFETCH(QString, amount);
    QFETCH(double, expected);
    const auto parsed = parseSms(sentText(amount), std::nullopt);
    // The marker 0 can be compared exactly, as it is a literal from the row and not the result of
    // a calculation.
    if (expected == 0) {
        QVERIFY2(!parsed, qPrintable(show(parsed)));
    } else {
        QVERIFY(parsed);
        QCOMPARE(parsed->kind, SmsKind::sent);
        // Money going out is negative: a row with 1000 expects -1000 from the parser.
        QCOMPARE(parsed->amount, -expected);
    }
}

// The words are added to a text that would parse as a payment, so a row marked false proves that
// the words alone turn it into a notice.
void TestSmsParser::notices_data() {
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("money");
    // The nine wordings a notice is known by, each inside a text that would otherwise be money.
    QTest::newRow("wrong PIN") << "You entered a wrong pin." << false;
    QTest::newRow("failed at the start") << "" << false; // built below: the text starts with "Failed."
    QTest::newRow("insufficient funds") << "Insufficient Funds." << false;
    QTest::newRow("is overdue") << "Your loan is overdue." << false;
    QTest::newRow("now fully paid") << "Your loan is now fully paid." << false;
    QTest::newRow("has been cancelled") << "It has been cancelled." << false;
    QTest::newRow("could not be processed") << "It could not be processed." << false;
    QTest::newRow("could not be completed") << "It could not be completed." << false;
    QTest::newRow("declined") << "Declined." << false;
    QTest::newRow("reminder") << "This is a REMINDER." << false;
    // Further wordings of a failed, refused or impossible transaction, and of a balance enquiry.
    QTest::newRow("failed later") << "The transaction failed." << false;
    // Compare this with the later row "cannot recognise": the word "cannot" alone decides nothing,
    // what follows it does.
    QTest::newRow("cannot complete") << "The payment cannot complete." << false;
    QTest::newRow("unable to") << "We were unable to process it." << false;
    QTest::newRow("rejected") << "It was rejected." << false;
    QTest::newRow("not successful") << "It was not successful." << false;
    // Compare this with the later row "For any inquiry call 100", which must stay money.
    QTest::newRow("balance enquiry") << "Balance enquiry." << false;
    // Advice at the end must not cancel the failure stated before it.
    QTest::newRow("not successful, then advice") << "It was not successful. For any inquiry call 100." << false;
    // The control: the same text without a notice is money, and so is a failed payment given back.
    QTest::newRow("no notice") << "Thank you." << true;
    // "failed" describes the earlier payment here; the money did come back, so the text counts.
    QTest::newRow("failed payment reversed") << "Your failed payment has been reversed." << true;
    // Advice to the reader tells nothing of what happened.
    QTest::newRow("advice: not authorised") << "If this transaction was not authorised by you, call 100." << true;
    QTest::newRow("advice: cannot recognise") << "If you cannot recognise this transaction, contact us." << true;
    QTest::newRow("advice: inquiries") << "For any inquiry call 100." << true;
    // "Failure" must not be taken for "failed": this sentence warns of what may happen later.
    QTest::newRow("advice: repaying late") << "Failure to repay on time attracts a penalty." << true;
}

void TestSmsParser::notices() {
    QFETCH(QString, words);
    QFETCH(bool, money);
    // Empty words mark the one case where the notice stands in front. The text then begins
    // "Failed. QAB1CD2EF3 Confirmed." and is otherwise unchanged.
    const QString sms = words.isEmpty() ? QStringLiteral("Failed. ") + sentText(QStringLiteral("Ksh100.00"))
                                        : sentText(QStringLiteral("Ksh100.00")) + u' ' + words;
    QCOMPARE(parseSms(sms, std::nullopt).has_value(), money);
}

// Dates are read day first, so 5/3/24 is 5 March 2024. An invalid QDateTime in a row means that no
// date may be found.
void TestSmsParser::dates_data() {
    QTest::addColumn<QString>("sms");
    QTest::addColumn<QDateTime>("expected"); // invalid: none
    QTest::addColumn<bool>("statesTime");
    // Without a time the moment is set to noon, and statesTime tells this apart from a text that
    // really says 12:00.
    QTest::newRow("no time is noon") << "on 5/3/24" << local(2024, 3, 5, 12, 0) << false;
    // The hour 12 is the special case of the 12-hour clock: with AM it becomes 0, with PM it stays
    // 12.
    QTest::newRow("12:30 AM") << "on 5/3/24 at 12:30 AM" << local(2024, 3, 5, 0, 30) << true;
    QTest::newRow("12:30 PM") << "on 5/3/24 at 12:30 PM" << local(2024, 3, 5, 12, 30) << true;
    QTest::newRow("2:15 pm") << "on 5/3/24 at 2:15 pm" << local(2024, 3, 5, 14, 15) << true;
    QTest::newRow("24-hour with seconds") << "on 05-03-2024 at 18:07:09" << local(2024, 3, 5, 18, 7, 9) << true;
    // A due date says when something must be paid, not when it happened, so it is no date for the
    // text.
    QTest::newRow("due date alone") << "due on 10/04/2024" << QDateTime() << false;
    QTest::newRow("due date first") << "due on 10/04/2024, paid on 5/3/24 at 9:00 AM" << local(2024, 3, 5, 9, 0) << true;
    // Four dates are passed over because of the word in front of them, and the fifth, 6 January,
    // is taken.
    QTest::newRow("overdue since, by, before, within")
        << "overdue since 1/1/24 by 2/1/24 before 3/1/24 within 4/1/24 on 6/1/24" << local(2024, 1, 6, 12, 0) << false;
    // February 2023 has 28 days, so day 31 runs three days over and gives 3 March. Such a date is
    // carried forward and not refused.
    QTest::newRow("31/2 carries into March") << "on 31/2/23 at 8:00 AM" << local(2023, 3, 3, 8, 0) << true;
    // Hour 25 is one hour past midnight, so 25:10 on the 5th becomes 01:10 on the 6th.
    QTest::newRow("hour 25 carries into the next day") << "on 5/3/24 at 25:10" << local(2024, 3, 6, 1, 10) << true;
    // Carrying has limits: a month outside 1 to 12 or a day outside 1 to 31 gives no date.
    QTest::newRow("month 13") << "on 5/13/24" << QDateTime() << false;
    QTest::newRow("month 0") << "on 5/0/24" << QDateTime() << false;
    QTest::newRow("day 32") << "on 32/1/24" << QDateTime() << false;
    QTest::newRow("day 0") << "on 0/1/24" << QDateTime() << false;
    // 1799 and 1800 mark the two sides of the lowest year accepted.
    QTest::newRow("year below 1800") << "on 5/3/1799" << QDateTime() << false;
    QTest::newRow("three-digit year") << "on 5/3/124" << QDateTime() << false;
    QTest::newRow("year 1800") << "on 5/3/1800" << local(1800, 3, 5, 12, 0) << false;
    QTest::newRow("no date") << "at 2:15 PM" << QDateTime() << false;
    QTest::newRow("time without at") << "on 09/07/26 10:15" << local(2026, 7, 9, 10, 15) << true;
    QTest::newRow("worded date") << "on 9th Jul 2026" << local(2026, 7, 9, 12, 0) << false;
    QTest::newRow("worded date and time") << "on 1st Jan 2026 at 9:05 AM" << local(2026, 1, 1, 9, 5) << true;
    QTest::newRow("full month, comma, no at") << "on 22nd February, 2026 14:30" << local(2026, 2, 22, 14, 30) << true;
    // The skipping of due dates applies to worded dates too, and the two-digit year 26 is read as
    // 2026.
    QTest::newRow("worded date after a worded due date")
        << "due on 9th Aug 2026, paid on 3rd Aug 26" << local(2026, 8, 3, 12, 0) << false;
}

void TestSmsParser::dates() {
    QFETCH(QString, sms);
    QFETCH(QDateTime, expected);
    QFETCH(bool, statesTime);
    const auto read = _parseDate(sms);
    QCOMPARE(read.has_value(), expected.isValid());
    // Rows without a date end here, as there is nothing to dereference or to compare further.
    if (!read) return;
    QCOMPARE(read->date, expected);
    QCOMPARE(read->statesTime, statesTime);
    // parseSms carries the same date and flag.
    const auto parsed = parseSms(QStringLiteral("Ksh10.00 sent to GAMMA ") + sms, std::nullopt);
    QVERIFY(parsed);
    // QCOMPARE needs the same type on both sides, so the expected date is wrapped in an optional
    // like the parsed one.
    QCOMPARE(parsed->date, std::optional<QDateTime>(expected));
    QCOMPARE(parsed->statesTime, statesTime);
}

// References are expected in capitals whatever their case in the text. What counts as a code
// depends on the words around it, so similar rows can differ in their result.
void TestSmsParser::references_data() {
    QTest::addColumn<QString>("sms");
    QTest::addColumn<Text>("expected");
    QTest::newRow("M-PESA Ref, lower case") << "M-PESA Ref. qab1cd2ef3 done" << Text("QAB1CD2EF3");
    // A code named as the M-PESA reference wins over the one at the head of the text, even though
    // it comes later.
    QTest::newRow("MPESA Ref before a header") << "QZZ1CD2EF3 Confirmed. MPESA Ref QAB1CD2EF3" << Text("QAB1CD2EF3");
    QTest::newRow("Confirmed") << "QAB1CD2EF3 Confirmed. Ksh1.00" << Text("QAB1CD2EF3");
    QTest::newRow("confirmed in lower case") << "QAB1CD2EF3 confirmed. Ksh1.00" << Text("QAB1CD2EF3");
    QTest::newRow("CONFIRMED in capitals") << "QAB1CD2EF3 CONFIRMED. Ksh1.00" << Text("QAB1CD2EF3");
    // Before "Confirmed" the code itself must be in capitals; after "Ref" a lower-case code is
    // accepted and raised.
    QTest::newRow("code in lower case before Confirmed") << "qab1cd2ef3 Confirmed. Ksh1.00" << Text();
    // A lower-case word without a digit is ordinary text. In capitals, as in the next row, the
    // same kind of word is taken for a code.
    QTest::newRow("Ref: a word") << "Ref: transfer of funds" << Text();
    QTest::newRow("Ref: a word in capitals") << "Ref: TRANSFERS" << Text("TRANSFERS");
    QTest::newRow("Reference Number with digits") << "Reference Number: ab12cd34" << Text("AB12CD34");
    // A "Ref" followed by an ordinary word does not end the search; the next one is tried.
    QTest::newRow("the first Ref that is a code") << "Ref: transfer. Ref: XY12345678" << Text("XY12345678");
    // AB12CD3 has seven characters; the eight of AB12CD34 above are enough.
    QTest::newRow("too short") << "Ref AB12CD3" << Text();
    QTest::newRow("older nine-character code") << "BS49OE591 Confirmed. Ksh1.00" << Text("BS49OE591");
    // Ten digits in front of "Confirmed" could be a phone number. Digits after "Ref No." are
    // accepted, as the last row shows.
    QTest::newRow("ten digits are no code") << "0712345678 Confirmed. Ksh1.00" << Text();
    QTest::newRow("TID") << "Sent Ksh 5.00. TID: ab12cd34ef." << Text("AB12CD34EF");
    QTest::newRow("Txn ID") << "Txn ID 7H3K9L2M1N done" << Text("7H3K9L2M1N");
    // The points inside the code belong to it, while the one that ends the sentence is dropped.
    QTest::newRow("Trans. ID with points") << "Trans. ID: MP260709.1130.B67890." << Text("MP260709.1130.B67890");
    // After "TID" a digit is required, so a status word in capitals is no code, unlike TRANSFERS
    // after "Ref".
    QTest::newRow("TID without a digit") << "TID: PENDING" << Text();
    QTest::newRow("Ref No.") << "Ref No. 123456789" << Text("123456789");
}

void TestSmsParser::references() {
    QFETCH(QString, sms);
    QFETCH(Text, expected);
    QCOMPARE(_reference(sms), expected);
}

// Only names wholly in capitals are changed. A single lower-case letter means the sender chose the
// spelling, so the name is kept as it is.
void TestSmsParser::titleNames_data() {
    QTest::addColumn<Text>("name");
    QTest::addColumn<Text>("expected");
    QTest::newRow("none") << Text() << Text();
    QTest::newRow("capitals") << Text("CORNER SHOP LTD") << Text("Corner Shop LTD");
    QTest::newRow("mixed case unchanged") << Text("Corner Shop Ltd") << Text("Corner Shop Ltd");
    QTest::newRow("one lower-case letter keeps all") << Text("ALPHA bETA") << Text("ALPHA bETA");
    // The choice is made word by word: EQUITY becomes Equity, while the abbreviations and the
    // number around it stay.
    QTest::newRow("abbreviations, digits, no vowels")
        << Text("KCB 0712 EQUITY NCBA DSTV") << Text("KCB 0712 Equity NCBA DSTV");
    // The dash does not start a new word, so just the first letter of M-PESA keeps its capital.
    QTest::newRow("dash word") << Text("M-PESA") << Text("M-pesa");
    // The empty word between the two blanks survives the splitting and joining, so the spacing is
    // unchanged.
    QTest::newRow("double blank keeps the empty word") << Text("ALPHA  BETA") << Text("Alpha  Beta");
    // The non-breaking space splits the words, and they are joined again with a plain blank.
    QTest::newRow("NBSP splits like a blank") << Text(QStringLiteral("ALPHA\u00a0BETA")) << Text("Alpha Beta");
    QTest::newRow("empty") << Text("") << Text("");
}

void TestSmsParser::titleNames() {
    QFETCH(Text, name);
    QFETCH(Text, expected);
    QCOMPARE(titleName(name), expected);
}

// A word stays in capitals if it is one of the listed abbreviations, holds a digit, or is short
// and has no vowels. The list is needed for words with vowels, such as SACCO or UBA.
void TestSmsParser::keepCaps_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("kept");
    for (const char* w : {"ATM", "DTB", "KRA", "SHA", "NSSF", "NHIF", "KPLC", "NCBA", "ABSA", "SBM", "HF", "IM",
                          "UBA", "BOA", "GTB", "KWFT", "SACCO", "LTD", "PLC", "CO", "MMF", "TV", "DSTV", "GOTV"})
        QTest::newRow(w) << QString::fromLatin1(w) << true;
    QTest::newRow("a digit") << "A1B2C3D4E5" << true;
    QTest::newRow("four without vowels") << "BRTS" << true;
    // Four letters without a vowel still pass for an abbreviation; five do not.
    QTest::newRow("five without vowels") << "BRTSX" << false;
    QTest::newRow("Y counts as a vowel") << "BYT" << false;
    QTest::newRow("a name") << "EQUITY" << false;
    QTest::newRow("lower case") << "atm" << false;
    QTest::newRow("a mark outside the set") << "A.T.M" << false;
}

void TestSmsParser::keepCaps() {
    QFETCH(QString, word);
    QFETCH(bool, kept);
    QCOMPARE(_keepCaps(word), kept);
}

// A name is taken from between "Dear" and a comma. Generic forms of address are left out.
void TestSmsParser::addressed_data() {
    QTest::addColumn<QString>("sms");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("one") << "Dear ALPHA BETA, your account" << QStringList{"ALPHA BETA"};
    // "Customer" and "valued member" name nobody and are dropped. Iota Kappa is greeted twice and
    // listed twice, so a caller can count how often a name occurs.
    QTest::newRow("generic dropped, repeats kept")
        << "Dear Customer, Dear valued member, Dear Iota Kappa, x Dear Iota Kappa,"
        << QStringList{"Iota Kappa", "Iota Kappa"};
    // "client" is matched at the start of a longer word as well, so CLIENTCARE TEAM is generic.
    QTest::newRow("client in any case") << "Dear CLIENTCARE TEAM, hi" << QStringList{};
    QTest::newRow("lower-case dear") << "dear Alpha Beta, hi" << QStringList{};
    QTest::newRow("too short") << "Dear Al, hi" << QStringList{};
    // Without the comma nothing shows where the name ends, so none is taken.
    QTest::newRow("no comma") << "Dear Alpha Beta your account" << QStringList{};
    QTest::newRow("apostrophe and dot") << "Dear J. O'Neil, hi" << QStringList{"J. O'Neil"};
}

void TestSmsParser::addressed() {
    QFETCH(QString, sms);
    QFETCH(QStringList, names);
    QCOMPARE(addressedNames(sms), names);
}

// Counts how many words of the counterparty also occur in the name. One of two is not enough, two
// of three is; order, letter case and marks make no difference.
void TestSmsParser::ownNames_data() {
    QTest::addColumn<Text>("counterparty");
    QTest::addColumn<Text>("name");
    QTest::addColumn<bool>("own");
    QTest::newRow("one word of the name") << Text("Alpha") << Text("Alpha Beta") << true;
    QTest::newRow("one shared word of two") << Text("Beta Gamma") << Text("Alpha Beta") << false;
    QTest::newRow("two shared words of three") << Text("Alpha Beta Gamma") << Text("Beta Alpha") << true;
    QTest::newRow("letter case and marks") << Text("O'NEIL-ALPHA") << Text("alpha o neil") << true;
    // The single letter A is left out of the count, so Beta is one match of one word and not one
    // of two.
    QTest::newRow("one-letter words are not words") << Text("A Beta") << Text("Beta") << true;
    // Alpha counts twice, giving two matches of three words. Counted once, it would be one of two,
    // which is not enough.
    QTest::newRow("repeats count") << Text("Alpha Alpha Zeta") << Text("Alpha") << true;
    QTest::newRow("NBSP between words") << Text(QStringLiteral("Alpha\u00a0Beta")) << Text("Beta Alpha") << true;
    // Digits give no words at all, and none matched out of none must not count as a match.
    QTest::newRow("no words") << Text("0712345678") << Text("Alpha") << false;
    QTest::newRow("no counterparty") << Text() << Text("Alpha") << false;
    QTest::newRow("no name") << Text("Alpha") << Text() << false;
}

void TestSmsParser::ownNames() {
    QFETCH(Text, counterparty);
    QFETCH(Text, name);
    QFETCH(bool, own);
    QCOMPARE(_isOwnName(counterparty, name), own);
}

void TestSmsParser::phonesAndCleaning() {
    // Writes a split as "name|phone" with "-" for a missing part, so both halves are checked in
    // one comparison.
    const auto split = [](const char* raw) {
        const PhoneSplit s = _splitPhone(Text(QString::fromLatin1(raw)));
        return s.name.value_or(QStringLiteral("-")) + u'|' + s.phone.value_or(QStringLiteral("-"));
    };
    QCOMPARE(split("ALPHA BETA 0712345678"), QStringLiteral("ALPHA BETA|0712345678"));
    QCOMPARE(split("ALPHA BETA, 254712345678"), QStringLiteral("ALPHA BETA|254712345678"));
    QCOMPARE(split("ALPHA +254712345678"), QStringLiteral("ALPHA|+254712345678"));
    // Masked numbers count as phones, with the stars standing in for hidden digits.
    QCOMPARE(split("ALPHA 0712***678"), QStringLiteral("ALPHA|0712***678"));
    QCOMPARE(split("ALPHA 071*****78"), QStringLiteral("ALPHA|071*****78"));
    // Nine digits that begin with 0 are one short of a full number, so they stay in the name. The
    // next line has nine digits without the 0, which is complete.
    QCOMPARE(split("ALPHA 071234567"), QStringLiteral("ALPHA 071234567|-"));
    QCOMPARE(split("ALPHA 712345678"), QStringLiteral("ALPHA|712345678"));
    // A phone alone leaves no name; the name must be none and not an empty text.
    QCOMPARE(split("0712345678"), QStringLiteral("-|0712345678"));
    QCOMPARE(split(" 254712345678 "), QStringLiteral("-|254712345678"));
    QCOMPARE(split("ALPHA 0711 222 333"), QStringLiteral("ALPHA|0711 222 333"));
    QCOMPARE(split("ALPHA +254 711 222 333"), QStringLiteral("ALPHA|+254 711 222 333"));
    QCOMPARE(split("ALPHA 2547*****678"), QStringLiteral("ALPHA|2547*****678"));
    // The stars do not excuse a wrong length: this is 13 characters long, so it stays part of the
    // name.
    QCOMPARE(split("ALPHA 0********1111"), QStringLiteral("ALPHA 0********1111|-"));
    QCOMPARE(split("ALPHA 0711 222 33"), QStringLiteral("ALPHA 0711 222 33|-"));
    // The phone has to end the text. The loose point behind it stops the split, and the cleaning
    // then removes just the point.
    QCOMPARE(split("ALPHA 0712345678 ."), QStringLiteral("ALPHA 0712345678|-"));
    QVERIFY(!_splitPhone(Text()).name && !_splitPhone(Text()).phone);

    // Marks and blanks are stripped from both ends, and a run of blanks inside becomes one.
    QCOMPARE(_clean(Text(" - Alpha  Beta., ")), Text("Alpha Beta"));
    // Non-breaking space, line separator and byte order mark are treated as blanks too, which
    // matters for pasted texts.
    QCOMPARE(_clean(Text(QStringLiteral("\u00a0Alpha\u2028Beta\ufeff"))), Text("Alpha Beta"));
    // When nothing is left after the stripping, the result is none, so callers need not test for
    // an empty text.
    QCOMPARE(_clean(Text(" .,- ")), Text());
    QCOMPARE(_clean(Text()), Text());
}

// -1 can stand for none because no row expects a negative number.
void TestSmsParser::numbers_data() {
    QTest::addColumn<Text>("number");
    QTest::addColumn<double>("expected"); // -1: none
    QTest::newRow("thousands") << Text("1,234,567.89") << 1234567.89;
    // A point that ends a sentence may cling to the amount, so it is accepted without digits
    // behind it.
    QTest::newRow("trailing point") << Text("1,000.") << 1000.0;
    QTest::newRow("commas only") << Text(",,") << -1.0;
    QTest::newRow("empty") << Text("") << -1.0;
    QTest::newRow("none") << Text() << -1.0;
    // The whole text must be a number; 12 is not taken from the front of "12a".
    QTest::newRow("letters") << Text("12a") << -1.0;
}

void TestSmsParser::numbers() {
    QFETCH(Text, number);
    QFETCH(double, expected);
    const auto n = _num(number);
    QCOMPARE(n.value_or(-1.0), expected);
}

void TestSmsParser::limitsAndMatchErrors() {
    const QString sms = sentText(QStringLiteral("Ksh100.00"));
    // The unchanged text must parse first, so that the refusals below can be put down to what is
    // added.
    QVERIFY(parseSms(sms, std::nullopt));
    // The limit counts the folded text: runs of blanks are one character.
    QString spread = sms;
    // The text has 12 blanks, so 200 for each makes it well over 2000 characters before folding.
    // The size check below keeps this true if sentText is ever changed.
    spread.replace(u' ', QString(200, u' '));
    QVERIFY(spread.size() > 2000);
    QVERIFY(parseSms(spread, std::nullopt));
    // The blank and the padding bring the text to exactly 2000 characters, the longest accepted.
    // The next line has one more and is refused.
    QVERIFY(parseSms(sms + u' ' + QString(2000 - sms.size() - 1, u'x'), std::nullopt));
    QVERIFY(!parseSms(sms + u' ' + QString(2000 - sms.size(), u'x'), std::nullopt));
    // A lone surrogate makes every match fail: the text is none, not some other kind.
    QVERIFY(!parseSms(sms + QChar(0xD800), std::nullopt));
    // Splitting must hand such a text back as one piece, so that it is not lost before it reaches
    // the parser.
    QCOMPARE(splitMessages(sms + QChar(0xD800)).size(), 1);
}

QTEST_GUILESS_MAIN(TestSmsParser)
#include "test_sms_parser.moc"
