#pragma once
// The form rules that the sign-up form and the password reset share: the e-mail address pattern and
// the strength rule of a new password.

#include <QString>

namespace elmaro {

struct CredentialRules {
    // The whole text matches "^\S+@\S+\.\S+$"; the caller trims it first.
    static bool isEmail(const QString& text);
    // At least 8 characters (blanks count; never trimmed), a letter A to Z in either case and a digit.
    static bool isStrongPassword(const QString& password);

    static inline const QString weakPasswordMessage =
        QStringLiteral("Use at least 8 characters with letters and numbers.");
};

} // namespace elmaro
