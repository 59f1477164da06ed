/*
 * Works out in the constructor, from one snapshot, everything a delete will touch; the other
 * methods just read those lists, so their answers agree with each other. A caller asks refusal
 * first, then either confirms an unused subtree or offers the targets, and saves moves before
 * deleting removals.
 */
#include "features/categories/category_deletion.h"

#include "data/finance/finance_math.h"
#include "data/models/kind.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace elmaro {

namespace {

// Goes through the whole JSON map, so the fields other than the category keep their values; the
// result is a new record and the view stays as it is.
template <class V> Record repointed(const V& view, const QString& target) {
    OrderedJson map = view.data().toJson();
    map["categorySyncId"] = target.toStdString();
    return Record::fromJson(map);
}

} // namespace

CategoryDeletion::CategoryDeletion(const DataSet& set, const Category& category)
    : name_(category.name()), subtree_(FinanceMath::withChildren(set, category.syncId())) {
    // The ids as bytes, so the pass over the transactions compares each one's facts without a copy.
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<size_t>(subtree_.size()));
    for (const QString& id : subtree_) bytes.push_back(id.toStdString());
    // The views point into the strings of `bytes`, which must therefore stay unchanged for as long
    // as the set is used.
    const std::unordered_set<std::string_view> ids(bytes.begin(), bytes.end());
    auto named = [&](const std::optional<QString>& id) { return id && subtree_.contains(*id); };

    for (auto it = set.transactions().begin(); it != set.transactions().end(); ++it) {
        const auto& facts = it.item().facts;
        // Items without a category are skipped before the lookup, and a Txn is kept just for a
        // match.
        if (!facts.categoryId().empty() && ids.count(facts.categoryId().view())) transactions_ << *it;
    }
    for (const Budget& b : set.budgets())
        if (named(b.categorySyncId())) budgets_ << b;
    for (const Recurring& r : set.recurring())
        if (named(r.categorySyncId())) recurring_ << r;
    // A target inside the subtree would be deleted along with it, and an archived one is not
    // offered. Top-level categories and children both qualify.
    const QString type = category.type();
    for (const Category& c : set.categories())
        if (!subtree_.contains(c.syncId()) && !c.isArchived() && c.type() == type) targets_ << c;
}

// With both transactions and plans in use, the message about transactions wins.
std::optional<QString> CategoryDeletion::refusal() const {
    if (!inUse() || !targets_.isEmpty()) return std::nullopt;
    return transactions_.isEmpty() ? hasPlans : hasTransactions;
}

// Meant for a subtree in use. Three transactions and one budget under Food give "3 transaction(s),
// 1 budget(s) use Food. Move them to:".
QString CategoryDeletion::sheetLine() const {
    QStringList parts;
    if (!transactions_.isEmpty()) parts << QString::number(transactions_.size()) + QStringLiteral(" transaction(s)");
    if (!budgets_.isEmpty()) parts << QString::number(budgets_.size()) + QStringLiteral(" budget(s)");
    if (!recurring_.isEmpty()) parts << QString::number(recurring_.size()) + QStringLiteral(" recurring item(s)");
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" use ") + name_ + QStringLiteral(". Move them to:");
}

QString CategoryDeletion::confirmTitle() const { return QStringLiteral("Delete ") + name_ + QLatin1Char('?'); }

// The subtree includes the category itself, so a size of 1 means it has no subcategories.
QString CategoryDeletion::confirmMessage() const { return subtree_.size() > 1 ? subcategoriesGo : QString(); }

// The target should come from targets(); this method doesn't check it. With nothing in use the
// batch is empty.
std::vector<RecordChange> CategoryDeletion::moves(const QString& targetSyncId) const {
    std::vector<RecordChange> out;
    out.reserve(static_cast<size_t>(transactions_.size() + budgets_.size() + recurring_.size()));
    for (const Txn& t : transactions_) out.push_back({Kind::transactions, repointed(t, targetSyncId)});
    for (const Budget& b : budgets_) out.push_back({Kind::budgets, repointed(b, targetSyncId)});
    for (const Recurring& r : recurring_) out.push_back({Kind::recurring, repointed(r, targetSyncId)});
    return out;
}

std::vector<RecordKey> CategoryDeletion::removals() const {
    std::vector<RecordKey> out;
    for (const QString& id : subtree_) out.push_back({Kind::categories, id});
    return out;
}

} // namespace elmaro
