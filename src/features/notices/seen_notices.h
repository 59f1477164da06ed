#pragma once
// The stamps of the notices the user has seen (seenNoticesProvider), kept in the device preferences under
// "notices_seen" as a JSON object of texts. Marking prunes the ids of notices that are gone, so the map
// never outgrows the current notices.

#include "core/config/preferences.h"
#include "features/notices/notices_provider.h"

#include <QHash>
#include <QObject>

namespace elmaro {

class SeenNotices : public QObject {
    Q_OBJECT
public:
    static inline const QString key = QStringLiteral("notices_seen");

    SeenNotices(Preferences& preferences, const NoticesProvider& notices, QObject* parent = nullptr);

    // The stored map; a missing or unreadable value, or one with a value that is not text, gives an empty map.
    void build();
    const QHash<QString, QString>& map() const { return map_; }
    // Records the notices' stamps, drops ids not among the current notices, publishes and stores the map.
    void markSeen(const NoticeList& notices);

signals:
    void changed();

private:
    Preferences& preferences_;
    const NoticesProvider& notices_;
    QHash<QString, QString> map_;
};

} // namespace elmaro
