#include "features/transactions/transactions_list_rows.h"

#include "core/utils/in_parts.h"
#include "core/utils/number_text.h"
#include "data/finance/finance_index.h"
#include "data/finance/finance_math.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace elmaro {

namespace {
using finance::IdMap;

std::int64_t dayNumberOf(std::int64_t key) {
    return key >= 0 ? key / 86400 : (key - 86399) / 86400;
}
QDate dayOfNumber(std::int64_t n) {
    return QDate(1970, 1, 1).addDays(n);
}

std::string lowerUtf8(const QString& text) {
    return text.toLower().toStdString();
}

// An id to compare with list facts: its text and hash, and its handle for the tagged ids.
struct WantedId {
    std::string text;
    std::size_t hash = 0;
    TxnFacts::Wanted tagged;
    explicit WantedId(const QString& id)
        : text(id.toStdString()), hash(TxnFacts::idHash(text)), tagged(text) {}
};

// The note and the code reach the search as written when they are plain ASCII (TxnFacts), so they are
// compared with their letters folded; the query is lower-cased already.
char folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool sameFolded(std::string_view text, std::string_view lowered) {
    if (text.size() != lowered.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (folded(text[i]) != lowered[i]) return false;
    return true;
}
bool startsFolded(std::string_view text, std::string_view lowered) {
    return text.size() >= lowered.size() && sameFolded(text.substr(0, lowered.size()), lowered);
}
bool endsFolded(std::string_view text, std::string_view lowered) {
    return text.size() >= lowered.size() && sameFolded(text.substr(text.size() - lowered.size()), lowered);
}

// Whether a text holds the lower-cased query with its letters folded, by Horspool's skips: the query is
// looked for in every note and code of the account, so most places are stepped over without a comparison.
class FoldedFinder {
public:
    explicit FoldedFinder(std::string_view lowered) : q_(lowered) {
        const size_t m = q_.size();
        skip_.fill(m == 0 ? 1 : m);
        for (size_t i = 0; i + 1 < m; ++i) {
            const auto c = static_cast<unsigned char>(q_[i]);
            skip_[c] = m - 1 - i;
            if (c >= 'a' && c <= 'z') skip_[c - 'a' + 'A'] = m - 1 - i;
        }
    }
    bool in(std::string_view text) const {
        const size_t m = q_.size();
        if (m == 0) return true;
        for (size_t at = 0; at + m <= text.size();
             at += skip_[static_cast<unsigned char>(text[at + m - 1])]) {
            size_t k = m;
            while (k > 0 && folded(text[at + k - 1]) == q_[k - 1])
                --k;
            if (k == 0) return true;
        }
        return false;
    }

private:
    std::string_view q_;
    std::array<size_t, 256> skip_{};
};

// Dense numbers for the facts' keys of ids, in order of first sight: every row of an id the pool holds has
// one key, so a row's id is known by it without reading or hashing the text.
class KeyNumbers {
public:
    std::uint32_t of(std::uintptr_t address) {
        if (address == last_ && count_ > 0) return lastNumber_;
        const size_t mask = slots_.size() - 1;
        size_t i = hashOf(address) & mask;
        for (; slots_[i].number != none; i = (i + 1) & mask)
            if (slots_[i].address == address) break;
        if (slots_[i].number == none) {
            slots_[i] = {address, count_++};
            if (count_ * 2 > slots_.size()) {
                grow();
                return of(address);
            }
        }
        last_ = address;
        lastNumber_ = slots_[i].number;
        return lastNumber_;
    }

private:
    static constexpr std::uint32_t none = 0xffffffffu;
    struct Slot {
        std::uintptr_t address = 0;
        std::uint32_t number = none;
    };
    static size_t hashOf(std::uintptr_t a) { return size_t((a * 0x9E3779B97F4A7C15ull) >> 20); }
    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.number == none) continue;
            size_t i = hashOf(s.address) & mask;
            while (slots_[i].number != none)
                i = (i + 1) & mask;
            slots_[i] = s;
        }
    }
    std::vector<Slot> slots_ = std::vector<Slot>(512);
    std::uint32_t count_ = 0;
    std::uintptr_t last_ = 0;
    std::uint32_t lastNumber_ = 0;
};
// The sums by category of one part of a listing, in order of first sight: a pooled id found by its key,
// any other by its text.
class CategorySums {
public:
    CategorySum& of(const TxnFacts& f) {
        const FactId id = f.categoryId();
        std::uint32_t k;
        if (id.empty() || id.pooled()) {
            const std::uint32_t n = numbers_.of(f.categoryKey());
            if (n == byNumber_.size()) byNumber_.push_back(std::uint32_t(sums_.size()));
            k = byNumber_[n];
        } else {
            k = byText_.emplace(id, std::uint32_t(sums_.size()));
        }
        if (k == sums_.size()) sums_.push_back({id.view(), 0, 0});
        return sums_[k];
    }
    const std::vector<CategorySum>& sums() const { return sums_; }

private:
    KeyNumbers numbers_;
    std::vector<std::uint32_t> byNumber_; // into sums_
    IdMap<std::uint32_t> byText_;         // into sums_
    std::vector<CategorySum> sums_;
};

