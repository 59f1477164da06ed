// Damaged account files as the salvage reads them from their bytes: any bytes, taken as a file and its
// write-ahead log, give cells or nothing, never a crash, a hang or a read outside them; every cell has one
// of the value counts asked for, and the page size is one the format allows.
//
// Input: the first two bytes (little-endian) say how many of the rest are the file; what follows it is
// the log.

#include "data/local/leaf_cells.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace elmaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t split =
        std::min<std::size_t>(rest.size(), std::size_t(data[0]) | std::size_t(data[1]) << 8);
    const std::string_view file = rest.substr(0, split);
    const std::string_view wal = rest.substr(split);
    const std::uint32_t page = LeafCells::pageSize(file, wal);
    if (page != 0 && (page < 512 || page > 65536 || (page & (page - 1)) != 0)) std::abort();
    for (const LeafCell& cell : LeafCells::read(file, wal, {2, 6}))
        if (cell.values.size() != 2 && cell.values.size() != 6) std::abort();
    return 0;
}
