// Which transactions count, category subtrees, budget figures and the roll-forward of repeating budgets.

#include "core/utils/ids.h"
#include "core/utils/number_text.h"
#include "data/finance/budget_selection.h"
#include "data/finance/finance_index.h"
#include "data/finance/finance_math.h"
#include "data/models/kind.h"

#include <QSet>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace elmaro {

using namespace finance;

namespace {

// The id and every category below it, in walk order.
std::vector<std::string_view> subtree(const DataSet& set, std::string_view root) {
    IdMap<std::vector<std::string_view>> children;
    std::vector<std::string> owned; // parent ids that are not plain strings, kept for the walk
    // Room for one string per category is taken up front because `children` keeps views into these
    // strings as its keys. If the vector grew, the strings would move, and a short one holds its
    // characters inside itself, so its view would be left dangling. The loop adds one slot per
    // category, whether parentIdOf fills it or not, so the count is exact.
    owned.reserve(static_cast<size_t>(set.categories().size()));
    for (const Category& c : set.categories()) {
        owned.emplace_back();
        const std::string_view parent = parentIdOf(c, owned.back());
        if (!parent.empty()) children.emplace(parent, {}).push_back(c.data().syncId());
    }
    std::vector<std::string_view> out;
    std::unordered_set<std::string_view> seen;
    // Depth-first walk. The root comes out first, even when no category has that id, and `seen`
    // drops an id met again, so parents that form a loop (A under B under A) still end. The result
    // holds the root view and the categories' own ids, not the strings in `owned`, which end with
    // this function; the root's text must be kept by the caller.
    std::vector<std::string_view> stack{root};
    while (!stack.empty()) {
        const std::string_view id = stack.back();
        stack.pop_back();
        if (!seen.insert(id).second) continue;
        out.push_back(id);
        if (const auto* kids = children.find(id))
            for (auto child : *kids) stack.push_back(child);
    }
    return out;
}

// Whether a transaction of the range counts against a budget of that wallet and category set.
bool countsAgainst(const TxnItem& t, const CategoryIndex& categories, const std::unordered_set<std::string_view>* within,
                   std::string_view walletId) {
    // Money out is stored as a negative amount, so income and zero stop here. An empty wallet id
    // stands for every wallet, and a null `within` for every category, uncategorised spending
    // included.
    if (t.facts.amount >= 0) return false;
    if (!walletId.empty() && t.facts.walletId() != walletId) return false;
    if (!categories.reportable(t)) return false;
    return !within || within->count(t.facts.categoryId());
}

// How a budget's spending is counted: the wallet's own amounts for a budget of one wallet; over every wallet
// each wallet's amounts converted into the figures' currency, leaving out what no rate converts.
struct Counting {
    const Conversion* converting = nullptr; // none: plain amounts
    QString currency;                       // of the figures
    double limitFactor = 1;                 // figures' units per unit of the limit
    bool ownOnly = false; // the limit's currency has no rate: only wallets in it count, the rest are left out

