/*
 * Derives a rule's id from its mention, then checks the set for a record already holding it.
 */
#include "data/sms/rule_ids.h"

#include "core/utils/ids.h"
#include "data/models/contact_rule.h"
#include "data/models/kind.h"

namespace elmaro {

QString newRuleSyncId(const DataSet& set, const QString& mention) {
    const QString key = mention.trimmed().toLower();
    if (key.isEmpty()) return newSyncId();
    const QString id = stableUuid(QStringLiteral("rule:") + key);
    const auto row = set.record(Kind::contactRules, id);
    // A deleted row does not block its id.
    if (!row || row->deleted) return id;
    // A rule without a match reads as empty, which never equals the non-empty key.
    const QString held = ContactRule(row->data).match().value_or(QString()).trimmed().toLower();
    return held == key ? id : newSyncId();
}

} // namespace elmaro
