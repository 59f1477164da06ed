/*
 * Edits an amount expression one key at a time. The text itself is the only state, so the rules
 * look at its end and at the number after the last operator.
 */
#include "features/kit/amount_keys.h"

namespace elmaro {

namespace {
bool isOperator(QChar c) {
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

// The number being typed: everything after the last operator.
QStringView currentNumber(const QString& text) {
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (isOperator(text[i])) return QStringView(text).mid(i + 1);
    return QStringView(text);
}
} // namespace

QString applyKey(const QString& text, const QString& key) {
    if (key == u"back") return text.isEmpty() ? text : text.left(text.size() - 1);
    if (key == u"clear") return QString();
    const QStringView number = currentNumber(text);
    if (key == u".") {
        if (number.contains(u'.')) return text;
        return text + (number.isEmpty() ? QStringLiteral("0.") : QStringLiteral("."));
    }
    if (key.size() != 1) return text;
    const QChar c = key[0];
    if (isOperator(c)) {
        if (text.isEmpty()) return text;
        const QChar last = text.back();
        // A dangling operator or point gives way: "12." then "+" is "12+".
        if (isOperator(last) || last == u'.') return text.left(text.size() - 1) + c;
        return text + c;
    }
    if (!c.isDigit() || c.unicode() > u'9') return text;
    const qsizetype point = number.indexOf(u'.');
    // Two decimals at most: for "1.25", 4 - 1 = 3 refuses another digit.
    if (point >= 0 && number.size() - point > 2) return text;
    // The length stays the same, so this works at the limit too: "5+0" then "7" is "5+7".
    if (number == u"0") return text.left(text.size() - 1) + c;
    if (text.size() >= amountTextLimit) return text;
    return text + c;
}

} // namespace elmaro
