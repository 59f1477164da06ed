#pragma once
// What balance passes read from each transfer, taken once when the record enters the list: the date's sort
// key, amount, fee and the two wallet ids (views into the record, or unescaped once into shared storage).

#include "core/json/record.h"
#include "data/store/fact_id.h"
#include "data/store/kept_texts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace elmaro {

struct TransferFacts {
    std::int64_t dateKey = 0;
    double amount = 0;
    double fee = 0;
    FactId fromWalletId;
    FactId toWalletId;

    static TransferFacts of(const Record& record, std::int64_t now);

private:
    KeptTexts<2> unescaped_;
};

} // namespace elmaro
