import QtQuick
import Elmaro

// This month's cumulative spending against the average of the three months before: the average as a
// dashed curve to the month's last day, this month as a stepped, filled line ending today; dashed grid
// lines every third of the top, day labels at 1, every 7 and the last. Value labels and the tooltip hide
// with the amounts. `spec` holds what the view model computed.
LineChart {
    id: chart
    objectName: "trendChart"
    property var spec: ({})
    readonly property color muted: Theme.surfaceVariantInk
    minX: spec.minX || 1
    maxX: spec.maxX || 1
    minY: 0
    maxY: spec.maxY || 1.15
    gridStep: spec.gridStep || (maxY / 3)
    dashedGrid: true
    gridColor: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.5)
    xLabels: spec.bottom || []
    hidden: !!spec.hidden
    leftAxis: 40
    bottomAxis: 20
    duration: 600
    series: [
        { xs: spec.average ? spec.average.xs : [], ys: spec.average ? spec.average.ys : [], style: "curve",
          color: Qt.rgba(muted.r, muted.g, muted.b, 0.6), width: 2, dash: [5, 5], tooltip: true },
        { xs: spec.actual ? spec.actual.xs : [], ys: spec.actual ? spec.actual.ys : [], style: "step",
          color: AppColors.red, width: 2.5, fill: true,
          fillColor: Qt.rgba(AppColors.red.r, AppColors.red.g, AppColors.red.b, 0.12), tooltip: true }
    ]
}
