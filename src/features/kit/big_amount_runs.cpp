/*
 * Splits a money text from both ends, code first and then decimals, so that the three runs joined
 * give the input back.
 */
#include "features/kit/big_amount_runs.h"

namespace elmaro {

BigAmountRuns BigAmountRuns::of(const QString& moneyText) {
    BigAmountRuns runs;
    QString rest = moneyText;
    const qsizetype blank = rest.indexOf(u' ');
    // A blank at 0 yields no code.
    if (blank >= 1) {
        runs.code = rest.left(blank + 1);
        rest = rest.mid(blank + 1);
    }
    const qsizetype n = rest.size();
    if (n >= 3 && rest[n - 3] == u'.' && rest[n - 2].isDigit() && rest[n - 1].isDigit()) {
        runs.decimals = rest.right(3);
        rest.chop(3);
    }
    runs.main = rest;
    return runs;
}

} // namespace elmaro
