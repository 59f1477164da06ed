/*
 * Turns amounts, counts, moments and names into English display text, and reads typed arithmetic
 * back into an amount. Money texts end in magnitudeText or compactMagnitude; both take a magnitude
 * without its sign, so the callers put the sign in front. In the other direction evaluate cleans
 * and checks the text, ExpressionParser computes it by recursive descent, and roundCents settles
 * the result. Apart from the locale, built once, nothing is kept between calls.
 */
#include "core/utils/fmt.h"

#include "core/utils/dates.h"
#include "core/utils/number_text.h"

#include <QLocale>
#include <QTextBoundaryFinder>
#include <cmath>

namespace elmaro {

namespace {

const QLocale& english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// A magnitude as "1,234" or "1,234.50", written from its whole cents as roundCents gives them, so the
// text always agrees with the stored, rounded value.
QString magnitudeText(double magnitude) {
    const double cents = roundCents(magnitude) * 100.0;
    // Written as a negated test so that NaN and infinity also leave here, before llround, whose
    // result must fit 64 bits.
    if (!(cents < 9.0e18)) return english().toString(magnitude, 'f', 0);
    // The product can miss a whole number (0.29 * 100 is 28.999999999999996), so it is rounded
    // rather than cut. 1234.5 gives 123450, split into 1,234 and 50; a part of 5 is padded to .05.
    const qint64 whole = std::llround(cents);
    QString text = english().toString(static_cast<qlonglong>(whole / 100));
    const int part = static_cast<int>(whole % 100);
    if (part != 0) text += QLatin1Char('.') + QString::number(part).rightJustified(2, QLatin1Char('0'));
    return text;
}

// The short compact form: three significant digits over K, M, B or T, trailing zeros dropped.
QString compactMagnitude(double magnitude) {
    static const char* const suffixes[] = {"", "K", "M", "B", "T"};
    int unit = 0;
    double scaled = magnitude;
    while (unit < 4 && scaled >= 1000.0) {
        scaled /= 1000.0;
        ++unit;
    }
    // 2,500,000 arrives as 2.5 with two decimals: rounded is 250, which becomes 2.50 and then
    // 2.5M. For 999,999 rounded is 1000 with no decimals, so the loop goes round once more with 1
    // and the unit M.
    for (;;) {
        const int integerDigits = scaled >= 100.0 ? 3 : scaled >= 10.0 ? 2 : 1;
        const int decimals = std::max(0, 3 - integerDigits);
        const double pow10 = std::pow(10.0, decimals);
        const double rounded = std::round(scaled * pow10); // halves away from zero
        if (!(rounded < 9.0e18)) return english().toString(scaled, 'f', 0) + QLatin1String(suffixes[unit]);
        // A value that rounds up to 1,000 of a unit moves to the next unit (999,999 gives 1M).
        if (unit < 4 && rounded >= 1000.0 * pow10) {
            scaled = rounded / pow10 / 1000.0;
            ++unit;
            continue;
        }
        QString digits = QString::number(static_cast<qlonglong>(rounded));
        if (decimals > 0) {
            digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
            digits.insert(digits.size() - decimals, QLatin1Char('.'));
            while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
            if (digits.endsWith(QLatin1Char('.'))) digits.chop(1);
        }
        return digits + QLatin1String(suffixes[unit]);
    }
}

// Splits on runs of white space, so no piece is ever empty and a blank text gives an empty list,
// which initials tests before it takes the first piece.
QStringList words(const QString& text) {
    QStringList out;
    QString current;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!current.isEmpty()) out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty()) out << current;
    return out;
}

// Recursive descent over the cleaned expression text; every rule gives a number or none.
class ExpressionParser {
public:
    explicit ExpressionParser(const QString& text) : text_(text) {}

