#pragma once
// Pictures of a window for a person to look at: taken once the window holds still, saved under
// ELMARO_SCREENSHOT_DIR (the system's temporary folder when unset).

#include "wait_until.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>

namespace elmaro::test {

// Pixels that differ between two pictures (all of them when the sizes differ).
inline qsizetype changedPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return qsizetype(a.width()) * a.height();
    qsizetype n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Waits until two pictures taken a few frames apart agree: every entry fade, transition and theme blend has
// ended. `tolerance` is the share of pixels that may still change (endless animations such as a caret);
// a null picture when the window never holds still.
inline QImage stillPicture(QQuickWindow& window, double tolerance = 0) {
    QImage last = window.grabWindow();
    QImage now;
    const bool still = waitUntil([&] {
        QTest::qWait(100);
        now = window.grabWindow();
        const bool same = tolerance == 0 ? now == last
                                         : double(changedPixels(now, last)) < tolerance * now.width() * now.height();
        last = now;
        return same;
    });
    return still ? now : QImage();
}

// Saves the picture under its name in the screenshot folder; false when it cannot be written.
inline bool savePicture(const QImage& picture, const QString& name) {
    const QString dir = qEnvironmentVariable("ELMARO_SCREENSHOT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    return picture.save(dir + QLatin1Char('/') + name);
}

} // namespace elmaro::test
