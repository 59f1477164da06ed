/*
 * Derives a message source's sender text, SIM slot and display label from its record.
 */
#include "data/models/message_source.h"

#include <QStringList>
#include <climits>

namespace elmaro {

QString MessageSource::senderMatch() const {
    if (auto m = s("senderMatch")) return *m;
    return name();
}

std::optional<int> MessageSource::simSlot() const {
    // Tested first because the fallback of 0 below is itself a valid slot.
    if (data().field("simSlot").isMissing()) return std::nullopt;
    return intIn("simSlot", 0, INT_MIN, INT_MAX);
}

std::optional<QString> MessageSource::lineLabel() const {
    QStringList parts;
    // Slot 0 shows as "SIM 1"; widening first keeps INT_MAX + 1 from overflowing.
    if (auto slot = simSlot()) parts << QStringLiteral("SIM %1").arg(static_cast<qint64>(*slot) + 1);
    if (auto line = lineNumber()) parts << *line;
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace elmaro