    std::optional<double> parseAll() {
        auto value = expression();
        if (!value || failed_ || pos_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    // Past the end this gives a null character, which equals no operator and is no digit, so the
    // rules can look ahead without bounds checks.
    QChar at() const { return pos_ < text_.size() ? text_[pos_] : QChar(); }

    // Sums are built from terms and terms from factors, which gives * and / their precedence:
    // 2+3*4 adds 2 and the finished term 12.
    std::optional<double> expression() { return leftToRight(&ExpressionParser::term, '+', '-'); }
    std::optional<double> term() { return leftToRight(&ExpressionParser::factor, '*', '/'); }

    // operand { (first | second) operand }, applied left to right; a missing operand makes it none.
    std::optional<double> leftToRight(std::optional<double> (ExpressionParser::*operand)(), char first, char second) {
        // 8/4/2 becomes 2/2 and then 1. Dividing by zero is not stopped here; 5/0 becomes
        // infinity, which evaluate turns into none.
        auto value = (this->*operand)();
        while (value && (at() == QLatin1Char(first) || at() == QLatin1Char(second))) {
            const char op = at().toLatin1();
            ++pos_;
            const auto right = (this->*operand)();
            if (!right) return std::nullopt;
            switch (op) {
            case '+': *value += *right; break;
            case '-': *value -= *right; break;
            case '*': *value *= *right; break;
            default: *value /= *right; break;
            }
        }
        return value;
    }

    std::optional<double> factor() {
        // Minus binds to the next factor, so -2*3 is (-2)*3, while a leading plus is not read.
        // Each minus, parenthesis and number takes one level while it is being read, which bounds
        // the recursion: a number inside 63 parentheses still reads. A refused factor does not
        // give its level back, since its none ends the whole parse.
        if (++depth_ > Fmt::maxExpressionDepth) {
            failed_ = true;
            return std::nullopt;
        }
        std::optional<double> value;
        if (at() == QLatin1Char('-')) {
            ++pos_;
            value = factor();
            if (value) value = -*value;
        } else if (at() == QLatin1Char('(')) {
            ++pos_;
            value = expression();
            if (value && at() == QLatin1Char(')')) {
                ++pos_;
            } else {
                value.reset();
            }
        } else {
            value = number();
        }
        --depth_;
        return value;
    }

    std::optional<double> number() {
        const qsizetype start = pos_;
        while (at().isDigit() || at() == QLatin1Char('.')) ++pos_;
        if (pos_ == start) return std::nullopt;
        const QByteArray run = text_.mid(start, pos_ - start).toLatin1();
        // A lone point or two points do not read as a number.
        if (run.count('.') > 1 || run == ".") return std::nullopt;
        return parseDouble(std::string_view(run.constData(), static_cast<size_t>(run.size())));
    }

    // Not a copy: the text must outlive the parser, as cleaned does in evaluate.
    const QString& text_;
    qsizetype pos_ = 0;
    int depth_ = 0;
    bool failed_ = false;
};

} // namespace

QString Fmt::money(double amount, const QString& currency) {
    const QString sign = amount < 0 ? QStringLiteral("-") : QString();
    return sign + currency + QLatin1Char(' ') + magnitudeText(std::fabs(amount));
}

QString Fmt::signedMoney(const QString& currency, double amount) {
    return (amount > 0 ? QStringLiteral("+") : QString()) + money(amount, currency);
}

QString Fmt::moneyCompact(const QString& currency, double amount) {
    const double magnitude = std::fabs(amount);
    // NaN takes the money path as well. The limit is tested before rounding, so 99,999.999 is
    // written in full as 100,000.
    if (!(magnitude >= 100000.0)) return money(amount, currency);
    const QString sign = amount < 0 ? QStringLiteral("-") : QString();
    return sign + currency + QLatin1Char(' ') + compactMagnitude(magnitude);
}

QString Fmt::compact(double number) {
    const double magnitude = std::fabs(number);
    if (magnitude >= 10000.0) return (number < 0 ? QStringLiteral("-") : QString()) + compactMagnitude(magnitude);
    return english().toString(static_cast<qlonglong>(std::round(number)));
}

QString Fmt::shortDate(const QDateTime& moment) {
    // Local time comes first, so a moment held in UTC shows the day and month of the local
    // calendar.
    return english().toString(moment.toLocalTime(), QStringLiteral("d MMM"));
}

QString Fmt::date(const QDateTime& moment) {
    return english().toString(moment.toLocalTime(), QStringLiteral("d MMM yyyy"));
}

QString Fmt::dateTime(const QDateTime& moment) {
    return english().toString(moment.toLocalTime(), QStringLiteral("d MMM yyyy, HH:mm"));
}

QString Fmt::untilDay(const QDateTime& moment, const Clock& clock) {
    // Both sides are calendar dates, so from 23:59 to 00:01 is already one day and gives Tomorrow.
    const int n = daysBetween(clock.today(), moment.toLocalTime().date());
    if (n == 0) return QStringLiteral("Today");
    if (n == 1) return QStringLiteral("Tomorrow");
    if (n < 0) return QString::number(-n) + QStringLiteral(" days ago");
    return QStringLiteral("In ") + QString::number(n) + QStringLiteral(" days");
}

QString Fmt::greeting(const Clock& clock) {
    const int hour = clock.now().toLocalTime().time().hour();
    if (hour < 12) return QStringLiteral("Good morning");
    if (hour > 16) return QStringLiteral("Good evening");
    return QStringLiteral("Good afternoon");
}

QString Fmt::firstGrapheme(const QString& text) {
    if (text.isEmpty()) return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : text.size());
}

