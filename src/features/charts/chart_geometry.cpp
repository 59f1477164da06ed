/*
 * Computes chart layouts as pixel positions and SVG path texts. A Scale ties value ranges to a
 * Box, and points, labels and bars are placed through it; the path functions then turn those
 * positions into text. Donut charts skip the scale: donutSlices() gives angles and radii, which
 * slicePath() draws and hitSlice() tests, so both must use the same angle convention. No state is
 * kept between calls.
 */
#include "features/charts/chart_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace elmaro::chart {

namespace {
constexpr double kTau = 2 * std::numbers::pi;

// QString::number ignores the locale, so the decimal separator is a point, as SVG path syntax
// requires.
QString num(double v) { return QString::number(v, 'f', 2); }
QString pt(QPointF p) { return num(p.x()) + QLatin1Char(' ') + num(p.y()); }
int sign(double v) { return (v > 0) - (v < 0); }
} // namespace

Box Box::inside(double width, double height, double leftAxis, double bottomAxis, double top) {
    // An item smaller than its axes gets an empty plot area instead of a negative size.
    return {leftAxis, top, std::max(0.0, width - leftAxis), std::max(0.0, height - bottomAxis - top)};
}

double Scale::x(double value) const {
    // Written as a negated comparison so that a NaN limit takes this branch too, as does an empty
    // range that would divide by zero.
    if (!(maxX > minX)) return box.left + box.width / 2;
    return box.left + (value - minX) / (maxX - minX) * box.width;
}

double Scale::y(double value) const {
    if (!(maxY > minY)) return box.bottom();
    // Subtracting from the bottom flips the axis: with the bottom at 200, a height of 100 and a
    // range of 0 to 50, the value 10 lands at 180. Values outside the range are not clamped and
    // land outside the box.
    return box.bottom() - (value - minY) / (maxY - minY) * box.height;
}

QList<QPointF> mapPoints(const Scale& scale, const std::vector<QPointF>& values) {
    QList<QPointF> out;
    out.reserve(qsizetype(values.size()));
    for (const QPointF& v : values) out << scale.map(v.x(), v.y());
    return out;
}

std::vector<Cubic> monotoneCubic(const QList<QPointF>& p) {
    const qsizetype n = p.size();
    std::vector<Cubic> out;
    if (n < 2) return out;
    std::vector<double> h(size_t(n - 1)), s(size_t(n - 1)), m(size_t(n), 0.0);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        h[size_t(i)] = p[i + 1].x() - p[i].x();
        // Points sharing an x would divide by zero; their slope counts as flat.
        s[size_t(i)] = h[size_t(i)] > 0 ? (p[i + 1].y() - p[i].y()) / h[size_t(i)] : 0.0;
    }
    // Interior tangents (Steffen): no larger than twice the smaller neighbouring slope and zero where the
    // slopes change sign, which keeps every control point between its piece's two values.
    for (size_t i = 1; i + 1 < size_t(n); ++i) {
        const double a = s[i - 1], b = s[i];
        // The slope at the shared point of the parabola through three neighbouring points, where
        // the narrower piece weighs more.
        const double mid = h[i - 1] + h[i] > 0 ? (a * h[i] + b * h[i - 1]) / (h[i - 1] + h[i]) : 0.0;
        // The signs add up to 2, 0 or -2. Slopes 1 and 3 over equal widths give mid 2, so the
        // minimum is 1 and the tangent 2; slopes 1 and -3 cancel to 0.
        m[i] = (sign(a) + sign(b)) * std::min({std::abs(a), std::abs(b), 0.5 * std::abs(mid)});
    }
    if (n == 2) {
        m[0] = m[1] = s[0];
    } else {
        // An end point has one neighbouring slope, so its tangent is extrapolated from that slope
        // and the tangent next to it, which must be computed first. Slope 2 with a neighbour of 1
        // gives 2.5, under the limit of 3.
        auto end = [](double slope, double next) {
            const double t = (3 * slope - next) / 2;
            return sign(t) != sign(slope) ? 0.0 : std::abs(t) > 1.5 * std::abs(slope) ? 1.5 * slope : t;
        };
        m[0] = end(s[0], m[1]);
        m[size_t(n - 1)] = end(s[size_t(n - 2)], m[size_t(n - 2)]);
    }
    out.reserve(size_t(n - 1));
    for (size_t i = 0; i + 1 < size_t(n); ++i) {
        // A Bézier piece leaves its end points with the given tangents when the control points sit
        // a third of the width inside.
        const double third = h[i] / 3;
        const QPointF a = p[qsizetype(i)], b = p[qsizetype(i + 1)];
        out.push_back({QPointF(a.x() + third, a.y() + m[i] * third), QPointF(b.x() - third, b.y() - m[i + 1] * third), b});
    }
    return out;
}

