/*
 * Reads the specs that QML passes as variant maps into the plain types of the chart geometry,
 * calls the geometry functions and packs their answers back into maps and lists. Nothing is kept
 * between calls. A hit test therefore rebuilds its bars or slices from the spec, through the same
 * helper as the drawing call, and matches what is on screen when it gets the same spec, animation
 * progress included. Keys missing from a spec fall back to defaults in the readers below.
 */
#include "features/charts/chart_qml.h"

#include "core/utils/fmt.h"
#include "features/charts/chart_geometry.h"

#include <cmath>

namespace elmaro {

using namespace chart;

namespace {

// An entry that is no number becomes 0 instead of being dropped, so later entries keep their
// index. A missing list gives an empty vector.
std::vector<double> numbers(const QVariant& list) {
    std::vector<double> out;
    for (const QVariant& v : list.toList()) out.push_back(v.toDouble());
    return out;
}

QVariantMap point(QPointF p) { return {{QStringLiteral("x"), p.x()}, {QStringLiteral("y"), p.y()}}; }

// The fallback covers a missing key, not a bad value: with a fallback of 1, an absent "t" reads as
// 1 but the text "abc" reads as 0.
double number(const QVariantMap& spec, const char* key, double fallback = 0) {
    const QVariant v = spec.value(QLatin1String(key));
    return v.isValid() ? v.toDouble() : fallback;
}

// Measures left out count as 0, so a chart without axes can give just its width and height.
Box boxOf(const QVariantMap& spec) {
    return Box::inside(number(spec, "width"), number(spec, "height"), number(spec, "leftAxis"),
                       number(spec, "bottomAxis"), number(spec, "top"));
}

QVariantMap boxValue(const Box& b) {
    return {{QStringLiteral("left"), b.left}, {QStringLiteral("top"), b.top}, {QStringLiteral("width"), b.width},
            {QStringLiteral("height"), b.height}};
}

QString compact(double v) { return Fmt::compact(v); }

// The grid lines and the left axis's labels of a value axis.
void addAxis(QVariantMap& out, const Scale& scale, const QVariantMap& spec) {
    // Without "gridStep" the step is a quarter of the range: an axis from 0 to 200 gets a step of
    // 50.
    const auto grid = gridValues(scale.minY, scale.maxY, number(spec, "gridStep", (scale.maxY - scale.minY) / 4));
    QVariantList lines, labels;
    for (double v : grid) lines << scale.y(v);
    // Labels are made from the same grid values as the lines, so the two agree on where a value
    // lies.
    for (const Label& l : valueLabels(scale, grid, compact, spec.value(QStringLiteral("hidden")).toBool()))
        labels << QVariantMap{{QStringLiteral("y"), l.at}, {QStringLiteral("text"), l.text}};
    out.insert(QStringLiteral("box"), boxValue(scale.box));
    out.insert(QStringLiteral("grid"), lines);
    out.insert(QStringLiteral("valueLabels"), labels);
}

// The value axis of bars starts at 0: "minY" in a spec is not read here, nor are "minX" and
// "maxX".
Scale barScale(const QVariantMap& spec) {
    Scale s;
    s.minX = 0;
    s.maxX = 1;
    s.minY = 0;
    s.maxY = number(spec, "maxY", 1);
    s.box = boxOf(spec);
    return s;
}

// bars() and hitBar() both get their rectangles here, so the default bar width and gap hold for
// drawing and pointer alike.
std::vector<Bar> barsOf(const QVariantMap& spec, const Scale& scale) {
    const double t = number(spec, "t", 1);
    std::vector<std::vector<double>> groups;
    for (const QVariant& g : spec.value(QStringLiteral("groups")).toList()) {
        const QVariantMap m = g.toMap();
        const QVariant from = m.value(QStringLiteral("from"));
        const auto to = numbers(m.value(QStringLiteral("values")));
        // A group without "from" shows its final values whatever t is, so new groups need no
        // starting values.
        groups.push_back(from.isValid() ? lerp(numbers(from), to, t) : to);
    }
    return groupedBars(scale, groups, number(spec, "barWidth", 12), number(spec, "gap", 3));
}

// Shared by donut() and hitSlice(). Unlike the bars, the gap defaults to 0 here.
std::vector<Slice> slicesOf(const QVariantMap& spec) {
    const QVariant from = spec.value(QStringLiteral("from"));
    const auto to = numbers(spec.value(QStringLiteral("values")));
    const auto values = from.isValid() ? lerp(numbers(from), to, number(spec, "t", 1)) : to;
    return donutSlices(values, numbers(spec.value(QStringLiteral("thickness"))), number(spec, "hole"),
                       number(spec, "gap"));
}

// The middle of the whole item, since a donut has no axes to leave room for.
QPointF centreOf(const QVariantMap& spec) { return {number(spec, "width") / 2, number(spec, "height") / 2}; }

} // namespace

QVariantMap ChartQml::line(const QVariantMap& spec) const {
    Scale scale;
    scale.minX = number(spec, "minX");
    scale.maxX = number(spec, "maxX", 1);
    scale.minY = number(spec, "minY");
    scale.maxY = number(spec, "maxY", 1);
    scale.box = boxOf(spec);
    QVariantMap out;
    addAxis(out, scale, spec);

    QVariantList bottom;
    for (const QVariant& b : spec.value(QStringLiteral("bottom")).toList()) {
        const QVariantMap m = b.toMap();
        // Only x is turned into pixels; the text is handed through unchanged.
        bottom << QVariantMap{{QStringLiteral("x"), scale.x(m.value(QStringLiteral("x")).toDouble())},
                              {QStringLiteral("text"), m.value(QStringLiteral("text"))}};
    }
    out.insert(QStringLiteral("bottomLabels"), bottom);

    const double t = number(spec, "t", 1);
    QVariantList series;
    for (const QVariant& entry : spec.value(QStringLiteral("series")).toList()) {
        const QVariantMap m = entry.toMap();
        const auto xs = numbers(m.value(QStringLiteral("xs")));
        const auto to = numbers(m.value(QStringLiteral("ys")));
        const QVariant from = m.value(QStringLiteral("from"));
        const auto ys = from.isValid() ? lerp(numbers(from), to, t) : to;
        std::vector<QPointF> values;
        // The shorter list sets the number of points: five xs with three ys give three.
        for (size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) values.emplace_back(xs[i], ys[i]);
        const QList<QPointF> px = mapPoints(scale, values);
        const QString style = m.value(QStringLiteral("style")).toString();
        const bool curved = style == QLatin1String("curve");
        // Steps change the drawn outline alone. The "points" below come from px, so their indexes
        // still match the data.
        const QList<QPointF> drawn = style == QLatin1String("step") ? steps(px) : px;
        QVariantList points, shownValues;
        for (qsizetype i = 0; i < px.size(); ++i) {
            points << point(px[i]);
            shownValues << values[size_t(i)].y();
        }
        // The area closes at zero, or at the axis's lower end when that lies above zero: minY -50
        // gives a base at 0, minY 20 a base at 20.
        series << QVariantMap{
            {QStringLiteral("line"), curved ? curvePath(drawn) : polylinePath(drawn)},
            {QStringLiteral("area"), m.value(QStringLiteral("fill")).toBool()
                                         ? areaPath(drawn, scale.y(std::max(scale.minY, 0.0)), curved)
                                         : QString()},
            {QStringLiteral("points"), points},
            {QStringLiteral("values"), QVariant(to.empty() ? QVariantList() : [&] {
                 // These are the values the change ends at, not the blend drawn at t.
                 QVariantList l;
                 for (double v : to) l << v;
                 return l;
             }())}};
    }
    out.insert(QStringLiteral("series"), series);
    return out;
}

// Meant for the "points" of one series from line(); the index returned then also fits that series'
// "values".
int ChartQml::nearest(const QVariantList& points, double x) const {
    QList<QPointF> px;
    for (const QVariant& p : points) {
        const QVariantMap m = p.toMap();
        px << QPointF(m.value(QStringLiteral("x")).toDouble(), m.value(QStringLiteral("y")).toDouble());
    }
    return nearestByX(px, x);
}

QVariantMap ChartQml::bars(const QVariantMap& spec) const {
    const Scale scale = barScale(spec);
    QVariantMap out;
    addAxis(out, scale, spec);
    const QVariantList groups = spec.value(QStringLiteral("groups")).toList();
    // The default -1 equals no group index, so no label is bold.
    const int highlight = spec.value(QStringLiteral("highlight"), -1).toInt();
    // The loop below reads one centre for each group, so the count passed here has to be that of
    // the groups.
    const auto centres = groupCentres(scale.box, int(groups.size()));
    QVariantList labels;
    for (qsizetype g = 0; g < groups.size(); ++g)
        labels << QVariantMap{{QStringLiteral("x"), centres[size_t(g)]},
                              {QStringLiteral("text"), groups[g].toMap().value(QStringLiteral("label"))},
                              {QStringLiteral("bold"), g == highlight}};
    out.insert(QStringLiteral("bottomLabels"), labels);
    QVariantList bars;
    const double radius = number(spec, "radius", 4);
    for (const Bar& b : barsOf(spec, scale))
        bars << QVariantMap{{QStringLiteral("path"), roundedTopPath(b.rect, radius)},
                            {QStringLiteral("group"), b.group},
                            {QStringLiteral("series"), b.series},
                            {QStringLiteral("value"), b.value},
                            {QStringLiteral("top"), b.rect.top()},
                            {QStringLiteral("centre"), b.rect.center().x()}};
    out.insert(QStringLiteral("bars"), bars);
    return out;
}

int ChartQml::hitBar(const QVariantMap& spec, double x, double y) const {
    const Scale scale = barScale(spec);
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // geometry function.
    return chart::hitBar(barsOf(spec, scale), scale.box, {x, y});
}

QVariantMap ChartQml::donut(const QVariantMap& spec) const {
    const QPointF c = centreOf(spec);
    QVariantList slices;
    for (const Slice& s : slicesOf(spec)) {
        // Angles are in radians, clockwise from twelve o'clock, with y growing downwards: mid 0
        // gives the point straight above the centre, mid π/2 the one to its right. With radii 40
        // and 60, r is 50, halfway through the ring.
        const double mid = s.start + s.sweep / 2, r = (s.inner + s.outer) / 2;
        slices << QVariantMap{{QStringLiteral("path"), slicePath(s, c)},
                              {QStringLiteral("index"), s.index},
                              {QStringLiteral("middle"), point({c.x() + r * std::sin(mid), c.y() - r * std::cos(mid)})}};
    }
    return {{QStringLiteral("centre"), point(c)}, {QStringLiteral("slices"), slices}};
}

int ChartQml::hitSlice(const QVariantMap& spec, double x, double y) const {
    return chart::hitSlice(slicesOf(spec), centreOf(spec), {x, y});
}

QList<double> ChartQml::dash(double on, double off, double width) const { return dashPattern(on, off, width); }

// Uses the same formatter as the axis labels, so a value reads alike in both places.
QString ChartQml::tooltip(double value, bool hidden) const { return tooltipText(value, hidden, compact); }

} // namespace elmaro
