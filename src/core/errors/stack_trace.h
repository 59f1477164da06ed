#pragma once
// The stack an error report sends: the return addresses of the current thread, taken cheaply where an
// error is seen or a task is detached, and turned into text (one line per frame, demangled where the
// binary exports the symbol) only when a report is built. An optional first line says where the error
// was raised (a QML file and line, the start of a detached task). Frames name code only, never data.

#include "core/errors/source_place.h"

#include <QString>
#include <array>

namespace elmaro {

class StackTrace {
public:
    static constexpr int maxFrames = 40;

    StackTrace() = default;
    // The frames of the caller and of those above it; `skip` leaves out that many more of the innermost.
    // Empty where the platform keeps no backtrace.
    [[gnu::noinline]] static StackTrace capture(int skip = 0);
    // A stack that is only its first line.
    static StackTrace ofText(QString head);
    // The same frames under another first line.
    StackTrace withHead(QString head) const {
        StackTrace out = *this;
        out.head_ = std::move(head);
        return out;
    }

    bool empty() const { return head_.isEmpty() && count_ == 0; }
    // The first line, then "#<n> <function>+0x<offset> (<library>+0x<offset>)" per frame, innermost first.
    QString text() const;

    // "<file>:<line> (<function>)", the file named from its source folder (src/, tests/, bench/) down.
    static QString place(const SourcePlace& where);

private:
    QString head_;
    std::array<void*, maxFrames> frames_{};
    int count_ = 0;
};

} // namespace elmaro
