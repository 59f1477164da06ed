#pragma once
// The geometry of the charts, in pixels, from the values and the pixel box: value-to-pixel mapping over
// fixed ranges, lines (straight, a monotone curve, steps) and the areas under them, dash patterns, axis
// grid and label positions, grouped bars with rounded tops, donut slices with pixel gaps, and the hit
// tests of a pointer. Pure functions, so the pages draw what the tests check; QML only strokes the paths.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

namespace elmaro::chart {

// The plot area inside the item, after the reserved axis sizes.
struct Box {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    // The item's size less a left axis `leftAxis` wide, a bottom axis `bottomAxis` high and `top` above.
    static Box inside(double width, double height, double leftAxis, double bottomAxis, double top = 0);
};

// Fixed value ranges onto the box: x grows rightwards, y upwards (pixels grow downwards). A range of no
// width puts every x at the box's centre; one of no height puts every y on the bottom.
struct Scale {
    double minX = 0, maxX = 1, minY = 0, maxY = 1;
    Box box;
    double x(double value) const;
    double y(double value) const;
    QPointF map(double x, double y) const { return {this->x(x), this->y(y)}; }
};

QList<QPointF> mapPoints(const Scale& scale, const std::vector<QPointF>& values);

// One cubic Bézier piece from the previous end point.
struct Cubic {
    QPointF c1, c2, end;
};

// A monotone cubic through the points (x increasing): every piece stays between the values of its two
// points, so the line never overshoots, and a flat run stays flat.
std::vector<Cubic> monotoneCubic(const QList<QPointF>& points);
// The corners of a stepped line: each value holds until the next point's x, then the line rises or falls.
QList<QPointF> steps(const QList<QPointF>& points);

// SVG path texts (the form Shape's PathSvg takes): a polyline, the curve, and the area between a line and
// the baseline, closed on the baseline under the first and last points.
QString polylinePath(const QList<QPointF>& points);
QString curvePath(const QList<QPointF>& points);
QString areaPath(const QList<QPointF>& points, double baseline, bool curved);

// ShapePath's dashPattern counts in stroke widths: `on` and `off` pixels for a stroke `width` wide.
QList<double> dashPattern(double on, double off, double width);

// Axes: the values of horizontal grid lines from minY to maxY every `step`, the labels of the left axis
// (none while amounts are hidden), and bottom labels every `every` units from minX (and at maxX when
// `withLast`), each placed at its pixel.
struct Label {
    double at = 0; // the pixel along the axis
    double value = 0;
    QString text;
    bool bold = false;
};
std::vector<double> gridValues(double minY, double maxY, double step);
std::vector<Label> valueLabels(const Scale& scale, const std::vector<double>& values,
                               const std::function<QString(double)>& text, bool hidden);
std::vector<Label> bottomLabels(const Scale& scale, double every, bool withLast,
                                const std::function<QString(double)>& text);

// Grouped bars: each group in an equal slot of the box, its bars `barWidth` wide, `gap` apart, centred.
struct Bar {
    QRectF rect;
    int group = 0, series = 0;
    double value = 0;
};
std::vector<Bar> groupedBars(const Scale& scale, const std::vector<std::vector<double>>& groups, double barWidth,
                             double gap);
// The pixel centre of each group's slot, where its bottom label sits.
std::vector<double> groupCentres(const Box& box, int groups);
// A bar with its top corners rounded by `radius` (no more than half its width or its height).
QString roundedTopPath(const QRectF& rect, double radius);

// Donut slices clockwise from 12 o'clock, angles in radians; each slice `thickness` outside a hole of
// radius `hole`, `gap` pixels between neighbours (measured across the gap, at every radius).
struct Slice {
    int index = 0;         // into the values; slices of no value are left out
    double start = 0;      // the nominal start, gap not taken off
    double sweep = 0;      // the nominal sweep
    double inner = 0, outer = 0;
    double outerTrim = 0;  // angle taken off each end at the outer and inner edges for the gap
    double innerTrim = 0;
};
std::vector<Slice> donutSlices(const std::vector<double>& values, const std::vector<double>& thickness, double hole,
                               double gap);
QString slicePath(const Slice& slice, QPointF centre);

// Hit tests: the bar whose column (its width, the box's height) holds the point; the slice under the point
// (a boundary belongs to the slice that starts there); the nearest point by x. -1 when none.
int hitBar(const std::vector<Bar>& bars, const Box& box, QPointF point);
int hitSlice(const std::vector<Slice>& slices, QPointF centre, QPointF point);
int nearestByX(const QList<QPointF>& points, double x);

// The values of an animation at `t` (0 to 1, linear) from `from` to `to`; a value new to `to` starts
// from the last one `from` had (0 when it had none).
std::vector<double> lerp(const std::vector<double>& from, const std::vector<double>& to, double t);

// A tooltip's value text: six dots while amounts are hidden.
QString tooltipText(double value, bool hidden, const std::function<QString(double)>& text);
inline const QString hiddenValue = QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022");

} // namespace elmaro::chart
