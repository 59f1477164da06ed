/*
 * Turns one data snapshot into the plain values and short texts that the home cards show.
 * PageFigures::of runs first: it works out the wallet balances once, and the total, the featured
 * wallet and the month's figures build on that result. The row builders filter, order and cut the
 * snapshot's lists, copying names, icons and colours into rows. The small text functions take
 * those numbers and settle plurals, signs and rounding. Nothing is kept between calls, so equal
 * input gives equal output, and the insight needs last month's expense from reportFigures before
 * it can run.
 */
#include "features/home/home_figures.h"

#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/finance/finance_math.h"

#include <algorithm>
#include <cmath>

namespace elmaro::home {

namespace {
// Seven and fourteen days of 86400 seconds each, so a horizon keeps the time of day of now and
// does not stretch to the end of its last day.
constexpr qint64 weekSeconds = 604800;
constexpr qint64 fortnightSeconds = 1209600;

// Makes an empty text count as no text, so a blank note, icon or name falls through to the same
// fallback as a missing one.
std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    if (text && !text->isEmpty()) return text;
    return std::nullopt;
}

// An id that no category carries gives null just as a missing id does, so callers test one pointer
// and then use their fallback.
const Category* categoryOf(const DataSet& set, const std::optional<QString>& id) {
    if (!id) return nullptr;
    const auto& byId = set.categoryById();
    const auto it = byId.constFind(*id);
    return it == byId.constEnd() ? nullptr : &*it;
}
} // namespace

// The order matters: the balances must exist before totalOf reads them, and the conversion must
// exist before anything is summed in the display currency.
PageFigures PageFigures::of(const DataSet& set, const Lookups& lookups, const std::optional<Me>& me) {
    PageFigures f;
    f.now = set.clock().now();
    f.balances = FinanceMath::walletBalances(set);
    const Conversion conversion(set, lookups);
    f.currency = conversion.display();
    const ConvertedSum total = totalOf(set, conversion, f.balances);
    f.total = total.value;
    // Names only the currencies that totalOf had to skip, which is why it takes the mask gathered
    // by that sum.
    f.noRate = conversion.noRateNote(total.unrated);
    const Range month = Range::month(f.now.date());
    f.income = FinanceMath::income(set, month, std::nullopt, &conversion);
    f.expense = FinanceMath::expense(set, month, std::nullopt, &conversion);
    // With every bit set the note is not narrowed to the wallets in the total, because the month's
    // sums can touch other wallets too.
    f.monthNoRate = conversion.noRateNote(~std::uint32_t(0));
    f.billsDue = home::billsDue(set, f.now);
    f.pending = set.pendingMessageCount();
    if (me) {
        f.name = me->firstName();
        f.displayName = me->displayName;
    } else {
        // Keeps the greeting a whole sentence without a user. displayName stays unset, so
        // avatarText then takes its initials from this word.
        f.name = QStringLiteral("there");
    }
    return f;
}

// Adds wallet by wallet through the conversion, which also records in the sum the currencies it
// could not convert. A wallet missing from the balance map counts as 0.
ConvertedSum totalOf(const DataSet& set, const Conversion& conversion, const QHash<QString, double>& balances) {
    ConvertedSum total;
    for (const Wallet& w : set.wallets()) {
        if (!w.includeInTotal() || w.isArchived()) continue;
        conversion.add(total, w.data().syncId(), balances.value(w.syncId(), 0.0));
    }
    // Rounded once after the last addition, so the rounding of single converted balances cannot
    // pile up in the total.
    total.value = roundCents(total.value);
    return total;
}

// The limit itself is included: with now at 1 March 10:00, an item due on 8 March at 10:00 counts
// and one due a minute later does not. There is no lower limit, which is how overdue items get in.
int billsDue(const DataSet& set, const QDateTime& now) {
    const QDateTime horizon = now.addSecs(weekSeconds);
    int n = 0;
    for (const Recurring& r : set.recurring()) {
        if (!r.isActive()) continue;
        const auto due = r.nextDueDate();
        if (due && !(horizon < *due)) ++n;
    }
    return n;
}

QString greetingLine(const QString& greeting, const QString& name) {
    return greeting + QStringLiteral(", ") + name + QStringLiteral(" \U0001F44B");
}

// The count picks the sentence and the plural: 0 gives the general line, 1 gives "1 bill" and 3
// gives "3 bills".
QString billsLine(int billsDue) {
    if (billsDue == 0) return QStringLiteral("Here's your money at a glance.");
    return QStringLiteral("You have %1 bill%2 due this week.").arg(billsDue).arg(billsDue == 1 ? "" : "s");
}

