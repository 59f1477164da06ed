#pragma once
// What every pass over the transactions reads, taken from each record once, when the record enters the
// list: the date's sort key, the amount, the wallet and category ids and the report flag. Ids are pooled
// (FactId); one written with escapes is unescaped once into storage shared by every copy of the facts. The
// list's search reads the note and "code" from here, and its event and person filters compare hashes of
// those ids before they look at the record; the grouped counts by event and by recurring item key on those
// hashes.

#include "core/json/record.h"
#include "data/store/fact_id.h"
#include "data/store/kept_texts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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
    std::size_t eventHash = 0;  // of the "eventSyncId" text, empty when absent
    std::size_t personHash = 0; // of the "personSyncId" text
    std::size_t recurringHash = 0; // of the "recurringSyncId" text

    // The note and the "code" for the search (empty when missing): a plain ASCII text is a view into the
    // record as written, so compare it with its ASCII letters folded to lower case; any other text is kept
    // lower-cased.
    std::string_view noteText() const { return {note_, noteSize_}; }
    std::string_view codeText() const { return {code_, codeSize_}; }
    static std::size_t idHash(std::string_view id) { return std::hash<std::string_view>()(id); }

    // Reads the facts of a transaction record; `now` is the key of a date that is absent or unreadable.
    static TxnFacts of(const Record& record, std::int64_t now);

private:
    const char* note_ = nullptr;
    const char* code_ = nullptr;
    std::uint32_t noteSize_ = 0, codeSize_ = 0;
    // The unescaped ids, then the note and the code where they are not views into the record.
    KeptTexts<4> kept_;
};

} // namespace elmaro
