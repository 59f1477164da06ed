/*
 * Joins the conditions a rule sets, text, amount and time, into one readable line, leaving out
 * those that are unset.
 */
#include "data/models/contact_rule.h"

#include "core/utils/number_text.h"

#include <QStringList>

namespace elmaro {

QString ContactRule::summary() const {
    QStringList parts;
    const QString m = match().value_or(QString()).trimmed();
    if (!m.isEmpty()) parts << QStringLiteral("mentions \u201C") + m + QStringLiteral("\u201D");
    const double lo = minAmount(), hi = maxAmount();
    // A bound of 0 or less counts as unset: a minimum of 50 with a maximum of 0 takes the "or
    // more" form.
    if (lo > 0 && hi > 0)
        parts << plainAmount(lo) + QStringLiteral("\u2013") + plainAmount(hi);
    else if (lo > 0)
        parts << plainAmount(lo) + QStringLiteral(" or more");
    else if (hi > 0)
        parts << QStringLiteral("up to ") + plainAmount(hi);
    const auto from = fromTime(), to = toTime();
    // A missing end is filled with that end of the day: "22:00" alone as the start shows as
    // 22:00–23:59.
    if (from || to)
        parts << from.value_or(QStringLiteral("00:00")) + QStringLiteral("\u2013") + to.value_or(QStringLiteral("23:59"));
    if (parts.isEmpty()) return QStringLiteral("Matches nothing yet");
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace elmaro
