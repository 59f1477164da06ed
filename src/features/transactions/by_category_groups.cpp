#include "features/transactions/by_category_groups.h"

#include "core/utils/number_text.h"
#include "data/finance/finance_index.h"

#include <algorithm>
#include <cmath>

namespace elmaro {

QList<CategoryGroup> CategoryGroup::of(const TransactionsListing& listing) {
    struct Sum {
        double sum = 0;
        int count = 0;
    };
    finance::IdMap<Sum> sums; // "" for no category
    const Conversion* converting = listing.conversion.get();
    listing.forEachItem([&](const DataSet::TxnList::Item& item) {
        const TxnFacts& f = item.facts;
        Sum& s = sums.emplace(f.categoryId(), Sum{});
        ++s.count;
        if (!converting) {
            s.sum += f.amount;
        } else if (const std::optional<double> factor = converting->ofWallet(f.walletId())) {
            s.sum += f.amount * *factor;
        }
    });
    const auto& byId = listing.set->categoryById();
    QList<CategoryGroup> out;
    double scale = 1;
    for (const auto& [id, s] : sums.entries()) {
        CategoryGroup g;
        g.categoryId = QString::fromUtf8(id.data(), qsizetype(id.size()));
        g.sum = roundCents(s.sum);
        g.count = s.count;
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
    std::stable_sort(out.begin(), out.end(), [](const CategoryGroup& a, const CategoryGroup& b) { return a.sum < b.sum; });
    for (CategoryGroup& g : out) g.percent = std::abs(g.sum) / scale * 100;
    return out;
}

} // namespace elmaro
