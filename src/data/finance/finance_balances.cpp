// Balances, income and expense, spending by category, usage counts, the month's trend, the category
// suggestion, and the totals of goals and debts.

#include "core/utils/number_text.h"
#include "data/finance/finance_index.h"
#include "data/finance/finance_math.h"
#include "data/finance/goal_savings.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <limits>

namespace elmaro {

using namespace finance;

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Takes the key as seconds from 1970 and rounds down, also for earlier dates: key -1 gives day -1,
// 31 December 1969, where plain division would give day 0.
QDate dayOfKey(std::int64_t key) {
    const std::int64_t days = key >= 0 ? key / kSecondsPerDay : (key - kSecondsPerDay + 1) / kSecondsPerDay;
    return QDate(1970, 1, 1).addDays(days);
}

// The last whole second of the day, so a comparison with <= includes everything dated on that day.
std::int64_t endOfDayKey(const QDate& day) { return dateSortKey(QDateTime(day, QTime(23, 59, 59), Qt::LocalTime)); }

// Reads an optional id into a view, through storage owned by the caller.
std::string_view idView(const std::optional<QString>& id, QByteArray& storage) {
    return id ? viewOf(*id, storage) : std::string_view();
}

// The conversion a figure over every wallet needs: none for one wallet's figure or when all share a currency.
const Conversion* convertingFor(const std::optional<QString>& walletSyncId, const Conversion* conversion) {
    // A null result tells the caller to add amounts as they are.
    return walletSyncId || !conversion || conversion->uniform() ? nullptr : conversion;
}

// Adds the sizes of the amounts in one direction, so expenses of -30 and -20 give 50. A refund is
// not set against spending, zero amounts fall out either way, and the total is rounded only once,
// at the end.
double sumIn(const DataSet& set, const Range& range, const std::optional<QString>& walletSyncId, bool positive,
             const Conversion* conversion) {
    const CategoryIndex categories(set);
    QByteArray bytes;
    const std::string_view wallet = idView(walletSyncId, bytes);
    const Conversion* converting = convertingFor(walletSyncId, conversion);
    ConvertedSum sum;
    forEachIn(set, range, [&](const TxnItem& t) {
        if (walletSyncId && t.facts.walletId() != wallet) return;
        if (positive ? t.facts.amount <= 0 : t.facts.amount >= 0) return;
        if (!categories.reportable(t)) return;
        const double size = positive ? t.facts.amount : -t.facts.amount;
        if (converting) converting->add(sum, t.facts.walletId(), size);
        else sum.value += size;
    });
    return roundCents(sum.value);
}

} // namespace

