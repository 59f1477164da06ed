#pragma once
// Start-up figures for the start-up benchmark (bench/startup.sh), when ELMARO_STARTUP_REPORT asks for them:
// the time from the process's start to the window's first frame and to its first frame once nothing is left
// to load (usable), the time it settled (the session read, an account's rows in, and a second without a
// frame), and the resident size then beside the largest it has been. One line on stderr; with the value
// "quit" the application then quits.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

class QQuickWindow;

namespace elmaro {

class StartupReport : public QObject {
    Q_OBJECT
public:
    // `sinceMain` was started first thing in main(); `ready` says whether the application has nothing
    // left to load. Null when the environment does not ask for a report.
    static std::unique_ptr<StartupReport> fromEnvironment(QQuickWindow& window, const QElapsedTimer& sinceMain,
                                                          std::function<bool()> ready);

    StartupReport(QQuickWindow& window, const QElapsedTimer& sinceMain, std::function<bool()> ready, bool quit);

    // The process's age in seconds, from its start time in /proc (the kernel counts in clock ticks).
    static double processAgeSeconds();
    // The resident set in MiB, from /proc; 0 where it cannot be read.
    static double residentMiB();
    // The largest resident set the process has had, in MiB; 0 where it cannot be read.
    static double peakMiB();

private:
    void framed();
    void checkSettled();

    QElapsedTimer sinceMain_;
    std::function<bool()> ready_;
    bool quit_;
    QTimer quiet_;
    // Written on the render thread at the first frame.
    std::atomic<bool> firstSeen_{false};
    double firstFrameAge_ = 0;
    qint64 firstFrameSinceMainMs_ = 0;
    // The process's age at the first frame drawn once nothing was left to load: the account's figures are
    // on the window and take input, though its cards may still be animating in.
    double usableAge_ = 0;
    bool readySeen_ = false;
    bool reported_ = false;
};

} // namespace elmaro
