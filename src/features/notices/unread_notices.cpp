#include "features/notices/unread_notices.h"

namespace elmaro {

UnreadNotices::UnreadNotices(const NoticesProvider& notices, const SeenNotices& seen, QObject* parent)
    : QObject(parent), notices_(notices), seen_(seen) {
    connect(&notices_, &NoticesProvider::changed, this, &UnreadNotices::refresh);
    connect(&seen_, &SeenNotices::changed, this, &UnreadNotices::refresh);
    refresh();
}

bool UnreadNotices::isUnread(const Notice& notice) const {
    const auto it = seen_.map().constFind(notice.id);
    return it == seen_.map().constEnd() || *it != notice.stamp;
}

void UnreadNotices::refresh() {
    NoticeList next;
    for (const Notice& n : notices_.notices())
        if (isUnread(n)) next.append(n);
    unread_ = std::move(next);
    emit changed();
}

} // namespace elmaro
