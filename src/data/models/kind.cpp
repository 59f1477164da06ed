/*
 * Keeps the one ordered list of kinds, from which the synced list and the positions are derived.
 */
#include "data/models/kind.h"

namespace elmaro {

// indexOf() returns positions in this list, so inserting or moving a kind changes the numbers of
// others.
const QStringList& Kind::all() {
    static const QStringList kinds{wallets,      categories, events,       people,          messageSources, contactRules,
                                   transfers,    recurring,  transactions, pendingMessages, budgets,        goals,
                                   goalContributions, debts, debtPayments, settings};
    return kinds;
}

QStringList Kind::synced(bool syncSmsMessages) {
    // A copy, so the removal leaves the shared list whole.
    QStringList out = all();
    if (!syncSmsMessages) out.removeAll(pendingMessages);
    return out;
}

int Kind::indexOf(const QString& kind) { return static_cast<int>(all().indexOf(kind)); }

} // namespace elmaro
