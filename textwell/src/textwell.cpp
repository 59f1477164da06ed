/*
 * Both coroutines finish without waiting on anything, so callers get fixed answers.
 */
#include "textwell/textwell.h"

namespace textwell {

QCoro::Task<QList<SimCard>> Textwell::sims() const { co_return QList<SimCard>{}; }

QCoro::Task<bool> Textwell::hasPhonePermission() const { co_return false; }

} // namespace textwell