QHash<QString, double> FinanceMath::walletBalances(const DataSet& set, const std::optional<QDate>& asOf) {
    // Sums in whole millionths (WalletSums), so the balances of a snapshot that derived its sums from the
    // previous one's equal those of a pass over every row. The transactions and transfers come from those
    // kept sums; with a cut, less the rows dated after it, walked from the newest (a report's period
    // near the present walks a few rows, not the whole history).
    using Units = WalletSums::Units;
    // Without a date the cut is the largest key, so every debt and payment passes the same test.
    const std::int64_t cut = asOf ? endOfDayKey(*asOf) : std::numeric_limits<std::int64_t>::max();
    auto counts = [cut](std::int64_t key) { return key <= cut; };

    // Holds only what must be added to the kept sums: rows after the cut taken back, then debts
    // and their payments. Seeding it with the set's wallets makes it the filter too, since amounts
    // of a wallet it does not hold are dropped.
    IdMap<Units> moved;
    for (const Wallet& w : set.wallets()) moved.emplace(w.data().syncId(), 0);
    auto add = [&](std::string_view wallet, Units units) {
        if (wallet.empty()) return;
        if (Units* b = moved.find(wallet)) *b += units;
    };
    // The rows' wallets come with their hash.
    auto addFact = [&](const FactId& wallet, Units units) {
        if (wallet.empty()) return;
        if (Units* b = moved.find(wallet)) *b += units;
    };
    // The kept sums cover all rows, so those after the cut are undone here. Both loops stop at the
    // first row that counts, which is right only while the lists run from newest to oldest.
    if (asOf) {
        for (auto it = set.transactions().begin(); it != set.transactions().end(); ++it) {
            const TxnItem& t = it.item();
            if (counts(t.facts.dateKey)) break;
            addFact(t.facts.walletId(), -WalletSums::unitsOf(t.facts.amount));
        }
        for (auto it = set.transfers().begin(); it != set.transfers().end(); ++it) {
            const TransferFacts& tr = it.item().facts;
            if (counts(tr.dateKey)) break;
            // Undoing a transfer of 100 with a fee of 5 takes 100 from the receiving wallet and
            // gives 105 back to the sending one.
            addFact(tr.toWalletId, -WalletSums::unitsOf(tr.amount));
            addFact(tr.fromWalletId, WalletSums::unitsOf(tr.amount) + WalletSums::unitsOf(tr.fee));
        }
    }
    QByteArray a;
    // A debt without a date counts from the start of 2000, so it is in every balance except those
    // cut before then.
    static const std::int64_t debtDefault = dateSortKey(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime));
    for (const Debt& d : set.debts()) {
        const std::int64_t key = d.date() ? dateSortKey(*d.date()) : debtDefault;
        // Lending takes money out of the wallet and borrowing brings it in. The buffer is shared
        // by all the calls, which works because each view is used up before the next one is made.
        if (counts(key)) add(idView(d.walletSyncId(), a), WalletSums::unitsOf(d.isLent() ? -d.amount() : d.amount()));
    }
    const auto& debts = set.debtById();
    for (auto it = set.debtPayments().begin(); it != set.debtPayments().end(); ++it) {
        // Later payments are passed over, not stopped at, because the ones that count can still
        // follow them.
        if (!counts(it.item().facts.dateKey)) continue;
        const DebtPayment& p = *it;
        const auto debtId = p.debtSyncId();
        if (!debtId) continue;
        // The debt gives the direction, so a payment whose debt is not in the set moves nothing.
        const auto debt = debts.constFind(*debtId);
        if (debt == debts.constEnd()) continue;
        // A repayment runs against its debt: money comes back for a lent one and goes out for a
        // borrowed one. It moves the wallet named by the payment, which need not be the debt's.
        add(idView(p.walletSyncId(), a), WalletSums::unitsOf(debt->isLent() ? p.amount() : -p.amount()));
    }
    QHash<QString, double> out;
    out.reserve(static_cast<qsizetype>(moved.entries().size()));
    const auto& wallets = set.walletById();
    const WalletSums& txns = set.transactionsByWallet();
    const WalletSums& transfers = set.transfersByWallet();
    for (const auto& [id, units] : moved.entries()) {
        const Units kept = txns.of(id) + transfers.of(id);
        const QString key = QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
        const auto w = wallets.constFind(key);
        const double initial = w == wallets.constEnd() ? 0.0 : w->initialBalance();
        // The initial balance counts whatever the cut. Starting from 1000, with kept sums of -250
        // and a later expense of 50 taken back, the wallet shows 1000 - 250 + 50 = 800.
        out.insert(key, roundCents(initial + WalletSums::valueOf(units + kept)));
    }
    return out;
}

double FinanceMath::totalBalance(const DataSet& set, const Lookups& lookups, const std::optional<QDate>& asOf,
                                 const std::optional<QString>& walletSyncId) {
    const auto balances = walletBalances(set, asOf);
    // One wallet's balance stays in its own currency and is given even when the wallet is archived
    // or excluded from the total; an unknown id gives 0.
    if (walletSyncId) return balances.value(*walletSyncId, 0.0);
    const Conversion conversion(set, lookups);
    ConvertedSum total;
    for (const Wallet& w : set.wallets()) {
        if (!w.includeInTotal() || w.isArchived()) continue;
        // A wallet whose currency has no rate is left out of the total.
        conversion.add(total, w.data().syncId(), balances.value(w.syncId(), 0.0));
    }
    return roundCents(total.value);
}

