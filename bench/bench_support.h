#pragma once
// Small helpers shared by the benchmark programs.

#include <cstddef>
#include <malloc.h>

namespace elmaro::bench {

// Bytes the heap has handed out and not had back, over every thread's arena and the blocks mapped on
// their own. Unlike the resident size it does not depend on what earlier runs left cached, so the
// difference around an allocation is what that allocation holds.
inline std::size_t heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The difference of two heapBytes readings in MiB (negative when more was given back than taken).
inline double mibBetween(std::size_t before, std::size_t after) {
    return (static_cast<double>(after) - static_cast<double>(before)) / (1024.0 * 1024.0);
}

} // namespace elmaro::bench
