#pragma once
// Small helpers shared by the benchmark programs.

#include <cstdio>
#include <unistd.h>

namespace elmaro::bench {

// Resident set size of this process in KiB.
inline long rssKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace elmaro::bench
