#include "core/memory/large_blocks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace elmaro::largemem {

namespace {
std::atomic<std::size_t> mapped{0};

// The block starts on a huge page and every whole huge page inside it is one; the tail past the last one
// stays in small pages, as far as it reaches. Rounded up to a huge page of its own, a tail would hold the
// whole page resident however little of it is used, for as long as the block lives (a table or a list for
// the whole session), to save a few hundred faults once.
constexpr std::size_t kPage = 4096;
std::size_t roundedUp(std::size_t bytes) {
    return (bytes + kPage - 1) / kPage * kPage;
}
} // namespace

#if defined(__linux__)
void* allocate(std::size_t bytes) {
    if (bytes < kMapped) return ::operator new(bytes);
    const std::size_t size = roundedUp(bytes);
    // Mapped one huge page longer, then trimmed to a huge-page boundary at both ends.
    void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    if (aligned > start) munmap(raw, aligned - start);
    if (const std::size_t tail = start + size + kHugePage - (aligned + size); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, size, MADV_HUGEPAGE); // a hint: without it the block still works in small pages
    mapped.fetch_add(size, std::memory_order_relaxed);
    return block;
}

void release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes < kMapped) {
        ::operator delete(block);
        return;
    }
    const std::size_t size = roundedUp(bytes);
    munmap(block, size);
    mapped.fetch_sub(size, std::memory_order_relaxed);
}

std::size_t shrink(void* block, std::size_t bytes, std::size_t keep) noexcept {
    if (!block || bytes < kMapped || keep >= bytes) return bytes;
    const std::size_t kept = std::max(keep, kMapped);
    const std::size_t from = roundedUp(kept), to = roundedUp(bytes);
    if (from < to) {
        munmap(static_cast<char*>(block) + from, to - from);
        mapped.fetch_sub(to - from, std::memory_order_relaxed);
    }
    return kept;
}

void discard(void* from, std::size_t bytes) noexcept {
    const auto start = reinterpret_cast<std::uintptr_t>(from);
    const std::uintptr_t first = (start + kPage - 1) & ~(std::uintptr_t{kPage} - 1);
    const std::uintptr_t end = (start + bytes) & ~(std::uintptr_t{kPage} - 1);
    if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}
#else
void* allocate(std::size_t bytes) { return ::operator new(bytes); }
void discard(void*, std::size_t) noexcept {}
std::size_t shrink(void*, std::size_t bytes, std::size_t) noexcept { return bytes; }
void release(void* block, std::size_t) noexcept { ::operator delete(block); }
#endif

std::size_t mappedBytes() noexcept { return mapped.load(std::memory_order_relaxed); }

} // namespace elmaro::largemem
