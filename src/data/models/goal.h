#pragma once
// A savings goal; its contributions are separate records.

#include "data/models/entity.h"

namespace elmaro {

class Goal : public Entity {
public:
    using Entity::Entity;
    QString name() const { return textOr("name", QStringLiteral("Goal")); }
    double targetAmount() const { return d("targetAmount"); }
    std::optional<QString> walletSyncId() const { return s("walletSyncId"); }
    std::optional<QDateTime> deadline() const { return dateOf("deadline"); }
    std::optional<QString> icon() const { return s("icon"); }
    std::optional<QString> color() const { return s("color"); }
    std::optional<QString> coverImage() const { return s("coverImage"); }
    std::optional<QString> groupName() const { return s("groupName"); }
    QString priority() const { return textOr("priority", QStringLiteral("Medium")); }
    bool isCompleted() const { return b("isCompleted"); }
    std::optional<QString> note() const { return s("note"); }
    // The currency the amount was entered in; none on a record written before amounts kept one.
    std::optional<QString> currency() const { return s("currency"); }
};

} // namespace elmaro
