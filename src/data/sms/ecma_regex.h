#pragma once
// Regular expressions of the SMS texts in ECMAScript's meaning on QRegularExpression (PCRE2): `\s` and
// the folds take ECMAScript's white space (NBSP, U+2028, U+2029, U+FEFF and the rest), "." stops at
// ECMAScript's line terminators, "$" is the end of the text only; `\d`, `\w` and `\b` stay ASCII.
// A match that PCRE2 cannot finish (a limit reached, text it refuses) throws `RegexFailed`, which
// carries nothing of the text, so callers can give none instead of reading half a result.

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace elmaro {

struct RegexFailed {};

// One of ECMAScript's white-space or line-terminator characters.
bool isEcmaSpace(QChar c);
// Every run of ECMAScript white space as one blank, and the ends trimmed.
QString foldSpaces(const QString& text);
// The ends trimmed of ECMAScript white space.
QString trimSpaces(const QString& text);

// An ECMAScript pattern rewritten for PCRE2, compiled at once; ignoring letter case unless `caseSensitive`.
QRegularExpression ecmaRegex(const QString& pattern, bool caseSensitive = false);

// The first match at or after `from`, or none; throws RegexFailed when the match cannot be finished.
std::optional<QRegularExpressionMatch> firstMatch(const QRegularExpression& re, const QString& text, qsizetype from = 0);
bool matches(const QRegularExpression& re, const QString& text);
// Every match in order, as ECMAScript's matchAll; throws RegexFailed when a match cannot be finished.
QList<QRegularExpressionMatch> allMatches(const QRegularExpression& re, const QString& text, qsizetype from = 0);
// Group `n` of the first match, or none without a match or when the group took no part.
std::optional<QString> firstGroup(const QRegularExpression& re, const QString& text, int n = 1);
// Group `n` of a match, or none when the group took no part.
std::optional<QString> group(const QRegularExpressionMatch& m, int n);
// Every match replaced by `with`, as ECMAScript's replace with a global pattern (no group references).
QString replaceAll(const QRegularExpression& re, const QString& text, const QString& with);

} // namespace elmaro
