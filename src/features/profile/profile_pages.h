#pragma once
// The pages the Account tab opens, by file name, and the texts its rows and questions share with tests.

#include <QUrl>

namespace elmaro::ProfilePages {

inline QUrl page(const QString& file) { return QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + file); }
inline const QUrl coffee = page(QStringLiteral("CoffeeScreen.qml"));
inline const QUrl deleteAccount = page(QStringLiteral("DeleteAccountScreen.qml"));

} // namespace elmaro::ProfilePages
