/*
 * Reads users from the list answer and derives what their cards show. readList filters the items
 * and fromJson fills one user; the labels and menu entries are then worked out from the stored
 * fields on each call, so they follow the status.
 */
#include "features/admin/admin_user.h"

#include "core/json/json_read.h"
#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "features/admin/admin_api.h"
#include "features/admin/admin_statuses.h"

namespace elmaro::admin {

QString AdminUser::initials() const { return Fmt::initials(name); }

QString AdminUser::statusLabel() const { return listLabel(status); }

// A user with 3 transactions and no last-seen date reads "Active · 3 transactions".
QString AdminUser::detailLine() const {
    QString line = statusLabel() + QStringLiteral(" · ") + QString::number(transactions) + QStringLiteral(" transactions");
    if (lastSeen) line += QStringLiteral(" · seen ") + Fmt::shortDate(*lastSeen);
    return line;
}

bool AdminUser::hasMenu(const QString& myOid) const {
    if (status == QLatin1String("deleted") || oid.isEmpty()) return false;
    // While the administrator's own id is unknown, there is nothing to compare and the menu stays.
    return myOid.isEmpty() || oid != myOid;
}

QString AdminUser::statusEntry() const {
    return status == QLatin1String("suspended") || status == QLatin1String("deletion_pending")
               ? QStringLiteral("Reactivate")
               : QStringLiteral("Suspend");
}

// Derived from the entry's text so that label and effect agree. Rewording "Reactivate" in
// statusEntry alone would turn this into "suspended" for each user.
QString AdminUser::statusTarget() const {
    return statusEntry() == QLatin1String("Reactivate") ? QStringLiteral("active") : QStringLiteral("suspended");
}

AdminUser AdminUser::fromJson(const OrderedJson& item) {
    AdminUser u;
    const JsonRead read(item);
    u.oid = read.str("oid");
    u.name = read.str("name");
    u.email = read.str("email");
    const QString status = read.str("status");
    // A missing or empty status keeps the default "active".
    if (!status.isEmpty()) u.status = status;
    const OrderedJson* admin = read.value("isAdmin");
    // Only a JSON true grants the flag; 1 or the text "true" leaves it false.
    u.isAdmin = admin && admin->is_boolean() && admin->get<bool>();
    u.transactions = countOf(item, "transactions");
    if (const OrderedJson* seen = read.value("lastSeenOn"); seen && seen->is_string())
        u.lastSeen = parseDate(QString::fromStdString(seen->get<std::string>()));
    return u;
}

QList<AdminUser> AdminUser::readList(const OrderedJson& answer) {
    QList<AdminUser> out;
    if (!answer.is_object()) return out;
    const OrderedJson* users = JsonRead(answer).value("users");
    if (!users || !users->is_array()) return out;
    for (const OrderedJson& item : *users)
        if (item.is_object()) out << fromJson(item);
    return out;
}

} // namespace elmaro::admin
