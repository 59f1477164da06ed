#pragma once
// One top-level category's share of the spending (or income) of a range.

#include "data/models/category.h"

#include <QList>
#include <optional>
#include <utility>

namespace elmaro {

struct CategorySlice {
    std::optional<Category> category; // none for transactions whose category is unknown
    double amount = 0;                // rounded to cents
    double percent = 0;               // not rounded
    int count = 0;
    // One (leaf category or none, amount rounded to cents) per category the transactions name, largest first.
    QList<std::pair<std::optional<Category>, double>> children;
};

} // namespace elmaro
