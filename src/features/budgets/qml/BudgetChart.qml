import QtQuick
import Elmaro

// A budget's spending chart: the even pace from nothing to the limit (dashed 4 on 4), the cumulative
// spending as a curve with the area below it in the budget's colour (stopping at today while the period
// runs), and the limit (dashed 6 on 4). `spec` holds the values the page's view model computed.
LineChart {
    id: chart
    property var spec: ({})
    readonly property color muted: Theme.surfaceVariantInk
    readonly property color tone: spec.color || AppColors.brand
    readonly property color limitRed: AppColors.red
    minX: spec.minX || 0
    maxX: spec.maxX || 1
    minY: spec.minY || 0
    maxY: spec.maxY || 1
    gridStep: spec.gridStep || 0.25
    xLabels: spec.bottom || []
    hidden: !!spec.hidden
    leftAxis: 44
    bottomAxis: 22
    duration: 150
    series: [
        { xs: spec.pace ? spec.pace.xs : [], ys: spec.pace ? spec.pace.ys : [], style: "line",
          color: Qt.rgba(muted.r, muted.g, muted.b, 0.5), width: 1.5, dash: [4, 4] },
        { xs: spec.spending ? spec.spending.xs : [], ys: spec.spending ? spec.spending.ys : [], style: "curve",
          color: tone, width: 3, fill: true, fillColor: Qt.rgba(tone.r, tone.g, tone.b, 0.12), tooltip: true },
        { xs: [minX, maxX], ys: [spec.limit || 0, spec.limit || 0], style: "line",
          color: Qt.rgba(limitRed.r, limitRed.g, limitRed.b, 0.7), width: 1.5, dash: [6, 4] }
    ]
}
