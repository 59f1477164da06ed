#pragma once
// What one read of the account's records gives: the rows that could be read, how many were left out
// because they could not be (they stay in the file untouched), and, when the file turned out damaged,
// where it was moved aside before a fresh one took its place with what could still be read of it.

#include "core/memory/large_blocks.h"
#include "data/local/stored_record.h"

#include <QString>
#include <optional>
#include <vector>

namespace elmaro {

// An account's rows as read, in one large block: a large account holds a million of them for a moment.
using StoredRows = std::vector<StoredRecord, largemem::Allocator<StoredRecord>>;

struct LoadedRows {
    StoredRows rows;
    int unreadable = 0;
    std::optional<QString> damagedKeptAt;
    // With damagedKeptAt: the rows of the damaged file that could still be read and were copied into the
    // fresh one, and how many of its rows could not be (none when even their count could not be read).
    int recovered = 0;
    std::optional<int> lost;
    // Of those, the ones that held changes not yet synced (none when that could not be read).
    std::optional<int> lostUnsynced;
};

} // namespace elmaro
