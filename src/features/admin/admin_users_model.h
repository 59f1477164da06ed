#pragma once
// The user cards of the list as QML reads them. The administrator's own id is kept with the rows, since
// their own card has no menu.

#include "features/admin/admin_user.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AdminUsersModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        OidRole = Qt::UserRole + 1,
        NameRole,
        InitialsRole,
        EmailRole,
        DetailRole,
        IsAdminRole,
        HasMenuRole,
        StatusEntryRole,
        AdminEntryRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void reset(QList<admin::AdminUser> users, QString myOid);
    const QList<admin::AdminUser>& users() const { return users_; }
    const QString& myOid() const { return myOid_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(users_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<admin::AdminUser> users_;
    QString myOid_;
};

} // namespace elmaro
