#pragma once
// Money borrowed from or lent to someone; payments are separate records.

#include "data/models/entity.h"

namespace elmaro {

class Debt : public Entity {
public:
    using Entity::Entity;
    QString name() const { return textOr("name", QStringLiteral("Debt")); }
    QString type() const { return textOr("type", QStringLiteral("Borrowed")); }
    bool isLent() const { return type() == QLatin1String("Lent"); }
    double amount() const { return d("amount"); }
    double budgetedRepayment() const { return d("budgetedRepayment"); }
    double interestRate() const { return d("interestRate"); }
    std::optional<QDateTime> date() const { return dateOf("date"); }
    std::optional<QDateTime> dueDate() const { return dateOf("dueDate"); }
    bool isSettled() const { return b("isSettled"); }
    std::optional<QString> note() const { return s("note"); }
    std::optional<QString> personSyncId() const { return s("personSyncId"); }
    std::optional<QString> walletSyncId() const { return s("walletSyncId"); }
    // The currency the amount was entered in; none on a record written before amounts kept one.
    std::optional<QString> currency() const { return s("currency"); }
};

} // namespace elmaro
