/*
 * Turns the server's JSON description of a user into a Me and back, and takes a short name out of
 * the display name. Both directions use the same eight keys, so a key changed in one must change
 * in the other.
 */
#include "data/models/me.h"

#include "core/json/json_read.h"

#include <QRegularExpression>

namespace elmaro {

Me Me::fromJson(const OrderedJson& map) {
    const JsonRead r(map);
    Me me;
    me.userName = r.str("userName");
    me.userOid = r.str("userOid");
    me.displayName = r.str("displayName");
    // This overwrites the member's initial value, so the fallback has to be given here again.
    me.baseCurrency = r.str("baseCurrency", QStringLiteral("KES"));
    me.roles = r.strings("roles");
    me.isAdministrator = r.flag("isAdministrator");
    me.mustChangePassword = r.flag("mustChangePassword");
    me.status = r.str("status", QStringLiteral("active"));
    return me;
}

OrderedJson Me::toJson() const {
    OrderedJson j = OrderedJson::object();
    j["userName"] = userName.toStdString();
    j["userOid"] = userOid.toStdString();
    j["displayName"] = displayName.toStdString();
    j["baseCurrency"] = baseCurrency.toStdString();
    OrderedJson rs = OrderedJson::array();
    for (const auto& role : roles) rs.push_back(role.toStdString());
    j["roles"] = std::move(rs);
    j["isAdministrator"] = isAdministrator;
    j["mustChangePassword"] = mustChangePassword;
    j["status"] = status.toStdString();
    return j;
}

QString Me::firstName() const {
    static const QRegularExpression separators(QStringLiteral("[\\s@._]"));
    // "jane.doe" gives "jane", returned as "Jane"; " jane" starts with a separator, so its first
    // piece is empty.
    const QString first = displayName.split(separators).value(0);
    if (first.isEmpty()) return displayName;
    return first.left(1).toUpper() + first.mid(1);
}

} // namespace elmaro
