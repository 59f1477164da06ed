/*
 * Serves the user rows to QML, replacing them all at once through reset and computing the derived
 * roles on demand.
 */
#include "features/admin/admin_users_model.h"

namespace elmaro {

void AdminUsersModel::reset(QList<admin::AdminUser> users, QString myOid) {
    const auto before = users_.size();
    // The own id changes inside the same reset as the rows, because HasMenuRole depends on both.
    beginResetModel();
    users_ = std::move(users);
    myOid_ = std::move(myOid);
    endResetModel();
    // Sent after the reset has ended, so a listener reads the new count. Going from 5 rows to 5
    // other rows sends nothing.
    if (before != users_.size()) emit countChanged();
}

QVariant AdminUsersModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= users_.size()) return {};
    const admin::AdminUser& u = users_[index.row()];
    switch (role) {
    case OidRole: return u.oid;
    case NameRole: return u.name;
    case InitialsRole: return u.initials();
    case EmailRole: return u.email;
    case DetailRole: return u.detailLine();
    case IsAdminRole: return u.isAdmin;
    case HasMenuRole: return u.hasMenu(myOid_);
    case StatusEntryRole: return u.statusEntry();
    case AdminEntryRole: return u.adminEntry();
    default: return {};
    }
}

// These names are what QML delegates bind to, so renaming one here means changing the delegates
// too.
QHash<int, QByteArray> AdminUsersModel::roleNames() const {
    return {{OidRole, "oid"},           {NameRole, "name"},          {InitialsRole, "initials"},
            {EmailRole, "email"},       {DetailRole, "detail"},      {IsAdminRole, "isAdmin"},
            {HasMenuRole, "hasMenu"},   {StatusEntryRole, "statusEntry"}, {AdminEntryRole, "adminEntry"}};
}

} // namespace elmaro
