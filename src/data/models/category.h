/*
 * Reads a category's fields from its record through the tolerant getters of Entity, so a missing
 * or empty name or type yields a default. The four type tests all go through type() and inherit
 * its default.
 */
#pragma once
// A category of the tree; "parentSyncId" links a child to its parent.

#include "data/models/entity.h"

#include <climits>

namespace elmaro {

class Category : public Entity {
public:
    using Entity::Entity;
    QString name() const { return textOr("name", QStringLiteral("Category")); }
    QString type() const { return textOr("type", QStringLiteral("Expense")); }
    std::optional<QString> icon() const { return s("icon"); }
    std::optional<QString> color() const { return s("color"); }
    std::optional<QString> parentSyncId() const { return s("parentSyncId"); }
    std::optional<QString> keywords() const { return s("keywords"); }
    int sortOrder() const { return intIn("sortOrder", 0, INT_MIN, INT_MAX); }
    bool isSystem() const { return b("isSystem"); }
    bool isArchived() const { return b("isArchived"); }

    // The comparison is exact, case included. A category without a type counts as an expense,
    // while one with an unlisted type, such as "income", answers false to all four tests.
    bool isIncome() const { return type() == QLatin1String("Income"); }
    bool isExpense() const { return type() == QLatin1String("Expense"); }
    bool isTransfer() const { return type() == QLatin1String("Transfer"); }
    bool isAdjustment() const { return type() == QLatin1String("Adjustment"); }
};

} // namespace elmaro
