#pragma once
// The server's account status keys, in the one order the console lists them: the label of the
// statistics, the label and filter chip of the user list, and the dot colour.

#include <QColor>
#include <QList>
#include <QString>

namespace elmaro::admin {

struct AccountStatus {
    QString key;
    QString statsLabel;
    QString listLabel;
    QColor dot;
};

const QList<AccountStatus>& accountStatuses();
// The user-list label of a key; any other key unchanged.
QString listLabel(const QString& key);

} // namespace elmaro::admin
