/*
 * Converts between a text-to-text hash and its JSON object form, strictly when reading, so that
 * one bad value rejects the whole text.
 */
#include "core/config/text_map.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace elmaro {

std::optional<QHash<QString, QString>> readTextMap(const QString& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject object = doc.object();
    QHash<QString, QString> read;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // No partial map is returned: {"a":"x","b":1} gives none, while {} gives an empty map.
        if (!it.value().isString()) return std::nullopt;
        read.insert(it.key(), it.value().toString());
    }
    return read;
}

QString writeTextMap(const QHash<QString, QString>& map) {
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it) object.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace elmaro