QString Fmt::initials(const QString& name) {
    const QStringList pieces = words(name);
    if (pieces.isEmpty()) return QStringLiteral("?");
    QString out = firstGrapheme(pieces.first());
    if (pieces.size() > 1) out += firstGrapheme(pieces.last());
    return out.toUpper();
}

QString Fmt::title(const QString& text) {
    QStringList pieces = words(text.toLower());
    for (QString& piece : pieces) {
        const QString first = firstGrapheme(piece);
        // The rest is cut by the length before upper-casing, which can change it: ß becomes SS.
        piece = first.toUpper() + piece.mid(first.size());
    }
    return pieces.join(QLatin1Char(' '));
}

QString Fmt::phone(const QString& text) {
    if (text.isEmpty()) return {};
    // Only ASCII digits count, so +254-712-345678 and 254712345678 give the same text, while
    // 0712345678 has ten and comes back as it was.
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    if (digits.size() != 12 || !digits.startsWith(QLatin1String("254"))) return text;
    return QStringLiteral("+254 ") + digits.mid(3, 3) + QLatin1Char(' ') + digits.mid(6, 3) + QLatin1Char(' ') +
           digits.mid(9, 3);
}

std::optional<double> Fmt::evaluateOrZero(const QString& text) {
    if (text.trimmed().isEmpty()) return 0.0;
    return evaluate(text);
}

std::optional<double> Fmt::evaluate(const QString& text) {
    if (text.size() > maxExpressionLength) return std::nullopt;
    QString cleaned = text;
    // Commas and blanks go wherever they stand, so 1,2,3 reads as 123 and 1 000 as 1000. A tab is
    // not removed and fails the check below.
    cleaned.remove(QLatin1Char(','));
    cleaned.replace(QChar(0x00D7), QLatin1Char('*'));
    cleaned.replace(QChar(0x00F7), QLatin1Char('/'));
    cleaned.remove(QLatin1Char(' '));
    if (cleaned.isEmpty()) return std::nullopt;
    for (const QChar c : cleaned) {
        const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
                             c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/') ||
                             c == QLatin1Char('.') || c == QLatin1Char('(') || c == QLatin1Char(')');
        if (!allowed) return std::nullopt;
    }
    const auto value = ExpressionParser(cleaned).parseAll();
    if (!value || !std::isfinite(*value)) return std::nullopt;
    // roundCents multiplies by 100, so a finite 1e307 can still come back infinite; hence the
    // second test.
    const double rounded = roundCents(*value);
    if (!std::isfinite(rounded)) return std::nullopt;
    return rounded;
}

} // namespace elmaro
