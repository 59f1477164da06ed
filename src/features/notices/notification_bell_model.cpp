#include "features/notices/notification_bell_model.h"

#include "features/navigation/app_services.h"
#include "features/notices/notices_centre.h"

namespace elmaro {

NotificationBellModel::NotificationBellModel(QObject* parent) : QObject(parent) {}

NotificationBellModel::NotificationBellModel(NoticesCentre& centre, QObject* parent) : QObject(parent) {
    attach(&centre);
}

void NotificationBellModel::classBegin() {
    if (AppServices* services = AppServices::of(this)) attach(services->notices());
}

void NotificationBellModel::attach(NoticesCentre* centre) {
    centre_ = centre;
    if (!centre_) return;
    connect(&centre_->unread, &UnreadNotices::changed, this, &NotificationBellModel::changed);
    emit changed();
}

int NotificationBellModel::unread() const { return centre_ ? int(centre_->unread.notices().size()) : 0; }

QString NotificationBellModel::tooltip() const {
    const int u = unread();
    if (u == 0) return QStringLiteral("Notifications");
    return QString::number(u) + QStringLiteral(" new notification") + (u == 1 ? QString() : QStringLiteral("s"));
}

QString NotificationBellModel::iconName() const {
    return unread() > 0 ? QStringLiteral("notifications_active") : QStringLiteral("notifications");
}

bool NotificationBellModel::iconFilled() const {
    // Outlined only when there are no notices at all.
    return centre_ && !centre_->notices.notices().isEmpty();
}

QString NotificationBellModel::badgeText() const {
    const int u = unread();
    if (u <= 0) return {};
    return u >= 10 ? QStringLiteral("9+") : QString::number(u);
}

} // namespace elmaro
