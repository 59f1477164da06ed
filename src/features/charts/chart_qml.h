#pragma once
// The chart kit's geometry for QML, as the singleton "Chart": each call takes a chart's values, its pixel
// size and the animation's progress, and returns the paths and label positions the kit's components
// stroke; hit tests and tooltip texts answer the pointer. Value labels are compact numbers; while amounts
// are hidden they are left out and tooltips read six dots.

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class ChartQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Chart)
    QML_SINGLETON

public:
    explicit ChartQml(QObject* parent = nullptr) : QObject(parent) {}

    // spec: width, height, leftAxis, bottomAxis, top, minX, maxX, minY, maxY, gridStep, hidden, t (0..1),
    // bottom ([{x, text}] in values), series ([{xs, ys, from (the ys before the change), style: "line",
    // "curve" or "step", fill}]). Returns {box, grid ([y]), valueLabels ([{y, text}]), bottomLabels
    // ([{x, text}]), series ([{line, area, points ([{x, y}]), values}])}.
    Q_INVOKABLE QVariantMap line(const QVariantMap& spec) const;
    // The index of the point nearest the pointer's x among pixel points [{x, y}], -1 for none.
    Q_INVOKABLE int nearest(const QVariantList& points, double x) const;

    // spec: width, height, leftAxis, bottomAxis, top, maxY, gridStep, hidden, t, barWidth, gap, radius,
    // highlight, groups ([{label, values, from}]). Returns {box, grid, valueLabels, bottomLabels
    // ([{x, text, bold}]), bars ([{path, group, series, value}])}.
    Q_INVOKABLE QVariantMap bars(const QVariantMap& spec) const;
    Q_INVOKABLE int hitBar(const QVariantMap& spec, double x, double y) const;

    // spec: width, height, hole, gap, t, values, from, thickness ([px per slice]). Returns {centre
    // ({x, y}), slices ([{path, index, middle ({x, y}) }])}.
    Q_INVOKABLE QVariantMap donut(const QVariantMap& spec) const;
    Q_INVOKABLE int hitSlice(const QVariantMap& spec, double x, double y) const;

    Q_INVOKABLE QList<double> dash(double on, double off, double width) const;
    // The compact number, or six dots while amounts are hidden.
    Q_INVOKABLE QString tooltip(double value, bool hidden) const;
};

} // namespace elmaro