double FinanceMath::income(const DataSet& set, const Range& range, const std::optional<QString>& walletSyncId,
                           const Conversion* conversion) {
    return sumIn(set, range, walletSyncId, true, conversion);
}

double FinanceMath::expense(const DataSet& set, const Range& range, const std::optional<QString>& walletSyncId,
                            const Conversion* conversion) {
    return sumIn(set, range, walletSyncId, false, conversion);
}

// Rows are summed in one pass into groups, one per top category, each with its leaves. Sorting and
// rounding come afterwards, so the shares rest on exact sums.
QList<CategorySlice> FinanceMath::byCategory(const DataSet& set, const Range& range, bool income,
                                             const std::optional<QString>& walletSyncId, const Conversion* conversion) {
    const CategoryIndex categories(set);
    const Conversion* converting = convertingFor(walletSyncId, conversion);
    QByteArray bytes;
    const std::string_view wallet = idView(walletSyncId, bytes);

    struct Leaf {
        const Category* category;
        double sum = 0;
    };
    struct Group {
        const Category* top;
        double sum = 0;
        int count = 0;
        std::vector<std::pair<std::string_view, Leaf>> leaves;
    };
    std::vector<Group> groups;
    IdMap<size_t> groupAt; // by top id ("" for unknown)
    // Where each leaf's sums go, found once per leaf and then by the id's hash the list facts keep.
    struct Place {
        size_t group;
        size_t leaf;
    };
    IdMap<Place> placeOf; // by the row's category id, "" and unknown ones to the unknown group
    double grand = 0;

    // Finds the group and leaf for a row's category and creates them when they are new. It may
    // grow both vectors, so it returns indexes, which stay valid where pointers would not.
    auto placeFor = [&](const TxnItem& t) {
        const Category* leaf = categories.of(t);
        const std::string_view leafId = leaf ? t.facts.categoryId() : std::string_view();
        const Category* top = nullptr;
        if (leaf) {
            top = leaf;
            std::string storage;
            // Climbs to the topmost parent that can be found. The limit of ten steps ends the
            // climb even if categories name each other as parents.
            for (int step = 0; step < 10; ++step) {
                const Category* up = categories.find(parentIdOf(*top, storage));
                if (!up) break;
                top = up;
            }
        }
        const std::string_view topId = top ? top->data().syncId() : std::string_view();
        // emplace hands back the index already stored for a known id. Only a new id gets
        // groups.size(), and that equality is the signal to append its group.
        const size_t at = groupAt.emplace(topId, groups.size());
        if (at == groups.size()) groups.push_back(Group{top, 0, 0, {}});
        Group& g = groups[at];
        auto leafIt = std::find_if(g.leaves.begin(), g.leaves.end(), [&](const auto& l) { return l.first == leafId; });
        if (leafIt == g.leaves.end()) {
            // A row filed directly under a top category gets a leaf too, with that category itself
            // as the leaf.
            g.leaves.push_back({leafId, Leaf{leaf}});
            leafIt = g.leaves.end() - 1;
        }
        return Place{at, size_t(leafIt - g.leaves.begin())};
    };

    forEachIn(set, range, [&](const TxnItem& t) {
        if (walletSyncId && t.facts.walletId() != wallet) return;
        if (income ? t.facts.amount <= 0 : t.facts.amount >= 0) return;
        if (!categories.reportable(t)) return;
        double factor = 1;
        if (converting) {
            const std::optional<double> f = converting->ofWallet(t.facts.walletId());
            // An amount without a rate is left out of the count and the percentages as well as the
            // sum.
            if (!f) return;
            factor = *f;
        }
        const Place* known = placeOf.find(t.facts.categoryId());
        const Place place = known ? *known : placeOf.emplace(t.facts.categoryId(), placeFor(t));
        // The reference is taken only after placeFor has run, since appending a group can move the
        // others.
        Group& g = groups[place.group];
        const double size = std::abs(t.facts.amount) * factor;
        g.sum += size;
        g.count += 1;
        grand += size;
        g.leaves[place.leaf].second.sum += size;
    });

    QList<CategorySlice> out;
    out.reserve(static_cast<qsizetype>(groups.size()));
    for (const Group& g : groups) {
        CategorySlice slice;
        if (g.top) slice.category = *g.top;
        slice.amount = roundCents(g.sum);
        // The share uses the unrounded sums: 75 out of 300 gives 25.
        slice.percent = grand > 0 ? g.sum / grand * 100.0 : 0.0;
        slice.count = g.count;
        std::vector<std::pair<std::string_view, Leaf>> leaves = g.leaves;
        // Leaves are ordered by their exact sums, and equal ones keep the order in which they were
        // first met.
        std::stable_sort(leaves.begin(), leaves.end(), [](const auto& x, const auto& y) { return x.second.sum > y.second.sum; });
        for (const auto& [id, leaf] : leaves)
            slice.children.push_back({leaf.category ? std::optional<Category>(*leaf.category) : std::nullopt, roundCents(leaf.sum)});
        out.push_back(std::move(slice));
    }
    // Groups are ordered by the rounded amount, so two that differ by less than a cent can tie and
    // then keep their order.
    std::stable_sort(out.begin(), out.end(), [](const CategorySlice& x, const CategorySlice& y) { return x.amount > y.amount; });
    return out;
}

