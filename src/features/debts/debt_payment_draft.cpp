/*
 * Turns one debt into a proposed payment and, after editing, into the records to store. The
 * remaining amount is copied when the draft is made, and that copy later decides whether the
 * payment settles the debt. Nothing is stored here: the caller gets either a refusal text or the
 * batch.
 */
#include "features/debts/debt_payment_draft.h"

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/finance/debt_sums.h"
#include "data/models/kind.h"

#include <algorithm>

namespace elmaro {

DebtPaymentDraft DebtPaymentDraft::of(const DataSet& set, const Debt& debt) {
    DebtPaymentDraft d;
    d.debtSyncId = debt.syncId();
    d.remaining = DebtSums::of(set)->remaining(debt);
    const double monthly = debt.budgetedRepayment();
    // With 50 a month and 30.25 left this proposes 30.25; without a monthly repayment it proposes
    // the whole remainder.
    d.amount = plainAmount(monthly > 0 ? std::min(monthly, d.remaining) : d.remaining);
    d.wallet = debt.walletSyncId();
    if (!d.wallet) d.wallet = set.prefs().defaultWalletSyncId();
    d.date = set.clock().now();
    return d;
}

void DebtPaymentDraft::pickDay(const QDate& day) {
    if (day.isValid()) date = QDateTime(day, QTime(0, 0));
}

std::variant<QString, DebtPaymentWrite> DebtPaymentDraft::written(const Debt& debt) const {
    const auto value = Fmt::evaluate(amount);
    if (!value || *value <= 0) return QStringLiteral("Enter an amount.");
    if (!withinLargestAmount(*value)) return largestAmountMessage();
    DebtPaymentWrite w;
    w.amount = *value;
    // Half a cent of tolerance: with 100.00 left, 99.996 settles the debt and 99.99 does not.
    w.settles = *value >= remaining - 0.005;
    OrderedJson map = OrderedJson::object();
    map["debtSyncId"] = debtSyncId.toStdString();
    map["amount"] = *value;
    map["date"] = isoString(date).toStdString();
    map["walletSyncId"] = wallet ? OrderedJson(wallet->toStdString()) : OrderedJson(nullptr);
    const QString trimmed = note.trimmed();
    map["note"] = trimmed.isEmpty() ? OrderedJson(nullptr) : OrderedJson(trimmed.toStdString());
    w.changes.push_back({Kind::debtPayments, Record::fromJson(map)});
    if (w.settles) {
        // Starts from the debt's whole record so that its other fields survive the write.
        OrderedJson settled = debt.data().toJson();
        settled["isSettled"] = true;
        w.changes.push_back({Kind::debts, Record::fromJson(settled)});
    }
    return w;
}

} // namespace elmaro