// The search: the note, the category's and the wallet's names and the code, blank-separated, lower-cased,
// holding the trimmed and lower-cased query. The names are lower-cased once per listing. The joined text is
// never built per row: a match lies in the note, in the code, in the middle " category wallet " (known from
// what each name alone is learnt to hold), or across the middle's first or last blank, which only a query
// with a blank can do.
class Search {
public:
    Search(const DataSet& set, const QString& query) : query_(lowerUtf8(query.trimmed())), finder_(query_) {
        if (query_.empty()) return;
        for (const Category& c : set.categories())
            categories_.emplace(c.data().syncId(), lowerUtf8(c.name()));
        for (const Wallet& w : set.wallets())
            wallets_.emplace(w.data().syncId(), lowerUtf8(w.name()));
        for (size_t i = 0; i < query_.size(); ++i)
            if (query_[i] == ' ') blanks_.push_back(i);
        spanWords_ = (blanks_.size() + 63) / 64;
    }
    bool active() const { return !query_.empty(); }
    // `middle`: whether the row's middle holds the query (middleHolds), known before the note and the code
    // are read from afar.
    bool matches(const TxnFacts& f, const Record& record, bool middle) {
        if (middle) return true;
        const std::string_view q = query_, note = f.noteText(record), code = f.codeText(record);
        if (finder_.in(note) || finder_.in(code)) return true;
        for (const size_t k : blanks_) {
            // Begins in the note (q[k] is the middle's first blank) and runs on into the middle and the code.
            if (k > 0 && endsFolded(note, q.substr(0, k)) &&
                followsFrom(middleByText(f).text, code, q.substr(k)))
                return true;
            // Ends in the code (q[k] is the middle's last blank), begun in the middle or the note before it.
            if (k + 1 < q.size() && startsFolded(code, q.substr(k + 1)) &&
                leadsInto(note, middleByText(f).text, q.substr(0, k + 1)))
                return true;
        }
        return false;
    }

