#pragma once
// An SMS sender whose messages are read.

#include "data/models/entity.h"

namespace elmaro {

class MessageSource : public Entity {
public:
    using Entity::Entity;
    QString name() const { return textOr("name", QStringLiteral("SMS")); }
    // "senderMatch", else "name", else "SMS".
    QString senderMatch() const;
    bool isEnabled() const { return b("isEnabled", true); }
    // None when absent or null; else the integer reader with fallback 0.
    std::optional<int> simSlot() const;
    std::optional<QString> lineNumber() const { return s("lineNumber"); }
    std::optional<QString> walletSyncId() const { return s("walletSyncId"); }
    // "SIM n" and the line number joined by " · "; none when there is neither.
    std::optional<QString> lineLabel() const;
};

} // namespace elmaro
