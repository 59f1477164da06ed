#pragma once
// An event with its own budget (a wedding, a trip).

#include "data/models/entity.h"

namespace elmaro {

class MoneyEvent : public Entity {
public:
    using Entity::Entity;
    QString name() const { return textOr("name", QStringLiteral("Event")); }
    std::optional<QString> icon() const { return s("icon"); }
    std::optional<QDateTime> startDate() const { return dateOf("startDate"); }
    std::optional<QDateTime> endDate() const { return dateOf("endDate"); }
    double budget() const { return d("budget"); }
    // The currency the budget was entered in; none on a record written before amounts kept one.
    std::optional<QString> currency() const { return s("currency"); }
    // An event spans every wallet; this lets it share the budgets' currency rules.
    std::optional<QString> walletSyncId() const { return std::nullopt; }
    bool isCompleted() const { return b("isCompleted"); }
    std::optional<QString> note() const { return s("note"); }
};

} // namespace elmaro
