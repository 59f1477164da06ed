#pragma once
// What every pass over the transactions reads, taken from each record once, when the record enters the
// list: the date's sort key, the amount, the wallet and category ids and the report flag. Ids are views into
// the record's own text (kept alive by the list item's view); an id written with escapes is unescaped once
// into storage shared by every copy of the facts.

#include "core/json/record.h"
#include "data/store/fact_id.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace elmaro {

struct TxnFacts {
    std::int64_t dateKey = 0;
    double amount = 0;
    FactId walletId;   // empty when absent
    FactId categoryId; // empty when absent
    bool excludeFromReport = false;

    // Reads the facts of a transaction record; `now` is the key of a date that is absent or unreadable.
    static TxnFacts of(const Record& record, std::int64_t now);

private:
    std::shared_ptr<const std::array<std::string, 2>> unescaped_;
};

} // namespace elmaro
