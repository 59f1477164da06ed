#pragma once
// A map of texts kept in one preference as a JSON object whose values are all texts (the stamps of the
// notices seen).

#include <QHash>
#include <QString>
#include <optional>

namespace elmaro {

// None for a text that is no JSON object, or one with a value that is not a text.
std::optional<QHash<QString, QString>> readTextMap(const QString& json);
// The compact JSON object of the map.
QString writeTextMap(const QHash<QString, QString>& map);

} // namespace elmaro
