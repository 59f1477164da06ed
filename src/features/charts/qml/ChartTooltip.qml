import QtQuick
import Elmaro

// The charts' tooltip: one line per touched value in its series' colour, on an inverse surface, placed
// beside `anchorX` and kept inside `bounds`.
Rectangle {
    id: tip
    property var lines: [] // [{text, color}]
    property real anchorX: 0
    property real bounds: 0
    x: Math.max(0, Math.min(bounds - width, anchorX + 10))
    width: column.implicitWidth + 16
    height: column.implicitHeight + 10
    radius: 8
    color: Theme.inverseSurface
    Column {
        id: column
        x: 8
        y: 5
        Repeater {
            model: tip.lines
            Text {
                text: modelData.text
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: modelData.color
            }
        }
    }
}
