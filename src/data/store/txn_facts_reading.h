#pragma once
// The facts of an account's live transactions, read while its rows are (LocalDb::load), for the list its
// open builds (DataSet::fromLoaded): the threads that read the texts have time to spare while the database
// steps, and the list then waits only for its sort. Facts are held by the place of the row among those
// loaded; a row the read had no facts for is read again by the list.

#include "core/utils/clock.h"
#include "data/local/row_reading.h"
#include "data/store/txn_facts.h"

#include <cstdint>
#include <optional>

namespace elmaro {

// Rows of transactions worth building their list on a thread of its own while an open builds its tables
// (DataSet::fromLoaded). A load of fewer rows reads no facts beside them: their list is built on first use.
inline constexpr std::size_t kListFirstRows = 4096;

class TxnFactsReading final : public RowReading {
public:
    // The clock's now is the key of a date that is absent or unreadable, for every record read here and by
    // the list.
    explicit TxnFactsReading(const Clock& clock);
    ~TxnFactsReading() override;
    TxnFactsReading(const TxnFactsReading&) = delete;
    TxnFactsReading& operator=(const TxnFactsReading&) = delete;

    std::int64_t now() const { return now_; }
    // The facts read for the row at `row` among those loaded, once; none where none were read. Once the
    // load is done: from several threads at once, each row once.
    std::optional<TxnFacts> take(std::size_t row);
    // The facts read for that row and not taken yet, left in place; null where there are none.
    const TxnFacts* find(std::size_t row) const;
    // Gives back the block of facts (those not taken go with it) as soon as the list has what it needs.
    void release() noexcept { clear(); }

    void expect(std::size_t rows) override;
    bool wants(const QString& kind, bool deleted) const override;
    void read(std::size_t row, const Record& record) override;
    void moved(std::size_t from, std::size_t to) override;

private:
    void clear() noexcept;

    std::int64_t now_;
    std::size_t rows_ = 0;
    // By row: facts made in place where ready_ says so (the block is left uninitialised, so a large
    // account's facts are first touched by the threads that read them).
    TxnFacts* facts_ = nullptr;
    std::uint8_t* ready_ = nullptr;
};

} // namespace elmaro
