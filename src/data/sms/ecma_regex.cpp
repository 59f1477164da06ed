/*
 * Makes ECMAScript patterns behave the same on PCRE2 and offers the matching, replacing and
 * white-space helpers built on that. A pattern is rewritten and compiled by ecmaRegex; the search
 * helpers then all go through firstMatch, so a match that cannot be finished throws from any of
 * them. The white-space set is written twice, as class members for patterns and as a character
 * test for the folds, and the two must stay equal.
 */
#include "data/sms/ecma_regex.h"

namespace elmaro {

namespace {

// ECMAScript's WhiteSpace and LineTerminator characters as the members of a PCRE2 class.
const QString& spaceMembers() {
    // Kept without brackets so that it can also be put inside a class: "[\s,]" becomes this list
    // followed by the comma.
    static const QString members =
        QStringLiteral("\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}"
                       "\\x{205F}\\x{3000}\\x{FEFF}");
    return members;
}

// Walks the pattern once, tracking whether it is inside a class, because "." and "$" are plain
// characters there and must be copied unchanged.
QString toPcre(const QString& pattern) {
    QString out;
    out.reserve(pattern.size() * 2);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\\' && i + 1 < pattern.size()) {
            // Taking the escaped character along with its backslash keeps "\." or "\]" from being
            // read as a bare "." or the end of a class.
            const QChar d = pattern.at(++i);
            if (d == u's') {
                out += inClass ? spaceMembers() : u'[' + spaceMembers() + u']';
            } else if (d == u'S' && !inClass) {
                out += QStringLiteral("[^") + spaceMembers() + u']';
            } else {
                out += c;
                out += d;
            }
            continue;
        }
        if (inClass) {
            if (c == u']') inClass = false;
            out += c;
        } else if (c == u'[') {
            inClass = true;
            out += c;
            // A "]" right after "[" or "[^" is a member in PCRE2 but ends an empty class in ECMAScript;
            // none of our patterns writes one.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'^') out += pattern.at(++i);
        } else if (c == u'.') {
            out += QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");
        } else if (c == u'$') {
            // PCRE2's own "$" would also match before a final newline.
            out += QStringLiteral("\\z");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

bool isEcmaSpace(QChar c) {
    const char16_t u = c.unicode();
    if (u == u' ' || (u >= 0x09 && u <= 0x0D)) return true;
    // Ends the test early for the remaining characters below NBSP, which covers ASCII text.
    if (u < 0xA0) return false;
    return u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F ||
           u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

QString foldSpaces(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool pending = false;
    for (const QChar c : text) {
        if (isEcmaSpace(c)) {
            // The blank is owed, not written, until another character follows: leading space is
            // dropped as the output is still empty, trailing space as nothing comes after. "  a \t
            // b " gives "a b".
            pending = !out.isEmpty();
            continue;
        }
        if (pending) out += u' ';
        pending = false;
        out += c;
    }
    return out;
}

QString trimSpaces(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isEcmaSpace(text.at(start))) ++start;
    while (end > start && isEcmaSpace(text.at(end - 1))) --end;
    if (start == 0 && end == text.size()) return text;
    return text.mid(start, end - start);
}

QRegularExpression ecmaRegex(const QString& pattern, bool caseSensitive) {
    QRegularExpression re(toPcre(pattern), caseSensitive ? QRegularExpression::NoPatternOption
                                                         : QRegularExpression::CaseInsensitiveOption);
    // Compiles now instead of at the first uses.
    re.optimize();
    Q_ASSERT_X(re.isValid(), "ecmaRegex", qPrintable(re.errorString()));
    return re;
}

std::optional<QRegularExpressionMatch> firstMatch(const QRegularExpression& re, const QString& text, qsizetype from) {
    QRegularExpressionMatch m = re.match(text, from);
    // Must come before hasMatch, which is false for a failed match too and would make it look like
    // no match.
    if (!m.isValid()) throw RegexFailed{};
    if (!m.hasMatch()) return std::nullopt;
    return m;
}

bool matches(const QRegularExpression& re, const QString& text) { return firstMatch(re, text).has_value(); }

QList<QRegularExpressionMatch> allMatches(const QRegularExpression& re, const QString& text, qsizetype from) {
    QList<QRegularExpressionMatch> out;
    // Equality lets an empty match at the very end be found.
    while (from <= text.size()) {
        auto m = firstMatch(re, text, from);
        if (!m) break;
        // Stepping past an empty match keeps the loop from finding it forever. "a*" on "ba"
        // matches empty at 0, "a" at 1 and empty at 2, then stops. Computed before the match is
        // moved away.
        from = m->capturedLength() == 0 ? m->capturedEnd() + 1 : m->capturedEnd();
        out.append(std::move(*m));
    }
    return out;
}

std::optional<QString> group(const QRegularExpressionMatch& m, int n) {
    // Tells a group that took no part from one that matched empty text, which captured would both
    // return as empty.
    if (!m.hasCaptured(n)) return std::nullopt;
    return m.captured(n);
}

std::optional<QString> firstGroup(const QRegularExpression& re, const QString& text, int n) {
    const auto m = firstMatch(re, text);
    if (!m) return std::nullopt;
    return group(*m, n);
}

QString replaceAll(const QRegularExpression& re, const QString& text, const QString& with) {
    QString out;
    bool replaced = false;
    qsizetype copied = 0;
    qsizetype from = 0;
    while (from <= text.size()) {
        const auto m = firstMatch(re, text, from);
        if (!m) break;
        out += QStringView(text).mid(copied, m->capturedStart() - copied);
        out += with;
        replaced = true;
        copied = m->capturedEnd();
        // An empty match moves on by one character, as ECMAScript's global replace does.
        from = m->capturedLength() == 0 ? m->capturedEnd() + 1 : m->capturedEnd();
        // The character stepped over belongs to no match, so it is copied here and "copied" moves
        // past it. Replacing "x*" in "ab" with "-" gives "-a-b-".
        if (m->capturedLength() == 0 && from <= text.size()) {
            out += text.at(from - 1);
            copied = from;
        }
    }
    if (!replaced) return text;
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace elmaro
