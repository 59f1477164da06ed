// The charts' geometry in pixels: the mapping over fixed ranges, the monotone curve (between its
// neighbours' values, flat runs flat), steps, areas closed on the baseline, dash lengths, label positions,
// bar widths, gaps and corners, donut arcs filling the circle less the gaps, and the hit tests.

#include "features/charts/chart_geometry.h"
#include "features/charts/chart_qml.h"

#include <QTest>
#include <cmath>
#include <numbers>
#include <numeric>

using namespace elmaro;
using namespace elmaro::chart;

namespace {
// A full turn in radians. The slices' sweeps must add up to it, and a sweep divided by it is the
// slice's share of the total.
constexpr double kTau = 2 * std::numbers::pi;

// 300 x 200 with a 44 px left axis, a 22 px bottom axis and 8 px above: the plot is 256 x 170 from (44, 8).
Scale scaleOf(double minX, double maxX, double minY, double maxY) {
    // With these margins x runs from pixel 44 to 300, and y from 178 at minY up to 8 at maxY,
    // since pixels grow downwards. The 44, 178, 300 and 8 expected further down come from here.
    return {minX, maxX, minY, maxY, Box::inside(300, 200, 44, 22, 8)};
}

// One coordinate of a cubic at t, so a point on the curve takes one call for x and one for y. It
// gives a at t = 0 and d at t = 1; b and c are the control values.
double bezier(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// The values are used as pixels unscaled, 10 apart in x, so x always rises from one point to the
// next.
QList<QPointF> pointsOf(const QList<double>& ys) {
    QList<QPointF> out;
    for (qsizetype i = 0; i < ys.size(); ++i) out << QPointF(10.0 * double(i), ys[i]);
    return out;
}
} // namespace


// Qt Test runs each private slot as a test. A slot ending in _data only fills the table for the
// test of the same name, which then runs once per row and reads its columns with QFETCH by name
// and type.
class TestChartGeometry : public QObject {
    Q_OBJECT
private slots:
    void mapping_data();
    void mapping();
    void curveStaysBetweenNeighbours_data();
    void curveStaysBetweenNeighbours();
    void stepsAndAreas();
    void dashes_data();
    void dashes();
    void labels();
    void hiddenAmounts();
    void bars_data();
    void bars();
    void donutFillsTheCircleLessTheGaps_data();
    void donutFillsTheCircleLessTheGaps();
    void sliceHits_data();
    void sliceHits();
    void barHits();
    void animation();
};

void TestChartGeometry::mapping_data() {
    QTest::addColumn<double>("minX");
    QTest::addColumn<double>("maxX");
    QTest::addColumn<double>("minY");
    QTest::addColumn<double>("maxY");
    QTest::addColumn<QPointF>("value");
    QTest::addColumn<QPointF>("pixel");
    QTest::newRow("origin at bottom left") << 1.0 << 31.0 << 0.0 << 100.0 << QPointF(1, 0) << QPointF(44, 178);
    QTest::newRow("top right") << 1.0 << 31.0 << 0.0 << 100.0 << QPointF(31, 100) << QPointF(300, 8);
    // Day 16 is 15/30 of the way, so x = 44 + 128 = 172; 50 of 100 gives y = 178 - 85 = 93.
    QTest::newRow("middle") << 1.0 << 31.0 << 0.0 << 100.0 << QPointF(16, 50) << QPointF(172, 93);
    // The line simply carries on: x = 44 + 2 * 256 = 556 and y = 178 - 2 * 170 = -162.
    QTest::newRow("beyond the range is not clamped") << 0.0 << 1.0 << 0.0 << 1.0 << QPointF(2, 2) << QPointF(556, -162);
    // A range of no width would divide by zero, so a single day is expected at the plot's middle,
    // 44 + 128 = 172, with y mapped as usual.
    QTest::newRow("no width: the centre") << 1.0 << 1.0 << 0.0 << 1.0 << QPointF(1, 1) << QPointF(172, 8);
    QTest::newRow("no height: the bottom") << 0.0 << 1.0 << 5.0 << 5.0 << QPointF(0, 5) << QPointF(44, 178);
}

void TestChartGeometry::mapping() {
    QFETCH(double, minX);
    QFETCH(double, maxX);
    QFETCH(double, minY);
    QFETCH(double, maxY);
    QFETCH(QPointF, value);
    QFETCH(QPointF, pixel);
    const QPointF got = scaleOf(minX, maxX, minY, maxY).map(value.x(), value.y());
    QCOMPARE(got.x(), pixel.x());
    QCOMPARE(got.y(), pixel.y());
}

// Each row is a shape where a plain smooth curve tends to overshoot: sudden changes of slope,
// level runs, turning points, and two points with no further neighbours to take a slope from.
void TestChartGeometry::curveStaysBetweenNeighbours_data() {
    QTest::addColumn<QList<double>>("ys");
    QTest::newRow("rising") << QList<double>{0, 5, 6, 20, 21};
    QTest::newRow("a flat run") << QList<double>{0, 10, 10, 10, 30};
    QTest::newRow("peak and valley") << QList<double>{0, 40, 5, 38, 0};
    QTest::newRow("steep then flat") << QList<double>{0, 100, 100.5, 101, 101};
    QTest::newRow("two points") << QList<double>{3, 9};
    QTest::newRow("falling at the ends") << QList<double>{50, 10, 9, 8, 0};
}

void TestChartGeometry::curveStaysBetweenNeighbours() {
    QFETCH(QList<double>, ys);
    const QList<QPointF> p = pointsOf(ys);
    const auto pieces = monotoneCubic(p);
    // One piece per pair of neighbours. The loop reads p[i + 1], so this count also keeps that
    // index in range.
    QCOMPARE(qsizetype(pieces.size()), p.size() - 1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const QPointF a = p[qsizetype(i)], b = p[qsizetype(i + 1)];
        const Cubic& c = pieces[i];
        // A piece holds its two control points and its end; its start is the previous point, which
        // is why a is taken from p.
        QCOMPARE(c.end, b);
        const double lo = std::min(a.y(), b.y()), hi = std::max(a.y(), b.y());
        // 21 samples from t = 0 to 1, both ends included. The 1e-9 allows for rounding where the
        // curve touches a neighbour's value.
        for (int k = 0; k <= 20; ++k) {
            const double t = k / 20.0;
            const double y = bezier(a.y(), c.c1.y(), c.c2.y(), b.y(), t);
            const double x = bezier(a.x(), c.c1.x(), c.c2.x(), b.x(), t);
            QVERIFY2(y >= lo - 1e-9 && y <= hi + 1e-9, qPrintable(QStringLiteral("piece %1 at %2: %3").arg(i).arg(t).arg(y)));
            QVERIFY(x >= a.x() - 1e-9 && x <= b.x() + 1e-9);
        }
        // Between equal values both control points must lie on that value, which makes the whole
        // piece level rather than merely close to it.
        if (a.y() == b.y()) {
            QCOMPARE(c.c1.y(), a.y());
            QCOMPARE(c.c2.y(), a.y());
        }
    }
}

void TestChartGeometry::stepsAndAreas() {
    const QList<QPointF> p{{0, 10}, {10, 4}, {20, 4}, {30, 0}};
    // Each point after the first adds two: a corner at the new x with the old y, then the point
    // itself, so 4 points give 1 + 2 * 3 = 7. Where the value does not change, as at x = 20, the
    // two coincide and both are kept.
    QCOMPARE(steps(p), (QList<QPointF>{{0, 10}, {10, 10}, {10, 4}, {20, 4}, {20, 4}, {30, 4}, {30, 0}}));
    QCOMPARE(steps({}), QList<QPointF>());

    // Numbers are written with two decimals, so the path strings can be compared exactly.
    QCOMPARE(polylinePath({{1, 2}, {3, 4.5}}), QStringLiteral("M 1.00 2.00 L 3.00 4.50"));
    // The area runs along the line, then down to the baseline under the last point, back under the first.
    QCOMPARE(areaPath({{1, 2}, {3, 4.5}}, 50, false),
             QStringLiteral("M 1.00 2.00 L 3.00 4.50 L 3.00 50.00 L 1.00 50.00 Z"));
    // Only the ends and the number of curve pieces are checked, 3 for 4 points; where the control
    // points may lie is covered by the curve test.
    const QString curved = areaPath(p, 178, true);
    QVERIFY(curved.startsWith(QStringLiteral("M 0.00 10.00 C ")));
    QVERIFY(curved.endsWith(QStringLiteral(" L 30.00 178.00 L 0.00 178.00 Z")));
    QCOMPARE(curved.count(QStringLiteral(" C ")), 3);
    // Without points there is no first or last x to close the area under, so the path is empty.
    QCOMPARE(areaPath({}, 10, true), QString());
}

void TestChartGeometry::dashes_data() {
    QTest::addColumn<double>("on");
    QTest::addColumn<double>("off");
    QTest::addColumn<double>("width");
    QTest::addColumn<QList<double>>("pattern");
    QTest::newRow("pace 4/4 at 1.5") << 4.0 << 4.0 << 1.5 << QList<double>{4 / 1.5, 4 / 1.5};
    // Dash lengths are given in multiples of the line width, as Qt's strokes expect: 6 px on a 1.5
    // px line is 4, and 4 px is about 2.67.
    QTest::newRow("limit 6/4 at 1.5") << 6.0 << 4.0 << 1.5 << QList<double>{4.0, 4 / 1.5};
    QTest::newRow("average 5/5 at 2") << 5.0 << 5.0 << 2.0 << QList<double>{2.5, 2.5};
    QTest::newRow("grid 4/4 at 1") << 4.0 << 4.0 << 1.0 << QList<double>{4, 4};
}

void TestChartGeometry::dashes() {
    QFETCH(double, on);
    QFETCH(double, off);
    QFETCH(double, width);
    QFETCH(QList<double>, pattern);
    const QList<double> got = dashPattern(on, off, width);
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0], pattern[0]);
    QCOMPARE(got[1], pattern[1]);
    // Drawn, the pattern's lengths are the pixels asked for.
    QCOMPARE(got[0] * width, on);
    QCOMPARE(got[1] * width, off);
}

