/*
 * Describes the failure once, then masks in turn each non-empty secret found in that text.
 */
#include "features/profile/secret_free.h"

#include "core/errors/error_reporter.h"

namespace elmaro {

std::exception_ptr withoutSecrets(std::exception_ptr failure, const QStringList& secrets) {
    QString text = ErrorReporter::describe(failure);
    bool masked = false;
    for (const QString& secret : secrets) {
        // An empty secret would match any text and scatter the mask between its characters.
        if (secret.isEmpty() || !text.contains(secret)) continue;
        text.replace(secret, QStringLiteral("\u2022\u2022\u2022"));
        masked = true;
    }
    return masked ? std::make_exception_ptr(MaskedError(text.toStdString())) : failure;
}

} // namespace elmaro