QList<QPointF> steps(const QList<QPointF>& points) {
    QList<QPointF> out;
    for (qsizetype i = 0; i < points.size(); ++i) {
        // From (10, 5) to (20, 8) the added corner is (20, 5).
        if (i > 0) out << QPointF(points[i].x(), points[i - 1].y());
        out << points[i];
    }
    return out;
}

QString polylinePath(const QList<QPointF>& points) {
    QString out;
    for (qsizetype i = 0; i < points.size(); ++i) out += (i ? QStringLiteral(" L ") : QStringLiteral("M ")) + pt(points[i]);
    return out;
}

QString curvePath(const QList<QPointF>& points) {
    if (points.isEmpty()) return {};
    QString out = QStringLiteral("M ") + pt(points.first());
    // A single point has no pieces, so the path is just the move to it.
    for (const Cubic& c : monotoneCubic(points))
        out += QStringLiteral(" C ") + pt(c.c1) + QLatin1Char(' ') + pt(c.c2) + QLatin1Char(' ') + pt(c.end);
    return out;
}

QString areaPath(const QList<QPointF>& points, double baseline, bool curved) {
    if (points.isEmpty()) return {};
    const QString line = curved ? curvePath(points) : polylinePath(points);
    return line + QStringLiteral(" L ") + pt({points.last().x(), baseline}) + QStringLiteral(" L ") +
           pt({points.first().x(), baseline}) + QStringLiteral(" Z");
}

QList<double> dashPattern(double on, double off, double width) {
    // A stroke without width cannot serve as the unit, so the lengths pass through unscaled.
    if (!(width > 0)) return {on, off};
    return {on / width, off / width};
}

std::vector<double> gridValues(double minY, double maxY, double step) {
    std::vector<double> out;
    if (!(step > 0) || !(maxY >= minY)) return out;
    // The tolerance saves the last line from rounding: from 0 to 0.3 in steps of 0.1, the fourth
    // value comes out slightly above 0.3 and would otherwise be dropped.
    const double eps = step * 1e-9;
    // Each value is computed from its index, so rounding errors do not build up, and the bound
    // limits the output when the step is tiny against the range.
    for (int i = 0; i <= 1000; ++i) {
        const double v = minY + i * step;
        if (v > maxY + eps) break;
        out.push_back(v);
    }
    return out;
}

std::vector<Label> valueLabels(const Scale& scale, const std::vector<double>& values,
                               const std::function<QString(double)>& text, bool hidden) {
    std::vector<Label> out;
    if (hidden) return out;
    for (double v : values) out.push_back({scale.y(v), v, text(v)});
    return out;
}

std::vector<Label> bottomLabels(const Scale& scale, double every, bool withLast,
                                const std::function<QString(double)>& text) {
    std::vector<Label> out;
    if (!(every > 0)) return out;
    const double eps = every * 1e-9;
    for (int i = 0; i <= 4000; ++i) {
        const double v = scale.minX + i * every;
        if (v > scale.maxX + eps) break;
        out.push_back({scale.x(v), v, text(v)});
    }
    // With a range of 0 to 10, labels every 4 give 0, 4, 8 and then 10; every 5 already ends on
    // 10, and the tolerance prevents a second label there.
    if (withLast && (out.empty() || out.back().value < scale.maxX - eps))
        out.push_back({scale.x(scale.maxX), scale.maxX, text(scale.maxX)});
    return out;
}

std::vector<double> groupCentres(const Box& box, int groups) {
    std::vector<double> out;
    if (groups < 1) return out;
    const double slot = box.width / groups;
    // A box 300 wide with 3 groups has its centres 50, 150 and 250 from the left edge.
    for (int g = 0; g < groups; ++g) out.push_back(box.left + slot * (g + 0.5));
    return out;
}