    // Expects spending as a positive number; the callers flip the sign of the stored amount. With
    // `ownOnly`, an amount from a wallet in another currency is not added: a zero in the limit's
    // currency goes to the conversion in its place, so the gap can show up in the note figuresOf
    // asks for.
    void add(ConvertedSum& sum, const FactId& walletId, double amount) const {
        if (!converting)
            sum.value += amount;
        else if (!ownOnly)
            converting->add(sum, walletId, amount);
        else if (converting->currencyOf(walletId.view()) == currency)
            sum.value += amount;
        else
            converting->add(sum, Money{0, currency}); // marks the limit's currency as without a rate
    }
};

// A budget of one wallet, or a call without a conversion, keeps plain amounts and a factor of 1.
// When the limit's currency has a rate, the figures move to the display currency: with a factor of
// 1.25, a limit of 200 becomes 250 in figuresOf. Without a rate the limit stays in its own
// currency and `ownOnly` narrows the wallets instead.
Counting countingFor(const DataSet& set, const Budget& budget, const Conversion* conversion) {
    Counting c;
    c.currency = conversion ? conversion->amountCurrency(budget.walletSyncId(), budget.currency())
                            : amountCurrencyOf(set, budget.walletSyncId(), budget.currency());
    if (budget.walletSyncId() || !conversion) return c;
    if (const auto f = conversion->factor(c.currency)) {
        c.limitFactor = *f;
        c.currency = conversion->display();
        // When the conversion is uniform and the factor is exactly 1, `converting` stays null and
        // the amounts are summed as stored.
        if (!conversion->uniform() || c.limitFactor != 1) c.converting = conversion;
    } else {
        c.converting = conversion;
        c.ownOnly = true;
    }
    return c;
}

ConvertedSum spentIn(const DataSet& set, const CategoryIndex& categories,
                     const std::unordered_set<std::string_view>* within, const Range& range,
                     std::string_view walletId, const Counting& counting) {
    ConvertedSum sum;
    forEachIn(set, range, [&](const TxnItem& t) {
        if (!countsAgainst(t, categories, within, walletId)) return;
        counting.add(sum, t.facts.walletId(), -t.facts.amount);
    });
    // Rounded once, after the last amount: rounding each converted amount would let the small
    // differences pile up.
    sum.value = roundCents(sum.value);
    return sum;
}

ConvertedSum spentFor(const DataSet& set, const CategoryIndex& categories,
                      const std::optional<QString>& categoryId, const Range& range,
                      const std::optional<QString>& walletId, const Counting& counting) {
    // These buffers own the UTF-8 text behind the wallet view and the root of the subtree, so they
    // have to outlive the spentIn calls below.
    QByteArray categoryBytes, walletBytes;
    const std::string_view wallet = walletId ? viewOf(*walletId, walletBytes) : std::string_view();
    if (!categoryId) return spentIn(set, categories, nullptr, range, wallet, counting);
    const auto ids = subtree(set, viewOf(*categoryId, categoryBytes));
    const std::unordered_set<std::string_view> within(ids.begin(), ids.end());
    return spentIn(set, categories, &within, range, wallet, counting);
}

} // namespace

// Uses the same Counting and the same countsAgainst test as spentFor, but keeps each match:
// `positions` has its index in the newest-first list, and the same slot of `spending` its part of
// the total. `spent` is rounded from the unrounded parts, so parts rounded one by one may not add
// up to it: three of 0.333 give 1.00, three of 0.33 give 0.99.
BudgetSelection budgetSelection(const DataSet& set, const Budget& budget, const Range& range,
                                const Conversion* conversion) {
    const Counting counting = countingFor(set, budget, conversion);
    const CategoryIndex categories(set);
    QByteArray categoryBytes, walletBytes;
    const auto walletId = budget.walletSyncId();
    const std::string_view wallet = walletId ? viewOf(*walletId, walletBytes) : std::string_view();
    std::vector<std::string_view> ids;
    std::unordered_set<std::string_view> within;
    const auto categoryId = budget.categorySyncId();
    if (categoryId) {
        ids = subtree(set, viewOf(*categoryId, categoryBytes));
        within.insert(ids.begin(), ids.end());
    }
    BudgetSelection out;
    double sum = 0;
    const auto& list = set.transactions();
    const TxnSpan span = spanOf(list, range);
    for (size_t i = span.begin; i < span.end; ++i) {
        const TxnItem& t = list.item(i);
        if (!countsAgainst(t, categories, categoryId ? &within : nullptr, wallet)) continue;
        out.positions.push_back(std::uint32_t(i));
        // A fresh sum per transaction isolates its share. A transaction that Counting::add leaves
        // out is still listed, with a share of 0, so both lists keep the same length.
        ConvertedSum one;
        counting.add(one, t.facts.walletId(), -t.facts.amount);
        out.spending.push_back(one.value);
        sum += one.value;
    }
    out.spent = roundCents(sum);
    return out;
}

// The single-transaction form of CategoryIndex::reportable, using the set's own table so that no
// index has to be built. A transaction without a category, or whose category id is not found,
// still counts.
bool FinanceMath::reportable(const DataSet& set, const Txn& txn) {
    if (txn.excludeFromReport()) return false;
    const auto categoryId = txn.categorySyncId();
    if (!categoryId) return true;
    const auto it = set.categoryById().constFind(*categoryId);
    return it == set.categoryById().constEnd() || !it->isTransfer();
}

QList<Txn> FinanceMath::inRange(const DataSet& set, const Range& range, const std::optional<QString>& walletSyncId) {
    QByteArray bytes;
    const std::string_view wallet = walletSyncId ? viewOf(*walletSyncId, bytes) : std::string_view();
    QList<Txn> out;
    forEachIn(set, range, [&](const TxnItem& t) {
        // The optional is tested rather than the view, so an id that is present but empty is still
        // compared instead of standing for every wallet.
        if (!walletSyncId || t.facts.walletId() == wallet) out.push_back(t.view);
    });
    return out;
}