// A display name that is present wins over the first name, so "Ann Lee" can give initials from
// both words where the first name has just one.
QString avatarText(const QString& name, const std::optional<QString>& displayName) {
    return Fmt::initials(displayName ? *displayName : name);
}

// Splits at zero in the same place as smsSubtitle, so the title and the line under it describe the
// same state.
QString smsTitle(int count) {
    if (count <= 0) return QStringLiteral("SMS inbox");
    return QStringLiteral("%1 money message%2 to review").arg(count).arg(count == 1 ? "" : "s");
}

QString smsSubtitle(int count) {
    return count > 0 ? QStringLiteral("Tick, fix and post them as transactions")
                     : QStringLiteral("All caught up \u00B7 tap to read M-Pesa & bank SMS");
}

// One pass that keeps the best wallet so far. Converted balances serve the comparison only: 100 at
// a rate of 130 weighs 13000 and beats 9000 in the display currency, yet the caller gets the
// wallet and not that figure.
std::optional<Wallet> featuredWallet(const DataSet& set, const QHash<QString, double>& balances,
                                     const Conversion* conversion) {
    const Wallet* best = nullptr;
    double bestBalance = 0;
    for (const Wallet& w : set.wallets()) {
        if (w.isArchived() || !w.includeInTotal()) continue;
        double b = balances.value(w.syncId(), 0.0);
        if (conversion) b *= conversion->ofWallet(w.data().syncId()).value_or(1.0);
        // The first candidate is taken whatever its balance, so a set of overdrawn wallets still
        // has a featured one. The strict comparison leaves a tie with the earlier wallet.
        if (!best || b > bestBalance) {
            best = &w;
            bestBalance = b;
        }
    }
    if (!best) return std::nullopt;
    return *best;
}

// "1234567890" ends in 7890 after the dots, while a number of four characters or fewer is shown
// whole.
QString accountLine(const std::optional<QString>& accountNumber) {
    if (!accountNumber || accountNumber->isEmpty()) return {};
    const QString& n = *accountNumber;
    return QStringLiteral("\u2022\u2022\u2022\u2022 ") + (n.size() <= 4 ? n : n.right(4));
}

// Takes the point at index today - 1, so the list must hold one point per day from the 1st. With
// 1200 actual against an average of 1000 the result is 20. A day without an actual value counts as
// 0 and gives -100.
std::optional<double> usualDifference(const QList<TrendPoint>& points, int today) {
    if (today < 1 || points.size() < today) return std::nullopt;
    const TrendPoint& p = points[today - 1];
    // Without a positive average there is nothing to divide by, so the card gets no comparison at
    // all. Written as a negation, the test also stops a NaN.
    if (!(p.average > 0)) return std::nullopt;
    return (p.actual.value_or(0.0) - p.average) / p.average * 100.0;
}

// The arrow carries the sign and the number is written without it: -12.4 becomes a down arrow with
// 12%.
QString comparisonText(double difference) {
    return (difference > 0 ? QStringLiteral("\u25B2 ") : QStringLiteral("\u25BC ")) +
           QString::number(std::llround(std::abs(difference))) + QStringLiteral("% vs usual");
}

// Starts at 1 so an empty or all-zero month still gives an axis with height, 1.15. The extra 15
// percent leaves room above the highest value: a peak of 2000 gives 2300.
double trendTop(const QList<TrendPoint>& points) {
    double top = 1;
    for (const TrendPoint& p : points) top = std::max({top, p.actual.value_or(0.0), p.average});
    return top * 1.15;
}

// 31 days give 1, 8, 15, 22, 29, 31 and 28 days give 1, 8, 15, 22, 28.
std::vector<int> trendLabelDays(int daysInMonth) {
    std::vector<int> out;
    for (int d = 1; d <= daysInMonth; d += 7) out.push_back(d);
    // In a 29-day month the loop already ends on the last day, and the comparison prevents a
    // second label there. The size test comes first because back() on an empty vector is
    // undefined.
    if (daysInMonth > 0 && out.back() != daysInMonth) out.push_back(daysInMonth);
    return out;
}

// Steps back from the 1st, a day that every month has: 31 March becomes 1 March, then 1 February,
// and the range is February's.
Range lastMonth(const QDate& today) { return Range::month(QDate(today.year(), today.month(), 1).addMonths(-1)); }

