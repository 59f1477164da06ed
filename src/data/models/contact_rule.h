#pragma once
// A rule for one counterparty of SMS messages.

#include "data/models/entity.h"

namespace elmaro {

class ContactRule : public Entity {
public:
    using Entity::Entity;
    QString name() const { return textOr("name", QStringLiteral("Contact")); }
    std::optional<QString> match() const { return s("match"); }
    double minAmount() const { return d("minAmount"); }
    double maxAmount() const { return d("maxAmount"); }
    std::optional<QString> fromTime() const { return s("fromTime"); }
    std::optional<QString> toTime() const { return s("toTime"); }
    std::optional<QString> personSyncId() const { return s("personSyncId"); }
    std::optional<QString> walletSyncId() const { return s("walletSyncId"); }
    std::optional<QString> expenseCategorySyncId() const { return s("expenseCategorySyncId"); }
    std::optional<QString> incomeCategorySyncId() const { return s("incomeCategorySyncId"); }
    bool autoApprove() const { return b("autoApprove"); }
    bool isIgnored() const { return b("isIgnored"); }

    // One line of what the rule matches; "Matches nothing yet" when it matches on nothing.
    QString summary() const;
};

} // namespace elmaro