void TestChartGeometry::labels() {
    // A month at ceil(31 / 4) = 8 days: labels on days 1, 9, 17 and 25, none on 31.
    const Scale month = scaleOf(1, 31, 0, 100);
    const auto days = bottomLabels(month, 8, false, [](double v) { return QString::number(v); });
    QStringList texts;
    for (const Label& l : days) texts << l.text;
    QCOMPARE(texts, QStringList({"1", "9", "17", "25"}));
    QCOMPARE(days[0].at, 44.0);
    // Day 9 lies 8 of the 30 days along the 256 px, at about 112.27.
    QCOMPARE(days[1].at, 44 + 8 * 256 / 30.0);
    // The trend chart's: the first day, every 7 after, and the last.
    const auto trend = bottomLabels(month, 7, true, [](double v) { return QString::number(v); });
    texts.clear();
    for (const Label& l : trend) texts << l.text;
    QCOMPARE(texts, QStringList({"1", "8", "15", "22", "29", "31"}));
    // The extra last label sits at its own day's pixel, the right edge, not a full step after day
    // 29.
    QCOMPARE(trend.back().at, 300.0);
    // A last day that falls on the step is not repeated.
    QCOMPARE(bottomLabels(scaleOf(1, 29, 0, 1), 7, true, [](double) { return QString(); }).size(), size_t(5));

    // Grid lines every top / 3 from 0 to the top, labels at their pixels.
    const auto grid = gridValues(0, 1.15, 1.15 / 3);
    QCOMPARE(grid.size(), size_t(4));
    QCOMPARE(grid.back(), 1.15);
    const auto values = valueLabels(scaleOf(0, 1, 0, 1.15), grid, [](double v) { return QString::number(v, 'f', 2); }, false);
    QCOMPARE(values.front().at, 178.0);
    QCOMPARE(values.back().at, 8.0);
    QCOMPARE(values.back().text, QStringLiteral("1.15"));
    // A step of 0 would never reach the top, so it yields no lines.
    QVERIFY(gridValues(0, 1, 0).empty());

    // Bars' labels sit at the centres of equal slots.
    const auto centres = groupCentres(Box::inside(300, 200, 42, 22), 6);
    QCOMPARE(centres.size(), size_t(6));
    QCOMPARE(centres[0], 42 + 258 / 12.0);
    QCOMPARE(centres[5], 300 - 258 / 12.0);
}