QStringList FinanceMath::withChildren(const DataSet& set, const QString& categorySyncId) {
    QByteArray bytes;
    QStringList out;
    for (auto id : subtree(set, viewOf(categorySyncId, bytes)))
        out << QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
    return out;
}

double FinanceMath::categorySpent(const DataSet& set, const std::optional<QString>& categorySyncId,
                                  const Range& range, const std::optional<QString>& walletSyncId,
                                  const Conversion* conversion) {
    // There is no limit to express in a currency here, so countingFor is not needed and
    // `converting` is the one field that matters. The caller gets the bare sum, without word of
    // what was left out for want of a rate.
    Counting counting;
    if (!walletSyncId && conversion && !conversion->uniform()) counting.converting = conversion;
    return spentFor(set, CategoryIndex(set), categorySyncId, range, walletSyncId, counting).value;
}

namespace {

// The figures of a period once its spending (and, with roll-over, the previous period's) is known.
BudgetFigures figuresOf(const Budget& budget, const Range& range, double spent, double previous,
                        const Clock& clock, const Counting& counting, std::uint32_t unrated) {
    BudgetFigures f{range};
    f.spent = spent;
    f.currency = counting.currency;
    if (counting.converting) f.noRate = counting.converting->noRateNote(unrated);
    const double amount = budget.amount() * counting.limitFactor;
    f.amount = roundCents(amount);
    double limit = amount;
    // Roll-over adds what the previous period left unspent, measured against today's amount: with
    // 100 a period, 70 spent before gives a limit of 130, while 120 spent before gives 100, as
    // overspending is not carried over.
    if (budget.rollover()) limit += std::max(amount - previous, 0.0);
    f.limit = roundCents(limit);
    const QDate today = clock.today();
    const QDate first = range.start().date(), last = range.end().date();
    const int days = range.days();
    // Days begun so far, today included: on 10 June of a June budget this is 10, so 21 days are
    // left (today counts again) and 100 spent projects to 100 / 10 * 30 = 300. Before the period
    // it is 0, which leaves all days and skips the division; after it, the cap at `days` makes the
    // projection equal the spending.
    const int elapsed = today < first ? 0 : std::min(days, daysBetween(first, today) + 1);
    f.daysLeft = today > last ? 0 : days - std::max(elapsed - 1, 0);
    f.projected = elapsed < 1 ? 0.0 : roundCents(f.spent / elapsed * days);
    f.current = range.contains(clock.now());
    return f;
}

// Spending of one period by (category, wallet), as dense indices into the id tables of the batch.
struct PeriodSums {
    // Category index, wallet index and spending as a positive sum, one entry per pair that has
    // any. Left unrounded, because a budget may add up several of them.
    std::vector<std::tuple<int, int, double>> sums;
};

} // namespace

BudgetFigures FinanceMath::budgetFigures(const DataSet& set, const Budget& budget, const Conversion* conversion) {
    const Clock& clock = set.clock();
    const CategoryIndex categories(set);
    const Range range = budgetRange(budget, clock);
    const Counting counting = countingFor(set, budget, conversion);
    const ConvertedSum spent =
        spentFor(set, categories, budget.categorySyncId(), range, budget.walletSyncId(), counting);
    // A second pass over the transactions, made only when the limit depends on it. Its `unrated`
    // is joined with the current period's, since a missing rate there alters the limit too.
    const ConvertedSum previous =
        budget.rollover() ? spentFor(set, categories, budget.categorySyncId(), previousRange(budget, clock),
                                     budget.walletSyncId(), counting)
                          : ConvertedSum{};
    return figuresOf(budget, range, spent.value, previous.value, clock, counting,
                     spent.unrated | previous.unrated);
}

