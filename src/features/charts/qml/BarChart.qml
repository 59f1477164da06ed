import QtQuick
import QtQuick.Shapes
import Elmaro

// Grouped bars from 0 to `maxY`: each group's bars side by side, `gap` apart, their top corners rounded;
// horizontal grid lines, left value labels, the groups' labels below (the highlighted one bold). Changes
// move linearly over `duration`; a press or a hover over a bar's column shows its value.
Item {
    id: chart
    property real maxY: 1
    property real gridStep: maxY / 4
    property real leftAxis: 42
    property real bottomAxis: 22
    property real barWidth: 12
    property real gap: 3
    property real radius: 4
    property int highlight: -1
    property bool hidden: false
    property int duration: 300
    property var colors: [] // one per bar of a group
    property var groups: [] // [{label, values}]

    property var shownValues: []
    property var fromValues: []
    property real progress: 1
    property int touched: -1
    readonly property var spec: ({
        width: width, height: height, leftAxis: leftAxis, bottomAxis: bottomAxis, top: 8, maxY: maxY,
        gridStep: gridStep, hidden: hidden, t: progress, barWidth: barWidth, gap: gap, radius: radius,
        highlight: highlight,
        groups: groups.map((g, i) => ({ label: g.label, values: g.values, from: fromValues[i] }))
    })
    readonly property var geometry: Chart.bars(spec)

    onGroupsChanged: {
        fromValues = shownValues.length ? shownValues : groups.map(g => g.values);
        shownValues = groups.map(g => g.values);
        progress = 0;
        motion.restart();
    }
    Component.onCompleted: shownValues = groups.map(g => g.values)
    NumberAnimation { id: motion; target: chart; property: "progress"; from: 0; to: 1; duration: chart.duration; easing.type: Easing.Linear }

    // The delegates stay while the number of each kind of mark does (each frame of a move brings new
    // geometry) and read their mark by position.
    Repeater {
        model: chart.geometry.grid.length
        Rectangle {
            required property int index
            x: chart.geometry.box.left
            y: chart.geometry.grid[index] ?? 0
            width: chart.geometry.box.width
            height: 1
            color: Qt.rgba(Theme.outlineVariant.r, Theme.outlineVariant.g, Theme.outlineVariant.b, 0.4)
        }
    }
    Repeater {
        model: chart.geometry.valueLabels.length
        Text {
            required property int index
            readonly property var mark: chart.geometry.valueLabels[index] ?? ({ y: 0, text: "" })
            objectName: "chartValueLabel"
            width: chart.leftAxis - 6
            y: mark.y - height / 2
            horizontalAlignment: Text.AlignRight
            text: mark.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 10
            color: Theme.surfaceVariantInk
        }
    }
    Repeater {
        model: chart.geometry.bottomLabels.length
        Text {
            required property int index
            readonly property var mark: chart.geometry.bottomLabels[index] ?? ({ x: 0, text: "", bold: false })
            objectName: "chartBottomLabel"
            x: mark.x - width / 2
            y: chart.geometry.box.top + chart.geometry.box.height + 5
            text: mark.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 10
            font.weight: mark.bold ? Font.Bold : Font.Medium
            color: Theme.surfaceVariantInk
        }
    }
    Repeater {
        model: chart.geometry.bars.length
        SmoothShape {
            required property int index
            readonly property var mark: chart.geometry.bars[index] ?? ({ series: 0, path: "" })
            objectName: "chartBar"
            anchors.fill: parent
            ShapePath {
                strokeColor: "transparent"
                fillColor: chart.colors[mark.series] || Theme.primary
                PathSvg { path: mark.path }
            }
        }
    }

    ChartTooltip {
        objectName: "chartTooltip"
        readonly property var bar: chart.touched >= 0 ? chart.geometry.bars[chart.touched] : null
        visible: bar !== null && bar !== undefined
        lines: visible ? [{ text: Chart.tooltip(bar.value, chart.hidden), color: chart.colors[bar.series] }] : []
        anchorX: visible ? bar.centre : 0
        bounds: chart.width
        y: visible ? Math.max(0, bar.top - height - 4) : 0
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onPressed: mouse => chart.touched = Chart.hitBar(chart.spec, mouse.x, mouse.y)
        onPositionChanged: mouse => chart.touched = Chart.hitBar(chart.spec, mouse.x, mouse.y)
        onReleased: chart.touched = -1
        onExited: chart.touched = -1
        onCanceled: chart.touched = -1
    }
}
