/*
 * Keeps transaction facts by row number from the time a record is read until they are taken. Room
 * for the expected rows is raw memory, with a byte per row that is 1 only while facts are
 * constructed there; reading, moving, taking and clearing all keep to that byte. expect() must
 * come first, as without it no row is wanted or stored.
 */
#include "data/store/txn_facts_reading.h"

#include "core/memory/large_blocks.h"
#include "core/utils/dates.h"
#include "data/models/kind.h"

#include <cstring>
#include <new>

namespace elmaro {

TxnFactsReading::TxnFactsReading(const Clock& clock) : now_(dateSortKey(clock.now())) {}

TxnFactsReading::~TxnFactsReading() { clear(); }

void TxnFactsReading::clear() noexcept {
    for (std::size_t i = 0; i < rows_; ++i)
        if (ready_[i]) facts_[i].~TxnFacts();
    largemem::release(facts_, rows_ * sizeof(TxnFacts));
    largemem::release(ready_, rows_);
    facts_ = nullptr;
    ready_ = nullptr;
    rows_ = 0;
}

void TxnFactsReading::expect(std::size_t rows) {
    clear();
    // Too few rows: rows_ stays 0, so wants() is false and find() gives null.
    if (rows < kListFirstRows) return;
    facts_ = static_cast<TxnFacts*>(largemem::allocate(rows * sizeof(TxnFacts)));
    try {
        ready_ = static_cast<std::uint8_t*>(largemem::allocate(rows));
    } catch (...) {
        largemem::release(facts_, rows * sizeof(TxnFacts));
        facts_ = nullptr;
        throw;
    }
    std::memset(ready_, 0, rows);
    // Set last, so a failed allocation leaves the object empty.
    rows_ = rows;
}

bool TxnFactsReading::wants(const QString& kind, bool deleted) const {
    return rows_ > 0 && !deleted && kind == Kind::transactions;
}

void TxnFactsReading::read(std::size_t row, const Record& record) {
    if (row >= rows_) return; // more rows than were counted: the list reads these itself
    try {
        new (facts_ + row) TxnFacts(TxnFacts::of(record, now_));
    } catch (...) {
        return; // no memory for its texts: the list tries again, and the load goes on
    }
    ready_[row] = 1;
}

// `from` and `to` must differ: the target's facts are destroyed before the source is looked at,
// even when the source has none.
void TxnFactsReading::moved(std::size_t from, std::size_t to) {
    if (to >= rows_) return;
    if (ready_[to]) {
        facts_[to].~TxnFacts();
        ready_[to] = 0;
    }
    if (from >= rows_ || !ready_[from]) return;
    new (facts_ + to) TxnFacts(std::move(facts_[from]));
    facts_[from].~TxnFacts();
    ready_[from] = 0;
    ready_[to] = 1;
}

const TxnFacts* TxnFactsReading::find(std::size_t row) const {
    return row < rows_ && ready_[row] ? facts_ + row : nullptr;
}

std::optional<TxnFacts> TxnFactsReading::take(std::size_t row) {
    if (row >= rows_ || !ready_[row]) return std::nullopt;
    std::optional<TxnFacts> facts(std::move(facts_[row]));
    // Moved-from facts still need their destructor; the cleared byte keeps clear() from running it
    // twice.
    facts_[row].~TxnFacts();
    ready_[row] = 0;
    return facts;
}

} // namespace elmaro