void TestChartGeometry::hiddenAmounts() {
    const Scale s = scaleOf(1, 31, 0, 100);
    auto text = [](double v) { return QString::number(v); };
    QVERIFY(valueLabels(s, {0, 50, 100}, text, true).empty());
    QCOMPARE(valueLabels(s, {0, 50, 100}, text, false).size(), size_t(3));
    // A four-digit amount gives six dots, so the number of dots does not follow the number of
    // digits.
    QCOMPARE(tooltipText(1234, true, text), QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022"));
    QCOMPARE(tooltipText(1234, false, text), QStringLiteral("1234"));

    // Through the QML face: no value labels, dotted tooltips, the day labels kept.
    ChartQml qml;
    const QVariantMap spec{{"width", 300}, {"height", 200}, {"leftAxis", 44}, {"bottomAxis", 22}, {"minX", 1},
                           {"maxX", 31}, {"maxY", 100}, {"gridStep", 25}, {"hidden", true},
                           {"bottom", QVariantList{QVariantMap{{"x", 1}, {"text", "1 Mar"}}}}};
    const QVariantMap hidden = qml.line(spec);
    QVERIFY(hidden.value("valueLabels").toList().isEmpty());
    // Hiding amounts keeps the grid: a step of 25 up to 100 gives lines at 0, 25, 50, 75 and 100.
    QCOMPARE(hidden.value("grid").toList().size(), 5);
    QCOMPARE(hidden.value("bottomLabels").toList().first().toMap().value("text").toString(), QStringLiteral("1 Mar"));
    QCOMPARE(qml.tooltip(12500, true), chart::hiddenValue);
    QCOMPARE(qml.tooltip(12500, false), QStringLiteral("12.5K"));
    // The same spec with one key changed, so the five labels can only come from the flag.
    QVariantMap shown = spec;
    shown.insert("hidden", false);
    QCOMPARE(qml.line(shown).value("valueLabels").toList().size(), 5);
}

// Both widths leave room between the pairs: 12 + 3 + 12 = 27 px in a 43 px slot, and 7 + 3 + 7 =
// 17 px in a 21.5 px one.
void TestChartGeometry::bars_data() {
    QTest::addColumn<int>("groups");
    QTest::addColumn<double>("barWidth");
    QTest::newRow("six months, 12 px") << 6 << 12.0;
    QTest::newRow("twelve months, 7 px") << 12 << 7.0;
}

void TestChartGeometry::bars() {
    QFETCH(int, groups);
    QFETCH(double, barWidth);
    Scale s{0, 1, 0, 200, Box::inside(300, 190, 42, 22)};
    std::vector<std::vector<double>> values;
    // The first series differs from group to group, the second is 50 throughout.
    for (int g = 0; g < groups; ++g) values.push_back({100.0 + g, 50.0});
    // The bars come back as one flat list, group after group with the series in order inside each,
    // so a bar stands at group * 2 + series.
    const auto bars = groupedBars(s, values, barWidth, 3);
    QCOMPARE(bars.size(), size_t(groups * 2));
    const auto centres = groupCentres(s.box, groups);
    for (int g = 0; g < groups; ++g) {
        const Bar& income = bars[size_t(g * 2)];
        const Bar& expense = bars[size_t(g * 2 + 1)];
        QCOMPARE(income.rect.width(), barWidth);
        QCOMPARE(expense.rect.left() - income.rect.right(), 3.0);
        // The pair is centred on its slot and stands on the baseline.
        QCOMPARE((income.rect.left() + expense.rect.right()) / 2, centres[size_t(g)]);
        QCOMPARE(income.rect.bottom(), s.y(0));
        QCOMPARE(expense.rect.top(), s.y(50));
        QCOMPARE(income.group, g);
        QCOMPARE(expense.series, 1);
    }
    // Rounded top corners by 4, square bottom.
    const QRectF r(10, 20, 12, 40);
    // The path starts at the bottom left, goes up to 4 px below the top (24), turns two quarter
    // arcs and comes down on the right; Z closes it along the baseline.
    QCOMPARE(roundedTopPath(r, 4), QStringLiteral("M 10.00 60.00 L 10.00 24.00 A 4.00 4.00 0 0 1 14.00 20.00 L 18.00 20.00 "
                                                  "A 4.00 4.00 0 0 1 22.00 24.00 L 22.00 60.00 Z"));
    // A bar lower than its radius rounds by its height; a bar of no height is flat.
    QVERIFY(roundedTopPath(QRectF(0, 0, 12, 2), 4).contains(QStringLiteral("A 2.00 2.00")));
    QVERIFY(!roundedTopPath(QRectF(0, 10, 12, 0), 4).contains(QLatin1Char('A')));
}

void TestChartGeometry::donutFillsTheCircleLessTheGaps_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("slices");
    QTest::newRow("three") << QList<double>{50, 30, 20} << 3;
    // The slices left keep the places of their values: the second one has index 2, not 1.
    QTest::newRow("a zero is left out") << QList<double>{10, 0, 10} << 2;
    QTest::newRow("one whole ring") << QList<double>{7} << 1;
    QTest::newRow("nothing") << QList<double>{0, 0} << 0;
}