std::vector<BudgetFigures> FinanceMath::budgetFigures(const DataSet& set, const QList<Budget>& budgets,
                                                      const Conversion* conversion) {
    const Clock& clock = set.clock();
    const CategoryIndex categories(set);
    IdMap<std::vector<std::string_view>> children;
    std::vector<std::string> owned;
    owned.reserve(static_cast<size_t>(set.categories().size()));
    for (const Category& c : set.categories()) {
        owned.emplace_back();
        const std::string_view parent = parentIdOf(c, owned.back());
        if (!parent.empty()) children.emplace(parent, {}).push_back(c.data().syncId());
    }
    // Dense indices of the category and wallet ids met; 0 stands for none.
    IdMap<int> categoryIds, walletIds;
    // The empty id is entered first so that it gets index 0. From then on an index equals the
    // entry's position in its table, which is what lets `entries()` turn a wallet index back into
    // its id.
    categoryIds.emplace(std::string_view(), 0);
    walletIds.emplace(std::string_view(), 0);
    std::vector<QByteArray> texts; // ids of the budgets, for the views the tables keep
    texts.reserve(static_cast<size_t>(budgets.size()) * 2);
    auto indexOf = [](IdMap<int>& ids, std::string_view id) {
        // The current size is the position a new entry will take; for an id already in the table,
        // emplace drops it and returns the index given earlier.
        return ids.emplace(id, int(ids.entries().size()));
    };

    std::map<std::pair<std::int64_t, std::int64_t>, PeriodSums> periods;
    auto sumsOf = [&](const Range& range) -> const PeriodSums& {
        // Periods are whole days: their first and last days name them without a time-zone lookup.
        const auto key = std::make_pair(range.start().date().toJulianDay(), range.end().date().toJulianDay());
        // The empty entry goes in first and is filled below. A std::map does not move its
        // elements, so the returned reference stays good when later budgets add periods.
        auto [it, added] = periods.try_emplace(key);
        if (!added) return it->second;
        std::unordered_map<std::uint64_t, double> byPair;
        forEachIn(set, range, [&](const TxnItem& t) {
            // No wallet or category filter here: the sums serve every budget that shares the
            // period, and each one picks its pairs afterwards.
            if (t.facts.amount >= 0 || !categories.reportable(t)) return;
            const int c = indexOf(categoryIds, t.facts.categoryId().view());
            const int w = indexOf(walletIds, t.facts.walletId().view());
            // Packs both indices into one key, category in the upper 32 bits: category 3 and
            // wallet 2 give 3 * 2^32 + 2. The loop below takes them apart again.
            byPair[(std::uint64_t(std::uint32_t(c)) << 32) | std::uint32_t(w)] -= t.facts.amount;
        });
        for (const auto& [pair, sum] : byPair)
            it->second.sums.emplace_back(int(pair >> 32), int(pair & 0xFFFFFFFFu), sum);
        return it->second;
    };

    std::vector<BudgetFigures> out;
    out.reserve(static_cast<size_t>(budgets.size()));
    std::vector<char> within;
    for (const Budget& b : budgets) {
        const auto categoryId = b.categorySyncId();
        const auto walletId = b.walletSyncId();
        int wallet = -1; // every wallet
        if (walletId) {
            texts.push_back(walletId->toUtf8());
            wallet = indexOf(walletIds, std::string_view(texts.back().constData(), size_t(texts.back().size())));
        }
        // Flags by category index, rebuilt for each budget. The walk gives every id of the subtree
        // an index, so a category that sumsOf adds later lies outside it; its index finds a 0 or
        // falls past the end, and the lookup treats both as not counted.
        within.assign(categoryIds.entries().size() + 64, 0);
        if (categoryId) {
            texts.push_back(categoryId->toUtf8());
            const std::string_view root(texts.back().constData(), size_t(texts.back().size()));
            std::vector<std::string_view> stack{root};
            std::unordered_set<std::string_view> seen;
            while (!stack.empty()) {
                const std::string_view id = stack.back();
                stack.pop_back();
                if (!seen.insert(id).second) continue;
                const size_t n = size_t(indexOf(categoryIds, id));
                if (n >= within.size()) within.resize(n + 64, 0);
                within[n] = 1;
                if (const auto* kids = children.find(id))
                    for (auto child : *kids) stack.push_back(child);
            }
        }
        const Counting counting = countingFor(set, b, conversion);
        // The shared sums are passed straight to the conversion, without the own-currency test of
        // Counting::add, so such a budget goes through the single-budget overload.
        if (counting.ownOnly) {
            // A limit in a currency without a rate: counted alone, from the wallets in its currency.
            out.push_back(budgetFigures(set, b, conversion));
            continue;
        }
        auto spentIn = [&](const Range& range) {
            // Gives what spentFor gives for one budget, but from the pair sums, so the conversion
            // is handed one sum per category and wallet instead of one per transaction.
            const PeriodSums& p = sumsOf(range);
            ConvertedSum sum;
            for (const auto& [c, w, v] : p.sums) {
                if (wallet >= 0 && w != wallet) continue;
                if (categoryId && (size_t(c) >= within.size() || !within[size_t(c)])) continue;
                // Over every wallet, each wallet's part in the figures' currency; no rate, left out.
                if (wallet < 0 && counting.converting)
                    counting.converting->add(sum, walletIds.entries()[size_t(w)].first, v);
                else
                    sum.value += v;
            }
            sum.value = roundCents(sum.value);
            return sum;
        };
        const Range range = budgetRange(b, clock);
        const ConvertedSum spent = spentIn(range);
        const ConvertedSum previous = b.rollover() ? spentIn(previousRange(b, clock)) : ConvertedSum{};
        out.push_back(figuresOf(b, range, spent.value, previous.value, clock, counting,
                                spent.unrated | previous.unrated));
    }
    return out;
}

