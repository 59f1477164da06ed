/*
 * Two stateless checks of form text, one by a regular expression and one by a single pass over the
 * characters.
 */
#include "features/auth/credential_rules.h"

#include <QRegularExpression>

namespace elmaro {

bool CredentialRules::isEmail(const QString& text) {
    // Unicode blanks (a no-break space too) count as blanks.
    static const QRegularExpression pattern(QStringLiteral("^\\S+@\\S+\\.\\S+$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text).hasMatch();
}

bool CredentialRules::isStrongPassword(const QString& password) {
    bool letter = false, digit = false;
    for (const QChar c : password) {
        // Only unaccented Latin letters count: "éééééé12" is long enough and has digits, but fails
        // for want of a letter.
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) letter = true;
        else if (c >= u'0' && c <= u'9') digit = true;
    }
    return password.size() >= 8 && letter && digit;
}

} // namespace elmaro