    // Whether the middle " category wallet " holds the query: " category " holds it, or " wallet " does,
    // or it runs across the blank between them at one of its own blanks, its part before that blank ending
    // " category" and its part after beginning "wallet ". Each name's part is learnt once per listing's part
    // and kept by the dense number given to the address of the facts' id text (the same for every row of
    // an id the pool holds), where an account's thousands of pairs of names would each be learnt apart.
    bool middleHolds(const TxnFacts& f) {
        const std::uint32_t c = categoryNumbers_.of(f.categoryKey());
        const std::uint32_t w = walletNumbers_.of(f.walletKey());
        if (c == categoryHolds_.size()) learnCategory(f);
        if (w == walletHolds_.size()) learnWallet(f);
        if (categoryHolds_[c] || walletHolds_[w]) return true;
        for (size_t i = 0; i < spanWords_; ++i)
            if (categorySpans_[c * spanWords_ + i] & walletSpans_[w * spanWords_ + i]) return true;
        return false;
    }

private:
    struct Middle {
        std::string text; // " category wallet "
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
    void learnCategory(const TxnFacts& f) {
        const FactId id = f.categoryId();
        const std::string* name = id.empty() ? nullptr : categories_.find(id);
        scratch_.assign(1, ' ');
        if (name) scratch_ += *name;
        scratch_ += ' ';
        categoryHolds_.push_back(scratch_.find(query_) != std::string::npos);
        const std::string_view head =
            std::string_view(scratch_).substr(0, scratch_.size() - 1); // " category"
        const std::string_view q = query_;
        categorySpans_.resize(categorySpans_.size() + spanWords_, 0);
        std::uint64_t* spans = categorySpans_.data() + categorySpans_.size() - spanWords_;
        for (size_t j = 0; j < blanks_.size(); ++j)
            if (head.ends_with(q.substr(0, blanks_[j]))) spans[j / 64] |= std::uint64_t(1) << (j % 64);
    }
    void learnWallet(const TxnFacts& f) {
        const FactId id = f.walletId();
        const std::string* name = id.empty() ? nullptr : wallets_.find(id);
        scratch_.assign(1, ' ');
        if (name) scratch_ += *name;
        scratch_ += ' ';
        walletHolds_.push_back(scratch_.find(query_) != std::string::npos);
        const std::string_view tail = std::string_view(scratch_).substr(1); // "wallet "
        const std::string_view q = query_;
        walletSpans_.resize(walletSpans_.size() + spanWords_, 0);
        std::uint64_t* spans = walletSpans_.data() + walletSpans_.size() - spanWords_;
        for (size_t j = 0; j < blanks_.size(); ++j)
            if (tail.starts_with(q.substr(blanks_[j] + 1))) spans[j / 64] |= std::uint64_t(1) << (j % 64);
    }
    const Middle& middleByText(const TxnFacts& f) {
        const std::string* category = f.categoryId().empty() ? nullptr : categories_.find(f.categoryId());
        const std::string* wallet = f.walletId().empty() ? nullptr : wallets_.find(f.walletId());
        auto [it, fresh] = middles_.try_emplace(std::make_pair(category, wallet));
        if (fresh) {
            Middle& m = it->second;
            m.text = ' ';
            if (category) m.text += *category;
            m.text += ' ';
            if (wallet) m.text += *wallet;
            m.text += ' ';
        }
        return it->second;
    }
    struct PairHash {
        size_t operator()(const std::pair<const std::string*, const std::string*>& p) const {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };

