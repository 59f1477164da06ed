/*
 * Records raw return addresses at capture time and looks up their names only when text() is
 * called. Where the backtrace headers are absent, a trace holds no frames, only an optional head
 * line. place() formats a source location with a shortened path.
 */
#include "core/errors/stack_trace.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if __has_include(<execinfo.h>) && __has_include(<dlfcn.h>)
#define ELMARO_HAS_BACKTRACE 1
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#endif

namespace elmaro {

namespace {

// Template-heavy names (tasks, lambdas) run to pages; a frame line is cut to this many characters.
constexpr qsizetype lineLength = 300;

#ifdef ELMARO_HAS_BACKTRACE
// A name that cannot be demangled, such as a plain C function's, comes back as it stands.
QString demangled(const char* symbol) {
    int status = 0;
    char* name = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    QString out = QString::fromUtf8(status == 0 && name ? name : symbol);
    std::free(name);
    return out;
}

QString frameText(int index, void* address) {
    const auto hex = [](std::uintptr_t value) { return QStringLiteral("0x") + QString::number(value, 16); };
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    Dl_info info{};
    const QString number = QLatin1Char('#') + QString::number(index) + QLatin1Char(' ');
    // The address belongs to no loaded library, so only the number can be given.
    if (!dladdr(address, &info)) return number + hex(at);
    const char* file = info.dli_fname ? info.dli_fname : "";
    const char* slash = std::strrchr(file, '/');
    const QString library = QString::fromUtf8(slash ? slash + 1 : file);
    // The offset from the load base stays the same wherever the library is loaded, unlike the
    // address itself.
    const QString where =
        library + QLatin1Char('+') + hex(at - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
    QString function = QStringLiteral("??");
    if (info.dli_sname && info.dli_saddr) {
        function = demangled(info.dli_sname) + QLatin1Char('+') +
                   hex(at - reinterpret_cast<std::uintptr_t>(info.dli_saddr));
    }
    return (number + function + QStringLiteral(" (") + where + QLatin1Char(')')).left(lineLength);
}
#endif

} // namespace

StackTrace StackTrace::capture(int skip) {
    StackTrace out;
#ifdef ELMARO_HAS_BACKTRACE
    // This function's own frame is left out too.
    constexpr int maxSkip = 8;
    skip = std::clamp(skip, 0, maxSkip) + 1;
    // Room for the largest skip, 8 + 1, on top of maxFrames, so skipping does not shorten a deep
    // trace.
    std::array<void*, maxFrames + maxSkip + 1> raw{};
    const int taken = backtrace(raw.data(), static_cast<int>(raw.size()));
    // A stack shallower than the skip gives no frames: 3 taken with a skip of 5 is -2, clamped to
    // 0.
    out.count_ = std::clamp(taken - skip, 0, maxFrames);
    std::copy_n(raw.begin() + skip, out.count_, out.frames_.begin());
#else
    Q_UNUSED(skip);
#endif
    return out;
}

StackTrace StackTrace::ofText(QString head) {
    StackTrace out;
    out.head_ = std::move(head);
    return out;
}

QString StackTrace::text() const {
    QStringList lines;
    if (!head_.isEmpty()) lines.append(head_);
#ifdef ELMARO_HAS_BACKTRACE
    for (int i = 0; i < count_; ++i)
        lines.append(frameText(i, frames_[static_cast<size_t>(i)]));
#endif
    return lines.join(QLatin1Char('\n'));
}

QString StackTrace::place(const SourcePlace& where) {
    // The added slash lets a relative path such as "src/a.cpp" match "/src/" too.
    const QString file = QLatin1Char('/') + QString::fromUtf8(where.file_name());
    qsizetype from = -1;
    for (const QLatin1String folder :
         {QLatin1String("/src/"), QLatin1String("/tests/"), QLatin1String("/bench/")}) {
        const qsizetype at = file.indexOf(folder);
        // The leftmost folder wins: "/w/tests/src/a.cpp" is cut to "tests/src/a.cpp".
        if (at >= 0 && (from < 0 || at < from)) from = at;
    }
    // With no known folder, from is -1 and only the added slash is taken off again.
    return file.mid(from >= 0 ? from + 1 : 1) + QLatin1Char(':') + QString::number(where.line()) +
           QStringLiteral(" (") + QString::fromUtf8(where.function_name()) + QLatin1Char(')');
}

} // namespace elmaro
