// Money, number, date and name texts and the amount-expression reader; run in Nairobi and in London.

#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "fixed_clock.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace elmaro;
using elmaro::test::FixedClock;

namespace {
// NaN marks a row that has no value. It compares unequal even to itself, so a test that meets it
// has to ask std::isnan first. The bound test also uses it as an input.
const double none = std::numeric_limits<double>::quiet_NaN();
// Builds a moment on the local wall clock, so one row means the same day and hour in whichever
// zone the tests run. The hour defaults to noon, well away from midnight, where a clock change
// could move the date.
QDateTime at(int y, int m, int d, int h = 12, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi), Qt::LocalTime); }
} // namespace

// Qt Test calls a slot ending in _data first, then runs the slot of the same name once for each
// row it added. QFETCH must name the column and type that addColumn declared. Tests that depend on
// the present moment hand in a FixedClock, so no result depends on the day of the run.
class TestFmt : public QObject {
    Q_OBJECT
private slots:
    // The rows fix an order of work: round to cents, then drop the decimals if the rounded amount
    // is whole. So 1234.5 gives "1,234.50", while 1234.996 rounds to 1235.00 and gives "1,235".
    // The minus stands before the currency code, not before the digits.
    void money_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cents") << 1234.5 << "KES" << "KES 1,234.50";
        QTest::newRow("whole") << 1234.0 << "KES" << "KES 1,234";
        QTest::newRow("negative cents") << -0.5 << "USD" << "-USD 0.50";
        QTest::newRow("below a cent") << 0.004 << "KES" << "KES 0";
        // The sign follows the amount before rounding: -0.004 shows no cents yet keeps its minus.
        // Negative zero below is not less than zero and gets none.
        QTest::newRow("negative below a cent") << -0.004 << "KES" << "-KES 0";
        QTest::newRow("rounds to whole") << 1234.996 << "KES" << "KES 1,235";
        // The double nearest 2.675 lies slightly below it, so rounding the binary value would give
        // 2.67. The expected 2.68 needs a rounding that works on the decimal digits; -1.005 tests
        // the same on the negative side.
        QTest::newRow("decimal half up") << 2.675 << "KES" << "KES 2.68";
        QTest::newRow("decimal half, negative") << -1.005 << "KES" << "-KES 1.01";
        // 0.125 is exact in binary, hence a true tie. Rounding half to even would give 0.12; the
        // half has to go away from zero.
        QTest::newRow("eighth") << 0.125 << "KES" << "KES 0.13";
        QTest::newRow("zero") << 0.0 << "KES" << "KES 0";
        QTest::newRow("negative zero") << -0.0 << "KES" << "KES 0";
        QTest::newRow("millions") << -1234567.89 << "KES" << "-KES 1,234,567.89";
        QTest::newRow("one cent") << 0.01 << "KES" << "KES 0.01";
        // An empty code leaves the blank that separates it from the number.
        QTest::newRow("empty code") << 5.0 << "" << " 5";
        // 1e20 is beyond a 64-bit integer, which ends near 9.2e18, so the digits cannot come from
        // a cast to qint64.
        QTest::newRow("huge") << 1e20 << "KES" << "KES 100,000,000,000,000,000,000";
    }
    void money() {
        QFETCH(double, amount);
        QFETCH(QString, currency);
        QFETCH(QString, expected);
        QCOMPARE(Fmt::money(amount, currency), expected);
    }

    void moneyDefaultsToKes() { QCOMPARE(Fmt::money(12), QStringLiteral("KES 12")); }

    // An amount is written in its own currency, in each form.
    void moneyOfAnAmountWithItsCurrency() {
        const Money usd{-1234.5, QStringLiteral("USD")};
        QCOMPARE(Fmt::money(usd), QStringLiteral("-USD 1,234.50"));
        // negated() turns -1234.5 into 1234.5, and the signed form then writes the plus that the
        // plain form leaves out.
        QCOMPARE(Fmt::signedMoney(usd.negated()), QStringLiteral("+USD 1,234.50"));
        // The code is written as given, even one that names no real currency: 2,500,000 becomes
        // 2.5M behind it.
        QCOMPARE(Fmt::moneyCompact(Money{2500000, QStringLiteral("XYZ")}), QStringLiteral("XYZ 2.5M"));
    }

    // A sum of one currency takes its amounts; an amount in another is a fault of the code that summed,
    // which debug builds (the tests') stop at.
    void aSumOfOneCurrency_data() {
        QTest::addColumn<QStringList>("currencies");
        QTest::addColumn<bool>("mixed");
        QTest::newRow("one currency") << QStringList{"KES", "KES", "KES"} << false;
        QTest::newRow("a second currency") << QStringList{"KES", "USD"} << true;
        // Codes are compared exactly: "usd" is another currency than "USD", so code that sums must
        // bring codes to one form first.
        QTest::newRow("a code in another case") << QStringList{"USD", "usd"} << true;
        // An empty code does not pass as "same as the sum"; it counts as a second currency.
        QTest::newRow("no currency") << QStringList{"KES", ""} << true;
    }
    void aSumOfOneCurrency() {
        QFETCH(QStringList, currencies);
        QFETCH(bool, mixed);
        // The sum takes its currency from the first entry, so the first addition matches and a
        // mismatch can come only from a later one.
        MoneySum sum(currencies.first());
        bool thrown = false;
        try {
            for (const QString& c : currencies) sum += Money{10, c};
        } catch (const MixedCurrencies&) {
            thrown = true;
        }
        QCOMPARE(thrown, mixed);
        // Three additions of 10 make 30. The total is read only when nothing was thrown, since a
        // throw leaves the loop part way. The parentheses around Money{...} keep the macro from
        // taking the comma inside the braces as an argument separator.
        if (!mixed) QCOMPARE(sum.total(), (Money{30, QStringLiteral("KES")}));
    }

    void variants_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("signed positive") << "signed" << 500.0 << "+KES 500";
        // Zero carries no sign in the signed form.
        QTest::newRow("signed zero") << "signed" << 0.0 << "KES 0";
        QTest::newRow("signed negative") << "signed" << -20.25 << "-KES 20.25";
        QTest::newRow("compact money below") << "moneyCompact" << 99999.99 << "KES 99,999.99";
        // Money is shortened from 100,000 up; 99,999.99 in the row above is still written in full
        // with its cents. The limit goes by size without sign, as the two negative rows show.
        QTest::newRow("compact money at 100K") << "moneyCompact" << 100000.0 << "KES 100K";
        QTest::newRow("compact money negative") << "moneyCompact" << -2500000.0 << "-KES 2.5M";
        QTest::newRow("compact money negative below") << "moneyCompact" << -99999.5 << "-KES 99,999.50";
        QTest::newRow("compact money billions") << "moneyCompact" << 7250000000.0 << "KES 7.25B";
        QTest::newRow("compact money trillions") << "moneyCompact" << 3e12 << "KES 3T";
        QTest::newRow("compact 9,999") << "compact" << 9999.0 << "9,999";
        // Without a currency the short form starts earlier, at 10,000, so 9,999 is written out and
        // 10,000 becomes 10K.
        QTest::newRow("compact 10,000") << "compact" << 10000.0 << "10K";
        // Three significant digits are kept, so the decimals shrink as the number grows: 12.3K,
        // then 123K, then 1.23M.
        QTest::newRow("compact -12,345") << "compact" << -12345.0 << "-12.3K";
        QTest::newRow("compact 123,456") << "compact" << 123456.0 << "123K";
        QTest::newRow("compact 1,234,567") << "compact" << 1234567.0 << "1.23M";
        // 999,999 is 999.999 thousands, which rounds to 1000 at three digits. The unit must be
        // chosen again after rounding, or the text would read "1000K". The next row does the same
        // from millions to billions: 999.5M becomes 1B.
        QTest::newRow("compact 999,999") << "compact" << 999999.0 << "1M";
        QTest::newRow("compact 999,500,000") << "compact" << 999500000.0 << "1B";
        // Below the limit the plain form rounds to a whole number and shows no cents.
        QTest::newRow("compact small fraction") << "compact" << 12.6 << "13";
        QTest::newRow("compact small negative") << "compact" << -1234.4 << "-1,234";
    }
    void variants() {
        QFETCH(QString, form);
        QFETCH(double, amount);
        QFETCH(QString, expected);
        const QString kes = QStringLiteral("KES");
        // Any form other than the two named here runs as compact, so a misspelt form in a row
        // would test compact without notice.
        const QString got = form == "signed"         ? Fmt::signedMoney(kes, amount)
                            : form == "moneyCompact" ? Fmt::moneyCompact(kes, amount)
                                                     : Fmt::compact(amount);
        QCOMPARE(got, expected);
    }

    void dates() {
        // A one-digit day and a minute below ten show the padding rules: the day has no leading
        // zero, while hours and minutes have two digits on a 24-hour clock.
        const QDateTime moment = at(2025, 3, 5, 14, 7);
        QCOMPARE(Fmt::shortDate(moment), QStringLiteral("5 Mar"));
        QCOMPARE(Fmt::date(moment), QStringLiteral("5 Mar 2025"));
        QCOMPARE(Fmt::dateTime(moment), QStringLiteral("5 Mar 2025, 14:07"));
        QCOMPARE(Fmt::dateTime(at(2025, 12, 25, 9, 3)), QStringLiteral("25 Dec 2025, 09:03"));
    }

    // Days are counted between calendar dates, not from elapsed hours. One minute from 23:59 to
    // 00:00 is "Tomorrow", and nearly 24 hours inside one date is "Today".
    void untilDay_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("early today") << at(2025, 6, 10, 23, 59) << at(2025, 6, 10, 0, 0) << "Today";
        QTest::newRow("late today") << at(2025, 6, 10, 0, 1) << at(2025, 6, 10, 23, 59) << "Today";
        QTest::newRow("tomorrow") << at(2025, 6, 10, 23, 59) << at(2025, 6, 11, 0, 0) << "Tomorrow";
        QTest::newRow("day after") << at(2025, 6, 10) << at(2025, 6, 12) << "In 2 days";
        QTest::newRow("yesterday") << at(2025, 6, 10) << at(2025, 6, 9) << "1 days ago";
        QTest::newRow("a month ago") << at(2025, 6, 10) << at(2025, 5, 10) << "31 days ago";
        // London moves its clocks on 30 March and 26 October 2025: those days are 23 and 25 hours long.
        QTest::newRow("tomorrow over spring change") << at(2025, 3, 30, 10) << at(2025, 3, 31, 8) << "Tomorrow";
        // In London these two noons are 23 hours apart, so dividing the elapsed time by 24 hours
        // would give 0 days and "Today".
        QTest::newRow("short day is a day") << at(2025, 3, 29, 12) << at(2025, 3, 30, 12) << "Tomorrow";
        // Across the spring change the gap is 71 hours, which whole division would cut to 2 days.
        QTest::newRow("days over spring change") << at(2025, 3, 29) << at(2025, 4, 1) << "In 3 days";
        QTest::newRow("ago over spring change") << at(2025, 3, 31, 8) << at(2025, 3, 30, 23) << "1 days ago";
        // From 00:30 to 23:30 on this 25-hour day exactly 24 hours pass in London, which a count
        // of elapsed hours would call a day.
        QTest::newRow("today on long day") << at(2025, 10, 26, 0, 30) << at(2025, 10, 26, 23, 30) << "Today";
        QTest::newRow("ago over autumn change") << at(2025, 10, 27) << at(2025, 10, 25) << "2 days ago";
    }
    void untilDay() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        QCOMPARE(Fmt::untilDay(moment, FixedClock(now)), expected);
    }

    // Each limit belongs to the later greeting: 12:00 is already afternoon and 17:00 already
    // evening. The hours after midnight count as morning.
    void greeting_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("expected");
        QTest::newRow("midnight") << 0 << 0 << "Good morning";
        QTest::newRow("11:59") << 11 << 59 << "Good morning";
        QTest::newRow("12:00") << 12 << 0 << "Good afternoon";
        QTest::newRow("16:59") << 16 << 59 << "Good afternoon";
        QTest::newRow("17:00") << 17 << 0 << "Good evening";
        QTest::newRow("23:59") << 23 << 59 << "Good evening";
    }
    void greeting() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, expected);
        QCOMPARE(Fmt::greeting(FixedClock(2025, 6, 10, hour, minute)), expected);
    }

    void initials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // A null, an empty and a blank name all give "?", so the caller has something to draw.
        QTest::newRow("none") << QString() << "?";
        QTest::newRow("empty") << "" << "?";
        QTest::newRow("blanks") << "  \t " << "?";
        QTest::newRow("one word") << "kiwi" << "K";
        // The letters come from the first and the last word; "east" is passed over.
        QTest::newRow("three words") << "north east west" << "NW";
        QTest::newRow("padded") << "  amina   wanjiru " << "AW";
        // This emoji takes two QChars. Taking the first QChar of the word would leave half a
        // surrogate pair, which is not valid text.
        QTest::newRow("emoji first") << QString::fromUtf8("\xF0\x9F\x8D\x95 pizza") << QString::fromUtf8("\xF0\x9F\x8D\x95P");
        QTest::newRow("emoji alone") << QString::fromUtf8("\xF0\x9F\x9A\x97") << QString::fromUtf8("\xF0\x9F\x9A\x97");
        // A flag is two code points shown as one sign, so cutting after one code point would break
        // it too.
        QTest::newRow("flag") << QString::fromUtf8("\xF0\x9F\x87\xB0\xF0\x9F\x87\xAA") << QString::fromUtf8("\xF0\x9F\x87\xB0\xF0\x9F\x87\xAA");
        // The accent is a code point of its own after the "e". It has to stay with its letter when
        // that is cut out and made upper case.
        QTest::newRow("letter with mark") << QString::fromUtf8("e\xCC\x81mile zola") << QString::fromUtf8("E\xCC\x81Z");
    }
    void initials() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(Fmt::initials(name), expected);
    }

    void firstGraphemeKeepsSurrogatePairs() {
        const QString cake = QString::fromUtf8("\xF0\x9F\x8E\x82");
        QCOMPARE(Fmt::firstGrapheme(cake + QStringLiteral("Birthday")), cake);
        // Unlike initials, firstGrapheme leaves the case alone, and empty text gives empty text,
        // not "?".
        QCOMPARE(Fmt::firstGrapheme(QStringLiteral("rent")), QStringLiteral("r"));
        QCOMPARE(Fmt::firstGrapheme(QString()), QString());
    }

    void title_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QString() << "";
        // Each word gets an upper-case first letter and a lower-case rest, outer blanks go, and a
        // run of blanks becomes one.
        QTest::newRow("mixed") << "  gREEN   tea" << "Green Tea";
        QTest::newRow("one") << "RENT" << "Rent";
        QTest::newRow("emoji word") << QString::fromUtf8("\xF0\x9F\x8D\x95 NIGHT") << QString::fromUtf8("\xF0\x9F\x8D\x95 Night");
    }
    void title() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Fmt::title(text), expected);
    }

    void phone_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QString() << "";
        // Only twelve digits that start with 254 are grouped. Separators and the plus are dropped
        // before the count, as the next row shows; the three rows after it fail the length or the
        // prefix and come back unchanged.
        QTest::newRow("twelve digits") << "254712345678" << "+254 712 345 678";
        QTest::newRow("with separators") << "+254-712 345-678" << "+254 712 345 678";
        QTest::newRow("local number") << "0712345678" << "0712345678";
        QTest::newRow("thirteen digits") << "2547123456789" << "2547123456789";
        QTest::newRow("other country") << "441234567890" << "441234567890";
    }
    void phone() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Fmt::phone(text), expected);
    }

    void evaluate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected"); // NaN for none
        // Commas and blanks are dropped before reading, so a grouped amount can be pasted in as it
        // is displayed.
        QTest::newRow("grouped sum") << "1,200 + 300" << 1500.0;
        // The literal is split before the 3 because a hex escape takes every hex digit that
        // follows: "\x973" would be read as one escape.
        QTest::newRow("times sign") << QString::fromUtf8("12\xC3\x97" "3") << 36.0;
        QTest::newRow("division sign") << QString::fromUtf8("10\xC3\xB7" "4") << 2.5;
        // The result is rounded to cents, since it is stored as an amount.
        QTest::newRow("third") << "1/3" << 0.33;
        QTest::newRow("two thirds") << "2/3" << 0.67;
        QTest::newRow("negated group") << "-(2+3)" << -5.0;
        QTest::newRow("unary first") << "-2*3" << -6.0;
        QTest::newRow("unary after operator") << "2*-3" << -6.0;
        // The second minus is a sign, not an operator: 2 - (-3) = 5.
        QTest::newRow("double minus") << "2--3" << 5.0;
        // Grouping from the right would give 10 - (2 - 3) = 11 here, and 8 / (2 / 2) = 8 in the
        // next row.
        QTest::newRow("left to right minus") << "10-2-3" << 5.0;
        QTest::newRow("left to right divide") << "8/2/2" << 2.0;
        QTest::newRow("precedence") << "2+3*4" << 14.0;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("decimal half") << "2.675" << 2.68;
        QTest::newRow("negative decimal half") << "-1.005" << -1.01;
        QTest::newRow("nested") << "((((1+1))))" << 2.0;
        // Text that is not complete gives no value at all; an open group is not closed on the
        // user's behalf.
        QTest::newRow("open group") << "(1+2" << none;
        QTest::newRow("implicit product") << "2(3)" << none;
        // A leading minus is accepted, a leading plus is not.
        QTest::newRow("leading plus") << "+5" << none;
        QTest::newRow("dangling minus") << "5-" << none;
        QTest::newRow("stray close") << "5)" << none;
        // A division by zero must end as "no value", so that infinity or NaN never reaches a
        // stored amount.
        QTest::newRow("divide by zero") << "5/0" << none;
        QTest::newRow("zero by zero") << "0/0" << none;
        QTest::newRow("two points") << "1.2.3" << none;
        QTest::newRow("lone point") << "." << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("blanks") << "   " << none;
        QTest::newRow("letters") << "abc" << none;
        QTest::newRow("tab is not a blank") << "1\t+2" << none;
        // 306 nines are about 1e306, and 100 times that still fits a double, whose limit is near
        // 1.8e308. One more nine, in the next row, overflows when turned into cents.
        QTest::newRow("306 nines") << QString(306, QLatin1Char('9')) << 1e306;
        QTest::newRow("307 nines overflow in cents") << QString(307, QLatin1Char('9')) << none;
        QTest::newRow("product overflows") << QString(200, QLatin1Char('9')) + "*" + QString(200, QLatin1Char('9')) << none;
        QTest::newRow("too long") << QString(Fmt::maxExpressionLength + 1, QLatin1Char('1')) << none;
        // Sixty levels of parentheses must be read, so a limit on nesting cannot be set lower than
        // that. The rows of 500 and 1000 must be refused without exhausting the stack.
        QTest::newRow("deep but allowed") << QString(60, QLatin1Char('(')) + "7" + QString(60, QLatin1Char(')')) << 7.0;
        QTest::newRow("too deep") << QString(500, QLatin1Char('(')) + "7" + QString(500, QLatin1Char(')')) << none;
        QTest::newRow("pasted parentheses") << QString(1000, QLatin1Char('(')) << none;
        // By the grammar alone this would be 1, as an even number of signs cancels out. The
        // refusal therefore has to come from a limit on length or depth.
        QTest::newRow("pasted minuses") << QString(1000, QLatin1Char('-')) + "1" << none;
    }
    void evaluate() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        const auto got = Fmt::evaluate(text);
        if (std::isnan(expected)) {
            // value_or(0) serves only the failure message, which then shows the number that was
            // read by mistake.
            QVERIFY2(!got.has_value(), qPrintable(QString::number(got.value_or(0))));
        } else {
            QVERIFY(got.has_value());
            // Near 1e306 the last digits carry no meaning, so the ratio is checked and not the
            // difference.
            if (std::fabs(expected) > 1e300)
                QVERIFY(std::fabs(*got / expected - 1.0) < 1e-9);
            else
                QCOMPARE(*got, expected);
        }
    }

    // What evaluate stores, money writes back: the text of the stored value reads as the same value.
    void moneyAgreesWithEvaluate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("2.675") << "2.675" << "KES 2.68";
        QTest::newRow("1.005") << "1.005" << "KES 1.01";
        QTest::newRow("0.125") << "0.125" << "KES 0.13";
        QTest::newRow("1234.995") << "1234.995" << "KES 1,235";
        // In binary 0.1 + 0.2 is slightly more than 0.3; the stored value must be rounded for the
        // text to be "0.30".
        QTest::newRow("sum") << "0.1+0.2" << "KES 0.30";
    }
    void moneyAgreesWithEvaluate() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const auto stored = Fmt::evaluate(typed);
        QVERIFY(stored.has_value());
        QCOMPARE(Fmt::money(*stored), shown);
        // The shown text without its code is read again. This works only while evaluate accepts
        // the grouping commas that money writes, as in "1,235".
        QCOMPARE(Fmt::money(*stored), Fmt::money(*Fmt::evaluate(QString(shown).remove("KES "))));
    }

    // Each amount and its negative; rounding what was rounded gives it back.
    void roundCents_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        const std::pair<double, double> rows[] = {
            {0.005, 0.01},
            {2.675, 2.68},
            {1.005, 1.01},
            {0.125, 0.13},
            {4999999.995, 5000000.0},
            {5000000.0, 5000000.0},
            {6500000.0, 6500000.0},
            {12345678.91, 12345678.91},
            {12345678.905, 12345678.91},
            {99999999999.995, 100000000000.0},
            {999999999999.99, 999999999999.99},
            {999999999999.994, 999999999999.99},
            {0.1 + 0.2, 0.3},
            {1234.9949, 1234.99},
        };
        for (const auto& [value, expected] : rows) {
            // Three decimals are enough to keep names such as 12345678.905 and 12345678.91 apart
            // in the test's output.
            const QByteArray name = QByteArray::number(value, 'f', 3);
            QTest::newRow(name.constData()) << value << expected;
            QTest::newRow(("-" + name).constData()) << -value << -expected;
        }
    }
    void roundCents() {
        QFETCH(double, value);
        QFETCH(double, expected);
        // Compared as texts: QCOMPARE on doubles is fuzzy and takes a cent on a trillion for equal.
        const double once = elmaro::roundCents(value);
        QCOMPARE(doubleQText(once), doubleQText(expected));
        QCOMPARE(doubleQText(elmaro::roundCents(once)), doubleQText(once));
    }

    // Every whole-cent amount up to the largest stays as it is, whatever its size: no cent is gained on re-save.
    void centAmountsStayPut_data() {
        QTest::addColumn<qint64>("from"); // in cents
        // Fourteen rows start at 1, 10, 100 cents and so on up to 10^13, and each covers 1000
        // cents in a row. The sample thus meets every size of amount without walking through them
        // all.
        for (qint64 from = 1; from <= 10'000'000'000'000; from *= 10)
            QTest::newRow(QByteArray::number(from).constData()) << from;
        // Starting 999 below the largest makes the last of the 1000 steps land exactly on
        // 999,999,999,999.99.
        QTest::newRow("below the largest") << qint64(99'999'999'999'999 - 999);
    }
    void centAmountsStayPut() {
        QFETCH(qint64, from);
        for (qint64 cents = from; cents < from + 1000; ++cents) {
            // Whole cents up to 10^14 are exact in a double, which holds integers to 2^53, about 9
            // * 10^15. The division therefore gives the double nearest to the decimal amount, the
            // same one that reading its text gives.
            const double amount = double(cents) / 100.0;
            // The comparison is exact on purpose: a fuzzy one would let a change of one cent on a
            // large amount pass.
            if (elmaro::roundCents(amount) != amount || elmaro::roundCents(-amount) != -amount)
                QFAIL(qPrintable(QString::number(cents) + " cents move"));
        }
    }

    void largestAmountIsInsideTheBound_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("within");
        QTest::newRow("largest") << 999999999999.99 << true;
        QTest::newRow("negative largest") << -999999999999.99 << true;
        QTest::newRow("a cent over") << 1000000000000.0 << false;
        QTest::newRow("seventeen nines") << 99999999999999999.0 << false;
        // Every ordered comparison with NaN is false, so the bound must be written as "inside if
        // within", not as "outside if beyond".
        QTest::newRow("not a number") << none << false;
    }
    void largestAmountIsInsideTheBound() {
        QFETCH(double, value);
        QFETCH(bool, within);
        QCOMPARE(elmaro::withinLargestAmount(value), within);
        // Ties the constant to the text users see, so the two cannot drift apart.
        QCOMPARE(Fmt::money(elmaro::largestAmount), QStringLiteral("KES 999,999,999,999.99"));
    }

    // evaluate relies on it: a value whose 100-fold overflows stays not finite.
    void roundCentsOfHugeValueIsNotFinite() { QVERIFY(std::isinf(elmaro::roundCents(1e307))); }
};

// The tests need no window, so only a core application is made. The moc file included below is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestFmt)
#include "test_fmt.moc"
