import QtQuick
import QtQuick.Shapes
import Elmaro

// A donut: one slice per value clockwise from 12 o'clock, each with its own thickness outside the hole
// and `gap` pixels from its neighbours, an optional title inside. While a press, a drag or a hover goes
// on, `touched` follows the slice under the pointer (-1 over none); ending the interaction keeps it.
// Changes move linearly over `duration`.
Item {
    id: chart
    property var values: []
    property var colors: []
    property var titles: [] // text inside each slice, "" for none
    property var thickness: [] // px per slice
    property real hole: 62
    property real gap: 2
    property int duration: 300
    property int touched: -1
    default property alias centre: centreHolder.data

    property var shownValues: []
    property var fromValues: []
    property real progress: 1
    readonly property var spec: ({ width: width, height: height, hole: hole, gap: gap, t: progress,
                                   values: values, from: fromValues, thickness: thickness })
    readonly property var geometry: Chart.donut(spec)

    onValuesChanged: {
        fromValues = shownValues.length ? shownValues : values;
        shownValues = values;
        progress = 0;
        motion.restart();
    }
    Component.onCompleted: shownValues = values
    NumberAnimation { id: motion; target: chart; property: "progress"; from: 0; to: 1; duration: chart.duration; easing.type: Easing.Linear }

    // The delegates stay while the number of slices does (each frame of a move brings new geometry) and
    // read their slice by position.
    Repeater {
        model: chart.geometry.slices.length
        SmoothShape {
            required property int index
            readonly property var slice: chart.geometry.slices[index] ?? ({ index: -1, path: "", middle: { x: 0, y: 0 } })
            objectName: "chartSlice"
            anchors.fill: parent
            ShapePath {
                strokeColor: "transparent"
                fillColor: chart.colors[slice.index] || Theme.primary
                fillRule: ShapePath.OddEvenFill
                PathSvg { path: slice.path }
            }
        }
    }
    Repeater {
        model: chart.geometry.slices.length
        Text {
            required property int index
            readonly property var slice: chart.geometry.slices[index] ?? ({ index: -1, path: "", middle: { x: 0, y: 0 } })
            visible: (chart.titles[slice.index] || "") !== ""
            x: slice.middle.x - width / 2
            y: slice.middle.y - height / 2
            text: chart.titles[slice.index] || ""
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: "white"
        }
    }
    Item {
        id: centreHolder
        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton // a right click stands for a long press
        onPressed: mouse => chart.touched = Chart.hitSlice(chart.spec, mouse.x, mouse.y)
        onPositionChanged: mouse => {
            if (pressed || containsMouse) chart.touched = Chart.hitSlice(chart.spec, mouse.x, mouse.y);
        }
    }
}
