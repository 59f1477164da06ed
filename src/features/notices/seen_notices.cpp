#include "features/notices/seen_notices.h"

#include "core/config/text_map.h"

#include <QSet>

namespace elmaro {

SeenNotices::SeenNotices(Preferences& preferences, const NoticesProvider& notices, QObject* parent)
    : QObject(parent), preferences_(preferences), notices_(notices) {
    build();
}

void SeenNotices::build() {
    map_.clear();
    const std::optional<QString> text = preferences_.getString(key);
    if (!text) return;
    if (auto read = readTextMap(*text)) map_ = std::move(*read);
}

void SeenNotices::markSeen(const NoticeList& notices) {
    QHash<QString, QString> next = map_;
    for (const Notice& n : notices) next.insert(n.id, n.stamp);
    QSet<QString> current;
    for (const Notice& n : notices_.notices()) current.insert(n.id);
    next.removeIf([&current](const auto& entry) { return !current.contains(entry.key()); });
    map_ = std::move(next);
    emit changed();
    preferences_.setString(key, writeTextMap(map_));
}

} // namespace elmaro
