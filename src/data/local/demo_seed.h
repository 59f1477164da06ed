#pragma once
// Fills the demo's database once with a believable household: the category tree, three wallets, two months
// of salary, spending and transfers, two budgets, a goal with a contribution, a loan with a payment and a
// monthly rent bill. Rows are clean (the demo never synchronises); the rows and the "seeded" mark are one
// transaction, so the seed is written whole exactly once.

#include "core/utils/clock.h"
#include "data/local/local_db.h"

#include <QCoroTask>
#include <memory>
#include <vector>

namespace elmaro {

class DemoSeed {
public:
    // Completes when the seed is written or was already there; store errors propagate.
    [[nodiscard]] static QCoro::Task<> ensure(std::shared_ptr<LocalDb> db, const Clock& clock);
    // The seeded rows for the moment `now`, in the order they are written.
    static std::vector<StoredRecord> rows(const QDateTime& now);

    DemoSeed() = delete;
};

} // namespace elmaro