// Counts rows per category id without looking the category up, so ids that are archived or no
// longer in the set can appear in the result.
QHash<QString, int> FinanceMath::categoryUsage(const DataSet& set) {
    // 90 calendar days back, at the same wall-clock time.
    const std::int64_t since = dateSortKey(set.clock().now()) - 90 * kSecondsPerDay;
    IdMap<int> counts;
    for (auto it = set.transactions().begin(); it != set.transactions().end(); ++it) {
        const TxnItem& t = it.item();
        // The first row older than the limit ends the count, which relies on the newest rows
        // coming first. Rows dated in the future are counted.
        if (t.facts.dateKey < since) break;
        if (t.facts.categoryId().empty()) continue;
        if (int* n = counts.find(t.facts.categoryId())) ++*n;
        else counts.emplace(t.facts.categoryId(), 1);
    }
    QHash<QString, int> out;
    for (const auto& [id, n] : counts.entries()) out.insert(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())), n);
    return out;
}

// Gives running totals per day of the month: the spending so far beside the average of the three
// months before.
QList<TrendPoint> FinanceMath::spendingTrend(const DataSet& set, const QDate& month, const Conversion* conversion) {
    const CategoryIndex categories(set);
    const Conversion* converting = convertingFor(std::nullopt, conversion);
    auto daily = [&](const QDate& anyDay) {
        // There are 32 slots so that the day of the month is the index; slot 0 stays unused, and a
        // day the month lacks stays 0.
        std::array<double, 32> perDay{};
        forEachIn(set, Range::month(anyDay), [&](const TxnItem& t) {
            if (t.facts.amount >= 0 || !categories.reportable(t)) return;
            double factor = 1;
            if (converting) {
                const std::optional<double> f = converting->ofWallet(t.facts.walletId());
                if (!f) return;
                factor = *f;
            }
            // Expenses are negative, so subtracting them makes the day's spending positive.
            perDay[static_cast<size_t>(dayOfKey(t.facts.dateKey).day())] -= t.facts.amount * factor;
        });
        return perDay;
    };
    const QDate first(month.year(), month.month(), 1);
    const auto current = daily(first);
    const auto p1 = daily(first.addMonths(-1)), p2 = daily(first.addMonths(-2)), p3 = daily(first.addMonths(-3));
    const QDateTime now = set.clock().now();
    QList<TrendPoint> out;
    double actual = 0, average = 0;
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const auto slot = static_cast<size_t>(d);
        actual += current[slot];
        // The divisor is always 3, so a month without spending pulls the average down: 30, 60 and
        // 0 on day 1 give 30.
        average += (p1[slot] + p2[slot] + p3[slot]) / 3.0;
        TrendPoint p;
        p.day = d;
        // Days that have not begun get no actual figure, while today has one from midnight on. The
        // average is filled in for the whole month.
        if (!(QDateTime(QDate(first.year(), first.month(), d), QTime(0, 0), Qt::LocalTime) > now)) p.actual = roundCents(actual);
        p.average = roundCents(average);
        out.push_back(p);
    }
    return out;
}

