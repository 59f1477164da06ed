#pragma once
// One user of the list answer as its card shows it (avatar, title, two subtitle lines, the menu) and the
// reading of the whole answer: items that are not objects are skipped, a "users" that is no list reads
// as empty.

#include "core/json/record.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace elmaro::admin {

struct AdminUser {
    QString oid;
    QString name;
    QString email;
    QString status = QStringLiteral("active");
    bool isAdmin = false;
    qint64 transactions = 0;
    std::optional<QDateTime> lastSeen; // none when "lastSeenOn" is missing or does not parse

    QString initials() const;
    QString statusLabel() const;
    // "<status> · <n> transactions[ · seen d MMM]"
    QString detailLine() const;
    // No menu for a deleted user, for a user without an id, or on the administrator's own card.
    bool hasMenu(const QString& myOid) const;
    // "Reactivate" for a suspended account or one whose deletion is pending, else "Suspend".
    QString statusEntry() const;
    QString adminEntry() const { return isAdmin ? QStringLiteral("Remove admin") : QStringLiteral("Make admin"); }
    // The status the status entry sets.
    QString statusTarget() const;

    static AdminUser fromJson(const OrderedJson& item);
    static QList<AdminUser> readList(const OrderedJson& answer);
};

} // namespace elmaro::admin
