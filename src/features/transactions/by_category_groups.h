#pragma once
// The view by category of the listed transactions: one group per category id (the transactions without one
// together), the signed sum and count, lowest sum first, each bar against the largest absolute sum.

#include "features/transactions/transactions_list_rows.h"

#include <QList>
#include <QString>

namespace elmaro {

struct CategoryGroup {
    QString categoryId; // empty for the transactions without a category
    bool known = false; // the category exists
    QString title;      // its name, or "Uncategorised"
    QString emoji, color;
    double sum = 0;
    int count = 0;
    double percent = 0; // the absolute sum against the scale, 0 … 100

    // Groups exclusions and every category type alike.
    static QList<CategoryGroup> of(const TransactionsListing& listing);
};

} // namespace elmaro
