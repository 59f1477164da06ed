#pragma once
// The pages the wallet pages open, and how a wallet travels to its editor (its record in a QVariant).

#include "core/json/record.h"

#include <QMetaType>
#include <QUrl>

Q_DECLARE_METATYPE(elmaro::Record)

namespace elmaro::WalletPages {

inline const QUrl list{QStringLiteral("qrc:/qt/qml/Elmaro/WalletsScreen.qml")};
inline const QUrl detail{QStringLiteral("qrc:/qt/qml/Elmaro/WalletDetailScreen.qml")};
inline const QUrl editor{QStringLiteral("qrc:/qt/qml/Elmaro/WalletEditor.qml")};
inline const QUrl transactionEditor{QStringLiteral("qrc:/qt/qml/Elmaro/TransactionEditor.qml")};
inline const QUrl transactions{QStringLiteral("qrc:/qt/qml/Elmaro/TransactionsScreen.qml")};

} // namespace elmaro::WalletPages