void TestChartGeometry::donutFillsTheCircleLessTheGaps() {
    QFETCH(QList<double>, values);
    QFETCH(int, slices);
    std::vector<double> v(values.begin(), values.end());
    std::vector<double> thick(v.size(), 32.0);
    if (!thick.empty()) thick[0] = 40; // the selected slice
    const auto arcs = donutSlices(v, thick, 62, 2);
    QCOMPARE(int(arcs.size()), slices);
    // With nothing to draw there is no first slice for the checks below to read.
    if (arcs.empty()) return;
    double nominal = 0, outerDrawn = 0, outerGaps = 0;
    for (const Slice& s : arcs) {
        nominal += s.sweep;
        // A sweep is the slice's full share, gaps included; what is drawn is shorter by the trim
        // at each end.
        outerDrawn += s.sweep - 2 * s.outerTrim;
        QCOMPARE(s.inner, 62.0);
        // The thickness is looked up by s.index, the place in the values, because a skipped zero
        // shifts the places in arcs.
        QCOMPARE(s.outer, 62 + thick[size_t(s.index)]);
        // Each end gives up half the gap, in pixels, at both edges.
        if (slices > 1) {
            // Trims are angles, and angle times radius is a length: half of the 2 px gap is 1 px.
            // The inner edge has the smaller radius and so needs the larger angle, 1/62 against
            // 1/102 for the selected slice.
            QCOMPARE(s.outerTrim * s.outer, 1.0);
            QCOMPARE(s.innerTrim * s.inner, 1.0);
            outerGaps += 2 * s.outerTrim;
        } else {
            // A whole ring has no neighbour to be parted from, so it is not cut.
            QCOMPARE(s.outerTrim, 0.0);
        }
    }
    QCOMPARE(nominal, kTau);
    QCOMPARE(outerDrawn + outerGaps, kTau);
    QCOMPARE(arcs.front().start, 0.0);
    // For 50, 30 and 20 the first slice takes 50/100, half the turn.
    QCOMPARE(arcs.front().sweep / kTau, v[size_t(arcs.front().index)] / std::accumulate(v.begin(), v.end(), 0.0));
    const QString path = slicePath(arcs.front(), {105, 105});
    QVERIFY(path.startsWith(QLatin1String("M ")) && path.endsWith(QLatin1String(" Z")));
}