std::vector<Bar> groupedBars(const Scale& scale, const std::vector<std::vector<double>>& groups, double barWidth,
                             double gap) {
    std::vector<Bar> out;
    const auto centres = groupCentres(scale.box, int(groups.size()));
    // Bars stand on the zero line, or on the bottom of the box when the range starts above zero.
    const double base = scale.y(std::max(scale.minY, 0.0));
    for (size_t g = 0; g < groups.size(); ++g) {
        const auto& values = groups[g];
        // Two bars of 10 with a gap of 4 take 24, so the first starts 12 left of the centre.
        const double total = values.size() * barWidth + (values.empty() ? 0 : (values.size() - 1) * gap);
        double left = centres[g] - total / 2;
        for (size_t s = 0; s < values.size(); ++s) {
            // Pixels grow downwards, so the minimum keeps the height from going negative; a value
            // below the base gives a bar of no height.
            const double top = std::min(base, scale.y(values[s]));
            out.push_back({QRectF(left, top, barWidth, base - top), int(g), int(s), values[s]});
            left += barWidth + gap;
        }
    }
    return out;
}

QString roundedTopPath(const QRectF& r, double radius) {
    // A bar 10 wide and 3 high with radius 6 gets 3, so the two corners cannot overlap or reach
    // below the bar.
    const double k = std::max(0.0, std::min({radius, r.width() / 2, r.height()}));
    if (k <= 0)
        return polylinePath({r.bottomLeft(), r.topLeft(), r.topRight(), r.bottomRight()}) + QStringLiteral(" Z");
    const QString arc = QStringLiteral(" A ") + num(k) + QLatin1Char(' ') + num(k) + QStringLiteral(" 0 0 1 ");
    return QStringLiteral("M ") + pt(r.bottomLeft()) + QStringLiteral(" L ") + pt({r.left(), r.top() + k}) + arc +
           pt({r.left() + k, r.top()}) + QStringLiteral(" L ") + pt({r.right() - k, r.top()}) + arc +
           pt({r.right(), r.top() + k}) + QStringLiteral(" L ") + pt(r.bottomRight()) + QStringLiteral(" Z");
}

std::vector<Slice> donutSlices(const std::vector<double>& values, const std::vector<double>& thickness, double hole,
                               double gap) {
    std::vector<Slice> out;
    double total = 0;
    int shown = 0;
    for (double v : values)
        if (v > 0) {
            total += v;
            ++shown;
        }
    if (!(total > 0)) return out;
    double start = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!(values[i] > 0)) continue;
        Slice s;
        s.index = int(i);
        s.start = start;
        s.sweep = values[i] / total * kTau;
        s.inner = hole;
        // Slices beyond the end of the thickness list reuse its last entry.
        s.outer = hole + (i < thickness.size() ? thickness[i] : (thickness.empty() ? 0 : thickness.back()));
        // A lone slice has no neighbour and stays an unbroken ring.
        if (shown > 1) {
            // Half the gap divided by the radius is the angle that covers it: a gap of 4 trims
            // 0.02 at radius 100 but 0.04 at radius 50, which keeps its pixel width even. The cap
            // of half the sweep shrinks a very thin slice to nothing instead of turning it inside
            // out.
            s.outerTrim = std::min(s.sweep / 2, gap / 2 / s.outer);
            s.innerTrim = hole > 0 ? std::min(s.sweep / 2, gap / 2 / hole) : 0;
        }
        start += s.sweep;
        out.push_back(s);
    }
    return out;
}

