import QtQuick
import QtQuick.Shapes
import Elmaro

// A line chart over fixed value ranges: horizontal grid lines, left value labels and bottom labels in
// reserved axis space, and its series (straight, curved or stepped, optionally dashed or filled) drawn in
// order. Changes of the values move linearly over `duration`; a press or a hover shows the touched
// point's values in a tooltip. The geometry comes from the Chart singleton.
Item {
    id: chart
    property real minX: 0
    property real maxX: 1
    property real minY: 0
    property real maxY: 1
    property real gridStep: (maxY - minY) / 4
    property bool dashedGrid: false
    property color gridColor: Qt.rgba(Theme.outlineVariant.r, Theme.outlineVariant.g, Theme.outlineVariant.b, 0.4)
    property real leftAxis: 44
    property real bottomAxis: 22
    property var xLabels: [] // [{x, text}] in values
    property bool hidden: false
    property int duration: 150
    // [{xs, ys, style: "line" | "curve" | "step", color, width, dash: [on px, off px], fill, fillColor, tooltip}]
    property var series: []

    property var shownYs: []
    property var fromYs: []
    property real progress: 1
    property int touched: -1
    readonly property var geometry: Chart.line({
        width: width, height: height, leftAxis: leftAxis, bottomAxis: bottomAxis, top: 8,
        minX: minX, maxX: maxX, minY: minY, maxY: maxY, gridStep: gridStep, hidden: hidden, bottom: xLabels,
        t: progress,
        series: series.map((s, i) => ({ xs: s.xs, ys: s.ys, from: fromYs[i], style: s.style, fill: !!s.fill }))
    })

    onSeriesChanged: {
        fromYs = shownYs.length ? shownYs : series.map(s => s.ys);
        shownYs = series.map(s => s.ys);
        progress = 0;
        motion.restart();
    }
    Component.onCompleted: shownYs = series.map(s => s.ys)
    NumberAnimation { id: motion; target: chart; property: "progress"; from: 0; to: 1; duration: chart.duration; easing.type: Easing.Linear }

    Repeater {
        model: chart.geometry.grid
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeColor: chart.gridColor
                strokeWidth: 1
                fillColor: "transparent"
                strokeStyle: chart.dashedGrid ? ShapePath.DashLine : ShapePath.SolidLine
                dashPattern: Chart.dash(4, 4, 1)
                PathSvg {
                    path: "M " + chart.geometry.box.left + " " + modelData + " L " +
                          (chart.geometry.box.left + chart.geometry.box.width) + " " + modelData
                }
            }
        }
    }
    Repeater {
        model: chart.geometry.valueLabels
        Text {
            objectName: "chartValueLabel"
            x: 0
            width: chart.leftAxis - 6
            y: modelData.y - height / 2
            horizontalAlignment: Text.AlignRight
            text: modelData.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 10
            color: Theme.surfaceVariantInk
        }
    }
    Repeater {
        model: chart.geometry.bottomLabels
        Text {
            objectName: "chartBottomLabel"
            x: Math.max(0, Math.min(chart.width - width, modelData.x - width / 2))
            y: chart.geometry.box.top + chart.geometry.box.height + 5
            text: modelData.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 10
            color: Theme.surfaceVariantInk
        }
    }
    Repeater {
        model: chart.series.length
        Item {
            id: seriesItem
            anchors.fill: parent
            readonly property var look: chart.series[index] || ({})
            readonly property var shape: chart.geometry.series[index]
            SmoothShape {
                anchors.fill: parent
                visible: !!seriesItem.look.fill
                ShapePath {
                    strokeColor: "transparent"
                    fillColor: seriesItem.look.fillColor || "transparent"
                    PathSvg { path: seriesItem.shape ? seriesItem.shape.area : "" }
                }
            }
            SmoothShape {
                anchors.fill: parent
                ShapePath {
                    strokeColor: seriesItem.look.color || "transparent"
                    strokeWidth: seriesItem.look.width || 2
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    joinStyle: ShapePath.RoundJoin
                    strokeStyle: seriesItem.look.dash ? ShapePath.DashLine : ShapePath.SolidLine
                    dashPattern: seriesItem.look.dash ? Chart.dash(seriesItem.look.dash[0], seriesItem.look.dash[1], strokeWidth) : [1, 0]
                    PathSvg { path: seriesItem.shape ? seriesItem.shape.line : "" }
                }
            }
        }
    }

    // The touched point: a guide line, a dot on each series with a tooltip, and the tooltip's lines.
    readonly property var touchedPoints: {
        if (touched < 0) return [];
        const out = [];
        for (let i = 0; i < series.length; ++i) {
            const s = geometry.series[i];
            if (!series[i].tooltip || !s || touched >= s.points.length) continue;
            out.push({ x: s.points[touched].x, y: s.points[touched].y, color: series[i].color,
                       text: Chart.tooltip(s.values[touched], hidden) });
        }
        return out;
    }
    Rectangle {
        visible: chart.touchedPoints.length > 0
        x: visible ? chart.touchedPoints[0].x : 0
        y: chart.geometry.box.top
        width: 1
        height: chart.geometry.box.height
        color: Theme.outline
    }
    Repeater {
        model: chart.touchedPoints
        Rectangle {
            x: modelData.x - 4
            y: modelData.y - 4
            width: 8; height: 8; radius: 4
            color: modelData.color
            border.color: Theme.surface
            border.width: 1.5
        }
    }
    ChartTooltip {
        objectName: "chartTooltip"
        visible: chart.touchedPoints.length > 0
        lines: chart.touchedPoints
        anchorX: visible ? chart.touchedPoints[0].x : 0
        bounds: chart.width
        y: chart.geometry.box.top
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        function touch(x) {
            for (let i = 0; i < chart.series.length; ++i) {
                if (!chart.series[i].tooltip) continue;
                chart.touched = Chart.nearest(chart.geometry.series[i].points, x);
                return;
            }
            chart.touched = -1;
        }
        onPressed: mouse => touch(mouse.x)
        onPositionChanged: mouse => touch(mouse.x)
        onReleased: chart.touched = -1
        onExited: chart.touched = -1
        onCanceled: chart.touched = -1
    }
}
