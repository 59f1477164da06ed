#pragma once
// Where a call was written: std::source_location where the standard library offers it; otherwise (clang 14
// over GCC 12's library, the fuzzing build) the same three facts from the compiler's own built-ins.

#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace elmaro {

#if defined(__cpp_lib_source_location)
using SourcePlace = std::source_location;
#else
class SourcePlace {
public:
    static constexpr SourcePlace current(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                         const char* function = __builtin_FUNCTION()) noexcept {
        SourcePlace out;
        out.file_ = file;
        out.line_ = line;
        out.function_ = function;
        return out;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr unsigned line() const noexcept { return static_cast<unsigned>(line_); }

private:
    const char* file_ = "";
    const char* function_ = "";
    int line_ = 0;
};
#endif

} // namespace elmaro
