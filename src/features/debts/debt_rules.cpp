/*
 * Works out what the debts pages show from a snapshot, its payment sums and a currency conversion.
 * DebtLists::of sorts one side's debts into open and settled while totalling the open debts of
 * both sides. The tile and fact functions then turn single debts into texts, and both convert
 * amounts through viewOf so that they agree with the totals.
 */
#include "features/debts/debt_rules.h"

#include "core/utils/fmt.h"
#include "core/utils/number_text.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace elmaro {

namespace {
const QString joiner = QStringLiteral(" \u00B7 ");
// Used only as a sort key, so undated debts follow those due before 2100; the texts still read the
// debt's own due date.
const QDate undatedDue{2100, 1, 1};

QDate dueKey(const Debt& debt) {
    const auto due = debt.dueDate();
    return due ? due->date() : undatedDue;
}
} // namespace

DebtFigures DebtRules::figures(const DebtSums& sums, const Debt& debt) {
    DebtFigures f;
    f.paid = sums.paid(debt.syncId());
    f.remaining = sums.remaining(debt);
    // 600 paid of 800 gives 75, and 900 paid gives 112.5. The check keeps a debt without an amount
    // from dividing by zero.
    f.percent = debt.amount() > 0 ? f.paid / debt.amount() * 100 : 0;
    return f;
}

bool DebtRules::isOpen(const DebtSums& sums, const Debt& debt) {
    // Either condition closes a debt: one paid in full is closed without the settled mark, and one
    // marked settled is closed even with money remaining.
    return !debt.isSettled() && sums.remaining(debt) > 0;
}

bool DebtRules::isOverdue(const DebtSums& sums, const Debt& debt, const QDate& today) {
    const auto due = debt.dueDate();
    // The comparison is strict, so a debt due today is not overdue yet.
    return due && isOpen(sums, debt) && due->date() < today;
}

DebtLists DebtLists::of(const DataSet& set, bool lentSide, const Conversion& conversion) {
    DebtLists out;
    const DebtSums::Ptr sums = DebtSums::of(set);
    ConvertedSum owe, owed;
    // Each open debt's due day read once, not at every comparison of the sort.
    std::vector<std::pair<QDate, Debt>> open;
    for (const Debt& d : set.debts()) {
        const bool isOpen = DebtRules::isOpen(*sums, d);
        const bool lent = d.isLent();
        // The totals cover both sides, so this has to run before the side filter below skips the
        // other side's debts.
        if (isOpen)
            conversion.add(lent ? owed : owe, DebtRules::viewOf(d, conversion).of(sums->remaining(d)));
        if (lent != lentSide) continue;
        if (isOpen)
            open.emplace_back(dueKey(d), d);
        else
            out.settled.push_back(d);
    }
    // Only the day is compared; a plain sort could reorder debts due on the same day from one
    // rebuild to the next.
    std::stable_sort(open.begin(), open.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    out.open.reserve(qsizetype(open.size()));
    for (auto& entry : open)
        out.open.push_back(std::move(entry.second));
    out.youOwe = conversion.total(owe);
    out.owedToYou = conversion.total(owed);
    out.youOweNoRate = conversion.noRateNote(owe);
    out.owedToYouNoRate = conversion.noRateNote(owed);
    return out;
}

DebtTileText DebtRules::tile(const DataSet& set, const DebtSums& sums, const Debt& debt,
                             const Conversion& conversion, const DebtMoney& money) {
    DebtTileText t;
    const DebtFigures f = figures(sums, debt);
    t.syncId = debt.syncId();
    t.name = debt.name();
    t.lent = debt.isLent();
    t.percent = f.percent;
    std::optional<Person> person;
    if (const auto id = debt.personSyncId()) {
        // The id may name a person who is not in the snapshot. The tile then takes its initials
        // from the debt's own name and leaves the person out of the line.
        const auto it = set.personById().constFind(*id);
        if (it != set.personById().constEnd()) person = *it;
    }
    t.initials = Fmt::initials(person ? person->name() : debt.name());
    QStringList parts;
    if (person) parts << person->name();
    if (const auto due = debt.dueDate()) {
        t.overdue = isOverdue(sums, debt, set.clock().today());
        parts << (t.overdue ? QStringLiteral("Overdue ") : QStringLiteral("Due ")) + Fmt::date(*due);
    }
    t.line = parts.join(joiner);
    // One view serves both amounts, so the remainder and the total it is measured against are
    // converted alike.
    const AmountView shown = viewOf(debt, conversion);
    t.remainingText = money.full(shown.of(f.remaining));
    t.ofText = QStringLiteral("of ") + money.compact(shown.of(debt.amount()));
    return t;
}

QList<DebtFact> DebtRules::facts(const DataSet& set, const DebtSums& sums, const Debt& debt,
                                 const Conversion& conversion, const DebtMoney& money) {
    // Rows appear in the order they are pushed. A missing value, or an id that finds no person or
    // wallet, drops its row instead of leaving a blank one.
    QList<DebtFact> out;
    if (const auto id = debt.personSyncId()) {
        const auto it = set.personById().constFind(*id);
        if (it != set.personById().constEnd())
            out.push_back({QStringLiteral("person"), it->name(), Fmt::phone(it->phone().value_or(QString()))});
    }
    if (const auto date = debt.date())
        out.push_back({QStringLiteral("event"), QStringLiteral("Since ") + Fmt::date(*date), {}});
    if (const auto due = debt.dueDate())
        out.push_back({QStringLiteral("flag"), QStringLiteral("Due ") + Fmt::date(*due), Fmt::untilDay(*due, set.clock())});
    if (const auto id = debt.walletSyncId()) {
        const auto it = set.walletById().constFind(*id);
        if (it != set.walletById().constEnd()) out.push_back({QStringLiteral("account_balance_wallet"), it->name(), {}});
    }
    if (debt.interestRate() > 0) out.push_back({QStringLiteral("percent"), interestText(debt.interestRate()), {}});
    const double remaining = sums.remaining(debt);
    // Without a repayment there is no plan to describe, and with nothing remaining the count would
    // be zero payments.
    if (debt.budgetedRepayment() > 0 && remaining > 0)
        out.push_back(
            {QStringLiteral("calendar_month"),
             money.full(viewOf(debt, conversion).of(debt.budgetedRepayment())) + QStringLiteral(" a month"),
             paymentsLeftText(paymentsLeft(remaining, debt.budgetedRepayment()))});
    if (const auto note = debt.note()) out.push_back({QStringLiteral("notes"), *note, {}});
    return out;
}

QString DebtRules::interestText(double rate) { return doubleQText(rate) + QStringLiteral("% interest"); }

std::int64_t DebtRules::paymentsLeft(double remaining, double monthly) {
    // In whole cents: 966.57 / 33.33 as doubles lies a hair above 29.
    const auto left = std::llround(roundCents(remaining) * 100.0), each = std::llround(roundCents(monthly) * 100.0);
    // Keeps the division below from a zero divisor, which a repayment under half a cent also
    // rounds to.
    if (each <= 0 || left <= 0) return 0;
    // Rounds up in integers: 96657 and 3333 cents give 99989 / 3333 = 29, and one more cent owed
    // gives 30.
    return (left + each - 1) / each;
}

QString DebtRules::paymentsLeftText(std::int64_t n) {
    QLocale grouped = QLocale::c();
    // The C locale leaves out group separators by default; clearing its options writes 1234 as
    // 1,234.
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    return QStringLiteral("About %1 more payment%2")
        .arg(grouped.toString(qlonglong(n)))
        .arg(n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace elmaro