// All amounts go through the same conversion, so the trend, its comparison and last month's sums
// can be set side by side.
ReportFigures reportFigures(const DataSet& set, const QDateTime& now, const Conversion* conversion) {
    ReportFigures r;
    const QDate today = now.date();
    r.points = FinanceMath::spendingTrend(set, today, conversion);
    r.difference = usualDifference(r.points, today.day());
    r.top = trendTop(r.points);
    r.labelDays = trendLabelDays(today.daysInMonth());
    const Range last = lastMonth(today);
    r.incomeLast = FinanceMath::income(set, last, std::nullopt, conversion);
    r.expenseLast = FinanceMath::expense(set, last, std::nullopt, conversion);
    return r;
}

// Takes the transactions in the order the snapshot lists them and does no sorting, so "recent"
// rests on that order.
std::vector<RecentRow> recentRows(const DataSet& set) {
    std::vector<RecentRow> out;
    const auto& list = set.transactions();
    const auto& wallets = set.walletById();
    for (size_t i = 0; i < list.size() && out.size() < 5; ++i) {
        const Txn& t = list.item(i).view;
        // The values are placed by position, so a field added to or moved within RecentRow has to
        // be matched here.
        RecentRow row{t, {}, {}, {}, {}, {}, {}, t.amount(), {}};
        const Category* c = categoryOf(set, t.categorySyncId());
        if (c) {
            row.emoji = nonEmpty(c->icon());
            row.color = nonEmpty(c->color());
            row.label = c->name();
        }
        // The user's note is the most telling title, then the category's name, then a fixed word,
        // so the title is not left blank for want of a note or a category.
        if (const auto note = nonEmpty(t.note())) row.title = *note;
        else row.title = c ? c->name() : QStringLiteral("Transaction");
        row.subtitle = Fmt::date(t.date(set.clock())) + QStringLiteral(" \u00B7 ") + (c ? c->name() : QString());
        if (const auto w = t.walletSyncId()) {
            const auto it = wallets.constFind(*w);
            // A wallet id that is not in the map leaves the name and the currency empty, and an
            // empty currency stands for the display currency.
            if (it != wallets.constEnd()) {
                row.walletName = it->name();
                row.currency = it->currency();
            }
        }
        out.push_back(std::move(row));
    }
    return out;
}