    std::string query_;
    FoldedFinder finder_;
    std::vector<size_t> blanks_; // positions of the query's blanks
    IdMap<std::string> categories_, wallets_;
    std::unordered_map<std::pair<const std::string*, const std::string*>, Middle, PairHash> middles_;
    std::string scratch_;
    KeyNumbers categoryNumbers_, walletNumbers_;
    // By category and wallet number: whether " name " holds the query, and a bit per blank of the query
    // (spanWords_ words each) for a middle run across at that blank.
    std::vector<std::uint8_t> categoryHolds_, walletHolds_;
    size_t spanWords_ = 0;
    std::vector<std::uint64_t> categorySpans_, walletSpans_;
};
// Rows of the listed range, a bit per row from the range's first: those an earlier listing kept.
using RowBits = std::vector<std::uint64_t>;
bool hasRow(const RowBits& bits, size_t i) {
    return (bits[i >> 6] >> (i & 63)) & 1;
}

// The listing, searching only the rows of `among` when given: they must come from a listing of the same
// snapshot, range and filters whose query the new one holds. Its rows are also marked in `listed` when
// given, for a listing to be kept. Given up, with nothing listed, as soon as `stop` is set.
std::optional<TransactionsListing> listRows(DataSet::Ptr set, const TransactionsScreenState& state,
                                            const TransactionsFilter& filter, const Lookups* lookups,
                                            const RowBits* among, const std::atomic<bool>* stop = nullptr,
                                            RowBits* listed = nullptr) {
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
    out.list = &list;
    const finance::TxnSpan span = finance::spanOf(list, state.range(s.clock().today()));
    const finance::CategoryIndex categories(s);

    std::optional<WantedId> wallet, event, person;
    if (state.walletId) wallet.emplace(*state.walletId);
    if (filter.eventId) event.emplace(*filter.eventId);
    if (filter.personId) person.emplace(*filter.personId);
    std::vector<std::string> subtree;
    IdMap<bool> inSubtree;
    if (filter.categoryId) {
        for (const QString& id : FinanceMath::withChildren(s, *filter.categoryId))
            subtree.push_back(id.toStdString());
        for (const std::string& id : subtree)
            inSubtree.emplace(id, true);
    }
    const auto add = [converting](ConvertedSum& sum, const TxnFacts& f, double amount) {
        if (converting)
            converting->add(sum, f.walletId(), amount);
        else
            sum.value += amount;
    };
    const bool searching = !state.query.trimmed().isEmpty();
    const auto keeps = [&](const DataSet::TxnList::Item& item, Search& search, bool middle) {
        const TxnFacts& f = item.facts;
        if (wallet && !(f.walletId().hash() == wallet->hash && f.walletId() == wallet->text)) return false;
        if (filter.categoryId && (f.categoryId().empty() || !inSubtree.find(f.categoryId()))) return false;
        if (event &&
            (!f.mayBe(TxnFacts::Tag::Event, event->tagged) || item.view.eventSyncId() != filter.eventId))
            return false;
        if (person &&
            (!f.mayBe(TxnFacts::Tag::Person, person->tagged) || item.view.personSyncId() != filter.personId))
            return false;
        return !searching || search.matches(f, item.view.data(), middle);
    };

    // A long span is listed in a few parts at once, each with a search of its own (it keeps what it learnt
    // of the names) and its own day runs and sums, joined in order after: a run cut by a part's end goes
    // on in the next part's first one.
    struct Part {
        size_t from = 0;
        std::vector<std::uint32_t> positions;
        std::vector<DayGroup> days;        // first: within the part; total: not rounded yet
        std::vector<std::int64_t> dayKeys; // each run's day number
        std::vector<ConvertedSum> dayTotals;
        ConvertedSum in, out;
        CategorySums byCategory;
        size_t firstWord = 0; // of `listed`, where `bits` begins
        RowBits bits;
    };
    const bool summingCategories = state.byCategory;
    const bool filtering = wallet || filter.categoryId || event || person || searching;
    std::mutex joining;
    std::vector<Part> parts;
    std::atomic<bool> stopped{false};
    inParts(span.end - span.begin, [&](size_t from, size_t to) {
        Part part;
        part.from = from;
        if (listed) {
            part.firstWord = from >> 6;
            part.bits.assign(((to + 63) >> 6) - part.firstWord, 0);
        }
        Search search(s, state.query);
        std::int64_t dayFrom = 0, dayTo = 0; // the keys of the last run's day
        const auto take = [&](size_t i, const DataSet::TxnList::Item& item) {
            const TxnFacts& f = item.facts;
            if (part.days.empty() || f.dateKey < dayFrom || f.dateKey >= dayTo) {
                const std::int64_t day = dayNumberOf(f.dateKey);
                dayFrom = day * 86400;
                dayTo = dayFrom + 86400;
                part.days.push_back({dayOfNumber(day), int(part.positions.size()), 0, 0, 0});
                part.dayKeys.push_back(day);
                part.dayTotals.push_back({});
            }
            part.positions.push_back(std::uint32_t(i));
            if (listed) {
                const size_t r = i - span.begin;
                part.bits[(r >> 6) - part.firstWord] |= std::uint64_t(1) << (r & 63);
            }
            ++part.days.back().count;
            if (!f.excludeFromReport()) add(part.dayTotals.back(), f, f.amount);
            if (categories.reportable(item)) {
                if (f.amount > 0)
                    add(part.in, f, f.amount);
                else if (f.amount < 0)
                    add(part.out, f, -f.amount);
            }
            if (summingCategories) {
                CategorySum& c = part.byCategory.of(f);
                ++c.count;
                if (!converting)
                    c.sum += f.amount;
                else if (const std::optional<double> factor = converting->ofWallet(f.walletId()))
                    c.sum += f.amount * *factor;
            }
        };
        if (!filtering) part.positions.reserve(to - from);
        // The search reads each row's note and code from its record, far apart in memory: ask for them a
        // few rows ahead, where whether the row's names hold the query is learnt (such a row matches
        // without its texts) and kept until the row is reached.
        constexpr size_t ahead = 12;
        std::array<bool, 16> middles{};
        static_assert(ahead < middles.size());
        const auto lookAhead = [&](size_t i, const DataSet::TxnList::Item& item) {
            bool& middle = middles[i % middles.size()];
            middle = false;
            if (among && !hasRow(*among, i - span.begin)) return;
            const TxnFacts& later = item.facts;
            middle = search.middleHolds(later);
            if (!middle) {
                const Record& record = item.view.data();
                __builtin_prefetch(later.noteText(record).data());
                __builtin_prefetch(later.codeText(record).data());
            }
        };
        auto at = list.iteratorAt(span.begin + from), next = at;
        const size_t end = span.begin + to;
        size_t nextAt = span.begin + from;
        for (; searching && nextAt < end && nextAt < span.begin + from + ahead; ++nextAt, ++next)
            lookAhead(nextAt, next.item());
        for (size_t i = span.begin + from; i < end; ++i, ++at) {
            if (stop && (i & 4095) == 0 && stop->load(std::memory_order_relaxed)) {
                stopped = true;
                return;
            }
            if (searching && nextAt < end) {
                lookAhead(nextAt, next.item());
                ++nextAt;
                ++next;
            }
            if (among && !hasRow(*among, i - span.begin)) continue;
            if (!filtering || keeps(at.item(), search, searching && middles[i % middles.size()]))
                take(i, at.item());
        }
        const std::lock_guard lock(joining);
        parts.push_back(std::move(part));
    });
    if (stopped) return std::nullopt;
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.from < b.from; });

