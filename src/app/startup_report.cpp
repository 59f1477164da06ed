#include "app/startup_report.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <ctime>
#include <unistd.h>

namespace elmaro {

namespace {
// How long the window must go without a frame to count as settled.
constexpr int quietMs = 1000;
} // namespace

std::unique_ptr<StartupReport> StartupReport::fromEnvironment(QQuickWindow& window, const QElapsedTimer& sinceMain,
                                                              std::function<bool()> ready) {
    const QByteArray asked = qgetenv("ELMARO_STARTUP_REPORT");
    if (asked.isEmpty() || asked == "0") return nullptr;
    return std::make_unique<StartupReport>(window, sinceMain, std::move(ready), asked == "quit");
}

StartupReport::StartupReport(QQuickWindow& window, const QElapsedTimer& sinceMain, std::function<bool()> ready,
                             bool quit)
    : sinceMain_(sinceMain), ready_(std::move(ready)), quit_(quit) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(quietMs);
    connect(&quiet_, &QTimer::timeout, this, &StartupReport::checkSettled);
    // The first frame is timed where it is swapped (the render thread, with the threaded loop); the
    // quiet time restarts on the application's thread.
    connect(
        &window, &QQuickWindow::frameSwapped, this,
        [this] {
            if (!firstSeen_.exchange(true)) {
                firstFrameAge_ = processAgeSeconds();
                firstFrameSinceMainMs_ = sinceMain_.elapsed();
            }
            QMetaObject::invokeMethod(this, &StartupReport::framed, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

double StartupReport::processAgeSeconds() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    // The fields after the command's name (which may hold spaces) start after its closing parenthesis;
    // the start time is the 22nd field, the 20th after it.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20) return 0;
    const double started = fields.at(19).toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - started;
}

namespace {
// A size line of /proc/self/status ("VmRSS:   1234 kB") in MiB; 0 where it cannot be read.
double statusMiB(const QByteArray& name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
} // namespace

double StartupReport::residentMiB() { return statusMiB("VmRSS:"); }

double StartupReport::peakMiB() { return statusMiB("VmHWM:"); }

void StartupReport::framed() {
    // The frame after the one that found everything loaded: that one may still have been drawn before it was.
    if (readySeen_ && usableAge_ == 0) usableAge_ = processAgeSeconds();
    if (!readySeen_ && (!ready_ || ready_())) readySeen_ = true;
    if (!reported_) quiet_.start();
}

void StartupReport::checkSettled() {
    if (reported_) return;
    if (ready_ && !ready_()) {
        quiet_.start();
        return;
    }
    reported_ = true;
    const double settledAge = processAgeSeconds() - quietMs / 1000.0;
    fprintf(stderr,
            "elmaro startup: first_frame_s=%.3f main_to_frame_s=%.3f usable_s=%.3f settled_s=%.3f rss_mib=%.1f "
            "peak_mib=%.1f\n",
            firstFrameAge_, firstFrameSinceMainMs_ / 1000.0, usableAge_ > 0 ? usableAge_ : settledAge, settledAge,
            residentMiB(), peakMiB());
    fflush(stderr);
    if (quit_) QGuiApplication::quit();
}

} // namespace elmaro
