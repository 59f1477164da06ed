#pragma once
// Garbage written over pages of a closed account file, as a failing disk leaves it.

#include <QString>
#include <vector>

namespace elmaro::test {

// Overwrites leaf pages of the records table, picked by their place in rowid order (a negative place
// counts from the end), and with `index` also every page of the index of unsynced marks. Gives how many
// rows the overwritten leaves held.
int overwriteRecordPages(const QString& path, const std::vector<int>& leaves, bool index = false);

} // namespace elmaro::test
