/*
 * Makes a blurred rounded rectangle as 8-bit alpha. shadowMask() fills the shape, then runs three
 * box blurs in place, each along the rows and then along the columns, with widths chosen by
 * boxWidths(). The deviation sets both those widths and the margin that callers leave around the
 * shape.
 */
#include "features/theme/soft_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace elmaro {

namespace {

// The widths of the three boxes whose blurs in a row approximate a Gaussian of deviation `sigma`.
std::array<int, 3> boxWidths(double sigma) {
    constexpr int passes = 3;
    // The ideal width is rarely an odd integer, so the passes mix the odd widths on either side of
    // it. For sigma 3 it is about 6.08, lower becomes 5 and m is 1.5, rounded to 2, which gives
    // widths 5, 5 and 7.
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    lower = std::max(lower, 1);
    const double m = (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
                     (-4.0 * lower - 4.0);
    const int wide = static_cast<int>(std::lround(m));
    std::array<int, 3> widths{};
    for (int i = 0; i < passes; ++i) widths[i] = i < wide ? lower : lower + 2;
    return widths;
}

// One box blur of `radius` along a line of `count` values `stride` apart, outside the line counting as 0.
void blurLine(uchar* line, int count, int stride, int radius, std::vector<int>& scratch) {
    scratch.resize(static_cast<size_t>(count));
    // The line is overwritten as the window moves, while values leaving the window must still be
    // the unblurred ones, so they are read from a copy.
    for (int i = 0; i < count; ++i) scratch[static_cast<size_t>(i)] = line[i * stride];
    const int width = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i <= std::min(radius, count - 1); ++i) sum += scratch[static_cast<size_t>(i)];
    for (int i = 0; i < count; ++i) {
        // Half the width is added to round to nearest. With radius 1, the values 0, 255, 0 become
        // 85, 85, 85, as (255 + 1) / 3 is 85.
        line[i * stride] = static_cast<uchar>((sum + width / 2) / width);
        const int enter = i + radius + 1;
        const int leave = i - radius;
        if (enter < count) sum += scratch[static_cast<size_t>(enter)];
        if (leave >= 0) sum -= scratch[static_cast<size_t>(leave)];
    }
}

} // namespace

double shadowDeviation(double blurRadius) { return blurRadius <= 0 ? 0.0 : (blurRadius + 1.0) / 3.3333; }

int shadowReach(double deviation) { return deviation <= 0 ? 0 : static_cast<int>(std::ceil(3.0 * deviation)); }

QImage shadowMask(QSize size, const QRectF& shape, double cornerRadius, double deviation) {
    QImage mask(size, QImage::Format_Alpha8);
    if (mask.isNull()) return mask;
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        // Corners stop at half the shorter side: a 40 by 20 shape gets at most 10.
        const double corner = std::clamp(cornerRadius, 0.0, std::min(shape.width(), shape.height()) / 2);
        QPainterPath path;
        path.addRoundedRect(shape, corner, corner);
        painter.fillPath(path, Qt::black);
    }
    if (deviation <= 0) return mask;
    std::vector<int> scratch;
    // Rows may be padded, so stepping down a column uses the bytes per line, not the width.
    const int stride = static_cast<int>(mask.bytesPerLine());
    for (const int box : boxWidths(deviation)) {
        const int radius = (box - 1) / 2;
        // A box of width 1 changes nothing; sigma 1 gives widths 1, 1 and 3, so only its last pass
        // does work.
        if (radius == 0) continue;
        for (int y = 0; y < mask.height(); ++y) blurLine(mask.scanLine(y), mask.width(), 1, radius, scratch);
        for (int x = 0; x < mask.width(); ++x) blurLine(mask.bits() + x, mask.height(), stride, radius, scratch);
    }
    return mask;
}

} // namespace elmaro
