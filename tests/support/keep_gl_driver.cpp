// Screenshot suites draw through Mesa's software GL driver, which the GL library unloads when the display
// closes. A sanitizer build reports the driver's few process-long allocations at exit, and once the driver
// is unloaded LeakSanitizer can no longer name its library, so the suppression by library misses them.
// Under AddressSanitizer the driver is loaded once more, never to be unloaded, before any window exists.

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace {
[[maybe_unused]] const bool keptGlDriver = [] {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
        if (dlopen(path, RTLD_LAZY | RTLD_NODELETE)) return true;
    return false;
}();
} // namespace
#endif
