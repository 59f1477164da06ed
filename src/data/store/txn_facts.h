#pragma once
// What every pass over the transactions reads, taken from each record once, when the record enters the
// list: the date's sort key, the amount, the wallet and category ids and the report flag. Ids are views into
// the record's own text (kept alive by the list item's view); an id written with escapes is unescaped once
// into storage shared by every copy of the facts. The list's search reads the note and "code" lower-cased
// here, and its event and person filters compare hashes of those ids before they look at the record; the
// grouped counts by event and by recurring item key on those hashes.

#include "core/json/record.h"
#include "data/store/fact_id.h"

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

    // The note and the "code" lower-cased (empty when missing).
    std::string_view noteText() const { return std::string_view(search_).substr(0, noteSize_); }
    std::string_view codeText() const {
        return noteSize_ < search_.size() ? std::string_view(search_).substr(noteSize_ + 1) : std::string_view();
    }
    static std::size_t idHash(std::string_view id) { return std::hash<std::string_view>()(id); }

    // Reads the facts of a transaction record; `now` is the key of a date that is absent or unreadable.
    static TxnFacts of(const Record& record, std::int64_t now);

private:
    std::string search_; // note, then '\n' and the code when there is one
    std::uint32_t noteSize_ = 0;
    std::shared_ptr<const std::array<std::string, 2>> unescaped_;
};

} // namespace elmaro
