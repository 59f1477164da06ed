#include "features/transactions/transactions_list_rows.h"

#include "core/utils/number_text.h"
#include "data/finance/finance_index.h"
#include "data/finance/finance_math.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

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

// The note and the code reach the search as written when they are plain ASCII (TxnFacts), so they are
// compared with their letters folded; the query is lower-cased already.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool sameFolded(std::string_view text, std::string_view lowered) {
    if (text.size() != lowered.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (folded(text[i]) != lowered[i]) return false;
    return true;
}
bool holdsFolded(std::string_view text, std::string_view lowered) {
    if (lowered.empty()) return true;
    for (size_t i = 0; i + lowered.size() <= text.size(); ++i)
        if (folded(text[i]) == lowered[0] && sameFolded(text.substr(i, lowered.size()), lowered)) return true;
    return false;
}
bool startsFolded(std::string_view text, std::string_view lowered) {
    return text.size() >= lowered.size() && sameFolded(text.substr(0, lowered.size()), lowered);
}
bool endsFolded(std::string_view text, std::string_view lowered) {
    return text.size() >= lowered.size() && sameFolded(text.substr(text.size() - lowered.size()), lowered);
}

// The search: the note, the category's and the wallet's names and the code, blank-separated, lower-cased,
// holding the trimmed and lower-cased query. The names are lower-cased once per listing. The joined text is
// never built per row: a match lies in the note, in the code, in the middle " category wallet " (known once
// per pair of names), or across the middle's first or last blank, which only a query with a blank can do.
class Search {
public:
    Search(const DataSet& set, const QString& query) : query_(lowerUtf8(query.trimmed())) {
        if (query_.empty()) return;
        for (const Category& c : set.categories()) categories_.emplace(c.data().syncId(), lowerUtf8(c.name()));
        for (const Wallet& w : set.wallets()) wallets_.emplace(w.data().syncId(), lowerUtf8(w.name()));
        for (size_t i = 0; i < query_.size(); ++i)
            if (query_[i] == ' ') blanks_.push_back(i);
    }
    bool active() const { return !query_.empty(); }
    bool matches(const TxnFacts& f) {
        const std::string_view q = query_, note = f.noteText(), code = f.codeText();
        if (holdsFolded(note, q) || holdsFolded(code, q)) return true;
        const Middle& m = middleOf(f);
        if (m.holds) return true;
        for (const size_t k : blanks_) {
            // Begins in the note (q[k] is the middle's first blank) and runs on into the middle and the code.
            if (k > 0 && endsFolded(note, q.substr(0, k)) && followsFrom(m.text, code, q.substr(k))) return true;
            // Ends in the code (q[k] is the middle's last blank), begun in the middle or the note before it.
            if (k + 1 < q.size() && startsFolded(code, q.substr(k + 1)) && leadsInto(note, m.text, q.substr(0, k + 1)))
                return true;
        }
        return false;
    }

private:
    struct Middle {
        std::string text; // " category wallet "
        bool holds = false;
    };
    // `rest` is a prefix of middle + code.
    static bool followsFrom(std::string_view middle, std::string_view code, std::string_view rest) {
        if (rest.size() <= middle.size()) return middle.starts_with(rest);
        return rest.starts_with(middle) && startsFolded(code, rest.substr(middle.size()));
    }
    // `head` is a suffix of note + middle.
    static bool leadsInto(std::string_view note, std::string_view middle, std::string_view head) {
        if (head.size() <= middle.size()) return middle.ends_with(head);
        return head.ends_with(middle) && endsFolded(note, head.substr(0, head.size() - middle.size()));
    }
    const Middle& middleOf(const TxnFacts& f) {
        const std::string* category = f.categoryId.empty() ? nullptr : categories_.find(f.categoryId);
        const std::string* wallet = f.walletId.empty() ? nullptr : wallets_.find(f.walletId);
        const auto key = std::make_pair(category, wallet);
        if (last_ && lastKey_ == key) return *last_;
        auto [it, fresh] = middles_.try_emplace(key);
        if (fresh) {
            Middle& m = it->second;
            m.text = ' ';
            if (category) m.text += *category;
            m.text += ' ';
            if (wallet) m.text += *wallet;
            m.text += ' ';
            m.holds = m.text.find(query_) != std::string::npos;
        }
        lastKey_ = key;
        last_ = &it->second;
        return *last_;
    }
    struct PairHash {
        size_t operator()(const std::pair<const std::string*, const std::string*>& p) const {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };

    std::string query_;
    std::vector<size_t> blanks_; // positions of the query's blanks
    IdMap<std::string> categories_, wallets_;
    std::unordered_map<std::pair<const std::string*, const std::string*>, Middle, PairHash> middles_;
    std::pair<const std::string*, const std::string*> lastKey_{};
    const Middle* last_ = nullptr;
};
} // namespace

TransactionsListing TransactionsListing::of(DataSet::Ptr set, const TransactionsScreenState& state,
                                            const TransactionsFilter& filter, const Lookups* lookups) {
    TransactionsListing out;
    out.set = set;
    const DataSet& s = *set;
    out.currency = displayCurrencyOf(s);
    if (state.walletId) {
        const auto w = s.walletById().constFind(*state.walletId);
        if (w != s.walletById().constEnd()) out.currency = w->currency();
    } else if (lookups) {
        auto conversion = std::make_shared<const Conversion>(s, *lookups, out.currency);
        if (!conversion->uniform()) out.conversion = std::move(conversion);
    }
    const Conversion* converting = out.conversion.get();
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

    ConvertedSum in, out_, dayTotal;
    std::int64_t currentDay = 0;
    auto closeDay = [&] {
        if (out.days.empty()) return;
        out.days.back().total = roundCents(dayTotal.value);
        out.days.back().unrated = dayTotal.unrated;
    };
    auto add = [converting](ConvertedSum& sum, const TxnFacts& f, double amount) {
        if (converting) converting->add(sum, f.walletId, amount);
        else sum.value += amount;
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
            out.days.push_back({dayOfNumber(day), row, 0, 0, 0});
            currentDay = day;
            dayTotal = {};
        }
        ++out.days.back().count;
        if (!f.excludeFromReport) add(dayTotal, f, f.amount);
        if (categories.reportable(item)) {
            if (f.amount > 0) add(in, f, f.amount);
            else if (f.amount < 0) add(out_, f, -f.amount);
        }
    }
    closeDay();
    out.inflow = roundCents(in.value);
    out.outflow = roundCents(out_.value);
    out.unrated = in.unrated | out_.unrated;
    return out;
}

QString TransactionsListing::currencyOf(int row) const {
    const FactId& id = item(row).facts.walletId;
    if (id.empty()) return currency;
    const auto w = set->walletById().constFind(QString::fromUtf8(id.view().data(), qsizetype(id.view().size())));
    return w == set->walletById().constEnd() ? currency : w->currency();
}

const DayGroup* TransactionsListing::dayOf(int row) const {
    const auto it = std::upper_bound(days.begin(), days.end(), row,
                                     [](int r, const DayGroup& g) { return r < g.first; });
    return it == days.begin() ? nullptr : &*(it - 1);
}

} // namespace elmaro