// Past notes come first, and the keywords are tried only when no past note matched.
std::optional<Category> FinanceMath::suggestCategory(const DataSet& set, const QString& note, bool income) {
    const QString text = note.trimmed().toLower();
    if (text.size() < 3) return std::nullopt;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Only the first word is compared, as a prefix: "Lunch with team" looks for notes that start
    // with "lunch", which also finds "Lunchbox".
    const QString first = text.split(blanks).value(0);

    // History: the category most used by earlier transactions of the same direction whose notes begin alike.
    std::vector<std::pair<std::string_view, int>> counted;
    size_t seen = 0;
    // The limit counts every row looked at, not just the matches, which bounds the work on a long
    // history.
    for (auto it = set.transactions().begin(); it != set.transactions().end() && seen < 2000; ++it, ++seen) {
        const TxnItem& t = it.item();
        if (t.facts.categoryId().empty()) continue;
        if (income ? t.facts.amount <= 0 : t.facts.amount > 0) continue;
        const auto txnNote = t.view.note();
        if (!txnNote || !txnNote->toLower().startsWith(first)) continue;
        auto c = std::find_if(counted.begin(), counted.end(), [&](const auto& e) { return e.first == t.facts.categoryId(); });
        if (c == counted.end()) counted.push_back({t.facts.categoryId(), 1});
        else ++c->second;
    }
    if (!counted.empty()) {
        // max_element returns the first of equal counts, so a tie goes to the category met first,
        // the one with the most recent matching row.
        const auto best = std::max_element(counted.begin(), counted.end(),
                                           [](const auto& x, const auto& y) { return x.second < y.second; });
        const CategoryIndex categories(set);
        if (const Category* c = categories.find(best->first); c && !c->isArchived()) return *c;
        // When the most used category is archived or gone, nothing is suggested; neither the
        // runner-up nor the keywords are tried.
        return std::nullopt;
    }

    // Keywords of the categories, in their order.
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    for (const Category& c : set.categories()) {
        if (c.isArchived()) continue;
        if (income != c.isIncome()) continue;
        const auto keywords = c.keywords();
        if (!keywords) continue;
        for (const QString& raw : keywords->split(separators)) {
            const QString keyword = raw.trimmed().toLower();
            // A keyword may stand anywhere in the note, even inside a word, and the first category
            // with a match wins. With "fuel; petrol" as keywords, the note "Petrol for the trip"
            // matches. Single letters are ignored because they would match almost any note.
            if (keyword.size() >= 2 && text.contains(keyword)) return c;
        }
    }
    return std::nullopt;
}

double FinanceMath::goalSaved(const DataSet& set, const Goal& goal) {
    return GoalSavings::of(set)->saved(goal.syncId());
}

double FinanceMath::goalProgress(const DataSet& set, const Goal& goal) {
    const double target = goal.targetAmount();
    // Saving 250 towards 200 shows 100, and negative savings show 0. Without a positive target
    // there is nothing to divide by, so the completed mark decides.
    if (target > 0) return std::clamp(goalSaved(set, goal) / target * 100.0, 0.0, 100.0);
    return goal.isCompleted() ? 100.0 : 0.0;
}

// Walks all payments on each call, so for many debts the sums grouped by DebtSums are cheaper.
// Both add in list order and round at the end; change them together or their figures may differ. A
// payment without a debt id never matches.
double FinanceMath::debtPaid(const DataSet& set, const Debt& debt) {
    double sum = 0;
    const QString id = debt.syncId();
    for (const DebtPayment& p : set.debtPayments())
        if (p.debtSyncId() == id) sum += p.amount();
    return roundCents(sum);
}

double FinanceMath::debtRemaining(const DataSet& set, const Debt& debt) {
    const double left = roundCents(debt.amount() - debtPaid(set, debt));
    // An overpaid debt has nothing left: 100 owed and 120 paid gives 0, not -20.
    return left > 0 ? left : 0.0;
}

} // namespace elmaro
