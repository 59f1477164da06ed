#pragma once
// What one read of the account's records gives: the rows that could be read, how many were left out
// because they could not be (they stay in the file untouched), and, when the file turned out damaged,
// where it was moved aside before a fresh one took its place.

#include "data/local/stored_record.h"

#include <QString>
#include <optional>
#include <vector>

namespace elmaro {

struct LoadedRows {
    std::vector<StoredRecord> rows;
    int unreadable = 0;
    std::optional<QString> damagedKeptAt;
};

} // namespace elmaro
