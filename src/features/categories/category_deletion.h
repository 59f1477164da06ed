#pragma once
// What deleting a category touches: its subtree, the transactions, budgets and recurring items that name
// any category of it, and the categories of the same type outside it that can take them over; then the
// batch that moves them and the keys that delete the subtree. Budgets and recurring items count as use
// too, so a delete never leaves them pointing at a category that is gone.

#include "data/models/views.h"
#include "data/store/data_set.h"
#include "data/store/record_change.h"
#include "data/store/record_key.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace elmaro {

class CategoryDeletion {
public:
    // Reads the snapshot once; `category` is the one to delete.
    CategoryDeletion(const DataSet& set, const Category& category);

    const QStringList& subtree() const { return subtree_; }
    const QList<Txn>& transactions() const { return transactions_; }
    const QList<Budget>& budgets() const { return budgets_; }
    const QList<Recurring>& recurring() const { return recurring_; }
    const QList<Category>& targets() const { return targets_; }

    bool inUse() const { return !transactions_.isEmpty() || !budgets_.isEmpty() || !recurring_.isEmpty(); }
    // The toast that stops a delete when something uses the subtree and nothing can take it over; none
    // when the delete can go on.
    std::optional<QString> refusal() const;
    // The move sheet's line: each kind in use with its count, those at zero left out.
    QString sheetLine() const;
    // The confirmation asked when nothing uses the subtree.
    QString confirmTitle() const;
    QString confirmMessage() const;

    // Every used transaction, then budget, then recurring item, re-pointed at the target.
    std::vector<RecordChange> moves(const QString& targetSyncId) const;
    // The subtree's categories in the subtree's order.
    std::vector<RecordKey> removals() const;

    static inline const QString hasTransactions = QStringLiteral("Archive it instead - it has transactions.");
    static inline const QString hasPlans =
        QStringLiteral("Archive it instead - budgets or recurring items use it.");
    static inline const QString subcategoriesGo = QStringLiteral("Its subcategories are deleted too.");

private:
    QString name_;
    QStringList subtree_;
    QList<Txn> transactions_;
    QList<Budget> budgets_;
    QList<Recurring> recurring_;
    QList<Category> targets_;
};

} // namespace elmaro
