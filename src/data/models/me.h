#pragma once
// The signed-in user as the server describes them.

#include "core/json/record.h"

#include <QString>
#include <QStringList>

namespace elmaro {

struct Me {
    QString userName;
    QString userOid; // empty when there is none (the demo)
    QString displayName;
    QString baseCurrency = QStringLiteral("KES");
    QStringList roles;
    bool isAdministrator = false;
    bool mustChangePassword = false;
    QString status = QStringLiteral("active");

    static Me fromJson(const OrderedJson& map);
    OrderedJson toJson() const;
    // The display name's first piece (split at white space, "@", "." and "_") with a capital first letter;
    // the display name unchanged when that piece is empty.
    QString firstName() const;

    bool operator==(const Me&) const = default;
};

} // namespace elmaro
