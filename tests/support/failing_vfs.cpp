/*
 * Wraps SQLite's default file layer in a shim that is registered as the new default. install()
 * copies the original layer and replaces its open and sleep calls; xOpen then gives each opened
 * file a method table that forwards to the real file, with writes and truncations checking
 * writeFailure first. The failure code and the pending sleep callback are process-wide, so they
 * act on all connections that use the shim, whichever thread they run on.
 */
#include "failing_vfs.h"

#include <QtGlobal>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>
#include <sqlite3.h>

namespace elmaro::test {

namespace {

// Atomic because a test may set it on one thread while a connection writes on another.
std::atomic<int> writeFailure{0};
std::mutex sleepLock;
std::function<void()> nextSleep;
sqlite3_vfs* original = nullptr;
sqlite3_vfs shim;

// Our file: its methods, then the original layer's file right behind it.
struct ShimFile {
    // Has to stay the first member: SQLite holds a pointer to this base, and realOf casts that
    // pointer back to ShimFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

int xClose(sqlite3_file* f) {
    return realOf(f)->pMethods->xClose(realOf(f));
}
int xRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), out, amount, offset);
}
int xWrite(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
    // With SQLITE_FULL (13) set, 13 is returned here and nothing reaches the real file. Reads,
    // syncs and locks do not look at the code, so they keep working.
    if (const int code = writeFailure.load()) return code;
    return realOf(f)->pMethods->xWrite(realOf(f), in, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int code = writeFailure.load()) return code;
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
}

// The leading 3 is the interface version, which tells SQLite that the shared-memory methods and
// xFetch/xUnfetch are there to be called.
const sqlite3_io_methods methods = {3,        xClose,      xRead,         xWrite,
                                    xTruncate, xSync,       xFileSize,     xLock,
                                    xUnlock,  xCheckReservedLock, xFileControl, xSectorSize,
                                    xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier,
                                    xShmUnmap, xFetch,      xUnfetch};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    file->base.pMethods = nullptr;
    // One past the ShimFile is where the original layer's file begins, in the same block of memory
    // that SQLite allocated from szOsFile.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = original->xOpen(original, name, file->real, flags, outFlags);
    // SQLite calls xClose on a file only if its pMethods is set, even after a failed open, so the
    // shim's table is set exactly when the original layer set its own.
    if (file->real->pMethods) file->base.pMethods = &methods;
    return rc;
}

int xSleep(sqlite3_vfs*, int microseconds) {
    std::function<void()> then;
    {
        const std::lock_guard<std::mutex> hold(sleepLock);
        // Taken out under the lock but run after it is released, so the callback may call
        // onNextSleep itself without a deadlock. The exchange leaves an empty function behind,
        // which makes it run once.
        then = std::exchange(nextSleep, {});
    }
    if (then) then();
    return original->xSleep(original, microseconds);
}

} // namespace

void FailingVfs::install() {
    if (original) return;
    original = sqlite3_vfs_find(nullptr);
    if (!original) qFatal("no SQLite file layer to wrap");
    // The copy keeps the original's other methods and its pAppData, so only the fields set below
    // differ.
    std::memcpy(&shim, original, sizeof shim);
    shim.zName = "elmaro-failing";
    // SQLite allocates this many bytes per file, so it must cover both the shim's part and the
    // original's.
    shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + original->szOsFile;
    shim.xOpen = xOpen;
    shim.xSleep = xSleep;
    shim.pNext = nullptr;
    if (sqlite3_vfs_register(&shim, 1) != SQLITE_OK) qFatal("cannot register the failing SQLite file layer");
}

void FailingVfs::failWrites(int code) {
    writeFailure.store(code);
}

void FailingVfs::onNextSleep(std::function<void()> then) {
    const std::lock_guard<std::mutex> hold(sleepLock);
    nextSleep = std::move(then);
}

} // namespace elmaro::test