    if (listed) {
        // Parts that meet within a word share it.
        listed->assign((span.end - span.begin + 63) / 64, 0);
        for (const Part& p : parts)
            for (size_t w = 0; w < p.bits.size(); ++w)
                (*listed)[p.firstWord + w] |= p.bits[w];
    }
    size_t total = 0;
    for (const Part& p : parts)
        total += p.positions.size();
    out.positions.reserve(total);
    ConvertedSum in, out_;
    std::vector<ConvertedSum> dayTotals;
    std::int64_t lastDay = 0;
    for (Part& p : parts) {
        const int offset = int(out.positions.size());
        out.positions.insert(out.positions.end(), p.positions.begin(), p.positions.end());
        for (size_t d = 0; d < p.days.size(); ++d) {
            DayGroup g = p.days[d];
            if (d == 0 && !out.days.empty() && p.dayKeys[0] == lastDay) {
                out.days.back().count += g.count;
                dayTotals.back().value += p.dayTotals[0].value;
                dayTotals.back().unrated |= p.dayTotals[0].unrated;
                continue;
            }
            g.first += offset;
            out.days.push_back(g);
            dayTotals.push_back(p.dayTotals[d]);
            lastDay = p.dayKeys[d];
        }
        in.value += p.in.value;
        in.unrated |= p.in.unrated;
        out_.value += p.out.value;
        out_.unrated |= p.out.unrated;
    }
    for (size_t d = 0; d < out.days.size(); ++d) {
        out.days[d].total = roundCents(dayTotals[d].value);
        out.days[d].unrated = dayTotals[d].unrated;
    }
    out.inflow = roundCents(in.value);
    out.outflow = roundCents(out_.value);
    out.unrated = in.unrated | out_.unrated;
    if (summingCategories) {
        // The parts' sums joined by id text: an id not pooled is a text of each record that names it.
        std::vector<CategorySum> sums;
        IdMap<std::uint32_t> at;
        for (const Part& p : parts)
            for (const CategorySum& c : p.byCategory.sums()) {
                const std::uint32_t k = at.emplace(c.id, std::uint32_t(sums.size()));
                if (k == sums.size()) sums.push_back({c.id, 0, 0});
                sums[k].sum += c.sum;
                sums[k].count += c.count;
            }
        out.byCategory = std::move(sums);
    }
    return out;
}
} // namespace

TransactionsListing TransactionsListing::of(DataSet::Ptr set, const TransactionsScreenState& state,
                                            const TransactionsFilter& filter, const Lookups* lookups) {
    return *listRows(std::move(set), state, filter, lookups, nullptr);
}

struct SearchListings::Kept {
    std::string query; // trimmed and lower-cased
    size_t begin = 0;  // the range's first position
    size_t count = 0;
    RowBits rows;
    std::vector<DayGroup> days;
    double inflow = 0, outflow = 0;
    std::uint32_t unrated = 0;
    QString currency;
    std::shared_ptr<const Conversion> conversion;
    std::optional<std::vector<CategorySum>> byCategory;
};

