#pragma once
// The rows of the two category lists, computed from a snapshot and its usage counts: the picker's (a
// search, or the two-level tree ordered by use) and the categories screen's (the tree in the default
// order, archived ones on request). Plain functions over the data layer, so the benchmarks run them too.

#include "data/models/category.h"
#include "data/store/data_set.h"

#include <QHash>
#include <QList>
#include <QString>

namespace elmaro {

struct CategoryRow {
    Category category;
    int count = 0;          // the category's own usage count
    bool child = false;     // indented under the row above
    bool groupEnd = false;  // the last row of a top-level category's group: a divider follows
};

class CategoryTree {
public:
    CategoryTree() = delete;

    // The type test of both pages: Income or Expense exactly, so transfers and adjustments never show.
    static bool ofType(const Category& category, bool income) {
        return income ? category.isIncome() : category.isExpense();
    }

    // The picker: with a query (trimmed, lower-cased) every match flat in the default order; without,
    // the tree, ordered by own-plus-children usage when `byUsage`.
    static QList<CategoryRow> pickerRows(const DataSet& set, const QHash<QString, int>& usage, bool income,
                                         const QString& query, bool byUsage);
    // The categories screen: the tree in the default order; archived categories only with `showArchived`.
    static QList<CategoryRow> screenRows(const DataSet& set, const QHash<QString, int>& usage, bool income,
                                         bool showArchived);
};

} // namespace elmaro
