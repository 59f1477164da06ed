/*
 * Groups debt payments by debt in a single pass and answers what was paid, what is left and which
 * payments belong to a debt.
 */
#include "data/finance/debt_sums.h"

#include "core/utils/number_text.h"
#include "data/models/kind.h"

namespace elmaro {

namespace {
// Only the address matters: it is the key under which the set keeps these sums.
const char sumsTag = 0;
const std::vector<std::size_t> noPayments;
} // namespace

DebtSums DebtSums::build(const DataSet& set) {
    DebtSums out;
    // The position advances in the loop header, so payments without a debt still count towards it.
    std::size_t at = 0;
    const auto& list = set.debtPayments();
    for (auto it = list.begin(); it != list.end(); ++it, ++at) {
        const DebtPayment& p = *it;
        const auto debtId = p.debtSyncId();
        if (!debtId) continue;
        Entry& e = out.byDebt_[*debtId];
        e.paid += p.amount();
        e.payments.push_back(at);
    }
    // Rounding waits until all payments are added, so rounding errors do not pile up.
    for (Entry& e : out.byDebt_) e.paid = roundCents(e.paid);
    return out;
}

DebtSums::Ptr DebtSums::of(const DataSet& set) {
    return std::static_pointer_cast<const DebtSums>(
        set.fromKind(Kind::debtPayments, &sumsTag, [&set] { return std::make_shared<const DebtSums>(build(set)); }));
}

double DebtSums::paid(const QString& debtSyncId) const {
    const auto it = byDebt_.constFind(debtSyncId);
    return it == byDebt_.constEnd() ? 0.0 : it->paid;
}

double DebtSums::remaining(const Debt& debt) const {
    const double left = roundCents(debt.amount() - paid(debt.syncId()));
    return left > 0 ? left : 0.0;
}

const std::vector<std::size_t>& DebtSums::payments(const QString& debtSyncId) const {
    const auto it = byDebt_.constFind(debtSyncId);
    return it == byDebt_.constEnd() ? noPayments : it->payments;
}

} // namespace elmaro
