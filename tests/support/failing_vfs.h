#pragma once
// A SQLite file layer for the suites that refuses writes on request, as a full disk (SQLITE_FULL) or a
// file that became read-only (SQLITE_READONLY) would. File modes do not stop root, so this is how a test
// makes storage fail whoever runs it. Installed as the process's default layer: every connection opened
// afterwards goes through it, and it passes everything on unchanged until told to fail.

#include <functional>

namespace elmaro::test {

class FailingVfs {
public:
    // Once per process, before the connections it should see are opened; later calls do nothing.
    static void install();
    // 0: writes go through; any other result code: every write and truncation of any file gives it.
    static void failWrites(int code);
    // Runs `then` once, on the thread of the next connection that sleeps (the engine sleeps while it waits
    // on a lock another connection holds), before that sleep; none forgets what was asked.
    static void onNextSleep(std::function<void()> then);
};

} // namespace elmaro::test