QString slicePath(const Slice& s, QPointF c) {
    // Angle 0 points up and angles grow clockwise on screen, hence sine for x and minus cosine for
    // y.
    auto at = [&](double r, double a) { return QPointF(c.x() + r * std::sin(a), c.y() - r * std::cos(a)); };
    auto arc = [](double r, double sweep, bool clockwise) {
        return QStringLiteral(" A ") + num(r) + QLatin1Char(' ') + num(r) + QStringLiteral(" 0 ") +
               (sweep > std::numbers::pi ? QStringLiteral("1 ") : QStringLiteral("0 ")) +
               (clockwise ? QStringLiteral("1 ") : QStringLiteral("0 "));
    };
    // SVG omits an arc whose two ends coincide, so a full turn cannot be drawn as the single arc
    // used below. The tolerance absorbs rounding in the sweep.
    if (s.sweep >= kTau - 1e-9) {
        // A whole ring: two half circles on each edge, the inner one drawn back as a hole.
        QString out = QStringLiteral("M ") + pt(at(s.outer, 0)) + arc(s.outer, std::numbers::pi, true) +
                      pt(at(s.outer, std::numbers::pi)) + arc(s.outer, std::numbers::pi, true) + pt(at(s.outer, 0)) +
                      QStringLiteral(" Z");
        if (s.inner > 0)
            out += QStringLiteral(" M ") + pt(at(s.inner, 0)) + arc(s.inner, std::numbers::pi, false) +
                   pt(at(s.inner, std::numbers::pi)) + arc(s.inner, std::numbers::pi, false) + pt(at(s.inner, 0)) +
                   QStringLiteral(" Z");
        return out;
    }
    const double o0 = s.start + s.outerTrim, o1 = s.start + s.sweep - s.outerTrim;
    const double i0 = s.start + s.innerTrim, i1 = s.start + s.sweep - s.innerTrim;
    // The outline runs clockwise along the outer edge, crosses to the far end of the inner edge
    // and returns counterclockwise, so closing it draws the starting side.
    QString out = QStringLiteral("M ") + pt(at(s.outer, o0)) + arc(s.outer, o1 - o0, true) + pt(at(s.outer, o1));
    if (s.inner > 0)
        out += QStringLiteral(" L ") + pt(at(s.inner, i1)) + arc(s.inner, i1 - i0, false) + pt(at(s.inner, i0));
    else
        out += QStringLiteral(" L ") + pt(c);
    return out + QStringLiteral(" Z");
}

int hitBar(const std::vector<Bar>& bars, const Box& box, QPointF p) {
    if (p.y() < box.top || p.y() > box.bottom()) return -1;
    // The right edge is excluded, so where bars touch the point belongs to the right one.
    for (size_t i = 0; i < bars.size(); ++i)
        if (p.x() >= bars[i].rect.left() && p.x() < bars[i].rect.right()) return int(i);
    return -1;
}

int hitSlice(const std::vector<Slice>& slices, QPointF c, QPointF p) {
    const double dx = p.x() - c.x(), dy = p.y() - c.y();
    const double d = std::hypot(dx, dy);
    // The swapped arguments measure clockwise from the top, as slicePath() does. A point straight
    // left of the centre gives minus a quarter turn, which the next line shifts to three quarters.
    double a = std::atan2(dx, -dy);
    if (a < 0) a += kTau;
    for (const Slice& s : slices) {
        // Summed sweeps can end slightly short of a full turn, so the last slice also takes what
        // remains.
        const bool last = &s == &slices.back();
        // The nominal angles are compared, so a point in the gap still hits a slice; the distance
        // then decides between the ring and a miss.
        if (a >= s.start && (a < s.start + s.sweep || (last && a <= kTau)))
            return d >= s.inner && d <= s.outer ? s.index : -1;
    }
    return -1;
}

int nearestByX(const QList<QPointF>& points, double x) {
    int best = -1;
    double distance = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const double d = std::abs(points[i].x() - x);
        // The strict comparison gives a tie to the earlier point.
        if (best < 0 || d < distance) {
            best = int(i);
            distance = d;
        }
    }
    return best;
}

std::vector<double> lerp(const std::vector<double>& from, const std::vector<double>& to, double t) {
    t = std::clamp(t, 0.0, 1.0);
    std::vector<double> out(to.size());
    for (size_t i = 0; i < to.size(); ++i) {
        // From {10} to {20, 30} at 0.5 the result is {15, 20}, since the second value also starts
        // at 10. Values that exist only in the old list are dropped at once.
        const double a = i < from.size() ? from[i] : from.empty() ? 0.0 : from.back();
        out[i] = a + (to[i] - a) * t;
    }
    return out;
}

QString tooltipText(double value, bool hidden, const std::function<QString(double)>& text) {
    // The formatter is not called while amounts are hidden.
    return hidden ? hiddenValue : text(value);
}

} // namespace elmaro::chart