void TestChartGeometry::sliceHits_data() {
    // Halves and quarters of a donut of hole 62 centred at (100, 100): slice 0 takes 0 to pi, slice 1
    // (of no value) is left out, slice 2 pi to 3/2 pi, slice 3 the rest; thickness 40 for slice 0, 32 else.
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("slice");
    // Angles start at 12 o'clock and grow clockwise, so the right-hand side lies at a quarter
    // turn, within slice 0. An edge between two slices belongs to the one that starts there.
    QTest::newRow("right, in the ring") << QPointF(100 + 80, 100) << 0;
    QTest::newRow("12 o'clock edge belongs to the first") << QPointF(100, 100 - 80) << 0;
    QTest::newRow("6 o'clock edge belongs to the next") << QPointF(100, 100 + 80) << 2;
    QTest::newRow("9 o'clock edge") << QPointF(100 - 80, 100) << 3;
    QTest::newRow("just before 12 o'clock") << QPointF(99.9, 100 - 80) << 3;
    QTest::newRow("in the hole") << QPointF(100 + 30, 100) << -1;
    // The hole's edge itself counts as part of the ring.
    QTest::newRow("on the hole's edge") << QPointF(100 + 62, 100) << 0;
    // Slice 0 reaches 62 + 40 = 102, so 103 is just outside.
    QTest::newRow("outside the selected ring") << QPointF(100 + 103, 100) << -1;
    QTest::newRow("inside the thick one, beyond a thin one's reach") << QPointF(100 + 100, 100) << 0;
    // The point is a little below 9 o'clock and thus in slice 2, which ends at 62 + 32 = 94; the
    // distance is about 100.
    QTest::newRow("beyond a thin slice") << QPointF(100 - 100, 100 + 1) << -1;
    QTest::newRow("centre") << QPointF(100, 100) << -1;
}

