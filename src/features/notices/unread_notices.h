#pragma once
// The current notices whose stamp is not the one last seen for their id (unreadNoticesProvider); a notice
// never seen is unread.

#include "features/notices/notices_provider.h"
#include "features/notices/seen_notices.h"

#include <QObject>

namespace elmaro {

class UnreadNotices : public QObject {
    Q_OBJECT
public:
    UnreadNotices(const NoticesProvider& notices, const SeenNotices& seen, QObject* parent = nullptr);

    const NoticeList& notices() const { return unread_; }
    bool isUnread(const Notice& notice) const;

signals:
    void changed();

private:
    void refresh();

    const NoticesProvider& notices_;
    const SeenNotices& seen_;
    NoticeList unread_;
};

} // namespace elmaro
