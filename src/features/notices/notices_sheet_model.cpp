#include "features/notices/notices_sheet_model.h"

#include "features/navigation/app_services.h"
#include "features/notices/notices_centre.h"

namespace elmaro {

namespace {
QString iconName(NoticeIcon icon) {
    switch (icon) {
    case NoticeIcon::sms:
        return QStringLiteral("sms");
    case NoticeIcon::receipt:
        return QStringLiteral("receipt_long");
    case NoticeIcon::pieChart:
        return QStringLiteral("pie_chart");
    }
    return {};
}
} // namespace

NoticesSheetModel::NoticesSheetModel(QObject* parent) : QAbstractListModel(parent) {}

NoticesSheetModel::NoticesSheetModel(NoticesCentre& centre, AppServices* services, QObject* parent)
    : QAbstractListModel(parent), services_(services) {
    attach(&centre);
}

void NoticesSheetModel::classBegin() {
    services_ = AppServices::of(this);
    if (services_) attach(services_->notices());
}

void NoticesSheetModel::attach(NoticesCentre* centre) {
    centre_ = centre;
    if (!centre_) return;
    connect(&centre_->unread, &UnreadNotices::changed, this, &NoticesSheetModel::refresh);
    refresh();
}

void NoticesSheetModel::refresh() {
    QList<Row> unread, seen;
    for (const Notice& n : centre_->notices.notices()) {
        if (centre_->unread.isUnread(n))
            unread.append(Row{n, true, QStringLiteral("New")});
        else
            seen.append(Row{n, false, QString()});
    }
    const QString seenHeading = unread.isEmpty() ? QStringLiteral("Still to look at") : QStringLiteral("Earlier");
    for (Row& r : seen) r.section = seenHeading;
    beginResetModel();
    rows_ = unread + seen;
    endResetModel();
    emit changed();
}

int NoticesSheetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant NoticesSheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Row& r = rows_.at(index.row());
    switch (role) {
    case idRole:
        return r.notice.id;
    case titleRole:
        return r.notice.title;
    case bodyRole:
        return r.notice.body;
    case iconRole:
        return iconName(r.notice.icon);
    case colorRole:
        return QColor::fromRgba(r.notice.color);
    case unreadRole:
        return r.unread;
    case sectionRole:
        return r.section;
    default:
        return {};
    }
}

QHash<int, QByteArray> NoticesSheetModel::roleNames() const {
    return {{idRole, "noticeId"}, {titleRole, "title"},     {bodyRole, "body"},      {iconRole, "iconName"},
            {colorRole, "tint"},  {unreadRole, "unread"}, {sectionRole, "section"}};
}

bool NoticesSheetModel::hasUnread() const { return !rows_.isEmpty() && rows_.first().unread; }

void NoticesSheetModel::markAllRead() {
    if (!centre_) return;
    const NoticeList unread = centre_->unread.notices();
    if (!unread.isEmpty()) centre_->seen.markSeen(unread);
}

void NoticesSheetModel::open(int row) {
    if (!centre_ || row < 0 || row >= rows_.size()) return;
    const Notice notice = rows_.at(row).notice;
    centre_->seen.markSeen({notice});
    emit closeRequested();
    if (!services_) return;
    auto opening = services_->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + notice.page));
    services_->detach(std::move(opening));
}

} // namespace elmaro
