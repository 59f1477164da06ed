#pragma once
// Garbage written over pages of a closed account file, as a failing disk leaves it.

#include <QString>
#include <QtGlobal>
#include <vector>

namespace elmaro::test {

// Overwrites leaf pages of the records table, picked by their place in rowid order (a negative place
// counts from the end), and with `index` also every page of the index of unsynced marks. Gives how many
// rows the overwritten leaves held.
int overwriteRecordPages(const QString& path, const std::vector<int>& leaves, bool index = false);

// Cuts the file short at `bytes`, as a copy that stopped half-way leaves it. Gives how many rows the leaf
// pages of the records table that do not lie wholly before the cut held.
int cutShort(const QString& path, qint64 bytes);

// Garbage over the file's first page: its header and the table of its tables.
void overwriteFirstPage(const QString& path);

} // namespace elmaro::test
