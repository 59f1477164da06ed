#pragma once
// Memory for the few very large blocks an account's load makes (record slabs, the first build of a list or
// a table), each starting on a huge page and taken in huge pages as far as it fills them where the system
// offers them (its tail in small pages). A fresh 4 KiB page costs a fault on first touch, and an open of a
// large account touches hundreds of megabytes: in 2 MiB pages that is one fault where there were 512.
// Smaller requests go to the usual heap.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace elmaro::largemem {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Requests of this size and over are mapped on their own, in huge pages.
inline constexpr std::size_t kMapped = kHugePage / 2;

// At least `bytes` of memory aligned for any object; throws std::bad_alloc when none is left.
void* allocate(std::size_t bytes);
// Gives back what allocate(bytes) gave, with the same `bytes`.
void release(void* block, std::size_t bytes) noexcept;
// Gives back the whole pages of allocate(bytes)'s block past its first `keep` bytes; returns the size to
// release it with from then on.
std::size_t shrink(void* block, std::size_t bytes, std::size_t keep) noexcept;
// Hands the whole small pages inside [from, from + bytes) of a mapped block back to the system while the
// block stays: each reads as zero bytes from then on and costs no memory until written again. Only for
// memory whose objects are all in a state that zero bytes also represent.
void discard(void* from, std::size_t bytes) noexcept;
// The bytes of mapped blocks held now, which the heap's own figures do not count.
std::size_t mappedBytes() noexcept;

// For containers built once and large, such as the vector a list is first built from.
template <class T> struct Allocator {
    using value_type = T;
    Allocator() noexcept = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(largemem::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { largemem::release(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

// One block that the containers of one build (a list's chunks, a table's blocks of rows) are cut from in
// turn, so a build of a million items is one allocation. What is cut is never given back on its own: the
// block goes when the last container cut from it does, and until then a container replaced by an edit
// keeps its share. Filled by one thread while it builds.
class Pool {
public:
    explicit Pool(std::size_t bytes) : bytes_(bytes), base_(static_cast<char*>(largemem::allocate(bytes))) {}
    ~Pool() { largemem::release(base_, bytes_); }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // The next `bytes` aligned to `align`; none when the block is full.
    void* take(std::size_t bytes, std::size_t align) noexcept {
        const std::size_t at = (used_ + align - 1) / align * align;
        if (at > bytes_ || bytes > bytes_ - at) return nullptr;
        used_ = at + bytes;
        return base_ + at;
    }
    bool holds(const void* p) const noexcept {
        const char* c = static_cast<const char*>(p);
        return c >= base_ && c < base_ + bytes_;
    }

private:
    std::size_t bytes_;
    char* base_;
    std::size_t used_ = 0;
};

// Cuts from a pool while it has room, else from the heap. A copy of a container goes to the heap: only the
// build itself fills the pool.
template <class T> class PoolAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using is_always_equal = std::false_type;

    PoolAllocator() noexcept = default;
    explicit PoolAllocator(std::shared_ptr<Pool> pool) noexcept : pool_(std::move(pool)) {}
    template <class U> PoolAllocator(const PoolAllocator<U>& other) noexcept : pool_(other.pool()) {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        if (pool_)
            if (void* p = pool_->take(n * sizeof(T), alignof(T))) return static_cast<T*>(p);
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept {
        if (pool_ && pool_->holds(p)) return;
        ::operator delete(p);
    }
    PoolAllocator select_on_container_copy_construction() const noexcept { return {}; }
    const std::shared_ptr<Pool>& pool() const noexcept { return pool_; }
    template <class U> bool operator==(const PoolAllocator<U>& other) const noexcept {
        return pool_ == other.pool();
    }

private:
    std::shared_ptr<Pool> pool_;
};

} // namespace elmaro::largemem
