/*
 * Turns a listing into sorted category bars. It takes the sums the listing already carries or adds
 * them up from its items, then looks up each category's name, icon and colour, and last sorts the
 * groups and sets their percentages.
 */
#include "features/transactions/by_category_groups.h"

#include "core/utils/number_text.h"
#include "data/finance/finance_index.h"

#include <algorithm>
#include <cmath>

namespace elmaro {

QList<CategoryGroup> CategoryGroup::of(const TransactionsListing& listing) {
    // Summed with the listing when it was asked for the view by category; else from its rows here.
    std::vector<CategorySum> summed;
    if (!listing.byCategory) {
        finance::IdMap<std::uint32_t> at; // into summed; "" for no category
        const Conversion* converting = listing.conversion.get();
        listing.forEachItem([&](const DataSet::TxnList::Item& item) {
            const TxnFacts& f = item.facts;
            const FactId id = f.categoryId();
            const std::uint32_t k = at.emplace(id, std::uint32_t(summed.size()));
            // An id seen for the first time gets the next free index, which equals the current
            // size, so its sum is appended there.
            if (k == summed.size()) summed.push_back({id.view(), 0, 0});
            CategorySum& s = summed[k];
            ++s.count;
            if (!converting) {
                s.sum += f.amount;
            } else if (const std::optional<double> factor = converting->ofWallet(f.walletId())) {
                s.sum += f.amount * *factor;
            }
        });
    }
    const std::vector<CategorySum>& sums = listing.byCategory ? *listing.byCategory : summed;
    const auto& byId = listing.set->categoryById();
    QList<CategoryGroup> out;
    // Starting at 1 avoids dividing by zero when all sums are 0. It also means that a lone sum of
    // 0.5 shows as 50 percent, not 100.
    double scale = 1;
    for (const CategorySum& s : sums) {
        CategoryGroup g;
        g.categoryId = QString::fromUtf8(s.id.data(), qsizetype(s.id.size()));
        g.sum = roundCents(s.sum);
        g.count = s.count;
        // An id that matches no category keeps its own group, though it shares the title with the
        // group without an id.
        const auto it = g.categoryId.isEmpty() ? byId.constEnd() : byId.constFind(g.categoryId);
        g.known = it != byId.constEnd();
        g.title = g.known ? it->name() : QStringLiteral("Uncategorised");
        if (g.known) {
            g.emoji = it->icon().value_or(QString());
            g.color = it->color().value_or(QString());
        }
        scale = std::max(scale, std::abs(g.sum));
        out.append(std::move(g));
    }
    // Signed order, with ties left as they came: -300 precedes 150, and their bars are 100 and 50
    // percent.
    std::stable_sort(out.begin(), out.end(),
                     [](const CategoryGroup& a, const CategoryGroup& b) { return a.sum < b.sum; });
    for (CategoryGroup& g : out)
        g.percent = std::abs(g.sum) / scale * 100;
    return out;
}

} // namespace elmaro