// Collects all due items first and builds rows only for those that survive the cut. Sorting has to
// come before the limit, or the four rows would be the first in the snapshot and not the earliest.
std::vector<UpcomingRow> upcomingRows(const DataSet& set, const QDateTime& now) {
    const QDateTime horizon = now.addSecs(fortnightSeconds);
    std::vector<std::pair<QDateTime, const Recurring*>> due;
    for (const Recurring& r : set.recurring()) {
        if (!r.isActive()) continue;
        const auto next = r.nextDueDate();
        if (next && !(horizon < *next)) due.push_back({*next, &r});
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UpcomingRow> out;
    const QDate today = now.date();
    for (const auto& [when, item] : due) {
        if (out.size() == 4) break;
        UpcomingRow row;
        const Category* c = categoryOf(set, item->categorySyncId());
        const auto icon = c ? nonEmpty(c->icon()) : std::nullopt;
        row.emoji = icon ? *icon : (item->isBill() ? QStringLiteral("\U0001F9FE") : QStringLiteral("\U0001F501"));
        row.color = c ? nonEmpty(c->color()) : std::nullopt;
        row.title = row.label = item->name();
        // Compared by day and not by time: at 15:00 an item due at 09:00 the same day is not
        // overdue yet, one due yesterday evening is.
        row.overdue = when.date() < today;
        row.subtitle = row.overdue ? QStringLiteral("Overdue \u00B7 ") + Fmt::date(when)
                                   : QStringLiteral("Due ") + Fmt::untilDay(when, set.clock()).toLower();
        row.amount = {item->amount(), amountCurrencyOf(set, item->walletSyncId(), std::nullopt)};
        out.push_back(std::move(row));
    }
    return out;
}

// The week starts on the day set in the user's preferences, so the same date can fall in different
// ranges for two users.
Range topRange(const DataSet& set, const QDateTime& now, bool month) {
    return month ? Range::month(now.date()) : Range::week(now.date(), set.prefs().firstDayOfWeek());
}

// Keeps the order in which the slices arrive and takes the first five. A slice without a category
// leaves categoryId unset.
std::vector<TopRow> topRows(const DataSet& set, const QDateTime& now, bool month, const Conversion* conversion) {
    const QList<CategorySlice> slices =
        FinanceMath::byCategory(set, topRange(set, now, month), false, std::nullopt, conversion);
    std::vector<TopRow> out;
    for (const CategorySlice& s : slices) {
        if (out.size() == 5) break;
        TopRow row;
        if (s.category) {
            row.categoryId = s.category->syncId();
            row.title = row.label = s.category->name();
            row.emoji = nonEmpty(s.category->icon());
            row.color = nonEmpty(s.category->color());
        } else {
            row.title = QStringLiteral("Other");
        }
        row.amount = s.amount;
        row.percent = s.percent;
        out.push_back(std::move(row));
    }
    return out;
}

// Rounds to a whole number with halves going away from zero, so 12.5 gives 13%.
QString percentText(double percent) { return QString::number(std::llround(percent)) + QStringLiteral("%"); }

// Figures and budgets are matched by index, so a budget that is skipped must be skipped inside the
// loop and not removed from one list beforehand.
std::vector<BudgetRow> budgetRows(const DataSet& set, const Conversion* conversion) {
    const QList<Budget>& budgets = set.budgets();
    const std::vector<BudgetFigures> figures = FinanceMath::budgetFigures(set, budgets, conversion);
    std::vector<BudgetRow> out;
    for (qsizetype i = 0; i < budgets.size(); ++i) {
        const BudgetFigures& f = figures[size_t(i)];
        if (!f.isCurrent()) continue;
        const Budget& b = budgets[i];
        BudgetRow row;
        const Category* c = categoryOf(set, b.categorySyncId());
        const auto icon = c ? nonEmpty(c->icon()) : std::nullopt;
        row.emoji = icon ? *icon : QStringLiteral("\U0001F3AF");
        row.color = c ? nonEmpty(c->color()) : std::nullopt;
        const auto name = nonEmpty(b.name());
        // The label holds only the budget's own name, while the title also falls back to the
        // category and then to "Total budget".
        row.label = name.value_or(QString());
        row.title = name ? *name : c ? c->name() : QStringLiteral("Total budget");
        row.limit = f.limit;
        row.spent = f.spent;
        // A limit of 0 gives 0 percent instead of a division by zero. The value is not capped: 600
        // spent of 500 gives 120.
        row.percent = f.limit > 0 ? f.spent / f.limit * 100.0 : 0.0;
        row.currency = f.currency;
        row.noRate = f.noRate;
        out.push_back(std::move(row));
    }
    // Sorted before the cut so the fullest budgets stay: 120 comes before 95 and 80. Equal
    // percentages keep the snapshot's order.
    std::stable_sort(out.begin(), out.end(), [](const BudgetRow& a, const BudgetRow& b) { return a.percent > b.percent; });
    if (out.size() > 4) out.resize(4);
    return out;
}

// The difference is rounded before its sign is read, so 100.001 spent of 100 is 0 left and not
// over. With 620 spent of 500 the text names an excess of 120, turned positive.
QString budgetLeftText(const BudgetRow& row, const std::function<QString(const Money&)>& money, bool* over) {
    const double left = roundCents(row.limit - row.spent);
    if (over) *over = left < 0;
    if (left >= 0) return money({left, row.currency}) + QStringLiteral(" left");
    return QStringLiteral("Over ") + money({roundCents(row.spent - row.limit), row.currency});
}

// The ring shows size without direction and is full at 100: a change of -35 fills 35, one of 250
// fills 100 while ringText still says 250%.
double Insight::ringPercent() const { return change ? std::clamp(std::abs(*change), 0.0, 100.0) : 0.0; }

QString Insight::ringText() const {
    return change ? percentText(std::abs(*change)) : QStringLiteral("\u2014");
}

// Without a change there is no last pace worth naming, so the amount appears only in the second
// sentence.
QString Insight::compareText(const MoneyText& money) const {
    if (!change) return QStringLiteral("Not enough history to compare yet.");
    return (lower() ? QStringLiteral("Lower") : QStringLiteral("Higher")) + QStringLiteral(" than last month (") +
           money(lastPace) + QStringLiteral("/day)");
}

// Compares spending per day, so a month in progress can be set against a whole one. On the 10th,
// 3000 spent is 300 a day; 12000 over 30 days last month is 400 a day, so the change is -25. Today
// counts as a full day, and the date must be valid because day() is the divisor.
Insight insight(const QDate& today, double monthExpense, double lastMonthExpense) {
    Insight out;
    out.pace = monthExpense / today.day();
    out.lastPace = lastMonthExpense / lastMonth(today).days();
    if (out.lastPace > 0) out.change = (out.pace - out.lastPace) / out.lastPace * 100.0;
    return out;
}

} // namespace elmaro::home
