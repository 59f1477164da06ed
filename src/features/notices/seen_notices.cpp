#include "features/notices/seen_notices.h"

#include <QJsonDocument>
#include <QJsonObject>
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
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return;
    const QJsonObject object = doc.object();
    QHash<QString, QString> read;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString()) return;
        read.insert(it.key(), it.value().toString());
    }
    map_ = std::move(read);
}

void SeenNotices::markSeen(const NoticeList& notices) {
    QHash<QString, QString> next = map_;
    for (const Notice& n : notices) next.insert(n.id, n.stamp);
    QSet<QString> current;
    for (const Notice& n : notices_.notices()) current.insert(n.id);
    next.removeIf([&current](const auto& entry) { return !current.contains(entry.key()); });
    map_ = std::move(next);
    emit changed();
    QJsonObject object;
    for (auto it = map_.cbegin(); it != map_.cend(); ++it) object.insert(it.key(), it.value());
    preferences_.setString(key, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

} // namespace elmaro