void SearchListings::clear() {
    context_.reset();
    kept_.clear();
}

size_t SearchListings::bytes() const {
    size_t n = 0;
    for (const auto& k : kept_)
        n += sizeof(Kept) + k->query.capacity() + k->rows.capacity() * sizeof(std::uint64_t) +
             k->days.capacity() * sizeof(DayGroup) +
             (k->byCategory ? k->byCategory->capacity() * sizeof(CategorySum) : 0);
    return n;
}

TransactionsListing SearchListings::of(DataSet::Ptr set, const TransactionsScreenState& state,
                                       const TransactionsFilter& filter, const Lookups* lookups) {
    return *of(std::move(set), state, filter, lookups, nullptr);
}

std::optional<TransactionsListing> SearchListings::of(DataSet::Ptr set, const TransactionsScreenState& state,
                                                      const TransactionsFilter& filter,
                                                      const Lookups* lookups, const std::atomic<bool>* stop) {
    std::string query = lowerUtf8(state.query.trimmed());
    if (query.empty()) {
        clear();
        return listRows(std::move(set), state, filter, lookups, nullptr, stop);
    }
    Context context{set, lookups ? std::optional<Lookups>(*lookups) : std::nullopt, state.walletId,
                    state.range(set->clock().today()), filter};
    if (!context_ || !(*context_ == context)) {
        clear();
        context_ = std::move(context);
    }
    const auto& list = set->transactions();
    for (size_t k = 0; k < kept_.size(); ++k) {
        if (kept_[k]->query != query) continue;
        std::rotate(kept_.begin(), kept_.begin() + std::ptrdiff_t(k), kept_.begin() + std::ptrdiff_t(k) + 1);
        const Kept& known = *kept_.front();
        TransactionsListing out;
        out.set = set;
        out.list = &list;
        out.positions.reserve(known.count);
        for (size_t w = 0; w < known.rows.size(); ++w)
            for (std::uint64_t bits = known.rows[w]; bits; bits &= bits - 1)
                out.positions.push_back(std::uint32_t(known.begin + w * 64 + size_t(std::countr_zero(bits))));
        out.days = known.days;
        out.inflow = known.inflow;
        out.outflow = known.outflow;
        out.unrated = known.unrated;
        out.currency = known.currency;
        out.conversion = known.conversion;
        out.byCategory = known.byCategory;
        return out;
    }
    // The narrowest earlier listing whose query the new one holds.
    const Kept* among = nullptr;
    for (const auto& k : kept_)
        if (query.find(k->query) != std::string::npos && (!among || k->count < among->count)) among = k.get();
    RowBits rows;
    std::optional<TransactionsListing> listed =
        listRows(set, state, filter, lookups, among ? &among->rows : nullptr, stop, &rows);
    if (!listed) return std::nullopt;
    TransactionsListing out = std::move(*listed);

    auto kept = std::make_shared<Kept>();
    kept->query = std::move(query);
    const finance::TxnSpan span = finance::spanOf(list, context_->range);
    kept->begin = span.begin;
    kept->count = out.positions.size();
    kept->rows = std::move(rows);
    kept->days = out.days;
    kept->inflow = out.inflow;
    kept->outflow = out.outflow;
    kept->unrated = out.unrated;
    kept->currency = out.currency;
    kept->conversion = out.conversion;
    kept->byCategory = out.byCategory;
    kept_.insert(kept_.begin(), std::move(kept));
    if (kept_.size() > kMostKept) kept_.pop_back();
    return out;
}

QString TransactionsListing::currencyOf(int row) const {
    const FactId id = item(row).facts.walletId();
    if (id.empty()) return currency;
    const auto w =
        set->walletById().constFind(QString::fromUtf8(id.view().data(), qsizetype(id.view().size())));
    return w == set->walletById().constEnd() ? currency : w->currency();
}

const DayGroup* TransactionsListing::dayOf(int row) const {
    const auto it =
        std::upper_bound(days.begin(), days.end(), row, [](int r, const DayGroup& g) { return r < g.first; });
    return it == days.begin() ? nullptr : &*(it - 1);
}

} // namespace elmaro
