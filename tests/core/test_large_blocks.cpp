// Large blocks: mapped on huge-page boundaries and counted apart from the heap; pooled containers cut from
// one block until it is full, then from the heap, and copies never take from the pool.

#include "core/memory/large_blocks.h"

#include <QTest>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace elmaro;

class TestLargeBlocks : public QObject {
    Q_OBJECT
private slots:
    void largeBlocksAreMappedAndCounted() {
        const std::size_t before = largemem::mappedBytes();
        // Below the huge page: the heap, not counted.
        void* small = largemem::allocate(1000);
        QCOMPARE(largemem::mappedBytes(), before);
        largemem::release(small, 1000);
        // Over it by a little: a huge-page start, counted in whole small pages, every byte writable.
        const std::size_t bytes = largemem::kHugePage + 5;
        auto* big = static_cast<char*>(largemem::allocate(bytes));
        QCOMPARE(reinterpret_cast<std::uintptr_t>(big) % largemem::kHugePage, std::uintptr_t{0});
        QCOMPARE(largemem::mappedBytes(), before + largemem::kHugePage + 4096);
        std::memset(big, 0x5a, bytes);
        QCOMPARE(big[bytes - 1], char(0x5a));
        largemem::release(big, bytes);
        QCOMPARE(largemem::mappedBytes(), before);
        // Shrunk: the pages past what is kept go back; what stays is released with the size returned.
        const std::size_t three = 3 * largemem::kHugePage;
        auto* shrunk = static_cast<char*>(largemem::allocate(three));
        const std::size_t kept = largemem::shrink(shrunk, three, largemem::kHugePage + 10);
        QCOMPARE(kept, largemem::kHugePage + 10);
        QCOMPARE(largemem::mappedBytes(), before + largemem::kHugePage + 4096);
        shrunk[kept - 1] = 1;
        largemem::release(shrunk, kept);
        QCOMPARE(largemem::mappedBytes(), before);
        // A tail of most of a huge page stays in small pages too: a block holds only the pages it reaches.
        const std::size_t most = 2 * largemem::kHugePage - 3 * 4096 - 1;
        auto* tailed = static_cast<char*>(largemem::allocate(most));
        QCOMPARE(largemem::mappedBytes(), before + 2 * largemem::kHugePage - 3 * 4096);
        std::memset(tailed, 0x5a, most);
        largemem::release(tailed, most);
        QCOMPARE(largemem::mappedBytes(), before);
        void* half = largemem::allocate(largemem::kMapped + 1);
        QCOMPARE(largemem::mappedBytes(), before + largemem::kMapped + 4096);
        largemem::release(half, largemem::kMapped + 1);
        QCOMPARE(largemem::mappedBytes(), before);
    }

    void poolThenHeap() {
        auto pool = std::make_shared<largemem::Pool>(10 * sizeof(int));
        using Ints = std::vector<int, largemem::PoolAllocator<int>>;
        Ints a{largemem::PoolAllocator<int>(pool)}, b{largemem::PoolAllocator<int>(pool)};
        a.reserve(6);
        b.reserve(6); // only four are left: the heap
        QVERIFY(pool->holds(a.data()));
        QVERIFY(!pool->holds(b.data()));
        a.assign({1, 2, 3});
        const Ints copy = a;
        QVERIFY(!pool->holds(copy.data()));
        QCOMPARE(copy, a);
        // A move keeps the pooled storage; the pool outlives its block's last container.
        const int* at = a.data();
        Ints moved = std::move(a);
        QCOMPARE(moved.data(), at);
        pool.reset();
        QCOMPARE(moved.back(), 3);
    }
};

QTEST_APPLESS_MAIN(TestLargeBlocks)
#include "test_large_blocks.moc"