// Returns the changes that carry each ended repeating budget up to the present. A monthly May
// budget seen on 3 July yields May closed, June added, June closed, July added. The order matters:
// June appears first as repeating and then as closed, so applying the list out of order could
// leave it repeating.
std::vector<RecordChange> FinanceMath::rollBudgets(const DataSet& set) {
    const Clock& clock = set.clock();
    const QDate today = clock.today();
    auto keyOf = [](const Budget& b, const QString& period, const QDate& start) {
        return b.categorySyncId().value_or(QString()) + QLatin1Char('|') + b.walletSyncId().value_or(QString()) +
               QLatin1Char('|') + period + QLatin1Char('|') + dayString(start);
    };
    QSet<QString> existing;
    // Keyed by the start of the effective period, not the stored start date, so a monthly budget
    // is recognised by the first of its month whatever its start date says.
    for (const Budget& b : set.budgets()) existing.insert(keyOf(b, b.period(), budgetRange(b, clock).start().date()));

    std::vector<RecordChange> out;
    for (const Budget& origin : set.budgets()) {
        if (!origin.isRepeating()) continue;
        Budget cur = origin;
        // Caps the periods added per budget in one call; a weekly budget moves on by at most 60
        // weeks.
        for (int step = 0; step < 60; ++step) {
            const Range r = budgetRange(cur, clock);
            // The last day still belongs to the period, so a budget rolls from the day after it.
            if (!(r.end().date() < today)) break;
            OrderedJson next = cur.data().toJson();
            next.erase("updatedAt");
            next.erase("id");
            const QString period = cur.period();
            const QDate start = r.start().date();
            QDate newStart;
            if (period == QLatin1String("Yearly")) {
                newStart = QDate(start.year() + 1, 1, 1);
            } else if (period == QLatin1String("Weekly") || period == QLatin1String("Custom")) {
                // `n` is one less than the length: a custom period of 1 to 10 June has n = 9, so
                // the next starts on 11 June and ends on 20 June. A weekly budget needs no end
                // date, as budgetRange adds six days to its start.
                const int n = daysBetween(start, r.end().date());
                newStart = start.addDays(n + 1);
                if (period == QLatin1String("Custom")) next["endDate"] = dayString(newStart.addDays(n)).toStdString();
                else next["endDate"] = nullptr;
            } else if (cur.month(clock) > 0) {
                newStart = QDate(start.year(), start.month(), 1).addMonths(1);
            } else {
                newStart = QDate(start.year() + 1, 1, 1);
            }
            next["year"] = newStart.year();
            const bool wholeYear = period == QLatin1String("Yearly") ||
                                   (period != QLatin1String("Weekly") && period != QLatin1String("Custom") &&
                                    cur.month(clock) < 1);
            // Month 0 makes budgetRange take the whole year again; a real month here would shrink
            // a yearly budget without a named period to that one month.
            next["month"] = wholeYear ? 0 : newStart.month();
            next["startDate"] = dayString(newStart).toStdString();
            next["isRepeating"] = true;
            // The id is derived from the predecessor's lower-cased id and the new start day alone,
            // so rolling the same budget to the same day again starts from the same text.
            next["syncId"] = stableUuid(QStringLiteral("budget:") + cur.syncId().toLower() + QLatin1Char(':') +
                                        dayString(newStart))
                                 .toStdString();
            OrderedJson old = cur.data().toJson();
            old["isRepeating"] = false;
            const QString key = keyOf(origin, origin.period(), newStart);
            // A period that already has a budget for this category and wallet gets no second one,
            // whether it was stored before or added in this call. The walk still moves on through
            // the computed successor, so a gap further along can be filled.
            if (!existing.contains(key)) {
                out.push_back({Kind::budgets, Record::fromJson(old)});
                const Record nextRecord = Record::fromJson(next);
                out.push_back({Kind::budgets, nextRecord});
                existing.insert(key);
                cur = Budget(nextRecord);
            } else {
                cur = Budget(Record::fromJson(next));
            }
        }
    }
    return out;
}

} // namespace elmaro