void TestChartGeometry::sliceHits() {
    QFETCH(QPointF, point);
    QFETCH(int, slice);
    const auto arcs = donutSlices({50, 0, 25, 25}, {40, 32, 32, 32}, 62, 2);
    // The answer is the value's place in the input, not in arcs: slice 3 is expected although arcs
    // holds only three entries.
    QCOMPARE(hitSlice(arcs, {100, 100}, point), slice);
}

void TestChartGeometry::barHits() {
    Scale s{0, 1, 0, 100, Box::inside(300, 190, 42, 22)};
    // The second bar has the value 0 and no height, yet it must still answer to a touch on its
    // column.
    const auto bars = groupedBars(s, {{80, 0}, {10, 40}}, 12, 3);
    const Bar& first = bars[0];
    // A bar's whole column answers, so a low bar can be touched; its right edge belongs to the gap.
    QCOMPARE(hitBar(bars, s.box, {first.rect.left(), s.box.top}), 0);
    // The bottom of the plot still counts; 5 px lower, among the labels, nothing is hit.
    QCOMPARE(hitBar(bars, s.box, {first.rect.center().x(), s.box.bottom()}), 0);
    QCOMPARE(hitBar(bars, s.box, {first.rect.right(), 100}), -1);
    QCOMPARE(hitBar(bars, s.box, {bars[1].rect.center().x(), 100}), 1);
    // The hit is a place in the flat list: 3 is the second series of the second group.
    QCOMPARE(hitBar(bars, s.box, {bars[3].rect.center().x(), 100}), 3);
    QCOMPARE(hitBar(bars, s.box, {first.rect.center().x(), s.box.bottom() + 5}), -1);
    // A slot is 129 px wide and the pair in it 27, so 51 px stay free before the first bar.
    QCOMPARE(hitBar(bars, s.box, {s.box.left + 1, 100}), -1);
    // 14 is 4 away from the point at 10 and 6 away from the one at 20. Only x counts.
    QCOMPARE(nearestByX({{0, 0}, {10, 0}, {20, 0}}, 14), 1);
    QCOMPARE(nearestByX({}, 14), -1);
}

void TestChartGeometry::animation() {
    // The result has as many values as the target. The third has no start of its own and sets out
    // from the last one there is: 10 + (30 - 10) / 2 = 20.
    QCOMPARE(lerp({0, 10}, {10, 20, 30}, 0.5), (std::vector<double>{5, 15, 20}));
    // With no old values at all the start is 0, so a quarter of the way to 4 is 1.
    QCOMPARE(lerp({}, {4}, 0.25), (std::vector<double>{1}));
    // Progress beyond 1 stops at the target; carried on, it would give 8 - 2 * 4 = 0.
    QCOMPARE(lerp({8}, {4}, 2), (std::vector<double>{4}));
}

// Supplies main() for the test program. The .moc include has to follow the class, because Q_OBJECT
// stands in a .cpp file and its generated code needs the full definition.
QTEST_MAIN(TestChartGeometry)
#include "test_chart_geometry.moc"
