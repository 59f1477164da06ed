#pragma once
// The rows of a SQLite file read straight from its bytes, page by page, for a file the engine can no
// longer read whole (cut short, or with its first page or its tree pages overwritten). Every page that
// looks like a leaf of a table gives its cells (rowid and record, with its overflow chain while that can be
// followed); the pages of the file's write-ahead log, up to its last whole commit, stand in for the pages
// they replace. The page size comes from the file's header, else from the log's, else from the size at
// which the most pages look like pages. Nothing here trusts the bytes: a cell that does not parse is
// skipped, and the caller checks what the values mean.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace elmaro {

struct CellValue {
    enum class Type { Null, Integer, Real, Text, Blob };
    Type type = Type::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes; // a text's or a blob's
};

struct LeafCell {
    std::int64_t rowid = 0;
    std::vector<CellValue> values;
};

class LeafCells {
public:
    // The cells of records with one of `columns` values, in the order of their pages (the log's last).
    static std::vector<LeafCell> read(std::string_view file, std::string_view wal,
                                      const std::vector<int>& columns);

    // The page size the cells are read at; 0 when no size fits.
    static std::uint32_t pageSize(std::string_view file, std::string_view wal);
};

} // namespace elmaro
