/*
 * Builds flat row lists from a snapshot in stages: listed() filters by type and archive state,
 * treeOf() splits the result into top level and children, and the two public functions walk that
 * tree, each parent directly followed by its children. The picker adds a search that bypasses the
 * tree and an optional sort by use.
 */
#include "features/categories/category_tree.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace elmaro {

namespace {

// The listed categories in the default order, and the top level and children of the two-level tree:
// a category is on the top level when its parent is not listed; one whose parent is itself a child (a
// third level, or a cycle) is left out.
struct Tree {
    QList<Category> top;
    QHash<QString, QList<Category>> children;
};

Tree treeOf(const QList<Category>& listed) {
    // The ids are collected before anything is placed, so a child may precede its parent in the
    // list.
    QSet<QString> ids;
    ids.reserve(listed.size());
    for (const Category& c : listed) ids.insert(c.syncId());
    Tree tree;
    for (const Category& c : listed) {
        // With A, B under A and C under B, A goes to the top, B to children[A] and C to
        // children[B], a key the row builders do not look up. A child whose parent was filtered
        // out, for example as archived, moves to the top level.
        const std::optional<QString> parent = c.parentSyncId();
        if (!parent || !ids.contains(*parent)) tree.top << c;
        else tree.children[*parent] << c;
    }
    return tree;
}

QList<Category> listed(const DataSet& set, bool income, bool withArchived) {
    QList<Category> out;
    for (const Category& c : set.categories())
        if (CategoryTree::ofType(c, income) && (withArchived || !c.isArchived())) out << c;
    return out;
}

} // namespace

QList<CategoryRow> CategoryTree::pickerRows(const DataSet& set, const QHash<QString, int>& usage, bool income,
                                            const QString& query, bool byUsage) {
    const QList<Category> visible = listed(set, income, false);
    const QString needle = query.trimmed().toLower();
    QList<CategoryRow> rows;
    // A query of spaces alone is empty after trimming and shows the tree.
    if (!needle.isEmpty()) {
        for (const Category& c : visible)
            if (c.name().toLower().contains(needle)) rows.append({c, usage.value(c.syncId()), false, false});
        return rows;
    }

    Tree tree = treeOf(visible);
    auto own = [&](const Category& c) { return usage.value(c.syncId()); };
    struct Ranked {
        Category category;
        int rank;
    };
    std::vector<Ranked> top;
    top.reserve(static_cast<size_t>(tree.top.size()));
    for (const Category& c : tree.top) {
        // A parent used 2 times with children used 3 and 4 times ranks as 9, ahead of a childless
        // category with 8, though its row still shows 2.
        int rank = own(c);
        for (const Category& child : tree.children.value(c.syncId())) rank += own(child);
        top.push_back({c, rank});
    }
    // The stable sort leaves equally used categories in the default order.
    if (byUsage)
        std::stable_sort(top.begin(), top.end(), [](const Ranked& a, const Ranked& b) { return a.rank > b.rank; });
    for (const Ranked& r : top) {
        rows.append({r.category, own(r.category), false, false});
        QList<Category> kids = tree.children.value(r.category.syncId());
        if (byUsage)
            std::stable_sort(kids.begin(), kids.end(),
                             [&](const Category& a, const Category& b) { return own(a) > own(b); });
        for (const Category& child : kids) rows.append({child, own(child), true, false});
        // The parent's row was just appended, so last() is valid; without children the parent
        // itself ends the group.
        rows.last().groupEnd = true;
    }
    return rows;
}

QList<CategoryRow> CategoryTree::screenRows(const DataSet& set, const QHash<QString, int>& usage, bool income,
                                            bool showArchived) {
    const Tree tree = treeOf(listed(set, income, showArchived));
    QList<CategoryRow> rows;
    for (const Category& c : tree.top) {
        rows.append({c, usage.value(c.syncId()), false, false});
        for (const Category& child : tree.children.value(c.syncId()))
            rows.append({child, usage.value(child.syncId()), true, false});
        rows.last().groupEnd = true;
    }
    return rows;
}

} // namespace elmaro
