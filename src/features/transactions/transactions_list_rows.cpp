#include "features/transactions/transactions_list_rows.h"

#include "core/utils/number_text.h"
#include "data/finance/finance_index.h"
#include "data/finance/finance_math.h"

#include <algorithm>
#include <string>

namespace elmaro {

namespace {
using finance::IdMap;

std::int64_t dayNumberOf(std::int64_t key) { return key >= 0 ? key / 86400 : (key - 86399) / 86400; }
QDate dayOfNumber(std::int64_t n) { return QDate(1970, 1, 1).addDays(n); }

std::string lowerUtf8(const QString& text) { return text.toLower().toStdString(); }

// An id to compare with list facts: its text and hash.
struct WantedId {
    std::string text;
    std::size_t hash = 0;
    explicit WantedId(const QString& id) : text(id.toStdString()), hash(TxnFacts::idHash(text)) {}
};

// The search: the note, the category's and the wallet's names and the code, blank-separated, lower-cased,
// holding the trimmed and lower-cased query. The names are lower-cased once per listing.
class Search {
public:
    Search(const DataSet& set, const QString& query) : query_(lowerUtf8(query.trimmed())) {
        if (query_.empty()) return;
        for (const Category& c : set.categories()) categories_.emplace(c.data().syncId(), lowerUtf8(c.name()));
        for (const Wallet& w : set.wallets()) wallets_.emplace(w.data().syncId(), lowerUtf8(w.name()));
    }
    bool active() const { return !query_.empty(); }
    bool matches(const TxnFacts& f) {
        text_.assign(f.noteText());
        text_ += ' ';
        if (!f.categoryId.empty())
            if (const std::string* name = categories_.find(f.categoryId)) text_ += *name;
        text_ += ' ';
        if (!f.walletId.empty())
            if (const std::string* name = wallets_.find(f.walletId)) text_ += *name;
        text_ += ' ';
        text_ += f.codeText();
        return text_.find(query_) != std::string::npos;
    }

private:
    std::string query_;
    IdMap<std::string> categories_, wallets_;
    std::string text_;
};
} // namespace

TransactionsListing TransactionsListing::of(DataSet::Ptr set, const TransactionsScreenState& state,
                                            const TransactionsFilter& filter) {
    TransactionsListing out;
    out.set = set;
    const DataSet& s = *set;
    const auto& list = s.transactions();
    const finance::TxnSpan span = finance::spanOf(list, state.range(s.clock().today()));
    const finance::CategoryIndex categories(s);

    std::optional<WantedId> wallet, event, person;
    if (state.walletId) wallet.emplace(*state.walletId);
    if (filter.eventId) event.emplace(*filter.eventId);
    if (filter.personId) person.emplace(*filter.personId);
    std::vector<std::string> subtree;
    IdMap<bool> inSubtree;
    if (filter.categoryId) {
        for (const QString& id : FinanceMath::withChildren(s, *filter.categoryId)) subtree.push_back(id.toStdString());
        for (const std::string& id : subtree) inSubtree.emplace(id, true);
    }
    Search search(s, state.query);

    double in = 0, out_ = 0, dayTotal = 0;
    std::int64_t currentDay = 0;
    auto closeDay = [&] {
        if (!out.days.empty()) out.days.back().total = roundCents(dayTotal);
    };
    for (size_t i = span.begin; i < span.end; ++i) {
        const auto& item = list.item(i);
        const TxnFacts& f = item.facts;
        if (wallet && !(f.walletId.hash() == wallet->hash && f.walletId == wallet->text)) continue;
        if (filter.categoryId && (f.categoryId.empty() || !inSubtree.find(f.categoryId))) continue;
        if (event && (f.eventHash != event->hash || item.view.eventSyncId() != filter.eventId)) continue;
        if (person && (f.personHash != person->hash || item.view.personSyncId() != filter.personId)) continue;
        if (search.active() && !search.matches(f)) continue;

        const int row = int(out.positions.size());
        out.positions.push_back(std::uint32_t(i));
        const std::int64_t day = dayNumberOf(f.dateKey);
        if (out.days.empty() || day != currentDay) {
            closeDay();
            out.days.push_back({dayOfNumber(day), row, 0, 0});
            currentDay = day;
            dayTotal = 0;
        }
        ++out.days.back().count;
        if (!f.excludeFromReport) dayTotal += f.amount;
        if (categories.reportable(item)) {
            if (f.amount > 0) in += f.amount;
            else if (f.amount < 0) out_ -= f.amount;
        }
    }
    closeDay();
    out.inflow = roundCents(in);
    out.outflow = roundCents(out_);
    return out;
}

const DayGroup* TransactionsListing::dayOf(int row) const {
    const auto it = std::upper_bound(days.begin(), days.end(), row,
                                     [](int r, const DayGroup& g) { return r < g.first; });
    return it == days.begin() ? nullptr : &*(it - 1);
}

} // namespace elmaro
