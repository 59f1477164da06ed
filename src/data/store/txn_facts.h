#pragma once
// What the transactions list reads from each record once, when the record enters the list: the date's
// sort key and the amount. Later indexes of a snapshot (by wallet, by category, by period) grow this
// struct and share it the same way, block by block, between snapshots.

#include <cstdint>

namespace elmaro {

struct TxnFacts {
    std::int64_t dateKey = 0;
    double amount = 0;
};

} // namespace elmaro
